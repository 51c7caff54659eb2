/*
 * Checks how CChecker turns a comparison into character formats in a QTextDocument. Compare must
 * come first, since it leaves the unmatched words, their positions and the differing span in the
 * checker, and MarkAnswer or MarkSolution then formats those places. Mask flattens the formats
 * into a string in which index i is document position i, so expected marks can be read off against
 * the text. The last test leaves marking aside and cuts comments out of a document while its
 * formats stay.
 */
#include "review/checker.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QTextCharFormat>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <functional>
#include <gtest/gtest.h>

namespace {

// One letter per character of the document: 'x' where the format test holds,
// '-' where it does not, '/' for a paragraph break.
std::string Mask(QTextDocument& doc, const std::function<bool(const QTextCharFormat&)>& test)
{
    std::string mask;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            // A fragment is a run of characters that share one format, so a single test covers its
            // whole length.
            const QTextFragment f = it.fragment();
            mask += std::string(size_t(f.length()), test(f.charFormat()) ? 'x' : '-');
        }
        // No slash follows the last paragraph, which keeps the mask as long as the plain text.
        if (block.next().isValid())
            mask += '/';
    }
    return mask;
}

bool Bold(const QTextCharFormat& f) { return f.fontWeight() == QFont::Bold; }
bool Underlined(const QTextCharFormat& f) { return f.fontUnderline(); }
bool Italic(const QTextCharFormat& f) { return f.fontItalic(); }
std::function<bool(const QTextCharFormat&)> Coloured(QColor colour)
{
    // Without the property foreground() still gives a brush, and its colour is black, so
    // unformatted text would pass a test for black.
    return [colour](const QTextCharFormat& f) { return f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().color() == colour; };
}
bool AnyColour(const QTextCharFormat& f) { return f.hasProperty(QTextFormat::ForegroundBrush); }

TEST(CheckerMarking, MarksLeftoverWordsAndSpanInTheAnswer)
{
    CChecker checker;
    QTextDocument doc;
    doc.setPlainText("the hause here");
    EXPECT_EQ(checker.Compare(doc.toPlainText(), "the house"), 1);
    EXPECT_EQ(checker.AnswerWordsLeft(), (QStringList{"hause", "here"}));
    EXPECT_EQ(checker.AnswerWordPositions(), (QList<int>{4, 10}));
    // The solution has two words and the answer three, so a negative balance means that the answer
    // has more.
    EXPECT_EQ(checker.WordBalance(), -1);
    // The span runs from the first difference seen from the front, a against o at 5, to the first
    // seen from the back, r against s at 12. Both ends belong to it, hence eight underlined
    // characters below.
    EXPECT_EQ(checker.AnswerSpanStart(), 5);
    EXPECT_EQ(checker.AnswerSpanEnd(), 12);

    checker.MarkAnswer(&doc);
    EXPECT_EQ(doc.toPlainText(), "the hause here");
    EXPECT_EQ(Mask(doc, Bold),                  "----xxxxx-xxxx");
    EXPECT_EQ(Mask(doc, Coloured(Qt::red)),     "----xxxxx-xxxx");
    EXPECT_EQ(Mask(doc, Underlined),            "-----xxxxxxxx-");
    EXPECT_EQ(Mask(doc, Italic),                "--------------");
}

TEST(CheckerMarking, ColourTargetPicksWordsOrSpan)
{
    CChecker checker;
    // Target 0 gives the colour to the span instead of the words. The words keep their italic
    // style but get no red.
    checker.m_nColorTarget = 0;
    checker.m_nWordStyle = CFE_ITALIC;
    checker.m_nSpanStyle = CFE_BOLD | CFE_UNDERLINE;
    checker.m_crSpanColor = RGB(0, 0, 255);
    QTextDocument doc;
    doc.setPlainText("the hause here");
    checker.Compare(doc.toPlainText(), "the house");
    checker.MarkAnswer(&doc);
    EXPECT_EQ(Mask(doc, Italic),             "----xxxxx-xxxx");
    EXPECT_EQ(Mask(doc, Bold),               "-----xxxxxxxx-");
    EXPECT_EQ(Mask(doc, Underlined),         "-----xxxxxxxx-");
    EXPECT_EQ(Mask(doc, Coloured(Qt::blue)), "-----xxxxxxxx-");
    EXPECT_EQ(Mask(doc, Coloured(Qt::red)),  "--------------");

    // Switched off, nothing changes.
    QTextDocument plain;
    plain.setPlainText("the hause here");
    // The results of Compare are still held, so it is the switch alone that keeps marks out of the
    // second document.
    checker.m_bMarkAnswer = 0;
    checker.MarkAnswer(&plain);
    EXPECT_EQ(Mask(plain, [](const QTextCharFormat& f) { return Bold(f) || Italic(f) || Underlined(f) || AnyColour(f); }),
              "--------------");
}

TEST(CheckerMarking, AnswerPositionsAreDocumentPositions)
{
    // A picture and a paragraph break are one character each.
    CChecker checker;
    QTextDocument doc;
    QTextCursor c(&doc);
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::green);
    c.insertImage(image);
    c.insertText(" the");
    c.insertBlock();
    c.insertText("hause");
    // The picture is at 0, "the" at 2 to 4, the break at 5 and "hause" starts at 6. Picture and
    // blanks drop out of the comparison but still count as positions, so the one differing letter
    // is underlined at 7.
    EXPECT_EQ(checker.Compare(doc.toPlainText(), "the house"), 1);
    EXPECT_EQ(checker.AnswerWordsLeft(), QStringList{"hause"});
    checker.MarkAnswer(&doc);
    EXPECT_EQ(Mask(doc, Bold),       "-----/xxxxx");
    EXPECT_EQ(Mask(doc, Underlined), "-----/-x---");
}

TEST(CheckerMarking, MarksTheSolutionBehindEarlierAlternatives)
{
    CChecker checker;
    QTextDocument doc;
    doc.setPlainText("Haus\nthe house /&/ the home");
    const int cardStart = 5;
    QString solution = doc.toPlainText().mid(cardStart);
    QStringList alternatives;
    checker.SplitAlternatives(solution, alternatives);
    ASSERT_EQ(alternatives.size(), 2);
    const int chosen = checker.BestAlternative(alternatives, "The Hame");
    // The offset below adds up just one earlier alternative, so the test stops if another one is
    // chosen.
    ASSERT_EQ(chosen, 1);
    EXPECT_EQ(checker.Compare("The Hame", alternatives[chosen]), 1);
    EXPECT_EQ(checker.SolutionWordsLeft(), QStringList{"home"});

    // Blanks around the tag belong to the alternatives, so the first is "the house " with 10
    // characters, and 5 + 10 + 3 = 18 is where " the home" starts. The word home then lies at 23
    // and its o at 24.
    const int offset = cardStart + int(alternatives[0].size() + checker.m_strOrTag.size());
    checker.MarkSolution(offset, &doc);
    EXPECT_EQ(doc.toPlainText(), "Haus\nthe house /&/ the home");
    EXPECT_EQ(Mask(doc, Bold),              "----/------------------xxxx");
    EXPECT_EQ(Mask(doc, Coloured(Qt::red)), "----/------------------xxxx");
    EXPECT_EQ(Mask(doc, Underlined),        "----/-------------------x--");
}

TEST(CheckerMarking, SolutionSpanStaysInsideTheSide)
{
    struct Case {
        const char* answer;
        const char* bold;
        const char* underlined;
    } cases[] = {
        // A word inserted in the answer: the span is the gap it fills.
        {"the big house", "-/---------/----", "-/---x-----/----"},
        // The answer runs on behind the solution: the forward scan found no stop
        // in the solution, so there is no span, and nothing before the side.
        {"the housex", "-/----xxxxx/----", "-/---------/----"},
        // The answer starts before the solution: no suffix stop, no span.
        {"xthe house", "-/xxx------/----", "-/---------/----"},
    };
    for (const Case& c : cases) {
        CChecker checker;
        QTextDocument doc;
        doc.setPlainText("Q\nthe house\nmore");
        checker.Compare(c.answer, "the house");
        // The side starts at 2, behind "Q" and its break, and ends at 10. For "the big house" no
        // solution word is missing, so nothing is bold, and the underlined place is the blank at
        // 5.
        checker.MarkSolution(2, &doc);
        EXPECT_EQ(Mask(doc, Bold), c.bold) << c.answer;
        EXPECT_EQ(Mask(doc, Underlined), c.underlined) << c.answer;
    }
}

TEST(CheckerMarking, RemovesCompleteCommentsFromAPane)
{
    CChecker checker;
    QTextDocument doc;
    QTextCursor c(&doc);
    // This comment opens in one paragraph and closes in the next, so removing it must also join
    // the two.
    c.insertText("ab/*x");
    c.insertBlock();
    c.insertText("y*/");
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    c.insertText("cd", bold);
    // The plain format has to be given, as the cursor would otherwise go on in bold.
    c.insertText(" e/*f*/g/*h", QTextCharFormat());
    checker.RemoveCommentsInPane(&doc);
    // An unclosed start stays here with the text behind it, while RemoveComments on a string cuts
    // both off. The bold of "cd" must survive, which setting the plain text anew would lose.
    EXPECT_EQ(doc.toPlainText(), "abcd eg/*h");
    EXPECT_EQ(Mask(doc, Bold), "--xx------");

    checker.m_strCommentEnd.clear();
    QTextDocument kept;
    kept.setPlainText("a/*b*/c");
    checker.RemoveCommentsInPane(&kept);
    EXPECT_EQ(kept.toPlainText(), "a/*b*/c");
}

} // namespace
