/*
 * Asks for the path of a background picture. The constructor fills the edit from the settings,
 * browsing only rewrites the edit's text, and accept copies that text to m_strPath, where the
 * caller reads it after exec. The settings are not written here, so the caller has to store the
 * path itself.
 */
#include "shell/ui/backgrounddialog.h"

#include "platform/strings.h"
#include "platform/windowservices.h"
#include "shell/appsettings.h"
#include "shell/shellids.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

CBackgroundDialog::CBackgroundDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Choose a background image"));
    m_strPath = GetAppSettings().m_strBackgroundBitmap;
    auto* g = new QGridLayout(this);
    auto* label = new QLabel(QStringLiteral("&File name:"), this);
    m_pEdit = new QLineEdit(m_strPath, this);
    m_pEdit->setMinimumWidth(360);
    label->setBuddy(m_pEdit);
    auto* browse = new QPushButton(QStringLiteral("..."), this);
    g->addWidget(label, 0, 0);
    g->addWidget(m_pEdit, 0, 1);
    g->addWidget(browse, 0, 2);
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("Ok"), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    g->addWidget(buttons, 1, 0, 1, 3);
    connect(browse, &QPushButton::clicked, this, &CBackgroundDialog::OnBrowse);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void CBackgroundDialog::OnBrowse()
{
    FileRequest r;
    r.defaultExtension = QStringLiteral("bmp");
    r.initialPath = m_pEdit->text();
    r.filter = LoadString(IDS_BITMAP_FILTER);
    r.title = LoadString(IDS_BITMAP_TITLE);
    r.mustExist = true;
    const QString chosen = GetWindowServices().ChooseFile(r);
    // An empty result leaves the path that is already in the edit.
    if (!chosen.isEmpty())
        m_pEdit->setText(chosen);
}

// Takes the text before the base class ends the dialog, so m_strPath is current when exec returns.
// The text is taken as typed, so it may be empty or name no file.
void CBackgroundDialog::accept()
{
    m_strPath = m_pEdit->text();
    QDialog::accept();
}
