/*
 * Walks a command, a state query or a control notification along a list of targets until one
 * claims it. Execute, Update and Notify each build the list anew through Chain and do the walk
 * inside Guard, so an exception ends that one request and not the program. The router keeps plain
 * pointers and owns none of the targets.
 */
#include "platform/commands.h"

#include "platform/document.h"
#include "platform/exceptions.h"
#include "platform/frame.h"
#include "platform/message.h"
#include "platform/view.h"

#include <exception>

CCommandRouter& CCommandRouter::Instance()
{
    static CCommandRouter router;
    return router;
}

CFrameWnd* CCommandRouter::GetActiveFrame() const
{
    return m_frames ? m_frames->ActiveFrame() : nullptr;
}

CView* CCommandRouter::GetActiveView() const
{
    CFrameWnd* child = GetActiveFrame();
    return child ? child->GetActiveView() : nullptr;
}

QList<CCmdTarget*> CCommandRouter::Chain() const
{
    QList<CCmdTarget*> chain;
    CFrameWnd* child = GetActiveFrame();
    if (child) {
        if (CView* view = child->GetActiveView()) {
            chain << view;
            if (view->GetDocument())
                chain << view->GetDocument();
        }
        chain << child;
    }
    if (m_mainFrame)
        chain << m_mainFrame;
    if (m_app)
        chain << m_app;
    return chain;
}

bool CCommandRouter::Guard(const std::function<void()>& fn)
{
    try {
        fn();
        return true;
    } catch (const CUserException&) {
        // Already reported to the user.
    } catch (const std::exception&) {
        AfxMessageBox(IDS_COMMAND_FAILED, MB_OK | MB_ICONEXCLAMATION);
    } catch (...) {
        AfxMessageBox(IDS_COMMAND_FAILED, MB_OK | MB_ICONEXCLAMATION);
    }
    return false;
}

bool CCommandRouter::Execute(unsigned id)
{
    bool handled = false;
    Guard([&] {
        const QList<CCmdTarget*> chain = Chain();
        for (CCmdTarget* t : chain) {
            if (t->OnCmdMsg(id, nullptr)) {
                // Set only after the target returns, so a handler that throws leaves the result
                // false. The walk then stops without touching the list again, as a handler such as
                // file close may have destroyed targets in it.
                handled = true;
                return;
            }
        }
    });
    return handled;
}

void CCommandRouter::Update(CCmdUI& ui)
{
    const bool ok = Guard([&] {
        for (CCmdTarget* t : Chain()) {
            if (t->OnCmdMsg(ui.m_nID, &ui)) {
                ui.m_bHandled = true;
                return;
            }
        }
    });
    // A rule that throws also ends up disabled, even if it had called Enable before.
    if (!ok || !ui.m_bHandled) {
        ui.m_bEnabled = false;
        ui.m_bEnableSet = true;
    }
}

long CCommandRouter::Notify(unsigned controlId, int code, void* record)
{
    long result = 0;
    Guard([&] {
        for (CCmdTarget* t : Chain()) {
            // A fresh value for each target keeps anything written by one that declined out of the
            // answer.
            long r = 0;
            if (t->OnNotify(controlId, code, record, &r)) {
                result = r;
                return;
            }
        }
    });
    return result;
}

