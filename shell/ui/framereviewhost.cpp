/*
 * Forwards the review windows' notices to the main frame and opens their dialogs over it. Status
 * texts and bar redraws need a non-null frame.
 */
#include "shell/ui/framereviewhost.h"

#include "review/ui/scheduledialogs.h"
#include "review/ui/statsdialogs.h"
#include "shell/appsettings.h"
#include "shell/ui/mainframe.h"

void CFrameReviewHost::SetStatusPaneText(int pane, const QString& text)
{
    m_pFrame->SetChildPaneText(pane, text);
}

void CFrameReviewHost::RedrawProjectBar()
{
    m_pFrame->RefreshProjectBar();
}

int CFrameReviewHost::AskNoCardsDue(bool& doNotSchedule)
{
    // The dialog sets "UseRepeat" from its check box itself.
    CAppSettings& settings = GetAppSettings();
    // On cancel doNotSchedule keeps the caller's value.
    if (!RunNoCardsDueDialog(m_pFrame, settings))
        return IDCANCEL;
    // The meaning is reversed: m_bUseRepeat false gives doNotSchedule true.
    doNotSchedule = !settings.m_bUseRepeat;
    return IDOK;
}

void CFrameReviewHost::ShowWorkloadCompleted()
{
    RunWorkloadDialog(m_pFrame);
}

void CFrameReviewHost::ShowCardStatistics(CKadroDoc* doc, VWord* card)
{
    RunCardStatDialog(m_pFrame, card, doc);
}
