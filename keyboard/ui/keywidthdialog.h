#pragma once
// The keyboard-width dialog ("Virtual keyboard width"): keys on each row, 1 to
// 255, and whether keyboard positions are remembered. The caller fills the two
// fields before it runs and reads them after OK; a width that is no whole
// number, or out of range, is refused with a message and the dialog stays open.
#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;

class CKeyWidthDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kMinKeysPerRow = 1;
    static constexpr int kMaxKeysPerRow = 255;

    explicit CKeyWidthDialog(QWidget* parent = nullptr);

    int m_nKeysPerRow = 0;
    int m_bStorePositions = 0;

    QLineEdit* m_pKeysPerRow = nullptr; // 1019
    QCheckBox* m_pStore = nullptr;      // 1034
    QPushButton* m_pOk = nullptr;
    QPushButton* m_pCancel = nullptr;

public slots:
    void accept() override;

protected:
    void showEvent(QShowEvent* e) override;

private:
    bool m_bInitialised = false;
};
