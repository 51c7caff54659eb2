#pragma once
// The modeless tip window: a tip of the day or a one-time quick-help note over
// a background picture, with "More..." and, for tips, the check box that
// switches the tips of the day.
#include <QDialog>
#include <QImage>

class QCheckBox;
class QLabel;
class QPushButton;

class CTipDialog : public QDialog {
    Q_OBJECT
public:
    CTipDialog(unsigned stringId, QWidget* parent = nullptr);

    enum Kind { QuickHelp = 1, Tip = 2 };
    Kind GetKind() const { return m_nKind; }
    unsigned StringId() const { return m_nStringId; }
    // The page "More..." opens: a web address or a local help file.
    QString MoreTarget() const;

    QCheckBox* Check() const { return m_pCheck; }
    QLabel* Text() const { return m_pText; }
    QPushButton* MoreButton() const { return m_pMore; }

    void OnMore();
    void OnCheckClicked();
    // Enter, Esc or the close box: the check box goes back into the settings.
    void done(int result) override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    Kind m_nKind;
    unsigned m_nStringId;
    QImage m_background;
    QLabel* m_pText;
    QCheckBox* m_pCheck;
    QPushButton* m_pMore;
};
