#pragma once
// What a list window needs of the windows around it: the main frame's status
// line, the deletion warning of the compose window, and find-next. The program
// installs its implementation; without one, the status line is not written,
// find-next does nothing, and the deletion warning is a plain question.
#include <QString>

class CKadroDoc;
class QWidget;

class CListHost {
public:
    virtual ~CListHost() = default;
    // Pane `pane` of the main frame's status bar.
    virtual void SetStatusPaneText(int pane, const QString& text) {}
    // The warning before cards of a deck are deleted: IDOK to go ahead,
    // IDCANCEL to keep them. `doNotShow` is its check box, read on OK.
    virtual int AskDeleteCards(bool& doNotShow);
    // F3 in a list: find the next hit in this document.
    virtual void FindNext(CKadroDoc* doc) {}
    // The box number of the project-bar button that `widget` is (or lies in);
    // -1 when it is none.
    virtual int BoxButtonAt(QWidget* widget) { return -1; }
};

CListHost& GetListHost();
// Installs the host (not owned; null: none); returns the previous one.
CListHost* SetListHost(CListHost* host);
