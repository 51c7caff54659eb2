#pragma once
// The warning before cards are deleted from a deck ("Go ahead", "Cancel",
// "Help" and "Do not show this message any more for this window"). The compose
// and list windows show it.
#include <QDialog>

class QCheckBox;

class CDeleteCardsWarningDialog : public QDialog {
    Q_OBJECT
public:
    explicit CDeleteCardsWarningDialog(QWidget* parent = nullptr);
    // The check box, exchanged on OK; 0 at construction.
    int m_bDoNotShow = 0;
    int exec() override;

private:
    QCheckBox* m_pCheck = nullptr;
};

// Runs the warning: IDOK for "Go ahead" (`doNotShowAgain` then holds the check
// box), IDCANCEL otherwise.
int RunDeleteCardsWarning(QWidget* parent, bool& doNotShowAgain);
