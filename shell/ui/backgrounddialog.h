#pragma once
// "Choose a background image": the path of the main window's background picture.
#include <QDialog>

class QLineEdit;

class CBackgroundDialog : public QDialog {
    Q_OBJECT
public:
    explicit CBackgroundDialog(QWidget* parent = nullptr);
    QLineEdit* Edit() const { return m_pEdit; }
    void OnBrowse();
    void accept() override;

    QString m_strPath;

private:
    QLineEdit* m_pEdit;
};
