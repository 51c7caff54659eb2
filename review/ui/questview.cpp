/*
 * Turns the learner's keys, clicks and focus changes in the response pane into work for the review
 * window. Review keys become command ids that go through send to the owning window, and keys not
 * claimed here fall through to the rich edit base class. Before a key or left click is handled,
 * and when focus leaves, the owner is asked to restore the response. Gaining focus connects the
 * virtual keyboard and layout to the answer side, so SetSide has to come before AttachKeyboard for
 * a new side to count. Without an owner the pane still edits text, but review commands are
 * dropped.
 */
#include "review/ui/questview.h"

#include "platform/windowservices.h"

#include "cards/box.h"
#include "cards/boxdoc.h"
#include "cards/docpool.h"
#include "cards/vokdoc.h"
#include "keyboard/keyboardtarget.h"
#include "platform/ui/commandbars.h"
#include "review/reviewids.h"
#include "review/reviewrules.h"
#include "review/ui/questframe.h"
#include "richedit/richeditids.h"
#include "shell/appsettings.h"
#include "shell/keyboards.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>

IMPLEMENT_DYNAMIC(CQuestView, CMREBarView)

CQuestView::CQuestView(QWidget* parent) : CMREBarView(parent) {}

CQuestView::~CQuestView()
{
    // The key target is a member of this pane, so the keyboard must let go of it before the pane
    // is destroyed.
    if (CKeyboard* keyboard = GetWindowServices().MainKeyboard())
        keyboard->Disconnect(nullptr, &m_keyTarget);
}

void CQuestView::SetSide(int side)
{
    // Any value other than 0 counts as side 1.
    m_nSide = side == 0 ? 0 : 1;
    viewport()->update();
}

void CQuestView::SetWordWrap(bool wrap)
{
    const int mode = wrap ? 1 : 0;
    // An unchanged mode returns early and spares the pane a new layout.
    if (mode == m_nWordWrap)
        return;
    m_nWordWrap = mode;
    WrapChanged();
}

void CQuestView::SetCaption()
{
    auto* doc = dynamic_cast<CKadroDoc*>(GetDocument());
    CFrameWnd* frame = GetParentFrame();
    if (!doc || !frame)
        return;
    frame->SetFrameTitle(ReviewCaption(doc->IsDeck(), ProjectIndexOf(doc), doc->GetTitle()));
}

void CQuestView::AttachKeyboard()
{
    // The deck is looked up from the top card on each call, since in a box the cards can come from
    // different decks. Without a deck the keyboard is still attached, and the pane's own layout
    // switch is used.
    CVokDoc* deck = m_pOwner ? m_pOwner->DeckOf(m_pOwner->TopCard()) : nullptr;
    if (CKeyboard* keyboard = GetWindowServices().MainKeyboard())
        keyboard->Attach(deck, m_nSide, &m_keyTarget);
    if (deck)
        deck->ActivateKeyboardLayout(m_nSide);
    else
        ActivateKeyboardLayout(m_nSide);
}

void CQuestView::OnInitialUpdate()
{
    CMREBarView::OnInitialUpdate();
    SetCaption();
    SetLimitText(kEditPaneTextLimit);
}

// Hint 1 prepares a new response and hint 4 renews the caption; other hints only repaint.
void CQuestView::OnUpdate(CView* sender, quintptr hint, CObject* hintObject)
{
    if (hint == 1) {
        if (m_pOwner)
            m_pOwner->PrepareResponse();
    } else if (hint == 4) {
        SetCaption();
    } else {
        viewport()->update();
    }
}

bool CQuestView::OnCmdMsg(unsigned id, CCmdUI* ui)
{
    // The print command handler is asked first; the base class sees the command only if that
    // declines it.
    return OnPrintCommand(id, ui, ID_QUEST_LIST) || CMREBarView::OnCmdMsg(id, ui);
}

void CQuestView::send(unsigned id)
{
    if (m_pOwner)
        m_pOwner->SendCommand(id);
}

// The order of the tests sets the precedence: Alt with a digit, then the virtual keyboard, then
// the review keys, then ordinary editing. A handled key is accepted and returns at once, so it is
// not also typed.
void CQuestView::keyPressEvent(QKeyEvent* e)
{
    if (m_pOwner)
        m_pOwner->RestoreResponse();
    const Qt::KeyboardModifiers mods = e->modifiers();
    const bool ctrl = mods & Qt::ControlModifier;
    const bool shift = mods & Qt::ShiftModifier;
    const bool alt = mods & Qt::AltModifier;
    const bool keypad = mods & Qt::KeypadModifier;
    const int key = e->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    const bool useEnter = GetAppSettings().m_bUseEnter;

    // Alt and a digit: a command of the review bar.
    if (alt && !ctrl && key >= Qt::Key_0 && key <= Qt::Key_9) {
        // Indexed by the digit: Alt+7 gives index 7, ID_QUEST_PLAY_FRONT. Entry 0 is only a
        // placeholder, as Alt+0 works out its command from the current ask mode.
        static const unsigned commands[10] = {0,
                                              ID_QUEST_CHECK,
                                              ID_QUEST_KNOW,
                                              ID_QUEST_GIVE_UP,
                                              ID_QUEST_HINT,
                                              ID_QUEST_PEEK,
                                              ID_QUEST_SKIP,
                                              ID_QUEST_PLAY_FRONT,
                                              ID_QUEST_STOP_FRONT,
                                              ID_QUEST_PLAY_BACK};
        const int digit = key - Qt::Key_0;
        unsigned id = commands[digit];
        if (digit == 0)
            id = AskModeCommand(NextAskMode(m_pOwner ? m_pOwner->AskMode() : 0));
        send(id);
        e->accept();
        return;
    }
    // A key of the virtual keyboard types its text, even when it is a review key.
    if (CKeyboard* keyboard = GetWindowServices().MainKeyboard()) {
        if (keyboard->HandleKeyEvent(*e)) {
            e->accept();
            return;
        }
    }
    // With the setting on, plain Enter checks the answer, while Shift+Enter still reaches the
    // editor.
    if (useEnter && !ctrl && !shift && enter) {
        send(ID_QUEST_CHECK);
        e->accept();
        return;
    }
    if (ctrl && !shift) {
        unsigned id = 0;
        switch (key) {
        case Qt::Key_Backspace:
        case Qt::Key_PageUp:
            id = ID_QUEST_GIVE_UP;
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // With plain Enter in use for checking, Ctrl+Enter keeps id 0 and goes to the editor.
            if (!useEnter)
                id = ID_QUEST_CHECK;
            break;
        case Qt::Key_Space:
        case Qt::Key_PageDown:
            id = ID_QUEST_KNOW;
            break;
        case Qt::Key_0:
            // Only the 0 of the main key row checks; the one on the keypad is left to the editor.
            if (!keypad)
                id = ID_QUEST_CHECK;
            break;
        case Qt::Key_A:
        case Qt::Key_Plus:
            // Ctrl+A peeks from any keyboard, so it does not select all here; plus does so only on
            // the keypad.
            if (key == Qt::Key_A || keypad)
                id = ID_QUEST_PEEK;
            break;
        default:
            break;
        }
        if (id) {
            send(id);
            e->accept();
            return;
        }
        CMREBarView::keyPressEvent(e);
        return;
    }
    // Escape with Ctrl alone does not get this far, because the branch above has already returned.
    if (key == Qt::Key_Escape && (!ctrl || shift)) {
        send(ID_QUEST_SKIP);
        e->accept();
        return;
    }
    CMREBarView::keyPressEvent(e);
}

void CQuestView::mousePressEvent(QMouseEvent* e)
{
    // Only the left button restores the response; opening the context menu with the right button
    // leaves it alone.
    if (m_pOwner && e->button() == Qt::LeftButton)
        m_pOwner->RestoreResponse();
    CMREBarView::mousePressEvent(e);
}

void CQuestView::contextMenuEvent(QContextMenuEvent* e)
{
    showContextMenu(e->globalPos());
    e->accept();
}

void CQuestView::showContextMenu(const QPoint& globalPos)
{
    if (m_pOwner)
        m_pOwner->raise();
    QMenu menu(this);
    static const CommandRow items[] = {
        {32917, "T&iming..."},
        {32788, "Review &options..."},
        {32784, "&Answer check options..."},
        {0, nullptr},
        {32789, "&Today..."},
        {32925, "&Mastery..."},
        {32922, "&Number of reviews..."},
        {ID_QUEST_CARD_STATS, "Current car&d..."},
        {0, nullptr},
        {32793, "Sh&uffle cards"},
        {0, nullptr},
        {ID_FORMAT_FONT, "&Font..."},
        {0, nullptr},
        {ID_EDIT_PASTE, "&Paste\tCtrl+V"},
        {ID_EDIT_PASTE_SPECIAL, "Past&e special..."},
        {0, nullptr},
        {ID_OLE_INSERT_NEW, "Insert &object..."},
        {ID_OLE_EDIT_LINKS, "&Links..."},
        {0, nullptr},
        {ID_OLE_EDIT_PROPERTIES, "O&bject properties..."},
        {ID_OLE_VERB_FIRST, "&Object"},
    };
    CCommandBars::AddCommandRows(&menu, items);
    // Blocks until the menu closes, so the menu can live on the stack.
    menu.exec(globalPos);
}

void CQuestView::focusInEvent(QFocusEvent* e)
{
    CMREBarView::focusInEvent(e);
    // Done on every focus gain, so the shared keyboard follows the learner from one review window
    // to another.
    AttachKeyboard();
}

void CQuestView::focusOutEvent(QFocusEvent* e)
{
    CMREBarView::focusOutEvent(e);
    if (m_pOwner)
        m_pOwner->RestoreResponse();
    // Passes -1, which is neither answer side. The virtual keyboard stays attached until another
    // attach or the destructor.
    ActivateKeyboardLayout(-1);
}
