/*
 * Ties Qt actions to the command router through the id kept in each action's data. Triggering
 * hands the id to Execute; in the other direction, UpdateAction lets the router fill a CCmdUI and
 * copies the result to the action, just before a menu opens or on a timer for visible bars. The
 * frame source and the bar list are function statics shared by the static methods.
 */
#include "platform/ui/commandbars.h"

#include "platform/commands.h"
#include "platform/ui/mdichild.h"

#include <QAction>
#include <QCoreApplication>
#include <QMdiArea>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QToolBar>

namespace {

class MdiAreaSource : public CActiveFrameSource {
public:
    CFrameWnd* ActiveFrame() const override
    {
        if (!area)
            return nullptr;
        // The current subwindow stays known while the program's window is inactive, when
        // activeSubWindow would give null.
        QMdiSubWindow* sub = area->currentSubWindow();
        if (!sub)
            sub = area->activeSubWindow();
        return dynamic_cast<CMDIChildWnd*>(sub);
    }
    QPointer<QMdiArea> area;
};

MdiAreaSource& source()
{
    static MdiAreaSource s;
    return s;
}

struct Bars {
    QList<QPointer<QToolBar>> bars;
    QTimer* idle = nullptr;
};

Bars& bars()
{
    static Bars b;
    return b;
}

void connectAction(QAction* action)
{
    // Reading the id at trigger time means that a later setData counts; the action as context ends
    // the connection with it.
    QObject::connect(action, &QAction::triggered, action, [action] {
        bool ok = false;
        const unsigned id = action->data().toUInt(&ok);
        if (ok && id)
            CCommandRouter::Instance().Execute(id);
    });
}

} // namespace

void CCommandBars::SetMainFrame(CCmdTarget* frame, QMdiArea* area)
{
    source().area = area;
    CCommandRouter::Instance().SetMainFrame(frame);
    CCommandRouter::Instance().SetActiveFrameSource(area ? &source() : nullptr);
}

QMdiArea* CCommandBars::GetMdiArea()
{
    return source().area;
}

void CCommandBars::AddCommandRows(QMenu* menu, const CommandRow* rows, int count)
{
    for (int i = 0; i < count; ++i) {
        if (!rows[i].id)
            menu->addSeparator();
        else
            AddCommand(menu, rows[i].id, QString::fromLatin1(rows[i].text));
    }
    ConnectMenu(menu);
}

QAction* CCommandBars::AddCommand(QWidget* menuOrBar, unsigned id, const QString& text)
{
    auto* action = new QAction(text, menuOrBar);
    action->setData(id);
    menuOrBar->addAction(action);
    connectAction(action);
    return action;
}

void CCommandBars::UpdateAction(QAction* action)
{
    // Separators carry no id, so they are left as they are.
    bool ok = false;
    const unsigned id = action->data().toUInt(&ok);
    if (!ok || !id)
        return;
    CCmdUI ui(id);
    CCommandRouter::Instance().Update(ui);
    // Only what was set during the update is copied; an untouched property keeps its earlier
    // state.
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

void CCommandBars::ConnectMenu(QMenu* menu)
{
    QObject::connect(menu, &QMenu::aboutToShow, menu, [menu] {
        for (QAction* a : menu->actions())
            UpdateAction(a);
    });
}

void CCommandBars::ConnectBar(QToolBar* bar)
{
    Bars& b = bars();
    b.bars << bar;
    if (!b.idle) {
        // One timer, made with the first bar and owned by the application, serves the whole list.
        b.idle = new QTimer(QCoreApplication::instance());
        b.idle->setInterval(250);
        QObject::connect(b.idle, &QTimer::timeout, b.idle, [] { OnIdle(); });
        b.idle->start();
    }
}

void CCommandBars::OnIdle()
{
    Bars& b = bars();
    // A QPointer turns null when its bar is deleted, so this drops the dead entries.
    b.bars.removeAll(QPointer<QToolBar>());
    for (const QPointer<QToolBar>& bar : std::as_const(b.bars))
        if (bar && bar->isVisible())
            for (QAction* a : bar->actions())
                UpdateAction(a);
}
