/*
 * Hosts a keyboard window in a floating tool frame and keeps the frame's place, the attached
 * keyboard's position and the stored settings in step. Create builds the child, then Relayout
 * sizes the frame to it; moves flow back to the child through moveEvent, and StoreKeyboardPosition
 * copies the corner to the settings. CreateMainKeyboard corrects the stored corner first, so the
 * settings hold the corrected values even when the frame cannot be made.
 */
#include "keyboard/ui/keyminiframewnd.h"

#include "keyboard/keyboardgeometry.h"
#include "keyboard/keyboardids.h"
#include "keyboard/ui/keychildwnd.h"
#include "platform/strings.h"
#include "shell/appsettings.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QMoveEvent>
#include <QScreen>

namespace {

constexpr Qt::WindowFlags kFrameFlags = Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                        Qt::WindowCloseButtonHint | Qt::WindowDoesNotAcceptFocus;

} // namespace

CKeyMiniFrameWnd::CKeyMiniFrameWnd() : QWidget(nullptr, kFrameFlags)
{
    setAttribute(Qt::WA_ShowWithoutActivating);
}

CKeyMiniFrameWnd::~CKeyMiniFrameWnd() = default;

bool CKeyMiniFrameWnd::Create(QWidget* parent, const QString& title, unsigned templateId, int x, int y)
{
    // The flags are passed again because setParent without them clears the window type, and the
    // frame would become a plain child inside its parent.
    setParent(parent, kFrameFlags);
    setWindowTitle(title);
    move(x, y);
    if (m_pKeyboard) {
        delete m_pKeyboard;
        m_pKeyboard = nullptr;
    }
    auto* keyboard = new CKeyChildWnd;
    if (!keyboard->Create(this, templateId, templateId)) {
        delete keyboard;
        return false;
    }
    // Stored only after the keyboard's own Create has succeeded, so after a failure GetKeyboard
    // gives null and Relayout does nothing.
    m_pKeyboard = keyboard;
    Relayout();
    return true;
}

void CKeyMiniFrameWnd::Relayout()
{
    if (!m_pKeyboard)
        return;
    const QSize natural(m_pKeyboard->m_nNaturalWidth, m_pKeyboard->m_nNaturalHeight);
    const CAppSettings& settings = GetAppSettings();
    const QPoint position = KeyboardFramePosition(m_pKeyboard->m_x, m_pKeyboard->m_y, settings.m_nKeyBarLeft,
                                                  settings.m_nKeyBarTop, ScreenSizeOf(this));
    // A window is at least one pixel across.
    resize(natural.expandedTo(QSize(1, 1)));
    if (settings.m_bStoreWinPos)
        move(position);
    m_pKeyboard->setGeometry(QRect(QPoint(0, 0), natural));
}

void CKeyMiniFrameWnd::closeEvent(QCloseEvent* e)
{
    GetAppSettings().m_bViewKeyBar = 0;
    hide();
    // An ignored close event keeps the frame and its keyboard alive; the frame is already hidden
    // and can be shown again later.
    e->ignore();
}

void CKeyMiniFrameWnd::moveEvent(QMoveEvent* e)
{
    QWidget::moveEvent(e);
    if (m_pKeyboard)
        m_pKeyboard->SetPosition(pos().x(), pos().y());
}

QSize ScreenSizeOf(const QWidget* w)
{
    const QScreen* screen = w && w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->geometry().size() : QSize(1024, 768);
}

bool CreateMainKeyboard(CKeyMiniFrameWnd& frame, QWidget* mainFrame, CAppSettings& settings)
{
    const QSize size = ScreenSizeOf(mainFrame);
    const QPoint start = MainKeyboardStartPosition(settings.m_nKeyBarLeft, settings.m_nKeyBarTop, size);
    settings.m_nKeyBarLeft = start.x();
    settings.m_nKeyBarTop = start.y();
    if (!frame.Create(mainFrame, LoadString(IDS_KEYBOARD_TITLE), IDD_KEYBOARD, start.x(), start.y()))
        return false;
    frame.hide();
    return true;
}

void StoreKeyboardPosition(const CKeyMiniFrameWnd& frame, CAppSettings& settings)
{
    settings.m_nKeyBarLeft = frame.pos().x();
    settings.m_nKeyBarTop = frame.pos().y();
}
