#pragma once
// The main frame as the list windows' host: its status-bar panes, the
// deletion warning of the compose window, the project bar's box buttons and
// the application's list template, and the place of a list's print preview.
#include "compose/ui/listhost.h"

class CMainFrame;

class CFrameListHost : public CListHost {
public:
    // `frame` may be null: then no status line is written.
    explicit CFrameListHost(CMainFrame* frame) : m_pFrame(frame) {}

    void SetStatusPaneText(int pane, const QString& text) override;
    int AskDeleteCards(bool& doNotShow) override;
    CVokView* ShowListWindow(CKadroDoc* doc) override;
    int BoxButtonAt(QWidget* widget) override;
    void HideProjectBar() override;
    void ShowProjectBarAsSet() override;
    bool ShowPrintPreview(QWidget* preview) override;
    void EndPrintPreview(QWidget* preview) override;

private:
    CMainFrame* m_pFrame;
};
