/*
 * Drives the compose panes by keys and commands and compares the deck, the pane texts, the caret
 * and the colours afterwards. The outside world is replaced through the services: a fake keyboard,
 * a checker with its own delimiters and a font dialog that answers from the test. A command goes
 * in through OnCmdMsg, with a null second argument to run it and with a CCmdUI to ask whether it
 * is enabled. Services and fakes are often locals captured by reference, so a window that uses
 * them has to go before they do.
 */
#include "tests/compose/ui/compose_fixture.h"

#include "keyboard/keyboardtarget.h"
#include "platform/charformatbridge.h"
#include "platform/rtfreader.h"
#include "platform/rtfwriter.h"
#include "review/checker.h"

#include <QAction>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

using composefix::ComposeTest;

namespace {

// A keyboard whose shortcut Ctrl+A types "ä" into its target.
class FakeKeyboard : public CKeyboard {
public:
    // Only records what it is given, so that a test can see which deck and side the pane attached.
    void Attach(CVokDoc* d, int s, CKeyTarget* t) override
    {
        deck = d;
        side = s;
        target = t;
    }
    // True means the key has been used up. Every other key, and Ctrl+A without a target, returns
    // false and is left to the caller.
    bool HandleShortcut(qint32 vk, qint32 code) override
    {
        if (vk != 0x41 || code != 1 || !target)
            return false;
        target->ReplaceTargetSelection(QStringLiteral("ä"));
        return true;
    }
    void Disconnect(CDocument*, CKeyTarget* t) override
    {
        // Only the current target may disconnect. If the other pane has attached in the meantime,
        // a late call from the old one must not cut it off.
        if (t == target)
            target = nullptr;
    }
    void Detach() override { target = nullptr; }
    void Refresh() override {}
    CVokDoc* deck = nullptr;
    int side = -1;
    CKeyTarget* target = nullptr;
};

class ComposePane : public ComposeTest {
protected:
    // A fresh deck of five cards and a window on card 1, the caret at the end of
    // the front.
    void Restart()
    {
        // The old window goes first, so that none is left showing a card when the deck is emptied.
        delete window;
        window = nullptr;
        deck->RemoveAllCards(true);
        for (int i = 0; i < 5; ++i) {
            // The list takes the card over; nothing here deletes it.
            auto* card = new VokVWord;
            card->m_id = VokVWordId::NewId();
            card->GetText(0) = QStringLiteral("c%1").arg(i);
            card->GetText(1) = QStringLiteral("c%1 (back)").arg(i);
            deck->GetCardList()->AddTail(card);
        }
        // The cards went straight into the list and not through the deck, so its index has to be
        // dropped by hand before cards are looked up by number.
        deck->InvalidateIndex();
        deck->SetModifiedFlag(false);
        // Deleting a window or answering a dialog can take the activation away, and without it
        // setFocus below would not give the pane the real focus.
        area->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(area));
        ASSERT_TRUE(Open(deck));
        window->GoToCard(1);
        Front()->setFocus();
        Front()->moveCursor(QTextCursor::End);
    }

    // A cursor's charFormat describes the character before it, hence the + 1: for position 3 the
    // cursor stands at 4 and reads the character between the two.
    static QColor colourAt(QTextDocument* doc, int position)
    {
        QTextCursor c(doc);
        c.setPosition(position + 1);
        return c.charFormat().foreground().color();
    }
};

// A COLORREF keeps red in its lowest byte, the reverse of QColor's usual order, so the parts are
// taken out one by one.
QColor toColor(COLORREF c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

} // namespace

// Presses one key per row on a fresh deck with card 1 open. UseEnter swaps Return and Ctrl+Return
// between next card and line break, while Shift+Return breaks the line in both settings. Index 5
// is the new-card position behind the last card, reached without adding a card. Alt+2 puts an
// empty card before card 1, so the back of card 1 is empty; after a deletion the old card 2 has
// moved up to 1 and card 0 is shown.
TEST_F(ComposePane, KeyTable)
{
    FakeKeyboard keyboard;
    services->mainKeyboard = [&] { return &keyboard; };
    struct Row {
        bool useEnter;
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        int index;          // the card shown afterwards
        const char* fronts; // the deck's fronts afterwards
        const char* back1;  // the back of card 1 afterwards
        int focus;          // the pane with the focus
    } rows[] = {
        {true, Qt::Key_Return, Qt::NoModifier, 2, "c0|c1|c2|c3|c4", "c1 (back)", 0},
        {true, Qt::Key_Enter, Qt::KeypadModifier, 2, "c0|c1|c2|c3|c4", "c1 (back)", 0},
        {true, Qt::Key_Return, Qt::ControlModifier, 1, "c0|c1\n|c2|c3|c4", "c1 (back)", 0},
        {true, Qt::Key_Return, Qt::ShiftModifier, 1, "c0|c1\n|c2|c3|c4", "c1 (back)", 0},
        {false, Qt::Key_Return, Qt::NoModifier, 1, "c0|c1\n|c2|c3|c4", "c1 (back)", 0},
        {false, Qt::Key_Return, Qt::ControlModifier, 2, "c0|c1|c2|c3|c4", "c1 (back)", 0},
        {false, Qt::Key_Return, Qt::ShiftModifier, 1, "c0|c1\n|c2|c3|c4", "c1 (back)", 0},
        {true, Qt::Key_Space, Qt::ControlModifier, 2, "c0|c1|c2|c3|c4", "c1 (back)", 0},
        {true, Qt::Key_Space, Qt::ControlModifier | Qt::ShiftModifier, 0, "c0|c1|c2|c3|c4", "c1 (back)", 0},
        {true, Qt::Key_Tab, Qt::NoModifier, 1, "c0|c1|c2|c3|c4", "c1 (back)", 1},
        {true, Qt::Key_Backtab, Qt::ShiftModifier, 1, "c0|c1|c2|c3|c4", "c1 (back)", 1},
        {true, Qt::Key_0, Qt::AltModifier, 1, "c0|c1|c2|c3|c4", "c1 (back)", 0},
        {true, Qt::Key_1, Qt::AltModifier, 5, "c0|c1|c2|c3|c4", "c1 (back)", 0},
        {true, Qt::Key_2, Qt::AltModifier, 1, "c0||c1|c2|c3|c4", "", 0},
        {true, Qt::Key_3, Qt::AltModifier, 0, "c0|c2|c3|c4", "c2 (back)", 0},
        {true, Qt::Key_Delete, Qt::ControlModifier, 0, "c0|c2|c3|c4", "c2 (back)", 0},
        {true, Qt::Key_4, Qt::AltModifier, 0, "c0|c1|c2|c3|c4", "c1 (back)", 0},
        {true, Qt::Key_5, Qt::AltModifier, 0, "c0|c1|c2|c3|c4", "c1 (back)", 0},
        {true, Qt::Key_6, Qt::AltModifier, 2, "c0|c1|c2|c3|c4", "c1 (back)", 0},
        {true, Qt::Key_7, Qt::AltModifier, 4, "c0|c1|c2|c3|c4", "c1 (back)", 0},
        {true, Qt::Key_8, Qt::AltModifier, 1, "c0|c1|c2|c3|c4", "c1 (back)", 0},
        {true, Qt::Key_9, Qt::AltModifier, 1, "c0|c1|c2|c3|c4", "c1 (back)", 0},
        {true, Qt::Key_F, Qt::AltModifier, 1, "c0|c1|c2|c3|c4", "c1 (back)", 0},
        {true, Qt::Key_A, Qt::ControlModifier, 1, "c0|c1ä|c2|c3|c4", "c1 (back)", 0},
    };
    for (const Row& r : rows) {
        // Names the key when a check fails. The keypad flag is masked out because it would add its
        // own prefix to the key's name.
        SCOPED_TRACE(QKeySequence(int(r.mods & ~Qt::KeypadModifier) | r.key).toString().toStdString());
        SCOPED_TRACE(r.useEnter ? "UseEnter on" : "UseEnter off");
        GetAppSettings().m_bUseEnter = r.useEnter;
        Restart();
        // Armed before the key press, which does not return until the warning has been answered.
        // Alt+3 and Ctrl+Delete both ask; the key alone is enough to tell them from the other
        // rows.
        if (r.key == Qt::Key_3 || r.key == Qt::Key_Delete)
            AnswerDialog(QStringLiteral("GoAhead"));
        Key(0, r.key, r.mods);
        if (r.key == Qt::Key_3 || r.key == Qt::Key_Delete) { // the warning had the focus
            area->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(area));
        }
        window->RedisplayCard();
        EXPECT_EQ(window->CurrentIndex(), r.index);
        EXPECT_EQ(Fronts().join(u'|'), QString::fromUtf8(r.fronts));
        // Keeps GetCard(1) within the deck should a key delete more than it ought to.
        if (Count() > 1)
            EXPECT_EQ(deck->GetCard(1)->GetText(1), QString::fromUtf8(r.back1));
        // One more card than separators: c0||c1|c2|c3|c4 has five, so six cards, the empty one
        // included.
        EXPECT_EQ(Count(), int(QString::fromUtf8(r.fronts).count(u'|')) + 1);
        EXPECT_TRUE(window->GetPane(r.focus)->hasFocus());
        // At the new-card position the index equals the count, there is no card to read, and both
        // panes must be empty.
        EXPECT_EQ(Text(0), window->CurrentIndex() < Count() ? deck->GetCard(window->CurrentIndex())->GetText(0) : "");
        EXPECT_EQ(Text(1), window->CurrentIndex() < Count() ? deck->GetCard(window->CurrentIndex())->GetText(1) : "");
    }
    // The keyboard is a local and is destroyed before TearDown runs, so the window attached to it
    // must go here.
    delete window;
    window = nullptr;
}

// The keyboard follows the focus from pane to pane, and closing the window must leave it without a
// target, as the pane it pointed to is gone.
TEST_F(ComposePane, TheKeyboardAttachesToTheFocusedSide)
{
    FakeKeyboard keyboard;
    services->mainKeyboard = [&] { return &keyboard; };
    ASSERT_TRUE(Open(deck));
    Back()->setFocus();
    EXPECT_EQ(keyboard.deck, deck);
    EXPECT_EQ(keyboard.side, 1);
    Front()->setFocus();
    EXPECT_EQ(keyboard.side, 0);
    delete window;
    window = nullptr;
    EXPECT_EQ(keyboard.target, nullptr);
}

TEST_F(ComposePane, CommentAndOrTagOverSelections)
{
    CChecker other;
    other.m_strCommentStart = QStringLiteral("[[");
    other.m_strCommentEnd = QStringLiteral("]]");
    other.m_strOrTag = QStringLiteral("||");
    CAppSettings& s = GetAppSettings();
    // The fixture does not restore this setting, so the test does it itself at the end.
    const QString oldString = s.m_strCommentString;
    struct Row {
        const char* text;
        int s0, e0;
        bool otherDelimiters;
        const char* commentString;
        bool orTag;
        const char* result;
        int selStart, selEnd;
        int commentAt; // a position in the comment colour (-1: none)
        int textAt;    // a position in the comment text colour (-1: none)
    } rows[] = {
        {"xy", 1, 1, false, " ", false, "x/* */ y", 3, 4, 1, 3},
        {"abc", 0, 3, false, " ", false, "/* abc*/ ", 9, 9, 6, 3},
        {"/* abc*/ ", 0, 8, false, " ", false, " abc ", 0, 4, -1, -1},
        {"/*/", 0, 3, false, " ", false, "/* /*/*/ ", 9, 9, 0, 4},
        {"a b", 2, 3, true, "~", false, "a [[~b]] ", 9, 9, 2, 5},
        {"a xyz b", 2, 5, false, " ", true, "a \n/&/\n b", 7, 7, 3, -1},
        {"ab", 1, 1, true, " ", true, "a\n||\nb", 5, 5, 2, -1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        // Captures the row by reference and is set anew for each one, so it always answers for the
        // row being run.
        services->checker = [&]() -> const CChecker* { return r.otherDelimiters ? &other : nullptr; };
        s.m_strCommentString = QString::fromLatin1(r.commentString);
        // A new window for each row, so that no undo step of the row before can disturb the undo
        // check below.
        delete window;
        window = nullptr;
        ASSERT_TRUE(Open(deck));
        SetPaneText(*Front(), QString::fromUtf8(r.text));
        QTextCursor c(Front()->document());
        // The anchor is set first and the caret is then dragged to the end; equal positions leave
        // a bare caret.
        c.setPosition(r.s0);
        c.setPosition(r.e0, QTextCursor::KeepAnchor);
        Front()->setTextCursor(c);
        Front()->OnCmdMsg(r.orTag ? ID_COMPOSE_OR_TAG : ID_COMPOSE_COMMENT, nullptr);
        EXPECT_EQ(Text(0), QString::fromUtf8(r.result));
        EXPECT_EQ(Front()->textCursor().selectionStart(), r.selStart);
        EXPECT_EQ(Front()->textCursor().selectionEnd(), r.selEnd);
        if (r.commentAt >= 0)
            EXPECT_EQ(colourAt(Front()->document(), r.commentAt), toColor(s.m_crComment));
        else // removed: the text takes the side's format, without the comment colours
            EXPECT_NE(colourAt(Front()->document(), 1), toColor(s.m_crCommentText));
        if (r.textAt >= 0)
            EXPECT_EQ(colourAt(Front()->document(), r.textAt), toColor(s.m_crCommentText));
        // Outside the undo history: Ctrl+Z takes nothing back.
        EXPECT_FALSE(Front()->document()->isUndoAvailable());
        Key(0, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(Text(0), QString::fromUtf8(r.result));
    }
    s.m_strCommentString = oldString;
}

namespace {

// The font the fake dialog hands back. Heights are in twips, 20 to a point, so 14 * 20 = 280.
// Italic is in the mask but not in the effects, which means switched off. Blue and underline are
// there as bait: the command must not pass them on to the cards.
CHARFORMAT arial14Bold()
{
    CHARFORMAT f;
    f.dwMask = CFM_FACE | CFM_SIZE | CFM_BOLD | CFM_ITALIC | CFM_COLOR | CFM_UNDERLINE;
    f.dwEffects = CFE_BOLD | CFE_UNDERLINE;
    f.yHeight = 14 * 20;
    f.crTextColor = RGB(0, 0, 255);
    f.SetFaceName(QStringLiteral("Arial"));
    return f;
}

} // namespace

// Sets one font on the front of every card while the window stands at the new-card position. Font,
// size and bold must arrive; the colours, the backs and the number of cards must stay as they
// were.
TEST_F(ComposePane, OneFontForAllCardsKeepsColoursAndAddsNoCard)
{
    // Card 2's front is red rich text.
    {
        QTextDocument red;
        QTextCursor c(&red);
        QTextCharFormat f;
        f.setForeground(QColor(255, 0, 0));
        c.insertText(QStringLiteral("rot"), f);
        const QByteArray rtf = WriteRtf(red);
        CRtfMemFile& file = deck->GetCard(2)->GetRtf(0);
        // Emptied first, because writing over longer old contents would leave their tail behind.
        // Afterwards the file is wound back for whoever reads it next.
        file.SetLength(0);
        file.Write(rtf.constData(), quint32(rtf.size()));
        file.SeekToBegin();
        deck->GetCard(2)->GetText(0) = QStringLiteral("rot");
    }
    deck->SetModifiedFlag(false);
    // The bytes from before the command, for checking that a cancel and the other side leave them
    // alone.
    QList<QByteArray> fronts, backs;
    for (int i = 0; i < Count(); ++i) {
        fronts << deck->GetCard(i)->GetRtf(0).Data();
        backs << deck->GetCard(i)->GetRtf(1).Data();
    }
    ASSERT_TRUE(Open(deck));
    // To the last card and one further. A command that stored the empty panes from there would
    // raise the count to 6.
    window->SendCommand(ID_CARD_END);
    window->SendCommand(ID_CARD_NEXT); // the new-card position
    int asked = 0;
    services->chooseFont = [&](CHARFORMAT& f, bool effects) {
        ++asked;
        EXPECT_FALSE(effects);
        // Filled in even on the cancelled call, so the command has to go by the return value and
        // not by the changed format.
        f = arial14Bold();
        return asked != 1; // the first dialog is cancelled
    };
    // Cancel at each step changes nothing.
    for (int answer : {IDNO, IDCANCEL, IDYES}) {
        rec.Answer(answer);
        Front()->OnCmdMsg(ID_COMPOSE_FONT_ALL, nullptr);
    }
    // No and Cancel end at the question; only Yes gets as far as the font dialog, which is then
    // cancelled. Hence one call for three attempts.
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(deck->IsModified());
    EXPECT_EQ(deck->GetCard(0)->GetRtf(0).Data(), fronts[0]);

    rec.Answer(IDYES);
    Front()->OnCmdMsg(ID_COMPOSE_FONT_ALL, nullptr);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(Count(), 5);
    EXPECT_TRUE(deck->IsModified());
    EXPECT_FALSE(window->IsAtDeckCard());
    EXPECT_EQ(Text(0), "");
    // The deck's own format for the front changes as well, not only the existing cards.
    EXPECT_EQ(deck->GetCharFormat(0).FaceName(), "Arial");
    EXPECT_EQ(deck->GetCharFormat(0).yHeight, 280);
    for (int i = 0; i < Count(); ++i) {
        SCOPED_TRACE(i);
        QTextDocument doc;
        // Reads the stored rich text back; its plain text must still agree with the text kept
        // beside it.
        ASSERT_TRUE(ReadRtf(deck->GetCard(i)->GetRtf(0).Data(), doc));
        EXPECT_EQ(doc.toPlainText(), deck->GetCard(i)->GetText(0));
        QTextCursor all(&doc);
        all.select(QTextCursor::Document);
        const CHARFORMAT got = SelectionCharFormat(all);
        // The mask says which fields of a CHARFORMAT hold a value, so it is checked before the
        // values are.
        EXPECT_TRUE((got.dwMask & (CFM_FACE | CFM_SIZE | CFM_BOLD)) == (CFM_FACE | CFM_SIZE | CFM_BOLD));
        EXPECT_EQ(got.FaceName(), "Arial");
        EXPECT_EQ(got.yHeight, 280);
        EXPECT_TRUE(got.dwEffects & CFE_BOLD);
        EXPECT_FALSE(got.dwEffects & CFE_UNDERLINE); // the dialog had no effects box
        // Card 2 must keep its red. The others have no colour to keep and are only checked for not
        // having taken the dialog's blue.
        const QColor expected = i == 2 ? QColor(255, 0, 0) : QColor();
        QTextCursor at(&doc);
        at.setPosition(1);
        if (i == 2)
            EXPECT_EQ(at.charFormat().foreground().color(), expected);
        else
            EXPECT_NE(at.charFormat().foreground().color(), QColor(0, 0, 255));
        EXPECT_EQ(deck->GetCard(i)->GetRtf(1).Data(), backs[i]); // the other side stays
    }
}

// The comment leaves the caret at the end with nothing selected, so the or tag is added behind it
// and replaces nothing.
TEST_F(ComposePane, CtrlKAndCtrlMInsertTheirTagsByKey)
{
    ASSERT_TRUE(Open(deck));
    SetPaneText(*Front(), QStringLiteral("abc"));
    Front()->selectAll();
    Key(0, Qt::Key_K, Qt::ControlModifier);
    EXPECT_EQ(Text(0), "/* abc*/ ");
    Key(0, Qt::Key_M, Qt::ControlModifier);
    EXPECT_EQ(Text(0), "/* abc*/ \n/&/\n");
}

TEST_F(ComposePane, AltAndALetterReachesTheMenus)
{
    ASSERT_TRUE(Open(deck));
    QAction file(QStringLiteral("&File"));
    file.setShortcut(QKeySequence(Qt::ALT | Qt::Key_F));
    file.setShortcutContext(Qt::ApplicationShortcut);
    // An action's shortcut works only once the action belongs to a widget, so the area stands in
    // for the menu bar.
    area->addAction(&file);
    int opened = 0;
    QObject::connect(&file, &QAction::triggered, [&] { ++opened; });
    Key(0, Qt::Key_F, Qt::AltModifier);
    EXPECT_EQ(opened, 1);
    // The letter must not also be typed into the pane.
    EXPECT_EQ(Text(0), "c0");
    area->removeAction(&file);
}

TEST_F(ComposePane, AddDeckToProjectNeedsAProject)
{
    ASSERT_TRUE(Open(deck));
    CCmdUI ui(ID_COMPOSE_ADD_TO_PROJECT);
    // True means the pane knows the command; whether it can be used is told by m_bEnabled, which
    // must be false here.
    ASSERT_TRUE(Front()->OnCmdMsg(ID_COMPOSE_ADD_TO_PROJECT, &ui));
    EXPECT_FALSE(ui.m_bEnabled);
    CCmdUI print(ID_COMPOSE_PRINT_SETUP);
    ASSERT_TRUE(Front()->OnCmdMsg(ID_COMPOSE_PRINT_SETUP, &print));
    EXPECT_FALSE(print.m_bEnabled);
}

TEST_F(ComposePane, TheTitleFollowsTheDeckAndTheLimitIsThirtyThousand)
{
    ASSERT_TRUE(Open(deck));
    EXPECT_EQ(Front()->GetLimitText(), 30000);
    // The window is already open, so its title has to follow the change by itself.
    deck->SetTitle(QStringLiteral("neu.vok"));
    EXPECT_EQ(window->windowTitle(), "Composing the deck neu.vok");
}
