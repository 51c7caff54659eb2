#pragma once
// The router's widget side: the main frame's MDI area as the source of the
// active child frame, and menus and bars whose actions carry command ids.
// Triggering an action executes its id; a menu's entries are updated before it
// shows; a bar's buttons are updated on every idle tick.
#include <QString>

class CCmdTarget;
class QAction;
class QMdiArea;
class QMenu;
class QToolBar;
class QWidget;

// A row of a command menu: its id and text, or a separator (id 0).
struct CommandRow {
    unsigned id;
    const char* text; // Latin-1
};

class CCommandBars {
public:
    // Registers the main frame and its MDI area with the router (null: none).
    static void SetMainFrame(CCmdTarget* frame, QMdiArea* area);
    static QMdiArea* GetMdiArea();

    static QAction* AddCommand(QWidget* menuOrBar, unsigned id, const QString& text);
    static void ConnectMenu(QMenu* menu);
    // Adds the rows in order and connects the menu.
    static void AddCommandRows(QMenu* menu, const CommandRow* rows, int count);
    template <int N>
    static void AddCommandRows(QMenu* menu, const CommandRow (&rows)[N])
    {
        AddCommandRows(menu, rows, N);
    }
    static void ConnectBar(QToolBar* bar);
    static void UpdateAction(QAction* action);
    // Runs the enable rules of every connected bar now (what the idle tick does).
    static void OnIdle();
};
