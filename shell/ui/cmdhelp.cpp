// The main frame's Help commands: tips, quick help, the tutorial and the web site.
#include "platform/message.h"
#include "platform/strings.h"
#include "shell/appsettings.h"
#include "shell/apprules.h"
#include "shell/cluecards.h"
#include "shell/shellids.h"
#include "shell/ui/boxbar.h"
#include "shell/ui/frameapplication.h"
#include "shell/ui/mainframe.h"

// The map is built on the first call and kept. It holds member pointers rather than a frame, so
// the frame is passed at each dispatch.
bool CMainFrame::dispatchHelpCommands(unsigned id, CCmdUI* ui)
{
    using F = CMainFrame;
    static const CommandMap<F> map = CommandMap<F>()
                                         .On(ID_HELP_TIP_NOW, &F::OnTipNow)
                                         .On(ID_HELP_TIPS_ON_STARTUP, &F::OnTipsOnStartup, &F::OnUpdateTipsOnStartup)
                                         .On(ID_HELP_RESTART_QUICK_HELP, &F::OnRestartQuickHelp,
                                             &F::OnUpdateRestartQuickHelp)
                                         .On(ID_HELP_TUTORIAL, &F::OnTutorial)
                                         .On(ID_HELP_WEB, &F::OnWebSite);
    return map.Dispatch(*this, id, ui);
}

void CMainFrame::OnTipNow()
{
    CAppSettings& s = GetAppSettings();
    // The tip number moves on only when the window was shown, so a tip that failed to appear is
    // tried again next time.
    if (ShowTipWindow(TipStringId(s.m_nTipNo)))
        s.m_nTipNo = NextTipNo(s.m_nTipNo);
}

void CMainFrame::OnTipsOnStartup()
{
    CAppSettings& s = GetAppSettings();
    ToggleTipsOnStartup(s.m_bShowTipOfDay, s.m_nStartCounter);
}

// The check mark comes from the same two settings the toggle works on, the flag and the start
// counter, not from the flag alone.
void CMainFrame::OnUpdateTipsOnStartup(CCmdUI* ui)
{
    const CAppSettings& s = GetAppSettings();
    ui->SetCheck(ShouldShowTip(s.m_bShowTipOfDay, s.m_nStartCounter) ? 1 : 0);
}

void CMainFrame::OnRestartQuickHelp()
{
    CAppSettings& s = GetAppSettings();
    RestartQuickHelp(GetClueCardFlags(), s.m_nStartCounter, s.m_bShowTipOfDay, s.m_nTipNo);
}

void CMainFrame::OnUpdateRestartQuickHelp(CCmdUI* ui)
{
    ui->SetCheck(AllNotesPending(GetClueCardFlags()) ? 1 : 0);
}

void CMainFrame::OnTutorial()
{
    CAppSettings& s = GetAppSettings();
    // Asks only when at least one of the four settings is off; if just m_bUseRepeat is missing,
    // the question still comes. Yes turns on all four together.
    if (!(s.m_bOpenAsListView && s.m_bUseEnter && s.m_bBoxbar && s.m_bUseRepeat)) {
        if (AfxMessageBox(IDS_TUTORIAL_QUESTION, MB_YESNOCANCEL | MB_ICONQUESTION) == IDYES) {
            s.m_bOpenAsListView = 1;
            s.m_bUseEnter = true;
            s.m_bBoxbar = 1;
            s.m_bUseRepeat = 1;
            ShowProjectBarAsSet();
            // The buttons show due counts only while m_bUseRepeat is on, so they need new counts
            // after the switch.
            RefreshProjectBar();
        }
    }
    GetFrameApplication().OpenWithShell(this, LoadString(IDS_TUTORIAL_ADDRESS));
}

void CMainFrame::OnWebSite()
{
    OpenHelpPage(this, LoadString(IDS_WEB_SITE));
}
