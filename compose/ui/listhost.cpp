/*
 * Hands out the host that list windows call: the one last installed through SetListHost or, while
 * that is null, a built-in default that opens lists with a single template, made at the first
 * request and kept until the program ends.
 */
#include "compose/ui/listhost.h"

#include "compose/ui/deletewarning.h"
#include "compose/ui/listframe.h"
#include "platform/message.h"
#include "platform/ui/commandbars.h"
#include "platform/ui/multidoctemplate.h"

#include <QApplication>
#include <memory>

namespace {
CListHost s_default;
CListHost* s_host = nullptr;
} // namespace

int CListHost::AskDeleteCards(bool& doNotShow) { return RunDeleteCardsWarning(QApplication::activeWindow(), doNotShow); }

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
