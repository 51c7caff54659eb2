// The main frame's Window commands: close, minimise and restore every child.
#include "shell/ui/mainframe.h"
#include "shell/shellids.h"

#include <QMdiArea>
#include <QPointer>

// Runs the commands that act on every child window. A table maps each id to a frame method or to a
// call on the MDI area, and the result of its Dispatch is returned as it is. Closing takes one
// child at a time and ends at the first refusal; minimising and restoring share one helper.
bool CMainFrame::dispatchWindowCommands(unsigned id, CCmdUI* ui)
{
    // Built on the first call and reused, so the handlers hold no frame and are given one at each
    // dispatch.
    static const CommandMap<CMainFrame> map = CommandMap<CMainFrame>()
                                                  .On(ID_WINDOW_CLOSE_ALL, &CMainFrame::OnCloseAll)
                                                  .On(ID_WINDOW_MINIMIZE_ALL, &CMainFrame::OnMinimizeAll)
                                                  .On(ID_WINDOW_RESTORE_ALL, &CMainFrame::OnRestoreAll)
                                                  .OnRange(57650, 57650, [](CMainFrame& f, unsigned) { f.MdiArea()->cascadeSubWindows(); })
                                                  .OnRange(57651, 57651, [](CMainFrame& f, unsigned) { f.MdiArea()->tileSubWindows(); })
                                                  .OnRange(57652, 57652, [](CMainFrame& f, unsigned) { f.MdiArea()->tileSubWindows(); });
    return map.Dispatch(*this, id, ui);
}

void CMainFrame::OnCloseAll()
{
    QMdiArea* area = MdiArea();
    QMdiSubWindow* asked = nullptr;
    for (;;) {
        QMdiSubWindow* active = area->activeSubWindow();
        // Without a visible active child, the last visible one in activation order is taken: the
        // most recently used.
        if (!active || active->isHidden()) {
            active = nullptr;
            for (QMdiSubWindow* w : area->subWindowList(QMdiArea::ActivationHistoryOrder))
                if (!w->isHidden())
                    active = w;
        }
        // Stop when no child is left or the one just asked refused to close.
        if (!active || active == asked)
            return;
        asked = active;
        // close() may delete the child, so only the guard may be asked afterwards; a child that
        // merely hid itself counts as closed.
        QPointer<QMdiSubWindow> guard(active);
        active->close();
        if (guard && !guard->isHidden())
            return;
    }
}

namespace {

void showEveryChild(QMdiArea* area, bool minimise)
{
    // The loop walks a copy, since changing a window's state can change the activation order.
    const QList<QMdiSubWindow*> list = area->subWindowList(QMdiArea::ActivationHistoryOrder);
    for (QMdiSubWindow* w : list) {
        if (minimise)
            w->showMinimized();
        else
            w->showNormal();
    }
}

} // namespace

void CMainFrame::OnMinimizeAll()
{
    showEveryChild(MdiArea(), true);
}

void CMainFrame::OnRestoreAll()
{
    showEveryChild(MdiArea(), false);
}
