/*
 * Gives the main frame its default application object, or the one installed in its place. The
 * methods hand the work to the project functions, the templates and the dialogs, with the main
 * frame instance as parent or as the window to refresh. Where there is no application or frame
 * instance, the step that needs it is left out.
 */
#include "shell/ui/frameapplication.h"

#include "cards/docpool.h"
#include "shell/appsettings.h"
#include "shell/framerules.h"
#include "review/ui/scheduledialogs.h"
#include "review/ui/statsdialogs.h"
#include "review/ui/throughdialogs.h"
#include "cards/box.h"
#include "shell/ui/currentproject.h"
#include "shell/ui/kadroapp.h"
#include "shell/ui/mainframe.h"
#include "platform/ui/multidoctemplate.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace {

// Not owned: whoever installs an object must install null before destroying it, or later calls
// reach a dead object.
CFrameApplication* s_app = nullptr;

} // namespace

CFrameApplication& GetFrameApplication()
{
    static CFrameApplication defaults;
    return s_app ? *s_app : defaults;
}

void SetFrameApplication(CFrameApplication* app) { s_app = app; }

// The leading :: picks the free function; without it the method would call itself without end.
void CFrameApplication::OpenProject(const QString& path)
{
    ::OpenProject(path);
    if (CMainFrame* frame = CMainFrame::Instance())
        frame->RefreshProjectBar();
}

bool CFrameApplication::CloseProject(bool keepName, bool ask)
{
    // The answer is kept until the bar is redrawn, which happens after a refusal too.
    const bool closed = ::CloseProject(keepName, ask);
    if (CMainFrame* frame = CMainFrame::Instance())
        frame->RefreshProjectBar();
    return closed;
}

void CFrameApplication::AttachTemplate(CDocument* doc)
{
    CKadroApp* app = CKadroApp::Instance();
    if (!doc || !app)
        return;
    if (CMultiDocTemplate* compose = app->GetTemplate(TemplateCompose))
        compose->AddDocument(doc);
}

void CFrameApplication::ShowHelp(unsigned helpId)
{
    if (CKadroApp* app = CKadroApp::Instance())
        app->WinHelp(helpId);
}

void CFrameApplication::RunTodayDialog()
{
    ::RunTodayDialog(CMainFrame::Instance(), GetAppSettings());
}

void CFrameApplication::RunSlideshowOptionsDialog()
{
    RunThroughOptionsDialog(CMainFrame::Instance(), GetAppSettings());
}

bool CFrameApplication::RunSlideshowStartDialog(bool offerActiveWindow, int& box, bool& activeWindow)
{
    // Without a current project the dialog is offered 0 boxes.
    CBox* project = GetDocPool().GetCurrentProject();
    return RunThroughStartDialog(CMainFrame::Instance(), project ? project->GetBoxCount() : 0, offerActiveWindow, box,
                                 activeWindow);
}

void CFrameApplication::RunScheduleDialog()
{
    CMainFrame* frame = CMainFrame::Instance();
    // The dialog stands first in the condition, so it runs even without a frame; timers and bar
    // are touched only when it returns true and a frame exists.
    if (!::RunRepeatDialog(frame, GetDocPool().GetCurrentProject(), GetAppSettings()) || !frame)
        return;
    frame->SetReviewTimers();
    frame->RefreshProjectBar();
}

void CFrameApplication::OpenWithShell(QWidget* owner, const QString& target)
{
    // A path is not parsed as a URL, because a # in a file name would then start a fragment;
    // fromLocalFile escapes it.
    const QUrl url = IsWebAddress(target) ? QUrl(target) : QUrl::fromLocalFile(target);
    QDesktopServices::openUrl(url);
}
