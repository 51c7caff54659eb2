#pragma once
// The main frame as the compose windows' host: its status bar.
#include "compose/ui/composehost.h"

class CMainFrame;

class CFrameComposeHost : public CComposeHost {
public:
    explicit CFrameComposeHost(CMainFrame* frame) : m_pFrame(frame) {}

    bool HasStatusBar() override;
    // Pane 0 is the message pane (empty: the idle prompt), 1 the wide pane,
    // 2 the clock pane.
    void SetStatusPaneText(int pane, const QString& text) override;

private:
    CMainFrame* m_pFrame;
};
