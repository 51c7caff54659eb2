#include "compose/ui/listhost.h"

#include "platform/message.h"

#include <QApplication>
#include <QCheckBox>
#include <QMessageBox>
#include <QPushButton>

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

CListHost& GetListHost() { return s_host ? *s_host : s_default; }

CListHost* SetListHost(CListHost* host)
{
    CListHost* old = s_host;
    s_host = host;
    return old;
}
