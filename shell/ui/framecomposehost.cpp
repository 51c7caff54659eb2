/*
 * Passes the compose windows' status texts to the main frame, and drops them when there is no
 * frame.
 */
#include "shell/ui/framecomposehost.h"

#include "platform/strings.h"
#include "shell/shellids.h"
#include "shell/ui/mainframe.h"

#include <QStatusBar>

bool CFrameComposeHost::HasStatusBar()
{
    return m_pFrame && m_pFrame->statusBar();
}

void CFrameComposeHost::SetStatusPaneText(int pane, const QString& text)
{
    if (!m_pFrame)
        return;
    // Only pane 0 replaces an empty text; the others receive it as it is.
    if (pane == 0)
        m_pFrame->statusBar()->showMessage(text.isEmpty() ? LoadString(IDS_IDLE_PROMPT) : text);
    else
        m_pFrame->SetChildPaneText(pane, text);
}
