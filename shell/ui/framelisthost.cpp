/*
 * Answers the list windows' requests with the main frame and the application object. Without a
 * frame, bar and status calls do nothing and a print preview is refused.
 */
#include "shell/ui/framelisthost.h"

#include "compose/ui/deletewarning.h"
#include "shell/ui/boxbar.h"
#include "shell/ui/kadroapp.h"
#include "shell/ui/mainframe.h"

#include <QApplication>

void CFrameListHost::SetStatusPaneText(int pane, const QString& text)
{
    if (m_pFrame)
        m_pFrame->SetChildPaneText(pane, text);
}

int CFrameListHost::AskDeleteCards(bool& doNotShow)
{
    QWidget* parent = QApplication::activeWindow();
    // The warning belongs to the window the user is working in; the frame is only the fallback.
    return RunDeleteCardsWarning(parent ? parent : static_cast<QWidget*>(m_pFrame), doNotShow);
}

CVokView* CFrameListHost::ShowListWindow(CKadroDoc* doc)
{
    // The application's list template when it has one; else the default's own.
    if (CKadroApp* app = CKadroApp::Instance(); app && app->GetTemplate(TemplateList))
        return app->ShowListWindow(doc);
    return CListHost::ShowListWindow(doc);
}

int CFrameListHost::BoxButtonAt(QWidget* widget)
{
    // Climbs from the widget to its window, so a hit on a child inside button 3 still gives 3. The
    // window itself is tested before the climb stops, and a null widget gives -1.
    for (QWidget* w = widget; w; w = w->parentWidget()) {
        if (auto* button = qobject_cast<CBoxButton*>(w))
            return button->BoxIndex();
        if (w->isWindow())
            break;
    }
    return -1;
}

void CFrameListHost::HideProjectBar()
{
    if (m_pFrame)
        m_pFrame->HideProjectBar();
}

void CFrameListHost::ShowProjectBarAsSet()
{
    if (m_pFrame)
        m_pFrame->ShowProjectBarAsSet();
}

bool CFrameListHost::ShowPrintPreview(QWidget* preview)
{
    return m_pFrame && m_pFrame->BeginPrintPreview(preview);
}

void CFrameListHost::EndPrintPreview(QWidget* preview)
{
    if (m_pFrame)
        m_pFrame->EndPrintPreview(preview);
}
