/*
 * Carries the program from start to exit. InitInstance either hands the document path to an
 * instance already running or registers templates, loads settings, creates the main frame and
 * opens documents, in that order. Run then turns the Qt event loop, while a timer started at the
 * end of InitInstance calls OnIdle for the splash, the tip and the session limits. These steps
 * share m_settings, which the constructor installs for the rest of the program. m_bStarted decides
 * whether ExitInstance writes it back.
 */
#include "shell/ui/kadroapp.h"

#include "compose/previewrules.h"

#include "shell/ui/appdialogsimpl.h"

#include "cards/box.h"
#include "cards/docpool.h"
#include "cards/vokdoc.h"
#include "platform/exceptions.h"
#include "platform/message.h"
#include "shell/shellids.h"
#include "platform/ui/commandbars.h"
#include "shell/apprules.h"
#include "shell/keyboards.h"
#include "shell/paths.h"
#include "shell/ui/appdialogs.h"
#include "shell/ui/appwindows.h"
#include "shell/ui/currentproject.h"
#include "shell/ui/mainframelink.h"
#include "shell/ui/optionrunners.h"
#include "shell/ui/singleinstance.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QSessionManager>
#include <cstdlib>
#include <ctime>

namespace {

// The splash stays at least this long.
constexpr qint64 kSplashMs = 3500;
// How often the idle duties run while the program waits for input.
constexpr int kIdleIntervalMs = 200;

// The pointer sits inside a function, so it is initialised on first use whatever the order of
// static objects. Returning a reference lets the constructor and destructor assign through it.
CKadroApp*& TheApp()
{
    static CKadroApp* app = nullptr;
    return app;
}

} // namespace

CKadroApp::CKadroApp() : m_strInstanceName(CSingleInstance::DefaultServerName())
{
    TheApp() = this;
    InstallAppSettings(&m_settings);
    m_clock.start();
    // The default clock counts milliseconds from construction. SetTickSource may replace it, but
    // only before the splash is shown, because m_nSplashStart is later compared with values of the
    // same source.
    m_ticks = [this] { return m_clock.elapsed(); };
    // Registered here so that the single LoadSettings call in InitSettings and the single
    // SaveSettings call in ExitInstance cover the checker and the preview pages too.
    m_settings.AddSettingsSection([this] { m_checker.LoadSettings(); }, [this] { m_checker.SaveSettings(); });
    m_settings.AddSettingsSection(LoadPreviewPagesSetting, SavePreviewPagesSetting);
    m_idleTimer.setInterval(kIdleIntervalMs);
    connect(&m_idleTimer, &QTimer::timeout, this, [this] { OnIdle(); });
}

CKadroApp::~CKadroApp()
{
    m_idleTimer.stop();
    // A start that ended before CreateMainFrame never entered this object in the router, so the
    // entry is cleared only when it is really there.
    if (CCommandRouter::Instance().Chain().contains(this))
        CCommandRouter::Instance().SetApplication(nullptr);
    if (GetProjectFrame() == m_pFrame.get())
        SetProjectFrame(nullptr);
    // The documents go before the frame that shows them and the record that
    // names the project.
    if (CBox* project = GetCurrentProject()) {
        // Both references are cleared before the delete, so code reached while the box is being
        // destroyed finds no current project instead of a dying one.
        m_settings.m_pCurrentProject = nullptr;
        GetDocPool().SetCurrentProject(nullptr);
        delete project;
    }
    GetDocPool().DeleteAllDocuments();
    m_pFrame.reset();
    // Reset by hand: left to member destruction, the templates would go only after the settings
    // record has been uninstalled below.
    for (auto& t : m_templates)
        t.reset();
    InstallAppSettings(nullptr);
    if (TheApp() == this)
        TheApp() = nullptr;
}

CKadroApp* CKadroApp::Instance()
{
    return TheApp();
}

CAppDialogs& CKadroApp::Dialogs()
{
    // Dialogs set from outside take precedence. The program's own are made on the first call that
    // needs them and then kept, so the returned reference stays valid between calls.
    if (m_pDialogs)
        return *m_pDialogs;
    if (!m_pOwnDialogs)
        m_pOwnDialogs = std::make_unique<CAppDialogsImpl>();
    return *m_pOwnDialogs;
}

void CKadroApp::SetWindowKind(AppTemplate kind, CMultiDocTemplate::FrameFactory frame,
                              CMultiDocTemplate::ViewFactory view)
{
    m_windowKinds[kind] = {std::move(frame), std::move(view)};
}

QMdiArea* CKadroApp::MdiArea() const
{
    return m_pFrame ? m_pFrame->MdiArea() : nullptr;
}

int CKadroApp::OpenChildCount() const
{
    int count = 0;
    if (QMdiArea* area = MdiArea())
        for (QMdiSubWindow* w : area->subWindowList())
            if (!w->isHidden())
                ++count;
    return count;
}

QWidget* CKadroApp::MainWindow() const
{
    return m_pFrame ? m_pFrame->Window() : nullptr;
}

// ---- start-up --------------------------------------------------------------------

CKadroApp::StartResult CKadroApp::InitInstance(const QString& commandLineArg)
{
    // A relative path on the command line means one in the folder the program
    // was started from, not the program folder that start-up makes current.
    QString commandLine = StripSurroundingQuotes(commandLineArg);
    // The absolute form also serves the hand-over below, since the receiving process has a current
    // folder of its own. Started in /home/u, "a.txt" becomes "/home/u/a.txt".
    if (!commandLine.isEmpty() && QFileInfo(commandLine).isRelative())
        commandLine = QDir::current().absoluteFilePath(commandLine);

    // A program already running for these settings takes the path; this start
    // ends before it reads or writes anything.
    if (!m_strInstanceName.isEmpty()) {
        // Kept as a member because the same object listens for later starts once this one has
        // succeeded. With an empty name it stays null and both steps are skipped.
        m_pInstance = std::make_unique<CSingleInstance>(m_strInstanceName);
        if (m_pInstance->HandOver(commandLine))
            return StartResult::HandedOver;
    }

    // The pool is the decks' host from the start.
    GetDocPool();
    SetProgramDirectory(DefaultProgramDirectory());
    CAppSettings::InitSettingsFile();

    RegisterTemplates();
    if (m_bShellRegistration)
        RefreshShellRegistration();
    if (!InitSettings())
        return StartResult::Failed;

    QDir::setCurrent(GetProgramDirectory());
    if (!CreateMainFrame())
        return StartResult::Failed;

    const QScreen* screen = QGuiApplication::primaryScreen();
    m_pFrame->ShowWithPlacement(
        CAppSettings::CheckMainPlacement(m_settings.m_MainPlacement, screen ? screen->size() : QSize()));

    ReopenLastProject();
    // Opened after the last project, so the document named on the command line comes on top of the
    // restored state.
    if (!commandLine.isEmpty())
        CCommandRouter::Guard([&] { OpenDocumentFile(commandLine); });
    SetWorkingDirectory(GetWorkingDirectory());

    // Listening begins only when frame, settings and documents are in place, so a path from a
    // second start meets a complete program. The signal is connected before Listen so that no
    // early path is missed.
    if (m_pInstance) {
        connect(m_pInstance.get(), &CSingleInstance::PathReceived, this, &CKadroApp::onPathHandedOver);
        m_pInstance->Listen();
    }
    // At the end of the desktop session a refused save, such as a cancelled question, asks the
    // session manager to stop the logout.
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager& manager) {
        if (!SaveAllModified())
            manager.cancel();
    });
    m_idleTimer.start();
    m_bStarted = true;
    return StartResult::Started;
}

void CKadroApp::RegisterTemplates()
{
    RegisterAppWindows(*this);
    for (int k = 0; k < kAppTemplates; ++k) {
        const WindowKind& w = m_windowKinds[k];
        // A kind without a frame factory gets no template, so GetTemplate returns null for it and
        // callers have to allow for that.
        if (!w.frame) { // a frame without a view factory makes its own views
            m_templates[k].reset();
            continue;
        }
        m_templates[k] = std::make_unique<CMultiDocTemplate>([] { return new CVokDoc; }, w.frame, w.view);
    }
}

bool CKadroApp::InitSettings()
{
    try {
        std::srand(unsigned(std::time(nullptr) * 10));
        m_settings.LoadSettings(); // the checker's section first
        // Works on the counters LoadSettings has just read, so it cannot come earlier. An
        // exception from any of these steps makes InitInstance return Failed with m_bStarted still
        // false.
        m_settings.RestartToday();
        InitKeyboardLayouts();
        m_helpMap.LoadHelpMappings();
    } catch (...) {
        AfxMessageBox(IDS_INIT_FAILED, MB_OK | MB_ICONSTOP);
        return false;
    }
    return true;
}

bool CKadroApp::CreateMainFrame()
{
    // The frame stays local until Create has succeeded, so m_pFrame holds either null or a
    // finished frame. A missing factory, a null result and a failed Create all end in the same
    // message.
    std::unique_ptr<CMainFrameLink> frame;
    bool created = false;
    CCommandRouter::Guard([&] {
        frame = m_frameFactory ? m_frameFactory() : nullptr;
        created = frame && frame->Create();
    });
    if (!created) {
        AfxMessageBox(IDS_FRAME_FAILED, MB_OK | MB_ICONSTOP);
        return false;
    }
    m_pFrame = std::move(frame);
    SetProjectFrame(m_pFrame.get());
    CCommandRouter::Instance().SetApplication(this);
    return true;
}

void CKadroApp::ReopenLastProject()
{
    // A failure here does not stop the start: a CUserException passes silently, anything else
    // shows a message, and InitInstance goes on with the command line.
    try {
        m_pFrame->ShowSplash();
        m_nSplashStart = m_ticks();
        m_bSplash = true;
        const QString last = m_settings.m_strBoxname;
        // A project file that has been moved or deleted since the last run is skipped without a
        // message.
        if (!last.isEmpty() && QFileInfo(last).isFile()) {
            OpenProject(last);
            m_pFrame->UpdateTitle();
        }
    } catch (const CUserException&) {
    } catch (...) {
        AfxMessageBox(IDS_START_FAILED, MB_OK);
    }
}

void CKadroApp::onPathHandedOver(const QString& path)
{
    // The window comes forward even for an empty path, so starting the program a second time
    // without a document simply shows the running one.
    if (QWidget* w = MainWindow()) {
        w->show();
        w->raise();
        w->activateWindow();
    }
    if (!path.isEmpty())
        CCommandRouter::Guard([&] { OpenDocumentFile(path); });
}

// ---- the loop, idle and exit -----------------------------------------------------

int CKadroApp::Run()
{
    int result = 0;
    do {
        result = QApplication::exec();
    } while (result != 0 && MainWindow() && MainWindow()->isVisible());
    return result;
}

bool CKadroApp::OnIdle()
{
    // A modal loop (a message box, a dialog) is no idle moment of the program:
    // the duties wait until it ends, so none of them opens a box inside it.
    if (m_bInIdle || QApplication::activeModalWidget())
        return false;
    // A box opened by one of the duties runs a nested event loop in which the idle timer fires
    // again. This flag turns such calls away.
    m_bInIdle = true;
    bool more = false;
    CCommandRouter::Guard([&] {
        CCommandBars::OnIdle();
        if (m_bSplash && m_pFrame) {
            // The cast makes a clock that ran backwards end the splash: a difference of -1 becomes
            // a huge unsigned number. At 3500 ms the splash still stays, at 3501 it closes.
            if (quint64(m_ticks() - m_nSplashStart) <= quint64(kSplashMs)) {
                more = true;
            } else {
                m_bSplash = false;
                m_pFrame->CloseSplash();
                // The tip number moves on only if the window was really shown, so a tip that could
                // not appear is offered again next time.
                if (ShouldShowTip(m_settings.m_bShowTipOfDay, m_settings.m_nStartCounter) &&
                    m_pFrame->ShowTipWindow(TipStringId(m_settings.m_nTipNo)))
                    m_settings.m_nTipNo = NextTipNo(m_settings.m_nTipNo);
            }
        }
        CheckSessionLimits();
    });
    m_bInIdle = false;
    return more;
}

void CKadroApp::CheckSessionLimits()
{
    SessionCounters c;
    c.questions = m_settings.m_nTodayQuestions;
    c.right = m_settings.m_nTodayRight;
    c.start = m_settings.m_tSessionStart;
    c.limitQuestions = m_settings.m_nLimitQuestions;
    c.limitFailures = m_settings.m_nLimitFailures;
    c.limitMinutes = m_settings.m_nLimitMinutes;
    // Zero means that no limit has been reached, which is the usual result of an idle round.
    const unsigned message = SessionLimitMessage(c, QDateTime::currentSecsSinceEpoch());
    if (!message)
        return;
    // Cleared before asking: the question is never raised again while it waits.
    ClearSessionLimits(m_settings);
    if (AfxMessageBox(message, MB_YESNO | MB_ICONQUESTION) == IDYES)
        CCommandRouter::Instance().Execute(ID_STATS_TODAY);
}

bool CKadroApp::SaveAllModified()
{
    // The project is asked first, and a refusal there leaves the decks unasked. A deck that
    // refuses ends the round, while decks saved before it stay saved.
    if (!CloseProject(true, true))
        return false;
    for (CVokDoc* deck : GetDocPool().Decks())
        if (!deck->SaveModified())
            return false;
    return true;
}

int CKadroApp::ExitInstance(int code)
{
    // Stopped before saving, so no idle round changes the tip number or the limits while the
    // program is closing.
    m_idleTimer.stop();
    // Only a start that succeeded writes the settings back: one that failed
    // half-way never puts defaults over the user's file.
    if (m_bStarted)
        m_settings.SaveSettings();
    if (m_bSplash && m_pFrame)
        m_pFrame->CloseSplash();
    m_bSplash = false;
    return code;
}

// ---- help ------------------------------------------------------------------------

void CKadroApp::WinHelp(quint32 id, unsigned command)
{
    // Without a frame the request counts as outside the preview. The page is worked out first
    // because the guard below compares pages, not ids.
    const bool preview = m_pFrame && m_pFrame->IsInPrintPreview();
    const QString page = HelpPageFor(m_helpMap, id, command, preview);
    if (!m_helpGuard.Admit(page, QDateTime::currentSecsSinceEpoch()))
        return;
    if (!m_pFrame)
        return;
    m_pFrame->OpenHelpPage(page);
    m_pFrame->SetStatusText(HelpStatusText(id, command, page));
}
