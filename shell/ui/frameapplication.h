#pragma once
// What the main frame asks of the application object: opening and closing the
// current project, help, and the dialogs the application owns. The defaults
// here are the program's; tests install their own.
#include <QString>

class QWidget;

class CFrameApplication {
public:
    virtual ~CFrameApplication() = default;

    // Makes the project file the current project (the current one closed
    // first, with its save question); the project bar shows it.
    virtual void OpenProject(const QString& path);
    // Closes the current project, asking to save it when `ask` is set; true
    // when no project is open afterwards. `keepName` keeps "Boxname".
    virtual bool CloseProject(bool keepName, bool ask);
    // Enters a document the pool made in the application's compose template,
    // when the application has one.
    virtual void AttachTemplate(class CDocument* doc);
    // Help for a help id (0x20000 + a dialog template, and so on).
    virtual void ShowHelp(unsigned helpId);
    // Hands a page or address to the user's browser.
    virtual void OpenWithShell(QWidget* owner, const QString& target);

    // Dialogs of other parts of the program; the defaults show nothing.
    virtual void RunTodayDialog();
    // The slideshow options on the settings record.
    virtual void RunSlideshowOptionsDialog();
    // The review-schedule dialog.
    virtual void RunScheduleDialog();
    // The slideshow start dialog: true for OK; `box` the chosen box or -1,
    // `activeWindow` when the active window was chosen.
    virtual bool RunSlideshowStartDialog(bool offerActiveWindow, int& box, bool& activeWindow);
    // The "Review schedule is active" dialog: true when it was shown.
    virtual bool RunScheduleActiveDialog(bool& stopScheduling, bool& notThisSession) { return false; }
};

// The application's object, or the defaults (never null).
CFrameApplication& GetFrameApplication();
// Installs the application's object (not owned; null restores the defaults).
void SetFrameApplication(CFrameApplication* app);
