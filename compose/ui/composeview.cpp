/*
 * Connects a rich text editor for one side of a card to the compose window that owns it. A key
 * press is offered to the virtual keyboard's key set first, then tested as a card command for the
 * owner, and otherwise left to the text control. Deck updates arrive in OnUpdate and mostly become
 * calls on the owner, which does the storing and showing for both panes. Gaining focus makes a
 * pane the active view and binds the keyboard to its side. Comment and OR-tag commands share one
 * path that inserts a planned text, while the font command rewrites the stored cards.
 */
#include "compose/ui/composeview.h"

#include "cards/docpool.h"
#include "cards/sound.h"
#include "cards/vokdoc.h"
#include "cards/vword.h"
#include "compose/composeids.h"
#include "compose/composerules.h"
#include "compose/ui/composeframe.h"
#include "compose/ui/deckpropertiessheet.h"
#include "keyboard/keyboardtarget.h"
#include "platform/archive.h"
#include "platform/charformatbridge.h"
#include "platform/message.h"
#include "platform/rtfreader.h"
#include "platform/rtfwriter.h"
#include "platform/strings.h"
#include "platform/ui/commandbars.h"
#include "platform/waitcursor.h"
#include "platform/windowservices.h"
#include "review/checker.h"
#include "richedit/richeditids.h"
#include "richedit/ui/panetext.h"
#include "shell/appsettings.h"
#include "shell/cluecards.h"
#include "shell/fonts.h"
#include "shell/keyboards.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QTextCursor>
#include <QTextDocument>

IMPLEMENT_DYNAMIC(CKadroView, CMREBarView)

namespace {

// A format that sets the colour alone.
CHARFORMAT colourOnly(COLORREF colour)
{
    // The mask limits the change to the colour, so face, size and bold stay as they are. Effects
    // must be zero, because the automatic-colour effect would override crTextColor.
    CHARFORMAT cf;
    cf.dwMask = CFM_COLOR;
    cf.dwEffects = 0;
    cf.crTextColor = colour;
    return cf;
}

} // namespace

CKadroView::CKadroView(QWidget* parent) : CMREBarView(parent)
{
    // Keeps Qt's focus chain from taking Tab, so that it reaches keyPressEvent, where the pane
    // switch is done.
    setTabChangesFocus(false);
}

CKadroView::~CKadroView()
{
    // The key target is a member and dies with the pane, but the main keyboard was given its
    // address in AttachKeyboard, so it has to let go of it here.
    if (CKeyboard* keyboard = GetWindowServices().MainKeyboard())
        keyboard->Disconnect(nullptr, &m_keyTarget);
}

CVokDoc* CKadroView::GetDeck() const
{
    // Null without a document or with one of another type; callers test for that before they use
    // the deck.
    return dynamic_cast<CVokDoc*>(GetDocument());
}

// Works on both panes whichever of them is called. The owner must already have made both, since
// the pointers are used unchecked, and each flag has to be set before WrapChanged puts it into
// effect.
void CKadroView::ApplyWordWrap()
{
    if (!m_pOwner || !GetDeck())
        return;
    for (int side = 0; side < 2; ++side) {
        CKadroView* pane = m_pOwner->GetPane(side);
        pane->m_nWordWrap = GetDeck()->GetWordWrap(side) ? 1 : 0;
        pane->WrapChanged();
    }
}

void CKadroView::SetCaption()
{
    CVokDoc* deck = GetDeck();
    // Both panes run this on the same occasions, so the back pane returns early and the title is
    // written by the front pane alone.
    if (m_nSide != 0 || !deck || !m_pOwner)
        return;
    m_pOwner->SetFrameTitle(LoadString(IDS_COMPOSE_TITLE) + deck->GetTitle());
}

// Has to run again whenever the focused pane or the meaning of its side changes, because the key
// set and the layout both depend on the side.
void CKadroView::AttachKeyboard()
{
    CVokDoc* deck = GetDeck();
    if (CKeyboard* keyboard = GetWindowServices().MainKeyboard())
        keyboard->Attach(deck, m_nSide, &m_keyTarget);
    if (deck)
        deck->ActivateKeyboardLayout(m_nSide);
}

// Only the back pane asks for the redisplay at the end: one call refills both panes.
void CKadroView::OnInitialUpdate()
{
    SetCaption();
    SetLimitText(kEditPaneTextLimit);
    if (CVokDoc* deck = GetDeck())
        m_nWordWrap = deck->GetWordWrap(m_nSide) ? 1 : 0;
    WrapChanged();
    // The deck may have been read after the panes were made.
    if (m_nSide == 1 && m_pOwner)
        m_pOwner->RedisplayCard();
}

void CKadroView::OnUpdate(CView* sender, quintptr hint, CObject* hintObject)
{
    if (!m_pOwner || !GetDeck())
        return;
    // The low 16 bits select the case. The card travels in the same value, which is why
    // HINT_SHOWCARD passes the whole hint on and not the masked one.
    switch (hint & 0xFFFF) {
    case HINT_FONTS: {
        CHARFORMAT cf = GetDeck()->GetCharFormat(m_nSide);
        SetCharFormat(cf);
        break;
    }
    case HINT_SHOWCARD:
        m_pOwner->GoToCard(CardOfShowHint(hint));
        break;
    case HINT_TITLE:
        SetCaption();
        break;
    case HINT_PENDING_EDITS:
        m_pOwner->RedisplayCard();
        break;
    case HINT_CLAMP_INDEX: {
        // The order matters: the index is brought into the range of the shortened list, then the
        // window lets go of the removed card, and only then is the card shown again. RedisplayCard
        // stores pending edits first, so run earlier it could still write into the removed card.
        m_pOwner->SetCurrentIndex(
            IndexAfterRemoval(m_pOwner->CurrentIndex(), int(GetDeck()->GetCardList()->GetCount())));
        m_pOwner->OnCardRemoved(static_cast<VWord*>(DynamicDowncast<VWord>(hintObject)));
        m_pOwner->RedisplayCard();
        break;
    }
    case HINT_SIDES_SWAPPED:
        if (hasFocus())
            AttachKeyboard();
        GetDeck()->ActivateKeyboardLayout(m_nSide);
        m_pOwner->OnSidesSwapped();
        break;
    default:
        // Hints without a case of their own, such as the HINT_STORE_EDITS sent by OnFontAllCards,
        // end here.
        m_pOwner->ShowCard();
        break;
    }
}

bool CKadroView::OnCmdMsg(unsigned id, CCmdUI* ui)
{
    static const CommandMap<CKadroView> map =
        CommandMap<CKadroView>()
            .On(ID_COMPOSE_COMMENT, &CKadroView::OnComment)
            .On(ID_COMPOSE_OR_TAG, &CKadroView::OnOrTag)
            .On(ID_COMPOSE_ADD_TO_PROJECT, &CKadroView::OnAddToProject, &CKadroView::onUpdateAddToProject)
            .On(ID_COMPOSE_FONT_ALL, &CKadroView::OnFontAllCards)
            .On(ID_DECK_PROPERTIES, &CKadroView::OnDeckProperties);
    // Print commands are tried first, then the pane's own map, then the base class; the first one
    // that handles the id ends the search.
    if (OnPrintCommand(id, ui, ID_COMPOSE_LIST))
        return true;
    return map.Dispatch(*this, id, ui) || CMREBarView::OnCmdMsg(id, ui);
}

void CKadroView::send(unsigned id)
{
    // Going through the owner's SendCommand applies the command's enable rule to keys as well.
    // Without an owner the key has no effect.
    if (m_pOwner)
        m_pOwner->SendCommand(id);
}

// ---- keys ----------------------------------------------------------------------------

void CKadroView::keyPressEvent(QKeyEvent* e)
{
    // The tests below depend on their order, as each one returns when it matches: the key set
    // comes before the Alt commands, those before Enter and the Ctrl keys, and what is left goes
    // to the text control.
    const Qt::KeyboardModifiers mods = e->modifiers();
    const bool ctrl = mods & Qt::ControlModifier;
    const bool shift = mods & Qt::ShiftModifier;
    const bool alt = mods & Qt::AltModifier;
    const bool keypad = mods & Qt::KeypadModifier;
    const int key = e->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    const bool useEnter = GetAppSettings().m_bUseEnter;

    // A key of the side's key set types its text and nothing else.
    if (CKeyboard* keyboard = GetWindowServices().MainKeyboard()) {
        if (keyboard->HandleKeyEvent(*e)) {
            e->accept();
            return;
        }
    }
    // Alt and a digit of the top row: a card-bar command.
    if (alt && !ctrl && !keypad && key >= Qt::Key_0 && key <= Qt::Key_9) {
        // The digit is the index: Alt+6 gives 6 and so ID_CARD_NEXT, Alt+0 gives ID_CARD_REC.
        // Keypad digits are kept out because Windows uses Alt with them to enter character codes.
        static const unsigned commands[10] = {ID_CARD_REC,  ID_CARD_APPEND, ID_CARD_INSERT, ID_CARD_REMOVE,
                                              ID_CARD_POS1, ID_CARD_PREV,   ID_CARD_NEXT,   ID_CARD_END,
                                              ID_CARD_PLAY, ID_CARD_STOP};
        send(commands[key - Qt::Key_0]);
        e->accept();
        return;
    }
    // Any other Alt key belongs to the menus: nothing is typed.
    if (alt && !ctrl) {
        // Alt together with Ctrl does not come here, since Windows reports AltGr as that pair and
        // its characters have to remain typeable.
        e->ignore();
        return;
    }
    // The setting swaps two keys. When it is on, Enter goes to the next card and Ctrl+Enter starts
    // a new paragraph; when it is off, Enter is left to the text control and Ctrl+Enter goes to
    // the next card.
    if (useEnter && !ctrl && !shift && enter) {
        send(ID_CARD_NEXT);
        e->accept();
        return;
    }
    if (!useEnter && !ctrl && shift && enter) {
        CMREBarView::keyPressEvent(e);
        return;
    }
    if (ctrl && !shift) {
        if (enter) {
            if (useEnter) {
                // The block is inserted through a cursor and not by the control's key handling, so
                // the read-only state and the text limit have to be tested here.
                if (!isReadOnly() && RoomForInsertion() > 0)
                    textCursor().insertBlock();
            } else {
                send(ID_CARD_NEXT);
            }
            e->accept();
            return;
        }
        if (key == Qt::Key_Space) {
            send(ID_CARD_NEXT);
            e->accept();
            return;
        }
        if (key == Qt::Key_Delete) {
            send(ID_CARD_REMOVE);
            e->accept();
            return;
        }
        // The keys of the comment and OR-tag commands (the text control would
        // take Ctrl+K as "delete to the end of the line").
        if (key == Qt::Key_K || key == Qt::Key_M) {
            CCommandRouter::Guard([&] { key == Qt::Key_K ? OnComment() : OnOrTag(); });
            e->accept();
            return;
        }
        CMREBarView::keyPressEvent(e);
        return;
    }
    if (ctrl && shift && key == Qt::Key_Space) {
        send(ID_CARD_PREV);
        e->accept();
        return;
    }
    // Tab and Shift+Tab go to the other pane; no tab is typed.
    if (!ctrl && (key == Qt::Key_Tab || key == Qt::Key_Backtab)) {
        // With two panes both directions lead to the same place: 1 - 0 is 1 and 1 - 1 is 0, and
        // SetSide admits no other side. The key is accepted even without an owner, so that no tab
        // gets into the text.
        if (m_pOwner) {
            CKadroView* other = m_pOwner->GetPane(1 - m_nSide);
            m_pOwner->SetActiveView(other);
            other->setFocus(Qt::TabFocusReason);
        }
        e->accept();
        return;
    }
    CMREBarView::keyPressEvent(e);
}

bool CKadroView::event(QEvent* e)
{
    // Ctrl+K and Ctrl+M are left to the program's shortcuts when it has them.
    if (e->type() == QEvent::ShortcutOverride) {
        // A text control claims editing keys at this stage, which would keep a shortcut from
        // firing. Ignoring the event and returning true bypasses the base class; if no shortcut
        // takes the key, it comes back as a key press and keyPressEvent runs the command.
        auto* k = static_cast<QKeyEvent*>(e);
        if ((k->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier &&
            (k->key() == Qt::Key_K || k->key() == Qt::Key_M)) {
            e->ignore();
            return true;
        }
    }
    return CMREBarView::event(e);
}

// The keyboard and the layout follow the focus, so each change between the panes attaches them
// anew for the side entered.
void CKadroView::focusInEvent(QFocusEvent* e)
{
    CMREBarView::focusInEvent(e);
    if (m_pOwner)
        m_pOwner->SetActiveView(this);
    AttachKeyboard();
}

void CKadroView::focusOutEvent(QFocusEvent* e)
{
    CMREBarView::focusOutEvent(e);
    ActivateKeyboardLayout(-1);
}

// ---- context menu ----------------------------------------------------------------------

void CKadroView::contextMenuEvent(QContextMenuEvent* e)
{
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("KadroPopup"));
    // The key named after a tab is only shown in the menu; pressing it is handled elsewhere.
    static const CommandRow items[] = {
        {ID_EDIT_CUT, "&Cut\tCtrl+X"},
        {ID_EDIT_COPY, "Copy&y\tCtrl+C"},
        {ID_EDIT_PASTE, "&Paste\tCtrl+V"},
        {ID_EDIT_PASTE_SPECIAL, "Past&e special..."},
        {0, nullptr},
        {ID_EDIT_SELECT_ALL, "Select a&ll"},
        {0, nullptr},
        {ID_FORMAT_FONT, "&Font..."},
        {0, nullptr},
        {ID_OLE_INSERT_NEW, "&Insert object..."},
        {ID_OLE_EDIT_LINKS, "Ole link&s..."},
        {0, nullptr},
        {ID_OLE_EDIT_PROPERTIES, "O&bject properties..."},
        {ID_OLE_VERB_FIRST, "Ob&ject..."},
    };
    CCommandBars::AddCommandRows(&menu, items);
    menu.exec(e->globalPos());
    e->accept();
}

// ---- the Compose menu ---------------------------------------------------------------------

void CKadroView::applyEdit(const PaneEdit& edit)
{
    // Positions in the edit count from the start of its own text, so the selection's start is
    // added to each. With a selection starting at 10, a run with start 2 and length 5 colours
    // positions 12 to 17.
    CAppSettings& s = GetAppSettings();
    QTextCursor c = textCursor();
    const int s0 = c.selectionStart();
    QTextDocument* doc = document();
    // The edit is not entered in the undo history (which no longer fits the text).
    doc->setUndoRedoEnabled(false);
    // Replaces the selected text, if there is one, so the new text begins at s0 either way.
    c.insertText(edit.text);
    for (const ColourRun& run : edit.runs) {
        QTextCursor r(doc);
        r.setPosition(s0 + run.start);
        r.setPosition(s0 + run.start + run.length, QTextCursor::KeepAnchor);
        switch (run.kind) {
        case ColourRun::Comment:
            ApplyCharFormat(r, colourOnly(s.m_crComment));
            break;
        case ColourRun::CommentText:
            ApplyCharFormat(r, colourOnly(s.m_crCommentText));
            break;
        case ColourRun::SideFormat:
            if (CVokDoc* deck = GetDeck())
                ApplyCharFormat(r, deck->GetCharFormat(m_nSide));
            break;
        }
    }
    doc->setUndoRedoEnabled(true);
    // Set last, from the planned offsets, because the insertion has moved the old cursor.
    QTextCursor sel(doc);
    sel.setPosition(s0 + edit.selStart);
    sel.setPosition(s0 + edit.selEnd, QTextCursor::KeepAnchor);
    setTextCursor(sel);
    MarkFormatStale();
}

void CKadroView::OnComment()
{
    ShowClueCard(IDS_CLUE_COMMENT);
    const CChecker& checker = ProgramChecker();
    // The cursor's positions are used to cut the selection out of GetPaneText, so that text must
    // count characters the way the document does.
    const QTextCursor c = textCursor();
    const QString selected =
        PaneSelectionText(GetPaneText(*this), c.selectionStart(), c.selectionEnd());
    applyEdit(PlanComment(selected, checker.m_strCommentStart, checker.m_strCommentEnd,
                          GetAppSettings().m_strCommentString));
}

void CKadroView::OnOrTag()
{
    ShowClueCard(IDS_CLUE_OR_TAG);
    applyEdit(PlanOrTag(ProgramChecker().m_strOrTag));
}

void CKadroView::onUpdateAddToProject(CCmdUI* ui)
{
    ui->Enable(GetDocPool().GetCurrentProject() != nullptr);
}

void CKadroView::OnAddToProject()
{
    // Tested again although the menu entry is disabled without a project, so the command does
    // nothing if it is reached another way.
    CVokDoc* deck = GetDeck();
    if (!deck || !GetDocPool().GetCurrentProject())
        return;
    const bool omit = AfxMessageBox(IDS_OMIT_DUPLICATES, MB_YESNO | MB_ICONQUESTION) == IDYES;
    deck->AddToProject(omit);
    PlayFeedbackWave(QStringLiteral("fill.wav"));
}

void CKadroView::OnDeckProperties()
{
    CVokDoc* deck = GetDeck();
    if (!deck || !RunDeckProperties(*deck, this))
        return;
    // Wrap is applied directly because HINT_FONTS makes a pane take only its side's character
    // format.
    ApplyWordWrap();
    deck->UpdateAllViews(nullptr, HINT_FONTS);
}

void CKadroView::OnFontAllCards()
{
    CVokDoc* deck = GetDeck();
    if (!deck || !m_pOwner)
        return;
    if (AfxMessageBox(IDS_FONT_ALL_CARDS, MB_YESNOCANCEL | MB_ICONQUESTION) != IDYES)
        return;
    CHARFORMAT f = GetCharFormatSelection();
    if (!GetWindowServices().ChooseFont(f, false))
        return;
    // The dialog without effects names face, size, bold and italic only.
    f.dwMask &= CFM_FACE | CFM_SIZE | CFM_BOLD | CFM_ITALIC | CFM_CHARSET;
    // With colour and underline out of the mask, the cards keep their own, so coloured comments
    // survive the new font.
    f.dwEffects &= CFE_BOLD | CFE_ITALIC;
    deck->SetSideFont(m_nSide, CharFormatToLogFont(f));
    deck->SetSideCharFormat(m_nSide, f);
    CWaitCursor wait;
    // Makes the windows store what was typed before the cards are rewritten. Left until later, a
    // pane's old text and font could overwrite a card that had just been reformatted.
    deck->UpdateAllViews(nullptr, HINT_PENDING_EDITS);
    // The cards are reformatted in a document of their own, so what the panes
    // show (the new-card buffer too) never counts as an edit.
    QTextDocument work;
    for (int i = 0; i < deck->GetCardList()->GetCount(); ++i) {
        VWord* card = deck->GetCard(i);
        CRtfMemFile& rtf = card->GetRtf(m_nSide);
        work.clear();
        // A card without RTF is built from its plain text and has RTF from then on.
        if (rtf.GetLength() != 0) {
            ReadRtf(rtf.Data(), work);
        } else {
            work.setPlainText(card->GetText(m_nSide));
        }
        QTextCursor all(&work);
        all.select(QTextCursor::Document);
        ApplyCharFormat(all, f);
        const QByteArray out = WriteRtf(work);
        rtf.SetData(out);
        // Text and RTF are written from the same document, so the two forms of the side agree.
        card->GetText(m_nSide) = work.toPlainText();
    }
    // The panes still show the old font until the card is loaded again.
    m_pOwner->RedisplayCard();
    deck->SetModifiedFlag(true);
    deck->UpdateAllViews(nullptr, HINT_STORE_EDITS);
    deck->UpdateBoxViews(HINT_STORE_EDITS, nullptr);
}
