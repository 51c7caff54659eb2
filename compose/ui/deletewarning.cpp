/*
 * Builds the modal warning shown before cards are deleted and turns its outcome into IDOK or
 * IDCANCEL. RunDeleteCardsWarning makes a new dialog for each run; exec() puts m_bDoNotShow into
 * the check box, and only an accepted run copies the box back. The caller's flag therefore changes
 * on "Go ahead" alone.
 */
#include "compose/ui/deletewarning.h"

#include "compose/composeids.h"
#include "platform/message.h"
#include "platform/windowservices.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

CDeleteCardsWarningDialog::CDeleteCardsWarningDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("DeleteCardsWarning"));
    setWindowTitle(QStringLiteral("Kadrix"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(32, 32));
    top->addWidget(icon, 0, Qt::AlignTop);
    top->addWidget(new QLabel(QStringLiteral("Warning!\nYou are about to delete cards from a deck.\nThis will delete "
                                             "them also from all projects linked to it."),
                              this),
                   1);
    layout->addLayout(top);
    m_pCheck = new QCheckBox(QStringLiteral("&Do not show this message any more for this window"), this);
    m_pCheck->setObjectName(QStringLiteral("DoNotShow"));
    layout->addWidget(m_pCheck);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("Go ahead"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("GoAhead"));
    ok->setDefault(true);
    buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("Cancel"));
    QPushButton* help = buttons->addButton(QStringLiteral("&Help"), QDialogButtonBox::HelpRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Help has its own handler because it must leave the dialog open, while the two button box
    // signals above end it.
    connect(help, &QPushButton::clicked, this, [] { GetWindowServices().ShowHelp(kDeleteWarningHelpId); });
    layout->addWidget(buttons);
}

int CDeleteCardsWarningDialog::exec()
{
    // Loaded here and not in the constructor, so a value given to m_bDoNotShow after construction
    // still shows.
    m_pCheck->setChecked(m_bDoNotShow != 0);
    const int result = QDialog::exec();
    if (result == QDialog::Accepted)
        m_bDoNotShow = m_pCheck->isChecked() ? 1 : 0;
    return result;
}

int RunDeleteCardsWarning(QWidget* parent, bool& doNotShowAgain)
{
    CDeleteCardsWarningDialog dialog(parent);
    // Escape and the window's close button reject the dialog as well, so they too give IDCANCEL
    // and leave doNotShowAgain as it came in.
    if (dialog.exec() != QDialog::Accepted)
        return IDCANCEL;
    doNotShowAgain = dialog.m_bDoNotShow != 0;
    return IDOK;
}
