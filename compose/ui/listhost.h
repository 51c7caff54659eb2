#pragma once
// What a list window needs of the windows around it: the main frame's status
// line, the deletion warning of the compose window, the project bar's box
// buttons and the list template. The program installs its implementation;
// without one, the status line is not written, no widget is a box button, the
// deletion warning opens over the active window, lists open in the main
// window's MDI area and a print preview cannot start (there is no main window
// to show it in).
#include <QString>

class CKadroDoc;
class CVokView;
class QWidget;

class CListHost {
public:
    virtual ~CListHost() = default;
    // Pane `pane` of the main frame's status bar.
    virtual void SetStatusPaneText(int pane, const QString& text) {}
    // The warning before cards of a deck are deleted: IDOK to go ahead,
    // IDCANCEL to keep them. `doNotShow` is its check box, read on OK.
    virtual int AskDeleteCards(bool& doNotShow);
    // The document's list window, activated or opened (the default: with the
    // program's list template in the main window's MDI area); null when none
    // could be made.
    virtual CVokView* ShowListWindow(CKadroDoc* doc);
    // The box number of the project-bar button that `widget` is (or lies in);
    // -1 when it is none.
    virtual int BoxButtonAt(QWidget* widget) { return -1; }

    // The project bar, hidden while a print preview is shown, and shown again
    // as the settings say.
    virtual void HideProjectBar() {}
    virtual void ShowProjectBarAsSet() {}
    // Shows `preview` in place of the main window's MDI area (the host takes
    // the widget into its window but not its ownership); false when it cannot.
    virtual bool ShowPrintPreview(QWidget* preview) { return false; }
    // Takes `preview` out again and puts the MDI area back.
    virtual void EndPrintPreview(QWidget* preview) {}
};

CListHost& GetListHost();
// Installs the host (not owned; null: none); returns the previous one.
CListHost* SetListHost(CListHost* host);
