// The main frame's project commands: pool to box 1, review schedule, choose a
// box, slideshow start, today, slideshow options and the recent projects.
#include "cards/box.h"
#include "cards/boxdoc.h"
#include "cards/cardids.h"
#include "cards/docpool.h"
#include "cards/ui/projectdialogs.h"
#include "cards/vword.h"
#include "cards/vwordlist.h"
#include "platform/frame.h"
#include "platform/message.h"
#include "shell/appsettings.h"
#include "shell/cluecards.h"
#include "shell/shellids.h"
#include "shell/ui/boxbar.h"
#include "shell/ui/chooseboxdialog.h"
#include "shell/ui/frameapplication.h"
#include "shell/ui/mainframe.h"

#include <QAction>
#include <QMenu>

// The recent projects have no entry in this map, as their handler needs the id to tell which one
// was chosen.
bool CMainFrame::dispatchProjectCommands(unsigned id, CCmdUI* ui)
{
    using F = CMainFrame;
    static const CommandMap<F> map = CommandMap<F>()
                                         .On(ID_POOL_TO_BOX1, &F::OnPoolToBox1, &F::OnUpdatePoolToBox1)
                                         .On(ID_PROJECT_SCHEDULE, &F::OnSchedule, &F::OnUpdateNeedsProject)
                                         .On(ID_CHOOSE_BOX, &F::OnChooseBox, &F::OnUpdateNeedsProject)
                                         .On(ID_SLIDESHOW_START, &F::OnSlideshowStart, &F::OnUpdateSlideshowStart)
                                         .On(ID_STATS_TODAY, &F::OnToday)
                                         .On(ID_SLIDESHOW_OPTIONS, &F::OnSlideshowOptions);
    return map.Dispatch(*this, id, ui);
}

// Two boxes are the least that works: index 0 is the pool the cards leave, index 1 the box they
// enter.
void CMainFrame::OnUpdatePoolToBox1(CCmdUI* ui)
{
    CBox* project = GetDocPool().GetCurrentProject();
    ui->Enable(project && project->GetBoxCount() >= 2);
}

// The count goes in as the proposal and comes back as the answer; after a cancel it keeps its
// value.
bool CMainFrame::RunPoolToBoxDialog(int& count)
{
    CPoolToBoxDialog dialog(this);
    dialog.m_nCount = count;
    if (dialog.exec() != QDialog::Accepted)
        return false;
    count = dialog.m_nCount;
    return true;
}

// Checks the project again because the pool button's context menu sends this command without
// greying its entry. The pool button looks pressed for as long as the dialog is open. Its pointer
// is held across the dialog and the move, so SetProject must not run in between, as that deletes
// the buttons.
void CMainFrame::OnPoolToBox1()
{
    CBox* project = GetDocPool().GetCurrentProject();
    if (!project || project->GetBoxCount() < 2)
        return;
    CBoxButton* poolButton = BoxBar()->GetButton(0);
    if (poolButton)
        poolButton->SetPressedLook(true);
    CAppSettings& s = GetAppSettings();
    int n = s.m_nFromArchiveCount;
    if (RunPoolToBoxDialog(n)) {
        // Kept only after Ok, so a cancelled number does not become the next proposal.
        s.m_nFromArchiveCount = n;
        project->MovePoolToBox1(n);
    }
    if (poolButton)
        poolButton->SetPressedLook(false);
    // Refreshes the two boxes whose counts the move can change.
    RedrawBoxButton(0);
    RedrawBoxButton(1);
}

void CMainFrame::OnUpdateNeedsProject(CCmdUI* ui)
{
    ui->Enable(GetDocPool().GetCurrentProject() != nullptr);
}

void CMainFrame::OnSchedule()
{
    GetFrameApplication().RunScheduleDialog();
    // The schedule bears on the due counts of every box, so all buttons are refreshed, whatever
    // way the dialog was closed.
    for (int i = 0; i < BoxBar()->ButtonCount(); ++i)
        RedrawBoxButton(i);
}

void CMainFrame::RunChooseBoxDialog()
{
    CChooseBoxDialog dialog(this);
    dialog.exec();
}

void CMainFrame::OnChooseBox() { RunChooseBoxDialog(); }

namespace {

// Null when no frame is active or the active one has no document.
CDocument* activeDocument()
{
    CFrameWnd* frame = CCommandRouter::Instance().GetActiveFrame();
    return frame ? frame->GetActiveDocument() : nullptr;
}

} // namespace

void CMainFrame::OnUpdateSlideshowStart(CCmdUI* ui)
{
    ui->Enable(activeDocument() != nullptr || GetDocPool().GetCurrentProject() != nullptr);
}

// Starts the slideshow from a box of the project or from the active document. A valid box index
// comes first, then the active document if it was chosen; otherwise the user is asked to choose.
// With three boxes, index 2 is the last valid one, and 3 falls through to the other cases.
void CMainFrame::OnSlideshowStart()
{
    ShowClueCard(35491);
    // Fetched before the dialog opens, which needs to know whether there is an active document to
    // offer.
    CDocument* active = activeDocument();
    int box = -1;
    bool activeChosen = false;
    if (!GetFrameApplication().RunSlideshowStartDialog(active != nullptr, box, activeChosen))
        return;
    // Fetched after the dialog, so the index is checked against the project that is current by
    // then.
    CBox* project = GetDocPool().GetCurrentProject();
    if (box >= 0 && project && box < project->GetBoxCount())
        project->GetBox(box)->OnCmdMsg(ID_SLIDESHOW, nullptr);
    else if (activeChosen && active)
        active->OnCmdMsg(ID_SLIDESHOW, nullptr);
    else
        AfxMessageBox(IDS_CHOOSE_SLIDESHOW_FILE);
}

void CMainFrame::OnToday() { GetFrameApplication().RunTodayDialog(); }
void CMainFrame::OnSlideshowOptions() { GetFrameApplication().RunSlideshowOptionsDialog(); }

void CMainFrame::OnRecentProject(unsigned id)
{
    // An id below the first one wraps in the unsigned subtraction and turns negative as an int, so
    // one less gives -1 and is refused by the range check.
    const int k = int(id - ID_RECENT_PROJECT_FIRST);
    const QStringList& mru = GetAppSettings().m_MRUBoxes;
    if (k >= 0 && k < mru.size() && !mru[k].isEmpty())
        GetFrameApplication().OpenProject(mru[k]);
}

void CMainFrame::UpdateRecentProjects(QMenu* fileMenu)
{
    // The menu's "Previous project" item stays as a hidden anchor; the entries
    // are inserted before it every time the menu opens.
    QAction* anchor = nullptr;
    // actions() returns a copy of the list, so entries can be removed from the menu inside the
    // loop.
    for (QAction* a : fileMenu->actions()) {
        const unsigned id = a->data().toUInt();
        if (id < ID_RECENT_PROJECT_FIRST || id >= ID_RECENT_PROJECT_FIRST + 4)
            continue;
        // The property marks the entries inserted at an earlier opening. Without it they could not
        // be told from the anchor, whose id lies in the same range, and they would pile up.
        if (a->property("recentEntry").toBool()) {
            fileMenu->removeAction(a);
            // Off the menu at once, but freed only when control is back in the event loop.
            a->deleteLater();
        } else if (!anchor) {
            anchor = a;
        }
    }
    if (!anchor)
        return;
    anchor->setVisible(false);
    const QStringList& mru = GetAppSettings().m_MRUBoxes;
    // Shows four entries at most and stops at the first empty one: a list of a path, an empty
    // string and another path gives a single entry.
    for (int k = 0; k < 4 && k < mru.size() && !mru[k].isEmpty(); ++k) {
        const unsigned id = ID_RECENT_PROJECT_FIRST + unsigned(k);
        auto* a = new QAction(RecentProjectItemText(k, mru[k]), fileMenu);
        a->setData(id);
        a->setProperty("recentEntry", true);
        // Captures the id, not the path; OnRecentProject reads the path from the list when it
        // handles the id.
        connect(a, &QAction::triggered, this, [id] { CCommandRouter::Instance().Execute(id); });
        // Inserting each one before the same anchor keeps them in list order.
        fileMenu->insertAction(anchor, a);
    }
}
