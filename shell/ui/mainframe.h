#pragma once
// The program's main window: an MDI frame holding every compose, list, review
// and slideshow window. It owns the standard toolbar, the format bar, the
// status bar, the project bar and the background behind the MDI children; it
// keeps one timer per box for the due counts, routes the project-bar buttons
// to the box documents, runs the close sequence and handles its own menu
// commands (one file per command group).
#include "platform/commands.h"
#include "shell/framerules.h"
#include "shell/storescard.h"
#include "shell/ui/charmap.h"
#include "shell/ui/tipdialog.h"

#include <QHash>
#include <QLabel>
#include <QList>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QPointer>

class CBoxBar;
class CFormatBar;
class CIconMenu;
class CMDIBackgroundWnd;
class CTipDialog;
class QMdiArea;
class QStackedWidget;
class QToolBar;

// The steps of the close sequence, in their order.
enum class CloseStep {
    CloseTipWindow,
    StorePlacement,
    StoreComposeCards,
    StoreKeyboardPosition,
    CheckPrintPreview,
    SaveBarState,
    ProjectQuestion,
    CloseDecks,
    CloseProject,
    DeleteDocuments,
    CloseCharMap,
};

class CMainFrame : public QMainWindow, public CCmdTarget {
    Q_OBJECT
public:
    // The status bar's panes after the message pane.
    enum Pane { PaneWide = 0, PaneClock, PaneOvr, PaneCap, PaneNum, PaneCtrl, PaneCount };

    explicit CMainFrame(QWidget* parent = nullptr);
    ~CMainFrame() override;

    // The one main frame, or null.
    static CMainFrame* Instance();

    // ---- what other windows call
    QMdiArea* MdiArea() const;
    // The MDI children in window order.
    QList<QMdiSubWindow*> ChildWindows() const;
    template <class T>
    QList<T*> ChildrenOf() const
    {
        QList<T*> found;
        for (QMdiSubWindow* w : ChildWindows())
            if (T* t = dynamic_cast<T*>(w))
                found.append(t);
        return found;
    }
    template <class T>
    int CountChildren() const { return int(ChildrenOf<T>().size()); }

    void HideProjectBar();
    void ShowProjectBarAsSet();
    // Brings the box's due count up to date and repaints its button.
    void RedrawBoxButton(int boxIndex);
    // Fills the project bar with the current project (or none).
    void RefreshProjectBar();
    void SetReviewTimers();
    // The timers set now, by id (box + 1) and period.
    QList<ReviewTimerEntry> ReviewTimers() const;
    void RedrawAllChildren();
    void ShowScheduleReminder();
    bool IsCharMapInFront() const;
    bool ShowTipWindow(unsigned stringId);
    void CloseTipWindow();
    bool IsTipWindowOpen() const { return m_pTipWindow != nullptr; }
    CTipDialog* TipWindow() const { return m_pTipWindow; }
    // A help page (a local file of the help folder, or a web address) in the browser.
    static void OpenHelpPage(QWidget* owner, const QString& page);

    // The window-layout file's frame record: 44 bytes; the placement read back
    // is checked like the settings' placement.
    QByteArray SaveLayoutPlacement() const;
    void LoadLayoutPlacement(const QByteArray& bytes);

    // The status line's prompt for a command id.
    QString GetMessageString(unsigned id) const;
    void ShowPrompt(unsigned id);
    void SetPaneText(Pane pane, const QString& text);
    // The panes the child windows write by number: 1 the wide pane, 2 the
    // clock pane; any other number writes nothing.
    void SetChildPaneText(int pane, const QString& text);
    QLabel* PaneLabel(Pane pane) const { return m_panes[pane]; }
    // Print preview (mainframepreview.cpp): `preview` takes the MDI area's
    // place, the menu bar, the toolbar and the format bar are hidden while it
    // is shown and come back as they were. False while a preview is shown.
    bool BeginPrintPreview(QWidget* preview);
    void EndPrintPreview(QWidget* preview);
    bool IsInPrintPreview() const { return m_bInPreview; }
    void SetPreviewMode(bool on);
    // Brings the Ctrl, OVR, CAP and NUM panes up to date (the frame does this
    // five times a second).
    void UpdateIndicatorPanes();
    // The end report of a wave device: closes the card-sound device when the
    // report is its own and the sound neither was superseded nor aborted.
    void OnMciNotify(unsigned deviceId, int flag);

    QToolBar* StandardBar() const { return m_pToolBar; }
    CFormatBar* FormatBar() const { return m_pFormatBar; }
    CBoxBar* BoxBar() const { return m_pBoxBar; }
    CMDIBackgroundWnd* Background() const { return m_pBackground; }
    CCharMap& CharMap() { return m_charMap; }

    // Runs the close sequence; true when the window may close. The steps
    // taken are kept for inspection.
    bool CloseSequence();
    const QList<CloseStep>& LastCloseSteps() const { return m_closeSteps; }

    bool OnCmdMsg(unsigned id, CCmdUI* ui) override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // Dialogs of the frame's commands; tests answer them.
    virtual bool RunPoolToBoxDialog(int& count);
    virtual bool RunBackgroundDialog(QString& path);
    virtual void RunChooseBoxDialog();
    virtual void RunShortcutsDialog();

private:
    void createBars();
    void createStatusBar();
    void createMenus();
    void loadBarState();
    void saveBarState();
    void rebuildShownDocuments();

    // ---- command groups (one file each)
    bool dispatchWindowCommands(unsigned id, CCmdUI* ui);
    bool dispatchViewCommands(unsigned id, CCmdUI* ui);
    bool dispatchHelpCommands(unsigned id, CCmdUI* ui);
    bool dispatchProjectCommands(unsigned id, CCmdUI* ui);
    bool dispatchBoxButtons(unsigned id, CCmdUI* ui);

public:
    // Window (cmdwindow.cpp)
    void OnCloseAll();
    void OnMinimizeAll();
    void OnRestoreAll();
    // View and tools (cmdview.cpp)
    void OnViewProjectBar();
    void OnUpdateViewProjectBar(CCmdUI* ui);
    void OnViewBackground();
    void OnUpdateViewBackground(CCmdUI* ui);
    void OnViewKeyboardBar();
    void OnUpdateViewKeyboardBar(CCmdUI* ui);
    void OnViewToolbar();
    void OnUpdateViewToolbar(CCmdUI* ui);
    void OnViewStatusBar();
    void OnUpdateViewStatusBar(CCmdUI* ui);
    void OnViewFormatBar();
    void OnUpdateViewFormatBar(CCmdUI* ui);
    void OnCharMap();
    void OnUpdateCharMap(CCmdUI* ui);
    void OnOpenAsLists();
    void OnUpdateOpenAsLists(CCmdUI* ui);
    void OnUseEnter();
    void OnUpdateUseEnter(CCmdUI* ui);
    void OnComments();
    void OnUpdateComments(CCmdUI* ui);
    void OnShortcuts();
    void OnBackgroundImage();
    void OnFocusFontName();
    void OnFocusFontSize();
    void OnUpdateColor(CCmdUI* ui);
    void OnColorMenu();
    // Help (cmdhelp.cpp)
    void OnTipNow();
    void OnTipsOnStartup();
    void OnUpdateTipsOnStartup(CCmdUI* ui);
    void OnRestartQuickHelp();
    void OnUpdateRestartQuickHelp(CCmdUI* ui);
    void OnTutorial();
    void OnWebSite();
    // Project (cmdproject.cpp)
    void OnPoolToBox1();
    void OnUpdatePoolToBox1(CCmdUI* ui);
    void OnSchedule();
    void OnUpdateNeedsProject(CCmdUI* ui);
    void OnChooseBox();
    void OnSlideshowStart();
    void OnUpdateSlideshowStart(CCmdUI* ui);
    void OnToday();
    void OnSlideshowOptions();
    void OnRecentProject(unsigned id);
    // Rebuilds the recent-project items of the File menu (when it opens).
    void UpdateRecentProjects(QMenu* fileMenu);

private:
    CMDIBackgroundWnd* m_pBackground = nullptr;
    QStackedWidget* m_pCentral = nullptr; // the MDI area, or a print preview
    QList<QWidget*> m_hiddenForPreview;   // the bars that the preview hid
    QPointer<QMdiSubWindow> m_activeBeforePreview;
    QToolBar* m_pToolBar = nullptr;
    CFormatBar* m_pFormatBar = nullptr;
    CBoxBar* m_pBoxBar = nullptr;
    QLabel* m_panes[PaneCount] = {};
    CIconMenu* m_pIconMenu = nullptr;
    QPointer<CTipDialog> m_pTipWindow;
    CCharMap m_charMap;
    // Qt's timer id -> the box the timer refreshes.
    QHash<int, ReviewTimerEntry> m_reviewTimers;
    int m_nCtrlTimer = 0;
    bool m_bInPreview = false;
    bool m_bMenuIcons = true;
    LockKeyStates m_lockKeys; // as the last key event showed them
    QPoint m_keyboardPos;
    QList<CloseStep> m_closeSteps;
};
