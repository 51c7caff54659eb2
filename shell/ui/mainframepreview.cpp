// The main frame during a list window's print preview: the preview stands in
// the MDI area's place, and the frame's bars make room for the preview's own.
#include "shell/ui/backgroundwnd.h"
#include "shell/ui/mainframe.h"

#include <QDockWidget>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QStackedWidget>
#include <QToolBar>

void CMainFrame::SetPreviewMode(bool on)
{
    m_bInPreview = on;
    if (on) {
        // The menu bar and every bar now shown go; the status bar stays.
        m_hiddenForPreview.clear();
        QList<QWidget*> bars;
        bars << menuBar();
        for (QToolBar* bar : findChildren<QToolBar*>(Qt::FindDirectChildrenOnly))
            bars << bar;
        for (QDockWidget* dock : findChildren<QDockWidget*>(Qt::FindDirectChildrenOnly))
            bars << dock;
        for (QWidget* bar : bars) {
            if (bar && bar->isVisible()) {
                m_hiddenForPreview << bar;
                bar->hide();
            }
        }
    } else {
        for (QWidget* bar : std::as_const(m_hiddenForPreview))
            bar->show();
        m_hiddenForPreview.clear();
    }
}

bool CMainFrame::BeginPrintPreview(QWidget* preview)
{
    if (m_bInPreview || !preview)
        return false;
    // Hiding the MDI area deactivates its windows; the active one is
    // activated again when the preview ends.
    m_activeBeforePreview = m_pBackground->activeSubWindow();
    SetPreviewMode(true);
    m_pCentral->addWidget(preview);
    m_pCentral->setCurrentWidget(preview);
    preview->setFocus();
    return true;
}

void CMainFrame::EndPrintPreview(QWidget* preview)
{
    if (!m_bInPreview)
        return;
    if (preview && m_pCentral->indexOf(preview) >= 0)
        m_pCentral->removeWidget(preview);
    m_pCentral->setCurrentWidget(m_pBackground);
    SetPreviewMode(false);
    // The window that was active before is active again and has the keys.
    if (QMdiSubWindow* active = m_activeBeforePreview.data()) {
        m_pBackground->setActiveSubWindow(active);
        if (QWidget* w = active->focusWidget())
            w->setFocus();
    } else {
        m_pBackground->setFocus();
    }
    m_activeBeforePreview = nullptr;
}
