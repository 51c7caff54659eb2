// The application's list windows and the find command.
#include "shell/ui/kadroapp.h"

#include "cards/kadrodoc.h"
#include "compose/ui/listfind.h"
#include "compose/ui/listframe.h"
#include "platform/ui/mdichild.h"

#include <QMdiArea>

CVokView* CKadroApp::ShowListWindow(CKadroDoc* doc)
{
    CMultiDocTemplate* tmpl = GetTemplate(TemplateList);
    QMdiArea* area = MdiArea();
    // Gives null when the list template, the MDI area or the document is missing.
    if (!tmpl || !area || !doc)
        return nullptr;
    // The global qualifier reaches the free function; the bare name would find this member.
    return ::ShowListWindow(*tmpl, doc, area);
}

namespace {

QMdiSubWindow* activeChild(QMdiArea* area)
{
    return area ? area->activeSubWindow() : nullptr;
}

} // namespace

void CKadroApp::OnFind()
{
    // Without a fitting active child the command still runs, with a null document.
    auto* frame = dynamic_cast<CMDIChildWnd*>(activeChild(MdiArea()));
    RunFindCommand(frame ? dynamic_cast<CKadroDoc*>(frame->GetActiveDocument()) : nullptr);
}

void CKadroApp::OnUpdateFind(CCmdUI* ui)
{
    // Any active child is enough here.
    ui->Enable(activeChild(MdiArea()) != nullptr);
}
