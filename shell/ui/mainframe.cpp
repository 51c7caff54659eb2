/*
 * Builds the main window and keeps its bars, menus and indicators up to date. The constructor
 * creates the bars before it restores their saved state, then starts the review timers and a 200
 * ms timer for the indicator panes. timerEvent serves both kinds of timer, and review timers
 * refresh the due counts of the current project's boxes. Commands arrive through OnCmdMsg, which
 * offers them to one dispatch group after another. The current project is fetched from the
 * document pool whenever it is needed, so it may be null at any time.
 */
#include "shell/ui/mainframe.h"

#include "cards/box.h"
#include "cards/boxdoc.h"
#include "cards/cardids.h"
#include "cards/docpool.h"
#include "cards/sound.h"
#include "platform/wavedevice.h"
#include "richedit/richeditids.h"
#include "platform/message.h"
#include "shell/cluecards.h"
#include "platform/profile.h"
#include "platform/strings.h"
#include "platform/ui/commandbars.h"
#include "platform/ui/windowplacement.h"
#include "richedit/ui/formatbar.h"
#include "shell/appsettings.h"
#include "shell/menutables.h"
#include "shell/shellids.h"
#include "shell/ui/artwork.h"
#include "shell/ui/backgroundwnd.h"
#include "shell/ui/boxbar.h"
#include "shell/ui/frameapplication.h"
#include "shell/ui/iconmenu.h"
#include "shell/ui/tipdialog.h"

#include <QGuiApplication>
#include <QStackedWidget>
#include <QKeyEvent>
#include <algorithm>
#include <QMenu>
#include <QScreen>
#include <QShortcut>
#include <QStatusBar>
#include <QTimerEvent>
#include <QToolBar>

namespace {

// Set by the constructor and cleared by the destructor, so Instance returns null while no main
// frame exists.
CMainFrame* s_frame = nullptr;

// The standard toolbar's slots (0: separator).
constexpr unsigned kToolbarSlots[] = {57600, 57601, 32776, 32779, 32799, 0,     57635, 57634, 57637, 57639, 57856,
                                      0,     33416, 32911, 0,     57643, 57644, 0,     32778, 1002,  32967, 32775,
                                      0,     32791, 32793, 0,     32804, 0,     57609, 57664, 57669};

QString barStatePrefix()
{
    return GetProfileName();
}

} // namespace

CMainFrame* CMainFrame::Instance()
{
    return s_frame;
}

CMainFrame::CMainFrame(QWidget* parent) : QMainWindow(parent)
{
    s_frame = this;
    setObjectName(QStringLiteral("MainFrame"));
    setWindowTitle(LoadString(IDS_FRAME_TITLE));
    m_pCentral = new QStackedWidget(this);
    m_pBackground = new CMDIBackgroundWnd(m_pCentral);
    m_pCentral->addWidget(m_pBackground);
    setCentralWidget(m_pCentral);
    CCommandBars::SetMainFrame(this, m_pBackground);
    // The image needs both the switch and a path; otherwise the background stays without one.
    if (const CAppSettings& s = GetAppSettings(); s.m_bViewBackground && !s.m_strBackgroundBitmap.isEmpty())
        m_pBackground->LoadImage(s.m_strBackgroundBitmap); // a failure is reported by the loader

    createBars();
    createStatusBar();
    // Must follow the creation of the bars: restoreState finds toolbars and docks by object name.
    // A saved state can therefore also override the visibility createBars took from the settings.
    loadBarState();

    const QSize screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->size() : QSize(1024, 768);
    CAppSettings& s = GetAppSettings();
    m_keyboardPos = KeyboardStartPosition(s.m_nKeyBarLeft, s.m_nKeyBarTop, screen);
    // The position is written back, so the settings hold the place actually used even if the
    // stored one had to be changed for this screen.
    s.m_nKeyBarLeft = m_keyboardPos.x();
    s.m_nKeyBarTop = m_keyboardPos.y();

    SetReviewTimers();
    createMenus();
    RefreshProjectBar();
    // The keyboard starts in the window area, not in the format bar's font box.
    m_pBackground->setFocusPolicy(Qt::StrongFocus);
    m_pBackground->setFocus();
    connect(WaveNotifier(), &CWaveNotifier::Notify, this, &CMainFrame::OnMciNotify);
    // Installed on the application rather than the window, because key events go to whichever
    // widget has the focus and the lock keys must be read from all of them.
    qApp->installEventFilter(this);
    m_nCtrlTimer = startTimer(200);
}

CMainFrame::~CMainFrame()
{
    CloseTipWindow();
    for (auto it = m_reviewTimers.cbegin(); it != m_reviewTimers.cend(); ++it)
        killTimer(it.key());
    CCommandBars::SetMainFrame(nullptr, nullptr);
    // Created without a parent, so Qt does not delete it with the window.
    delete m_pIconMenu;
    if (s_frame == this)
        s_frame = nullptr;
}

void CMainFrame::createBars()
{
    m_pToolBar = new QToolBar(QStringLiteral("Standard bar"), this);
    m_pToolBar->setObjectName(QStringLiteral("StandardBar"));
    m_pToolBar->setIconSize(QSize(16, 16));
    for (unsigned id : kToolbarSlots) {
        if (!id) {
            m_pToolBar->addSeparator();
            continue;
        }
        QAction* a = CCommandBars::AddCommand(m_pToolBar, id, QString());
        // The action was made with an empty text, so the icon and the tool tip are what tell the
        // user its meaning.
        a->setIcon(CommandIcon(id));
        a->setToolTip(GetMessageString(id));
    }
    addToolBar(Qt::TopToolBarArea, m_pToolBar);
    CCommandBars::ConnectBar(m_pToolBar);

    m_pFormatBar = new CFormatBar(this);
    m_pFormatBar->setAllowedAreas(Qt::TopToolBarArea | Qt::BottomToolBarArea);
    addToolBar(Qt::TopToolBarArea, m_pFormatBar);
    CCommandBars::ConnectBar(m_pFormatBar);
    // The bar is created even when it is switched off, so showing it later needs no new set-up.
    if (!GetAppSettings().m_bViewFormatBar)
        m_pFormatBar->hide();

    m_pBoxBar = new CBoxBar(this);
    addDockWidget(Qt::LeftDockWidgetArea, m_pBoxBar);
    if (!GetAppSettings().m_bBoxbar)
        m_pBoxBar->hide();

    for (const AcceleratorRow& row : MainAccelerators()) {
        auto* sc = new QShortcut(QKeySequence(QString::fromLatin1(row.keys)), this);
        // The keys work while the focus is anywhere in this window, but not in a separate
        // top-level window.
        sc->setContext(Qt::WindowShortcut);
        // Copied so that the lambda holds the value and does not depend on the table row after the
        // loop.
        const unsigned id = row.id;
        connect(sc, &QShortcut::activated, this, [id] { CCommandRouter::Instance().Execute(id); });
    }
}

void CMainFrame::createStatusBar()
{
    QStatusBar* bar = statusBar();
    // One sample text for each pane, in the order of the Pane values that index m_panes. A new
    // pane needs its text at the same position here.
    const QString sizing[PaneCount] = {LoadString(IDS_STATUS_WIDE), LoadString(IDS_CLOCK_PANE), QStringLiteral("OVR"),
                                       QStringLiteral("CAP"), QStringLiteral("NUM"), LoadString(IDS_CTRL_PANE)};
    for (int i = 0; i < PaneCount; ++i) {
        auto* label = new QLabel(bar);
        label->setObjectName(QStringLiteral("Pane%1").arg(i + 1));
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        label->setAlignment(Qt::AlignCenter);
        // The sample's width plus 8 pixels keeps the pane from changing size when its text comes
        // and goes.
        label->setMinimumWidth(label->fontMetrics().horizontalAdvance(sizing[i]) + 8);
        bar->addPermanentWidget(label); // the message pane left of them stretches
        m_panes[i] = label;
    }
    // The message pane falls back to the idle prompt whenever a prompt or a
    // tool tip's status text is taken away.
    connect(bar, &QStatusBar::messageChanged, bar, [bar](const QString& text) {
        // Showing the prompt raises this signal again, but with a text that is not empty, so the
        // handler does not go round in circles.
        if (text.isEmpty())
            bar->showMessage(LoadString(IDS_IDLE_PROMPT));
    });
    bar->showMessage(LoadString(IDS_IDLE_PROMPT));
}

void CMainFrame::createMenus()
{
    m_pIconMenu = new CIconMenu;
    m_pIconMenu->LoadAndSetMenu(this);
    // The recent projects are filled in each time the menu opens, so the list cannot be out of
    // date when the user sees it.
    if (QMenu* file = m_pIconMenu->Popup(QStringLiteral("&File")))
        connect(file, &QMenu::aboutToShow, this, [this, file] { UpdateRecentProjects(file); });
}

void CMainFrame::loadBarState()
{
    // Must use the same section and key as saveBarState. With nothing stored, the bars keep the
    // arrangement createBars gave them.
    const std::optional<QByteArray> state =
        GetProfileBinary(barStatePrefix() + QStringLiteral("-Summary"), QStringLiteral("State"));
    if (state)
        restoreState(*state);
}

void CMainFrame::saveBarState()
{
    WriteProfileBinary(barStatePrefix() + QStringLiteral("-Summary"), QStringLiteral("State"), saveState());
}

QMdiArea* CMainFrame::MdiArea() const
{
    return m_pBackground;
}

QList<QMdiSubWindow*> CMainFrame::ChildWindows() const
{
    // Stacking order puts the topmost window last, so callers looking for the front window should
    // read the list from its end.
    return m_pBackground->subWindowList(QMdiArea::StackingOrder);
}

void CMainFrame::HideProjectBar()
{
    m_pBoxBar->hide();
}

void CMainFrame::ShowProjectBarAsSet()
{
    m_pBoxBar->setVisible(GetAppSettings().m_bBoxbar != 0);
}

void CMainFrame::RedrawBoxButton(int boxIndex)
{
    m_pBoxBar->InvalidateButton(boxIndex);
}

void CMainFrame::RefreshProjectBar()
{
    // Without a project this passes null, so the call also serves after a project has been closed.
    m_pBoxBar->SetProject(GetDocPool().GetCurrentProject());
}

void CMainFrame::SetReviewTimers()
{
    // The old timers are stopped before the map is cleared, since its keys are the only record of
    // their Qt ids. Calling this again after a project change therefore leaves no stray timers.
    for (auto it = m_reviewTimers.cbegin(); it != m_reviewTimers.cend(); ++it)
        killTimer(it.key());
    m_reviewTimers.clear();
    CBox* project = GetDocPool().GetCurrentProject();
    if (!project)
        return;
    QList<qint32> intervals;
    // Boxes 0 and 1 get 0 as place holders so that the list index stays the box number. Four boxes
    // give 0, 0 and then the intervals of boxes 2 and 3.
    for (int b = 0; b < project->GetBoxCount(); ++b)
        intervals.append(b >= 2 ? project->GetBoxInterval(b) : 0);
    // The key is the id Qt hands out, which timerEvent receives. The entry keeps its own id, from
    // which the box is found again.
    for (const ReviewTimerEntry& e : ReviewTimerPlan(intervals))
        m_reviewTimers.insert(startTimer(e.periodMs), e);
}

QList<ReviewTimerEntry> CMainFrame::ReviewTimers() const
{
    QList<ReviewTimerEntry> list = m_reviewTimers.values();
    // Qt's timer ids say nothing about the boxes, so the entries are ordered by their own id to
    // give a steady result.
    std::sort(list.begin(), list.end(), [](const ReviewTimerEntry& a, const ReviewTimerEntry& b) { return a.id < b.id; });
    return list;
}

void CMainFrame::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_nCtrlTimer) {
        UpdateIndicatorPanes();
        return;
    }
    const auto it = m_reviewTimers.constFind(event->timerId());
    // QMainWindow may run timers of its own, so unknown ids have to be passed on.
    if (it == m_reviewTimers.cend()) {
        QMainWindow::timerEvent(event);
        return;
    }
    CCommandRouter::Guard([&] {
        CBox* project = GetDocPool().GetCurrentProject();
        if (!project)
            return;
        // The box number is worked out from the entry and the present box count, and a negative
        // result means there is no such box.
        const int box = BoxOfReviewTimer(it->id, project->GetBoxCount());
        if (box < 0)
            return;
        // The button is redrawn only when UpdateDueCount returns true, which spares the bar
        // needless painting.
        if (CBoxDoc* doc = project->GetBox(box); doc && doc->UpdateDueCount(project->GetBoxInterval(box)))
            RedrawBoxButton(box);
    });
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
        // The lock keys are read from the platform's raw modifier bits, whose meaning depends on
        // the platform name. If they cannot be told, the last known state stays.
        const LockKeyStates locks = LockKeysFromNativeModifiers(QGuiApplication::platformName(),
                                                                static_cast<QKeyEvent*>(event)->nativeModifiers());
        if (locks.known)
            m_lockKeys = locks;
    }
    // The filter only watches: the event goes on to its widget.
    return QMainWindow::eventFilter(watched, event);
}

void CMainFrame::UpdateIndicatorPanes()
{
    // The window system is asked directly, since the modifiers of the last event Qt received may
    // be out of date while another program has the focus.
    const bool ctrl = QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier;
    m_panes[PaneCtrl]->setText(ctrl ? LoadString(IDS_CTRL_PANE) : QString());
    // The active pane enables OVR while it overwrites; the frame disables it.
    CCmdUI ovr(ID_INDICATOR_OVR);
    // Asks along the command route. If no earlier target answers, OnCmdMsg of this frame disables
    // the indicator and the pane goes blank.
    CCommandRouter::Instance().Update(ovr);
    m_panes[PaneOvr]->setText(ovr.m_bEnabled ? QStringLiteral("OVR") : QString());
    m_panes[PaneCap]->setText(m_lockKeys.caps ? QStringLiteral("CAP") : QString());
    m_panes[PaneNum]->setText(m_lockKeys.num ? QStringLiteral("NUM") : QString());
}

void CMainFrame::OnMciNotify(unsigned deviceId, int flag)
{
    if (EndReportClosesCardSound(deviceId, flag, GetWaveDeviceId()))
        CloseWaveDevice();
}

void CMainFrame::RedrawAllChildren()
{
    for (QMdiSubWindow* w : ChildWindows())
        w->update();
}

void CMainFrame::ShowScheduleReminder()
{
    CAppSettings& s = GetAppSettings();
    if (!s.m_bScheduleReminder || !s.m_bUseRepeat)
        return;
    bool stop = false;
    bool notThisSession = false;
    // A dialog that was not confirmed changes nothing, whatever the two flags hold.
    if (!GetFrameApplication().RunScheduleActiveDialog(stop, notThisSession))
        return;
    if (stop) {
        s.m_bUseRepeat = 0;
        AfxMessageBox(IDS_SCHEDULE_AGAIN);
        // The whole bar is redrawn because the repeat setting has just changed for all boxes.
        for (int i = 0; i < m_pBoxBar->ButtonCount(); ++i)
            RedrawBoxButton(i);
    }
    if (notThisSession)
        s.m_bScheduleReminder = 0;
}

bool CMainFrame::IsCharMapInFront() const
{
    // The program is in front when this program has no active window while it runs.
    return m_charMap.IsRunning() && QGuiApplication::applicationState() != Qt::ApplicationActive;
}

bool CMainFrame::ShowTipWindow(unsigned stringId)
{
    // Only one tip is open at a time. The false result keeps the idle code from moving on to the
    // next tip.
    if (m_pTipWindow)
        return false;
    m_pTipWindow = new CTipDialog(stringId, this);
    m_pTipWindow->show();
    return true;
}

void CMainFrame::CloseTipWindow()
{
    if (m_pTipWindow) {
        CTipDialog* tip = m_pTipWindow;
        // The member is cleared first, so a call arriving while the window is being hidden finds
        // no tip. Deletion waits for the event loop because the request may come from the dialog
        // itself.
        m_pTipWindow = nullptr;
        tip->hide();
        tip->deleteLater();
    }
}

void CMainFrame::OpenHelpPage(QWidget* owner, const QString& page)
{
    // Web addresses go out unchanged, while other page names are first turned into a local path.
    GetFrameApplication().OpenWithShell(owner, IsWebAddress(page) ? page : LocalHelpPagePath(page));
}

QByteArray CMainFrame::SaveLayoutPlacement() const
{
    WINDOWPLACEMENT wp = ReadWindowPlacement(*this);
    wp.length = WINDOWPLACEMENT::kSize;
    return wp.ToBytes();
}

void CMainFrame::LoadLayoutPlacement(const QByteArray& bytes)
{
    const std::optional<WINDOWPLACEMENT> wp = WINDOWPLACEMENT::FromBytes(bytes);
    // Bytes that do not form a placement leave the window where it is.
    if (!wp)
        return;
    const QSize screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->size() : QSize(1024, 768);
    // Checked against the present screen, since the layout may have been saved on a larger one.
    ApplyWindowPlacement(*this, CAppSettings::CheckMainPlacement(wp, screen));
}

QString CMainFrame::GetMessageString(unsigned id) const
{
    // Box button prompts depend on the open project, so they are tried before the string table. An
    // empty prompt means the id is no box button.
    if (CBox* project = GetDocPool().GetCurrentProject()) {
        const QString prompt = BoxButtonPrompt(id, project->GetBoxCount());
        if (!prompt.isEmpty())
            return prompt;
    }
    // The text before the first line break is the prompt: "Open a deck\nOpen" gives "Open a deck".
    return LoadString(id).section(u'\n', 0, 0);
}

void CMainFrame::ShowPrompt(unsigned id)
{
    const QString text = GetMessageString(id);
    statusBar()->showMessage(text.isEmpty() ? LoadString(IDS_IDLE_PROMPT) : text);
}

void CMainFrame::SetPaneText(Pane pane, const QString& text)
{
    if (pane >= 0 && pane < PaneCount)
        m_panes[pane]->setText(text);
}

void CMainFrame::SetChildPaneText(int pane, const QString& text)
{
    // Child windows know only panes 1 and 2, and other numbers are ignored.
    if (pane == 1)
        SetPaneText(PaneWide, text);
    else if (pane == 2)
        SetPaneText(PaneClock, text);
}

bool CMainFrame::OnCmdMsg(unsigned id, CCmdUI* ui)
{
    // This is the fallback when no active pane has claimed the indicator. Without a CCmdUI the
    // call is a command to execute, and it is reported as not handled.
    if (id == ID_INDICATOR_OVR) {
        if (ui)
            ui->Enable(false);
        return ui != nullptr;
    }
    // The first group that returns true ends the search, so the order decides if two groups were
    // to claim the same id.
    return dispatchBoxButtons(id, ui) || dispatchWindowCommands(id, ui) || dispatchViewCommands(id, ui) ||
           dispatchHelpCommands(id, ui) || dispatchProjectCommands(id, ui);
}

bool CMainFrame::dispatchBoxButtons(unsigned id, CCmdUI* ui)
{
    CBox* project = GetDocPool().GetCurrentProject();
    // The range follows the project: with five boxes it covers the first id up to the first id
    // plus 4, and without a project no box id is taken here.
    if (project && id >= ID_BOX_BUTTON_FIRST && id < ID_BOX_BUTTON_FIRST + unsigned(project->GetBoxCount())) {
        // A CCmdUI means the caller only asks for the command's state, so nothing may be carried
        // out.
        if (ui) {
            ui->Enable(true);
            return true;
        }
        const int box = int(id - ID_BOX_BUTTON_FIRST);
        // Box 0 is the pool, whose cards go to box 1. The other buttons start a review through the
        // box's own document.
        if (box == 0) {
            OnPoolToBox1();
        } else {
            ShowClueCard(35499);
            if (CBoxDoc* doc = project->GetBox(box))
                doc->OnCmdMsg(ID_REVIEW_IN_BOX, nullptr);
        }
        return true;
    }
    // Four consecutive ids stand for the recent projects. They are handled without a project open,
    // which is why this test stands outside the block above.
    if (id >= ID_RECENT_PROJECT_FIRST && id < ID_RECENT_PROJECT_FIRST + 4) {
        if (ui)
            ui->Enable(true);
        else
            OnRecentProject(id);
        return true;
    }
    return false;
}
