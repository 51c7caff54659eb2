#pragma once
// The application object: starts the program in its fixed order, runs the idle
// duties (splash, tip of the day, session limits), opens documents by path,
// carries out the application's commands and writes the settings at exit.
// It lives on the program's QApplication; one exists at a time.
#include "platform/commands.h"
#include "platform/ui/multidoctemplate.h"
#include "review/checker.h"
#include "shell/appsettings.h"
#include "shell/helpmap.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>
#include <array>
#include <functional>
#include <memory>

class CAppDialogs;
class CDocument;
class CKadroDoc;
class CMainFrameLink;
class CMDIChildWnd;
class CSingleInstance;
class CVokView;
class QMdiArea;

// The four document templates, all for decks.
enum AppTemplate { TemplateCompose = 0, TemplateList = 1, TemplateReview = 2, TemplateSlideshow = 3 };
constexpr int kAppTemplates = 4;

class CKadroApp : public QObject, public CCmdTarget {
    Q_OBJECT
public:
    using FrameFactory = std::function<std::unique_ptr<CMainFrameLink>()>;
    // Imports a text file into a new deck (the import engine); false when it failed.
    using Importer = std::function<bool(CKadroDoc* deck, const QString& path)>;

    CKadroApp();
    ~CKadroApp() override;
    CKadroApp(const CKadroApp&) = delete;
    CKadroApp& operator=(const CKadroApp&) = delete;

    // The application object alive, or null.
    static CKadroApp* Instance();

    // ---- set-up before InitInstance
    void SetFrameFactory(FrameFactory factory) { m_frameFactory = std::move(factory); }
    // The dialogs of the commands (not owned); null: the program's own.
    void SetDialogs(CAppDialogs* dialogs) { m_pDialogs = dialogs; }
    CAppDialogs& Dialogs();
    void SetImporter(Importer importer) { m_importer = std::move(importer); }
    // The window of a template kind; a template is made only for a kind
    // whose window exists.
    void SetWindowKind(AppTemplate kind, CMultiDocTemplate::FrameFactory frame, CMultiDocTemplate::ViewFactory view);
    bool HasWindowKind(AppTemplate kind) const { return bool(m_windowKinds[kind].frame); }
    // The time source of the idle code (milliseconds); tests set their own.
    void SetTickSource(std::function<qint64()> ticks) { m_ticks = std::move(ticks); }
    // Whether start-up refreshes the user's desktop entry and file types.
    void SetShellRegistration(bool on) { m_bShellRegistration = on; }
    // The name of the single-instance socket; "" turns the check off.
    void SetInstanceName(const QString& name) { m_strInstanceName = name; }

    // ---- start-up, run, exit
    enum class StartResult { Started, HandedOver, Failed };
    // Starts the program; `commandLine` is opened as one document path.
    StartResult InitInstance(const QString& commandLine);
    // The message loop: entered again while a main window exists and the loop
    // ended with a result other than 0.
    int Run();
    // Writes the checker's options and the settings (only after a start that
    // read them completely); gives the exit code.
    int ExitInstance(int code = 0);
    // One idle round; true when more idle time is wanted.
    bool OnIdle();
    // The session limits, once each.
    void CheckSessionLimits();
    // Before the program may end: closes the project keeping its name and asks
    // every deck to save; false when something refused.
    bool SaveAllModified();
    // A help request: help id and command (3 for the contents).
    void WinHelp(quint32 id, unsigned command = 0);

    // ---- the steps of InitInstance, in order
    void RegisterTemplates();
    // The user's copies of the desktop entry and the file types, refreshed
    // where no other type holds the globs.
    void RefreshShellRegistration();
    // Seed, checker, settings (with the working-directory check), today's
    // counters, keyboard layouts and help mapping; false (35283 shown) when
    // something failed.
    bool InitSettings();
    bool CreateMainFrame();
    void ReopenLastProject();

    // ---- documents
    CKadroDoc* OpenDocumentFile(const QString& path);
    // A new frame of the template for `doc` in the main frame's MDI area, shown.
    CMDIChildWnd* ShowInNewWindow(AppTemplate kind, CDocument* doc);
    CMultiDocTemplate* GetTemplate(AppTemplate kind) const { return m_templates[kind].get(); }
    // The document's first list window activated, or a new one of the list
    // template; its view, or null (no list template, or none could be made).
    CVokView* ShowListWindow(CKadroDoc* doc);
    // Save As of a deck that keeps its boxes linked: a copy of the active
    // window's deck, in a compose window, saved under a name the user gives.
    void NewDeckFromActive(CKadroDoc* active);

    // ---- layout
    bool SaveLayout();
    bool LoadLayout();

    // ---- commands
    bool OnCmdMsg(unsigned id, CCmdUI* ui) override;

    CChecker& Checker() { return m_checker; }
    CAppSettings& Settings() { return m_settings; }
    CMainFrameLink* Frame() const { return m_pFrame.get(); }
    QMdiArea* MdiArea() const;
    // The child windows that are open (a closed one may wait to be deleted).
    int OpenChildCount() const;
    CHelpMap& HelpMap() { return m_helpMap; }
    bool IsSplashShown() const { return m_bSplash; }
    bool HasStarted() const { return m_bStarted; }

private:
    // The commands (menu 2).
    void OnFileNew();
    void OnFileOpen();
    void OnNewProject();
    void OnOpenProject();
    void OnCloseProject();
    void OnUpdateProjectOpen(CCmdUI* ui);
    void OnSaveAll();
    void OnImport();
    void OnUpdateImport(CCmdUI* ui);
    void OnPortOptions();
    void OnPrintSetup();
    void OnAppExit();
    void OnReviewOptions();
    void OnAnswerCheckOptions();
    void OnFeedbackMessages();
    void OnTiming();
    void OnTodayStatistics();
    void OnAddDecks();
    void OnUpdateAddDecks(CCmdUI* ui);
    void OnDeleteDuplicates();
    void OnAutoAdd();
    void OnUpdateAutoAdd(CCmdUI* ui);
    void OnProjectStructure();
    void OnWorkingDirectory();
    void OnLoadLayout();
    void OnSaveLayout();
    void OnAppAbout();
    void OnUpdateFileNew(CCmdUI* ui);
    void OnCloseAllChildren();
    void OnFind();
    void OnUpdateFind(CCmdUI* ui);

    // Shows a document as OpenDocumentFile does: a box in a list window, a
    // deck as "OpenAsListView" says.
    void ShowDocument(CKadroDoc* doc);
    // Sends a command to one document.
    static void SendToDocument(CKadroDoc* doc, unsigned id);
    QWidget* MainWindow() const;
    void onPathHandedOver(const QString& path);

    CChecker m_checker;
    CAppSettings m_settings;
    CHelpMap m_helpMap;
    HelpRepeatGuard m_helpGuard;
    std::array<std::unique_ptr<CMultiDocTemplate>, kAppTemplates> m_templates;
    struct WindowKind {
        CMultiDocTemplate::FrameFactory frame;
        CMultiDocTemplate::ViewFactory view;
    };
    std::array<WindowKind, kAppTemplates> m_windowKinds;
    FrameFactory m_frameFactory;
    std::unique_ptr<CMainFrameLink> m_pFrame;
    CAppDialogs* m_pDialogs = nullptr;
    std::unique_ptr<CAppDialogs> m_pOwnDialogs;
    Importer m_importer;
    std::unique_ptr<CSingleInstance> m_pInstance;
    QString m_strInstanceName;
    bool m_bShellRegistration = true;

    std::function<qint64()> m_ticks;
    QElapsedTimer m_clock;
    qint64 m_nSplashStart = 0;
    bool m_bSplash = false;
    bool m_bStarted = false;  // InitInstance succeeded
    bool m_bInIdle = false;
    QTimer m_idleTimer;
    CAppSettings* m_pPreviousSettings = nullptr;
};
