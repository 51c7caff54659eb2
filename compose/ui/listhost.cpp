#include "compose/ui/listhost.h"

#include "compose/ui/listframe.h"
#include "platform/message.h"
#include "platform/ui/commandbars.h"
#include "platform/ui/multidoctemplate.h"

#include <QApplication>
#include <QCheckBox>
#include <QMessageBox>
#include <QPushButton>
#include <memory>

namespace {
CListHost s_default;
CListHost* s_host = nullptr;
} // namespace

int CListHost::AskDeleteCards(bool& doNotShow)
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Kadrix"),
                    QStringLiteral("Warning!\nYou are about to delete cards from a deck.\n"
                                   "This will delete them also from all projects linked to it."),
                    QMessageBox::NoButton, QApplication::activeWindow());
    QPushButton* go = box.addButton(QStringLiteral("Go ahead"), QMessageBox::AcceptRole);
    box.addButton(QMessageBox::Cancel);
    auto* check = new QCheckBox(QStringLiteral("&Do not show this message any more for this window"));
    box.setCheckBox(check);
    box.exec();
    if (box.clickedButton() != go)
        return IDCANCEL;
    doNotShow = check->isChecked();
    return IDOK;
}

CVokView* CListHost::ShowListWindow(CKadroDoc* doc)
{
    static const std::unique_ptr<CMultiDocTemplate> listTemplate(NewListTemplate());
    return ::ShowListWindow(*listTemplate, doc, CCommandBars::GetMdiArea());
}

CListHost& GetListHost() { return s_host ? *s_host : s_default; }

CListHost* SetListHost(CListHost* host)
{
    CListHost* old = s_host;
    s_host = host;
    return old;
}
