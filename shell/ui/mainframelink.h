#pragma once
// What the application object needs of the main frame. The main frame window
// implements it; the application makes it through a factory at start-up.
#include "platform/placement.h"

#include <QString>

class QMainWindow;
class QMdiArea;

class CMainFrameLink {
public:
    virtual ~CMainFrameLink() = default;

    // Builds the window with its bars and menus; false when that failed (the
    // application then reports "The main window could not be created!").
    virtual bool Create() = 0;
    // The window and the MDI area of the child windows.
    virtual QMainWindow* Window() = 0;
    virtual QMdiArea* MdiArea() = 0;

    // Gives the hidden window the placement and shows it.
    virtual void ShowWithPlacement(const WINDOWPLACEMENT& placement) = 0;
    // The window's placement as the layout file keeps it, and applying one.
    virtual WINDOWPLACEMENT GetPlacement() = 0;
    virtual void SetPlacement(const WINDOWPLACEMENT& placement) = 0;
    // Runs the frame's close sequence (saving the project and the decks);
    // false when it was refused.
    virtual bool Close() = 0;

    // Shows the current project (or none) in the project bar.
    virtual void RefreshProjectBar() = 0;
    // Refreshes the caption.
    virtual void UpdateTitle() = 0;
    // Repaints every child window.
    virtual void RedrawAllChildren() = 0;

    // The splash over the window while the program starts.
    virtual void ShowSplash() = 0;
    virtual void CloseSplash() = 0;
    // The tip window with the text of `stringId`; false, showing nothing, when
    // a tip or quick-help window is already open.
    virtual bool ShowTipWindow(unsigned stringId) = 0;

    // A help page: "http..." as it is, any other name from the help folder of
    // the program folder.
    virtual void OpenHelpPage(const QString& page) = 0;
    virtual bool IsInPrintPreview() = 0;
    // The first pane of the status bar (nothing when there is none).
    virtual void SetStatusText(const QString& text) = 0;
};
