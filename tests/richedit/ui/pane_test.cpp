/*
 * Drives rich edit panes through their command handlers, Qt key events, the clipboard and
 * archives, and checks the text, formats and enable states that result. Two panes hang on one
 * document, so a flag set on the document, such as m_bRTF, decides how both of them stream. The
 * helpers select a range, read back weight and move bytes through an in-memory file, and the tests
 * chain them: format, store from one pane, load into the other. The clipboard outlives a single
 * test, so the fixture empties it before and after each one.
 */
#include "platform/archive.h"
#include "platform/charformatbridge.h"
#include "platform/file.h"
#include "richedit/multiricheditcntritem.h"
#include "richedit/multiricheditdoc.h"
#include "richedit/ui/multiricheditview.h"
#include "richedit/richeditids.h"
#include "tests/common/testing.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QImage>
#include <QMimeData>
#include <QTest>
#include <QTextCursor>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// A pane whose drop entry point tests can reach.
class Pane : public CMultiRichEditView {
public:
    using CMultiRichEditView::CMultiRichEditView;
    // insertFromMimeData is a protected virtual of QTextEdit that Qt calls for pastes and drops
    // alike, so calling it directly spares the tests from building a drop event.
    void Drop(const QMimeData* data) { insertFromMimeData(data); }
};

// Members are destroyed in reverse order, so both panes are gone before the document they were
// added to.
struct Panes : ::testing::Test {
    CMultiRichEditDoc doc;
    Pane a, b;
    void SetUp() override
    {
        // The document is a member of the fixture and not a heap object, so it must not delete
        // itself when its views go.
        doc.m_bAutoDelete = false;
        // The order of these two calls is the view order that TheDocumentAsksAllItsPanes relies on
        // when it serializes.
        doc.AddView(&a);
        doc.AddView(&b);
        QApplication::clipboard()->clear();
    }
    void TearDown() override { QApplication::clipboard()->clear(); }
};

// The first setPosition moves the anchor along with the caret, the second leaves the anchor behind
// and so spans the range. Equal positions give a plain caret. textCursor() returns a copy, so
// nothing changes in the pane until it is set back.
void select(QTextEdit& e, int from, int to)
{
    QTextCursor c = e.textCursor();
    c.setPosition(from);
    c.setPosition(to, QTextCursor::KeepAnchor);
    e.setTextCursor(c);
}

// QTextCursor::charFormat describes the character before the cursor, hence pos + 1: for the
// character at 0 the cursor stands at 1. The cursor is a separate one, so the pane's own selection
// is not disturbed.
bool boldAt(QTextEdit& e, int pos)
{
    QTextCursor c(e.document());
    c.setPosition(pos + 1);
    return c.charFormat().fontWeight() >= QFont::Bold;
}

QByteArray store(CMultiRichEditView& pane, bool selectionOnly = false)
{
    CMemFile f;
    CArchive ar(&f, CArchive::store);
    pane.Stream(ar, selectionOnly);
    // The archive buffers, so it is closed before the bytes are taken from the file.
    ar.Close();
    return f.Data();
}

void load(CMultiRichEditView& pane, const QByteArray& bytes, bool selectionOnly = false)
{
    CMemFile f(bytes);
    CArchive ar(&f, CArchive::load);
    pane.Stream(ar, selectionOnly);
}

// With a CCmdUI the call only asks for the command's state; with nullptr, as in the tests below,
// it runs the command. The expectation inside makes an id the pane does not handle fail, instead
// of passing for a disabled one.
bool enabled(CMultiRichEditView& pane, unsigned id)
{
    CCmdUI ui(id);
    EXPECT_TRUE(pane.OnCmdMsg(id, &ui)) << id;
    return ui.m_bEnabled;
}

// Returns 0 for no bold, 1 for all bold and 2 for a mixed selection.
int check(CMultiRichEditView& pane)
{
    CCmdUI ui(ID_CHAR_BOLD);
    pane.OnUpdateCharEffect(&ui, CFM_BOLD, CFE_BOLD);
    return ui.m_nCheck;
}

// The mask names bold alone, so face, size and colour are not part of the request. The range stays
// selected afterwards.
void makeBold(CMultiRichEditView& pane, int from, int to)
{
    select(pane, from, to);
    CHARFORMAT cf;
    cf.dwMask = CFM_BOLD;
    cf.dwEffects = CFE_BOLD;
    pane.SetCharFormat(cf);
}

// A file whose every transfer fails with a given cause.
class BrokenFile : public CMemFile {
public:
    // A negative cause selects std::bad_alloc; other values become the cause of a CFileException.
    explicit BrokenFile(int cause) : m_cause(cause) {}
    quint32 Read(void*, quint32) override { fail(); }
    void Write(const void*, quint32) override { fail(); }

private:
    // noreturn is what lets Read, which has a result type, end without a return statement.
    [[noreturn]] void fail()
    {
        if (m_cause < 0)
            throw std::bad_alloc();
        AfxThrowFileException(m_cause);
    }
    int m_cause;
};

} // namespace

TEST_F(Panes, BoldSetsOnAMixedSelectionAndRemovesOnAnAllBoldOne)
{
    a.setPlainText(QStringLiteral("one two"));
    makeBold(a, 0, 3);
    select(a, 0, 7);
    EXPECT_EQ(check(a), 2); // indeterminate
    // Characters 0 to 2 are bold and 3 to 6 are not. A mixed selection is made uniformly bold
    // first, and only the second call, on a uniform selection, takes bold away.
    a.OnCharEffect(CFM_BOLD, CFE_BOLD);
    for (int i = 0; i < 7; ++i)
        EXPECT_TRUE(boldAt(a, i)) << i;
    EXPECT_EQ(check(a), 1);
    a.OnCharEffect(CFM_BOLD, CFE_BOLD);
    for (int i = 0; i < 7; ++i)
        EXPECT_FALSE(boldAt(a, i)) << i;
    EXPECT_EQ(check(a), 0);
}

TEST_F(Panes, TheFormatCacheIsReadOnceAndGoesStaleOnChange)
{
    a.setPlainText(QStringLiteral("abc"));
    select(a, 0, 3);
    EXPECT_FALSE(a.GetCharFormatSelection().dwEffects & CFE_BOLD);
    EXPECT_FALSE(a.IsFormatStale());
    a.OnCharEffect(CFM_BOLD, CFE_BOLD);
    EXPECT_TRUE(a.IsFormatStale());
    EXPECT_TRUE(a.GetCharFormatSelection().dwEffects & CFE_BOLD);
    // The read just before cleared the stale flag, so it is the moved selection alone that sets it
    // again.
    select(a, 1, 2);
    EXPECT_TRUE(a.IsFormatStale());
}

TEST_F(Panes, TextColourIsAFixedColour)
{
    a.setPlainText(QStringLiteral("abc"));
    select(a, 0, 3);
    a.SetTextColor(RGB(255, 0, 0));
    const CHARFORMAT& cf = a.GetCharFormatSelection();
    EXPECT_TRUE(cf.dwMask & CFM_COLOR);
    // With CFE_AUTOCOLOR set the colour value would be ignored, so setting a colour has to clear
    // that effect.
    EXPECT_FALSE(cf.dwEffects & CFE_AUTOCOLOR);
    EXPECT_EQ(cf.crTextColor, RGB(255, 0, 0));
}

TEST_F(Panes, EditCommandsFollowTheirEnableRules)
{
    // Empty pane: nothing to select, cut, copy, clear or undo.
    EXPECT_FALSE(enabled(a, ID_EDIT_SELECT_ALL));
    EXPECT_FALSE(enabled(a, ID_EDIT_CUT));
    EXPECT_FALSE(enabled(a, ID_EDIT_COPY));
    EXPECT_FALSE(enabled(a, ID_EDIT_CLEAR));
    EXPECT_FALSE(enabled(a, ID_EDIT_UNDO));
    EXPECT_FALSE(enabled(a, ID_EDIT_PASTE)); // empty clipboard
    EXPECT_TRUE(enabled(a, ID_FORMAT_FONT));
    EXPECT_TRUE(enabled(a, ID_OLE_INSERT_NEW));
    EXPECT_FALSE(enabled(a, ID_OLE_EDIT_PROPERTIES));
    // Other programs' objects cannot be linked or activated here.
    EXPECT_FALSE(enabled(a, ID_OLE_EDIT_LINKS));
    EXPECT_FALSE(enabled(a, ID_OLE_VERB_FIRST));

    // Typed and not set with setPlainText, because keystrokes leave an undo step while
    // setPlainText resets the history. Typing leaves no selection, so copy stays disabled until
    // Select All.
    QTest::keyClicks(&a, QStringLiteral("hi"));
    EXPECT_TRUE(enabled(a, ID_EDIT_SELECT_ALL));
    EXPECT_TRUE(enabled(a, ID_EDIT_UNDO));
    EXPECT_FALSE(enabled(a, ID_EDIT_COPY));
    EXPECT_TRUE(a.OnCmdMsg(ID_EDIT_SELECT_ALL, nullptr));
    EXPECT_TRUE(enabled(a, ID_EDIT_COPY));
    EXPECT_TRUE(a.OnCmdMsg(ID_EDIT_COPY, nullptr));
    EXPECT_TRUE(enabled(a, ID_EDIT_PASTE));
    EXPECT_TRUE(enabled(a, ID_EDIT_PASTE_SPECIAL));
    EXPECT_FALSE(enabled(a, ID_EDIT_REDO));
    a.OnCmdMsg(ID_EDIT_UNDO, nullptr);
    EXPECT_TRUE(enabled(a, ID_EDIT_REDO));
}

TEST_F(Panes, UndoAfterPasteRestoresTheTextAndStalesTheCache)
{
    a.setPlainText(QStringLiteral("keep"));
    // Leaves the paste as the one step that undo can take back.
    a.document()->clearUndoRedoStacks();
    QApplication::clipboard()->setText(QStringLiteral(" pasted"));
    QTextCursor c = a.textCursor();
    c.movePosition(QTextCursor::End);
    a.setTextCursor(c);
    ASSERT_TRUE(a.OnCmdMsg(ID_EDIT_PASTE, nullptr));
    EXPECT_EQ(a.toPlainText(), QStringLiteral("keep pasted"));
    // The result is dropped on purpose: the read makes the cache fresh, so that the stale flag
    // after the undo must come from the undo.
    a.GetCharFormatSelection();
    ASSERT_FALSE(a.IsFormatStale());
    ASSERT_TRUE(a.OnCmdMsg(ID_EDIT_UNDO, nullptr));
    EXPECT_EQ(a.toPlainText(), QStringLiteral("keep"));
    EXPECT_TRUE(a.IsFormatStale());
}

TEST_F(Panes, StreamingFollowsTheRtfFlag)
{
    a.setPlainText(QStringLiteral("Hello world"));
    makeBold(a, 0, 5);

    doc.m_bRTF = false;
    EXPECT_EQ(store(a), QByteArray("Hello world"));
    doc.m_bRTF = true;
    const QByteArray rtf = store(a);
    ASSERT_TRUE(rtf.startsWith("{\\rtf"));

    load(b, rtf);
    EXPECT_EQ(b.toPlainText(), QStringLiteral("Hello world"));
    EXPECT_TRUE(boldAt(b, 0));
    EXPECT_FALSE(boldAt(b, 6));

    // Into the selection only: the rest stays.
    b.setPlainText(QStringLiteral("[]"));
    // A caret between the brackets. CR LF in the stream becomes one paragraph break, so the text
    // is x at 1, the break at 2 and y at 3; selecting 1 to 4 stores three characters as four
    // bytes.
    select(b, 1, 1);
    doc.m_bRTF = false;
    load(b, QByteArray("x\r\ny"), true);
    EXPECT_EQ(b.toPlainText(), QStringLiteral("[x\ny]"));
    select(b, 1, 4);
    EXPECT_EQ(store(b, true), QByteArray("x\r\ny"));
}

TEST_F(Panes, AFailedTransferThrowsItsCause)
{
    a.setPlainText(QStringLiteral("text"));
    // A disk-full cause has to come out unchanged, while -1 makes the file throw std::bad_alloc,
    // which has to arrive as a generic file exception.
    for (int cause : {int(CFileException::diskFull), -1}) {
        BrokenFile f(cause);
        CArchive ar(&f, CArchive::store);
        try {
            a.Stream(ar, false);
            ADD_FAILURE() << "no exception";
        } catch (const CFileException& e) {
            EXPECT_EQ(e.m_cause, cause < 0 ? int(CFileException::genericException) : cause);
        }
        // Gives the archive up without writing out its buffer, since f throws on each write.
        ar.Abort();
    }
    BrokenFile f(CFileException::hardIO);
    CArchive ar(&f, CArchive::load);
    EXPECT_THROW(a.Stream(ar, false), CFileException);
    // A load that fails at the first read leaves the old text in place.
    EXPECT_EQ(a.toPlainText(), QStringLiteral("text"));
}

TEST_F(Panes, TheDocumentAsksAllItsPanes)
{
    CMultiRichEditDoc empty;
    empty.m_bAutoDelete = false;
    EXPECT_FALSE(empty.IsModified());
    // The document keeps no modified state of its own: with no pane to mark, setting the flag has
    // no effect.
    empty.SetModifiedFlag(true);
    EXPECT_FALSE(empty.IsModified());

    EXPECT_FALSE(doc.IsModified());
    QTest::keyClicks(&b, QStringLiteral("B"));
    EXPECT_TRUE(doc.IsModified());
    doc.SetModifiedFlag(false);
    EXPECT_FALSE(a.document()->isModified() || b.document()->isModified());
    doc.SetModifiedFlag(true);
    EXPECT_TRUE(a.document()->isModified() && b.document()->isModified());

    // B was typed before A, so the stored "AB" shows view order and not typing order.
    QTest::keyClicks(&a, QStringLiteral("A"));
    doc.m_bRTF = false;
    CMemFile f;
    {
        CArchive ar(&f, CArchive::store);
        doc.Serialize(ar);
        ar.Close();
    }
    EXPECT_EQ(f.Data(), QByteArray("AB")); // the panes in view order

    doc.DeleteContents();
    EXPECT_TRUE(a.toPlainText().isEmpty() && b.toPlainText().isEmpty());
    EXPECT_FALSE(doc.IsModified());
    EXPECT_FALSE(a.document()->isUndoAvailable());
}

TEST_F(Panes, TheTextLimitHoldsForTypingPastingAndDropping)
{
    EXPECT_EQ(a.GetLimitText(), 16777215);
    a.SetLimitText(8);
    QTest::keyClicks(&a, QStringLiteral("123456789"));
    EXPECT_EQ(a.toPlainText(), QStringLiteral("12345678"));
    // A paragraph break counts as a character, so Return is refused at the limit too.
    QTest::keyClick(&a, Qt::Key_Return);
    EXPECT_EQ(a.GetTextLength(), 8);

    // A paste is cut to the room that is left; a selection it replaces counts as room.
    a.setPlainText(QStringLiteral("abc"));
    QApplication::clipboard()->setText(QStringLiteral("0123456789"));
    QTextCursor c = a.textCursor();
    c.movePosition(QTextCursor::End);
    a.setTextCursor(c);
    // Three of eight characters are used, which leaves room for 01234.
    a.OnEditPaste();
    EXPECT_EQ(a.toPlainText(), QStringLiteral("abc01234"));
    select(a, 0, 3);
    // The pane is full, but the three selected characters make room for 012 in front of the
    // remaining 01234.
    a.OnEditPaste();
    EXPECT_EQ(a.toPlainText(), QStringLiteral("01201234"));

    // A drop of rich text in the middle keeps the text after it.
    a.setPlainText(QStringLiteral("[]"));
    select(a, 1, 1);
    QMimeData rich;
    rich.setData(QStringLiteral("text/rtf"), QByteArray("{\\rtf1\\ansi {\\b 0123456789}}"));
    // The brackets take two of the eight characters, so six digits fit between them. Cutting the
    // text must not cost it its bold format.
    a.Drop(&rich);
    EXPECT_EQ(a.toPlainText(), QStringLiteral("[012345]"));
    EXPECT_TRUE(boldAt(a, 1));

    // Streaming in is cut as well.
    doc.m_bRTF = false;
    // This load replaces the whole text, so the full limit of eight is available.
    load(a, QByteArray("0123456789"));
    EXPECT_EQ(a.toPlainText(), QStringLiteral("01234567"));
}
