/*
 * Exercises a pane that appends a text and then one side of a card at its end, and remembers where
 * the card starts and where the text ends. AppendMessage works with any card type that offers
 * GetRtf and GetText, so the tests use small structs. A side with rich text is read from its
 * memory file, otherwise the plain text is added with a line feed. Clearing runs the registered
 * callbacks, which fill the pane again. The fixture attaches the pane to a document so that view
 * updates reach it.
 */
#include "platform/archive.h"
#include "platform/file.h"
#include "richedit/ui/messageview.h"
#include "richedit/multiricheditdoc.h"

#include <QTextCursor>
#include <gtest/gtest.h>

namespace {

class CountingPane : public CMessageView {
public:
    int wraps = 0;
    void WrapChanged() override
    {
        ++wraps;
        // Passes the call on, so the wrap mode really changes while it is being counted.
        CMessageView::WrapChanged();
    }
};

// A card side as the message pane reads it.
struct Side {
    CMemFile rtf;
    QString text;
};
struct Card {
    Side sides[2];
    CMemFile& GetRtf(int side) { return sides[side].rtf; }
    QString& GetText(int side) { return sides[side].text; }
};

bool boldAt(QTextEdit& e, int pos)
{
    QTextCursor c(e.document());
    // A cursor reports the format of the character before it, hence pos + 1.
    c.setPosition(pos + 1);
    return c.charFormat().fontWeight() >= QFont::Bold;
}

void fill(quintptr data, CMessageView* pane)
{
    // The type is named because a null card gives the compiler nothing to deduce it from.
    pane->AppendMessage<Card>(QStringLiteral("filled %1").arg(data), nullptr, nullptr, 0, nullptr);
}

struct Message : ::testing::Test {
    CMultiRichEditDoc doc;
    CountingPane pane;
    void SetUp() override
    {
        doc.m_bAutoDelete = false;
        doc.AddView(&pane);
    }
};

} // namespace

TEST_F(Message, TextsAndSidesAppendAtTheEnd)
{
    Card card;
    card.sides[0].text = QStringLiteral("plain side");
    const QByteArray rtf("{\\rtf1\\ansi {\\b rich} side}");
    card.sides[1].rtf.Write(rtf.constData(), quint32(rtf.size()));

    pane.AppendMessage(QStringLiteral("Question:"), &card, nullptr, 0, nullptr);
    EXPECT_EQ(pane.toPlainText(), QStringLiteral("Question:\nplain side\n"));
    // "Question:" has 9 characters and its line feed makes 10. The side and its feed add 11, so
    // the next card starts at 21.
    EXPECT_EQ(pane.GetCardStart(), 10);
    EXPECT_EQ(pane.GetEndPosition(), pane.GetTextLength());
    EXPECT_TRUE(pane.isReadOnly());

    // Rich text gets no line feed of its own; a side without text appends only the side.
    CHARFORMAT bold;
    bold.dwMask = CFM_BOLD;
    bold.dwEffects = CFE_BOLD;
    pane.AppendMessage(QString(), &card, nullptr, 1, nullptr);
    EXPECT_EQ(pane.toPlainText(), QStringLiteral("Question:\nplain side\nrich side"));
    EXPECT_EQ(pane.GetCardStart(), 21);
    EXPECT_TRUE(boldAt(pane, 21));
    // "rich " takes positions 21 to 25, so 26 is the first letter after the bold part.
    EXPECT_FALSE(boldAt(pane, 26));

    // A text without a card, in its own format.
    pane.AppendMessage<Card>(QStringLiteral("!"), nullptr, nullptr, 0, &bold);
    EXPECT_TRUE(pane.toPlainText().endsWith(QStringLiteral("rich side!\n")));
    // The last character is the line feed, so the "!" is two before the end.
    EXPECT_TRUE(boldAt(pane, pane.GetTextLength() - 2));
    // A message without a card leaves the start of the previous card in place.
    EXPECT_EQ(pane.GetCardStart(), 21);

    // A plain side takes the side format.
    Card plain;
    plain.sides[0].text = QStringLiteral("B");
    pane.ClearText();
    pane.AppendMessage(QString(), &plain, &bold, 0, nullptr);
    EXPECT_EQ(pane.toPlainText(), QStringLiteral("B\n"));
    EXPECT_TRUE(boldAt(pane, 0));
}

TEST_F(Message, AFailingSideStillLeavesThePaneReadOnlyWithItsEndPosition)
{
    class BrokenFile : public CMemFile {
    public:
        // The file has content, so the rich-text path is taken and fails only while reading.
        quint32 Read(void*, quint32) override { AfxThrowFileException(CFileException::hardIO); }
    };
    struct BrokenCard {
        BrokenFile rtf;
        QString text;
        CMemFile& GetRtf(int) { return rtf; }
        QString& GetText(int) { return text; }
    } card;
    card.rtf.SetData(QByteArray("{\\rtf1 x}"));
    // Starts out writable, so the check below proves that read-only is set even when the exception
    // leaves AppendMessage.
    pane.setReadOnly(false);
    EXPECT_THROW(pane.AppendMessage(QStringLiteral("Q"), &card, nullptr, 0, nullptr), CFileException);
    EXPECT_TRUE(pane.isReadOnly());
    EXPECT_EQ(pane.GetEndPosition(), pane.GetTextLength());
    // The text added before the failing side stays.
    EXPECT_EQ(pane.toPlainText(), QStringLiteral("Q\n"));
}

TEST_F(Message, ClearingRunsTheCallbacksInOrder)
{
    pane.ClearWithCallbacks();
    EXPECT_TRUE(pane.toPlainText().isEmpty());
    EXPECT_TRUE(pane.isReadOnly());

    pane.AppendMessage<Card>(QStringLiteral("old"), nullptr, nullptr, 0, nullptr);
    // The numbers reach fill as its data and make the order of the calls visible.
    pane.AddCallback(new CMessageCallback(fill, 1));
    pane.AddCallback(new CMessageCallback(fill, 2));
    pane.ClearWithCallbacks();
    EXPECT_EQ(pane.toPlainText(), QStringLiteral("filled 1\nfilled 2\n"));
    EXPECT_EQ(pane.textCursor().position(), 0);

    pane.RemoveCallbacks(true);
    EXPECT_TRUE(pane.toPlainText().isEmpty());
    EXPECT_EQ(pane.GetEndPosition(), 0);
    // Nothing is refilled now, so the callbacks are gone for good and not just skipped once.
    pane.ClearWithCallbacks();
    EXPECT_TRUE(pane.toPlainText().isEmpty());
}

TEST_F(Message, WordWrapChangesOnlyWhenTheModeDoes)
{
    // Counted from here, because setting up the pane may already have caused calls.
    const int before = pane.wraps;
    pane.SetWordWrap(true); // already wrapping
    EXPECT_EQ(pane.wraps, before);
    pane.SetWordWrap(false);
    pane.SetWordWrap(false);
    EXPECT_EQ(pane.wraps, before + 1);
    EXPECT_EQ(pane.lineWrapMode(), QTextEdit::NoWrap);
    pane.SetWordWrap(true);
    pane.SetWordWrap(true);
    EXPECT_EQ(pane.wraps, before + 2);
    EXPECT_EQ(pane.lineWrapMode(), QTextEdit::WidgetWidth);
}

TEST_F(Message, UpdatesResetTheShownMarkAndReachTheOwner)
{
    // A lambda without captures can still reach statics. They outlive a run, so the count is set
    // back below.
    static int calls;
    static quintptr lastHint;
    calls = 0;
    pane.m_pUpdateCallback = [](CFrameWnd*, CMessageView*, CView*, quintptr hint, CObject*) {
        ++calls;
        lastHint = hint;
    };
    pane.m_nShownMark = 42;
    doc.UpdateAllViews(nullptr, 3);
    EXPECT_EQ(pane.m_nShownMark, 42);
    EXPECT_EQ(calls, 0); // not enabled yet
    pane.m_bUpdateCallbackEnabled = true;
    doc.UpdateAllViews(nullptr, 8);
    EXPECT_EQ(pane.m_nShownMark, 0);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(lastHint, 8u);
    // The update also leaves a default format that fixes the font face and nothing else.
    EXPECT_EQ(pane.GetDefaultFormat().dwMask, quint32(CFM_FACE));
}
