#pragma once
// What a review window needs of the main frame: its status-bar panes, the
// project bar, the schedule notices and the statistics dialog of one card. The
// main frame installs its implementation; without one, nothing is shown and
// the notices answer as if cancelled.
#include "platform/message.h"

#include <QString>

class CKadroDoc;
class VWord;

class CReviewHost {
public:
    virtual ~CReviewHost() = default;
    // Panes 1 (today's counters) and 2 (the clock) of the status bar; nothing
    // when the frame has no status bar.
    virtual void SetStatusPaneText(int pane, const QString& text) {}
    // The project bar repaints its buttons (the schedule setting changed).
    virtual void RedrawProjectBar() {}
    // "No cards due for review": IDOK or IDCANCEL; `doNotSchedule` is the check
    // box, set on entry and read on OK.
    virtual int AskNoCardsDue(bool& doNotSchedule) { return IDCANCEL; }
    // "Workload completed".
    virtual void ShowWorkloadCompleted() {}
    // The "Current card" statistics of a card.
    virtual void ShowCardStatistics(CKadroDoc* doc, VWord* card) {}
};

CReviewHost& GetReviewHost();
// Installs the host (not owned; null: none); returns the previous one.
CReviewHost* SetReviewHost(CReviewHost* host);
