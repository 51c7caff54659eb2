/*
 * Asks for the keys on each row and whether positions are remembered, passing both through public
 * fields. The first show copies the fields into the controls, and accept copies them back once the
 * number has passed ParseIntField. Until then the fields keep the caller's values, so Cancel
 * changes nothing.
 */
#include "keyboard/ui/keywidthdialog.h"

#include "keyboard/keyboardids.h"
#include "keyboard/keyproperties.h"
#include "platform/message.h"
#include "platform/platformids.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

CKeyWidthDialog::CKeyWidthDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QString::number(IDD_KEYBOARD_WIDTH));
    setWindowTitle(QStringLiteral("Virtual keyboard width"));
    m_pKeysPerRow = new QLineEdit(this);
    m_pKeysPerRow->setObjectName(QString::number(IDC_KEYS_PER_ROW));
    // Caps the edit at the width of eight digits, so the grid does not stretch it across the
    // dialog.
    m_pKeysPerRow->setMaximumWidth(m_pKeysPerRow->fontMetrics().horizontalAdvance(QStringLiteral("00000000")));
    m_pStore = new QCheckBox(QStringLiteral("&Remember window positions"), this);
    m_pStore->setObjectName(QString::number(IDC_STORE_POSITIONS));
    m_pOk = new QPushButton(QStringLiteral("&Ok"), this);
    m_pOk->setObjectName(QStringLiteral("1"));
    m_pOk->setDefault(true);
    m_pCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    m_pCancel->setObjectName(QStringLiteral("2"));
    // Cancel does not become the default when it gets the focus, so Enter still means Ok.
    m_pCancel->setAutoDefault(false);
    auto* label = new QLabel(QStringLiteral("&Keys on each row:"), this);
    label->setBuddy(m_pKeysPerRow);

    auto* grid = new QGridLayout(this);
    grid->addWidget(label, 0, 0);
    grid->addWidget(m_pKeysPerRow, 0, 1);
    grid->addWidget(m_pStore, 1, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_pOk);
    buttons->addWidget(m_pCancel);
    grid->addLayout(buttons, 2, 0, 1, 2);
    connect(m_pOk, &QPushButton::clicked, this, &CKeyWidthDialog::accept);
    connect(m_pCancel, &QPushButton::clicked, this, &CKeyWidthDialog::reject);
}

void CKeyWidthDialog::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Only the first show loads the controls; the caller has to set both fields before it, and a
    // later show keeps what the controls hold.
    if (m_bInitialised)
        return;
    m_bInitialised = true;
    m_pKeysPerRow->setText(QString::number(m_nKeysPerRow));
    m_pStore->setChecked(m_bStorePositions != 0);
    m_pKeysPerRow->selectAll();
    m_pKeysPerRow->setFocus(Qt::OtherFocusReason);
}

void CKeyWidthDialog::accept()
{
    int value = 0;
    // Only the Ok case returns. The two refusals break out to the lines after the switch without
    // calling QDialog::accept, so the dialog stays open with the number selected for retyping.
    switch (ParseIntField(m_pKeysPerRow->text(), kMinKeysPerRow, kMaxKeysPerRow, value)) {
    case IntFieldResult::NotAnInteger:
        AfxMessageBox(IDS_ENTER_INTEGER, MB_OK | MB_ICONEXCLAMATION);
        break;
    case IntFieldResult::OutOfRange:
        // The limits, 1 and 255, are handed over as text for the message, so it follows the
        // constants if they change.
        AfxMessageBox(IDS_ENTER_INTEGER_RANGE, MB_OK | MB_ICONEXCLAMATION,
                      {QString::number(kMinKeysPerRow), QString::number(kMaxKeysPerRow)});
        break;
    case IntFieldResult::Ok:
        m_nKeysPerRow = value;
        m_bStorePositions = m_pStore->isChecked() ? 1 : 0;
        QDialog::accept();
        return;
    }
    m_pKeysPerRow->selectAll();
    m_pKeysPerRow->setFocus(Qt::OtherFocusReason);
}
