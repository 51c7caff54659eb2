#pragma once
// The main frame as the review windows' host: its status-bar panes, the project
// bar, the schedule notices and the statistics of the current card.
#include "review/ui/reviewhost.h"

class CMainFrame;

class CFrameReviewHost : public CReviewHost {
public:
    explicit CFrameReviewHost(CMainFrame* frame) : m_pFrame(frame) {}

    void SetStatusPaneText(int pane, const QString& text) override;
    void RedrawProjectBar() override;
    int AskNoCardsDue(bool& doNotSchedule) override;
    void ShowWorkloadCompleted() override;
    void ShowCardStatistics(CKadroDoc* doc, VWord* card) override;

private:
    CMainFrame* m_pFrame;
};
