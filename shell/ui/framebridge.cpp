/*
 * Owns the main frame and what belongs to it: the main keyboard, the splash window and the three
 * hosts through which the review, compose and list windows reach the frame. Create builds them and
 * installs the hosts as plain pointers; the destructor takes these back before anything is freed.
 * The other methods mostly forward to the frame, and those that dereference it need Create to have
 * run.
 */
#include "shell/ui/framebridge.h"

#include "keyboard/ui/keyminiframewnd.h"
#include "platform/ui/windowplacement.h"
#include "shell/appsettings.h"
#include "shell/ui/appwindowservices.h"
#include "shell/ui/framecomposehost.h"
#include "shell/ui/framelisthost.h"
#include "shell/ui/framereviewhost.h"
#include "shell/ui/mainframe.h"
#include "shell/ui/splashdialog.h"

CMainFrameBridge::CMainFrameBridge(CAppWindowServices* services) : m_pServices(services) {}

CMainFrameBridge::~CMainFrameBridge()
{
    if (m_pServices)
        m_pServices->SetMainKeyboardFrame(nullptr);
    if (m_reviewHost)
        SetReviewHost(nullptr);
    // The compose slot is cleared only while it still holds this host, so a host installed later
    // by someone else stays.
    if (m_composeHost && &GetComposeHost() == m_composeHost.get())
        SetComposeHost(nullptr);
    if (m_listHost)
        SetListHost(nullptr);
    // Splash and keyboard go before the frame: a Qt parent deletes its children, so a window
    // parented to the frame and still held here would be freed twice.
    m_splash.reset();
    m_keyboard.reset();
    m_frame.reset();
}

bool CMainFrameBridge::Create()
{
    m_frame = std::make_unique<CMainFrame>();
    m_frame->resize(1024, 720);
    m_reviewHost = std::make_unique<CFrameReviewHost>(m_frame.get());
    SetReviewHost(m_reviewHost.get());
    m_composeHost = std::make_unique<CFrameComposeHost>(m_frame.get());
    SetComposeHost(m_composeHost.get());
    m_listHost = std::make_unique<CFrameListHost>(m_frame.get());
    SetListHost(m_listHost.get());
    // The main keyboard, hidden until a pane attaches it.
    m_keyboard = std::make_unique<CKeyMiniFrameWnd>();
    // The keyboard is created whether or not there are services, but they get it only if that
    // succeeded. A failure here does not make Create fail.
    if (CreateMainKeyboard(*m_keyboard, m_frame.get(), GetAppSettings()) && m_pServices)
        m_pServices->SetMainKeyboardFrame(m_keyboard.get());
    return true;
}

QMainWindow* CMainFrameBridge::Window()
{
    return m_frame.get();
}

QMdiArea* CMainFrameBridge::MdiArea()
{
    return m_frame ? m_frame->MdiArea() : nullptr;
}

void CMainFrameBridge::ShowWithPlacement(const WINDOWPLACEMENT& placement)
{
    // Placed before it is shown, so the frame does not first appear elsewhere and then jump.
    ApplyWindowPlacement(*m_frame, placement);
    m_frame->show();
}

WINDOWPLACEMENT CMainFrameBridge::GetPlacement()
{
    return ReadWindowPlacement(*m_frame);
}

void CMainFrameBridge::SetPlacement(const WINDOWPLACEMENT& placement)
{
    ApplyWindowPlacement(*m_frame, placement);
}

bool CMainFrameBridge::Close()
{
    // False when the frame refuses the close event, in which case it stays open.
    return m_frame->close();
}

void CMainFrameBridge::RefreshProjectBar()
{
    m_frame->RefreshProjectBar();
}

void CMainFrameBridge::RedrawAllChildren()
{
    m_frame->RedrawAllChildren();
}

void CMainFrameBridge::ShowSplash()
{
    m_splash = std::make_unique<CSplashDialog>(m_frame.get());
    // show() returns at once; the splash stays up until CloseSplash or the destructor destroys it.
    m_splash->show();
}

void CMainFrameBridge::CloseSplash()
{
    m_splash.reset();
}

bool CMainFrameBridge::ShowTipWindow(unsigned stringId)
{
    return m_frame->ShowTipWindow(stringId);
}

void CMainFrameBridge::OpenHelpPage(const QString& page)
{
    CMainFrame::OpenHelpPage(m_frame.get(), page);
}

void CMainFrameBridge::SetStatusText(const QString& text)
{
    m_frame->SetPaneText(CMainFrame::PaneWide, text);
}

bool CMainFrameBridge::IsInPrintPreview() { return m_frame && m_frame->IsInPrintPreview(); }
