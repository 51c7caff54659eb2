#include "platform/commands.h"

#include "platform/doctemplate.h"
#include "platform/document.h"
#include "platform/exceptions.h"
#include "platform/message.h"
#include "platform/view.h"

#include <QAction>
#include <QCoreApplication>
#include <QMdiArea>
#include <QMenu>
#include <QTimer>
#include <QToolBar>
#include <exception>

CCommandRouter& CCommandRouter::Instance()
{
    static CCommandRouter router;
    return router;
}

void CCommandRouter::SetMainFrame(CCmdTarget* frame, QMdiArea* area)
{
    m_mainFrame = frame;
    m_area = area;
}

static CMDIChildWnd* activeChild(QMdiArea* area)
{
    if (!area)
        return nullptr;
    QMdiSubWindow* sub = area->currentSubWindow();
    if (!sub)
        sub = area->activeSubWindow();
    return dynamic_cast<CMDIChildWnd*>(sub);
}

CView* CCommandRouter::GetActiveView() const
{
    CMDIChildWnd* child = activeChild(m_area);
    return child ? child->GetActiveView() : nullptr;
}

QList<CCmdTarget*> CCommandRouter::Chain() const
{
    QList<CCmdTarget*> chain;
    CMDIChildWnd* child = activeChild(m_area);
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
            long r = 0;
            if (t->OnNotify(controlId, code, record, &r)) {
                result = r;
                return;
            }
        }
    });
    return result;
}

QAction* CCommandRouter::AddCommand(QWidget* menuOrBar, unsigned id, const QString& text)
{
    auto* action = new QAction(text, menuOrBar);
    action->setData(id);
    menuOrBar->addAction(action);
    Instance().connectAction(action);
    return action;
}

void CCommandRouter::connectAction(QAction* action)
{
    QObject::connect(action, &QAction::triggered, action, [action] {
        bool ok = false;
        const unsigned id = action->data().toUInt(&ok);
        if (ok && id)
            Instance().Execute(id);
    });
}

void CCommandRouter::UpdateAction(QAction* action)
{
    bool ok = false;
    const unsigned id = action->data().toUInt(&ok);
    if (!ok || !id)
        return;
    CCmdUI ui(id);
    Update(ui);
    if (ui.m_bEnableSet)
        action->setEnabled(ui.m_bEnabled);
    if (ui.m_bCheckSet) {
        action->setCheckable(true);
        // A QAction has no third state: an indeterminate command shows unchecked.
        action->setChecked(ui.m_nCheck == 1);
    }
    if (ui.m_bTextSet)
        action->setText(ui.m_strText);
}

void CCommandRouter::ConnectMenu(QMenu* menu)
{
    QObject::connect(menu, &QMenu::aboutToShow, menu, [menu] {
        for (QAction* a : menu->actions())
            Instance().UpdateAction(a);
    });
}

void CCommandRouter::ConnectBar(QToolBar* bar)
{
    m_bars << bar;
    if (!m_idle) {
        m_idle = new QTimer(QCoreApplication::instance());
        m_idle->setInterval(250);
        QObject::connect(m_idle, &QTimer::timeout, m_idle, [] { Instance().OnIdle(); });
        m_idle->start();
    }
}

void CCommandRouter::OnIdle()
{
    m_bars.removeAll(QPointer<QToolBar>());
    for (const QPointer<QToolBar>& bar : std::as_const(m_bars))
        if (bar && bar->isVisible())
            for (QAction* a : bar->actions())
                UpdateAction(a);
}
