#pragma once
// What a compose window needs of the main frame: its status bar. The main
// frame installs its implementation; without one there is no status bar and
// nothing is shown.
#include <QString>

class CComposeHost {
public:
    virtual ~CComposeHost() = default;
    // Whether the main window has a status bar.
    virtual bool HasStatusBar() { return false; }
    // Writes a pane of the status bar (1: the card position).
    virtual void SetStatusPaneText(int pane, const QString& text) {}
};

CComposeHost& GetComposeHost();
// Installs the host (not owned; null: none); returns the previous one.
CComposeHost* SetComposeHost(CComposeHost* host);
