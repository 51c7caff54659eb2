/*
 * Checks the rules behind the compose window as plain functions, without opening a window: card
 * index moves, default placement, and the text edits for comments and the or-tag. The edit tests
 * ask for a plan, splice its text into the sample through applied(), and then compare the text,
 * the new selection and the colour runs. Positions in a plan count from the start of the replaced
 * selection, not from the start of the text.
 */
#include "compose/composeids.h"
#include "compose/composerules.h"
#include "platform/placement.h"

#include <gtest/gtest.h>

TEST(ComposeRules, CardIndexClampAndMoves)
{
    // An index equal to count is valid and stands one past the last card. -1 leads there too (5 of
    // 5), whereas -2 gives 0.
    struct Case {
        int index, count, shown;
    } clamp[] = {{-1, 5, 5}, {6, 5, 5}, {5, 5, 5}, {-2, 5, 0}, {0, 0, 0}, {-1, 0, 0}, {3, 5, 3}};
    for (const Case& c : clamp)
        EXPECT_EQ(ClampCardIndex(c.index, c.count), c.shown) << c.index << " of " << c.count;

    // Moves are not clamped: next from 5 of 5 gives 6, and end in an empty deck gives -1.
    // ClampCardIndex brings these back to 5 and 0.
    struct Move {
        unsigned id;
        int current, count, next;
    } moves[] = {
        {ID_CARD_POS1, 3, 5, 0}, {ID_CARD_PREV, 3, 5, 2},  {ID_CARD_PREV, 0, 5, 0}, {ID_CARD_NEXT, 5, 5, 6},
        {ID_CARD_END, 1, 5, 4},  {ID_CARD_END, 0, 0, -1},  {ID_CARD_PLAY, 2, 5, 2},
    };
    for (const Move& m : moves)
        EXPECT_EQ(MoveCardIndex(m.id, m.current, m.count), m.next) << m.id << " from " << m.current;
    EXPECT_EQ(IndexAfterRemoval(5, 4), 3);
    EXPECT_EQ(IndexAfterRemoval(4, 4), 4);
}

TEST(ComposeRules, DefaultPlacementsStepFifteenPixelsAndMustFitTheClient)
{
    // A QRect built from two points includes both corners, so this one is 647 wide (656 - 10 + 1)
    // and 261 high. Index 2 moves both corners by 2 * 15 = 30.
    EXPECT_EQ(DefaultComposeRect(0), QRect(QPoint(10, 10), QPoint(656, 270)));
    EXPECT_EQ(DefaultComposeRect(2), QRect(QPoint(40, 40), QPoint(686, 300)));
    // The client must be at least one pixel larger than the placement each way; an equal width or
    // height is refused.
    EXPECT_TRUE(PlacementFitsClient(QRect(0, 0, 647, 261), 648, 262));
    EXPECT_FALSE(PlacementFitsClient(QRect(0, 0, 647, 261), 647, 400));
    EXPECT_FALSE(PlacementFitsClient(QRect(0, 0, 647, 261), 800, 261));
}

namespace {

// The plan applied to a whole text with the selection [s0, e0).
QString applied(const QString& text, int s0, int e0, const PaneEdit& edit)
{
    return text.left(s0) + edit.text + text.mid(e0);
}

} // namespace

TEST(ComposeRules, CommentInsertsOrRemovesAsTheSelectionSays)
{
    using K = ColourRun::Kind;
    struct Case {
        const char* text;
        int s0, e0;
        const char* start;
        const char* end;
        const char* cs;
        const char* result;
        bool removed;
        int selStart, selEnd; // absolute
    } cases[] = {
        // nothing selected: S, the comment string selected, E and a blank
        {"xy", 1, 1, "/*", "*/", " ", "x/* */ y", false, 3, 4},
        {"abc", 0, 3, "/*", "*/", " ", "/* abc*/ ", false, 9, 9},
        {"/* abc*/ ", 0, 8, "/*", "*/", " ", " abc ", true, 0, 4},
        // too short to hold both delimiters: a comment is put around it
        {"/*/", 0, 3, "/*", "*/", " ", "/* /*/*/ ", false, 9, 9},
        {"/**/", 0, 4, "/*", "*/", " ", "", true, 0, 0},
        {"[[a]]", 0, 5, "[[", "]]", "-", "a", true, 0, 1},
        {"a b", 2, 3, "[[", "]]", "", "a [[b]] ", false, 8, 8},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        const PaneEdit e = PlanComment(PaneSelectionText(text, c.s0, c.e0), QString::fromLatin1(c.start),
                                       QString::fromLatin1(c.end), QString::fromLatin1(c.cs));
        SCOPED_TRACE(c.text);
        EXPECT_EQ(applied(text, c.s0, c.e0, e), QString::fromUtf8(c.result));
        EXPECT_EQ(e.removed, c.removed);
        EXPECT_EQ(c.s0 + e.selStart, c.selStart);
        EXPECT_EQ(c.s0 + e.selEnd, c.selEnd);
    }
    // The colours: the delimiters in the comment colour, string and text between.
    const PaneEdit e = PlanComment(QStringLiteral("abc"), QStringLiteral("/*"), QStringLiteral("*/"), QStringLiteral(" "));
    QList<ColourRun> expected{{0, 2, K::Comment}, {6, 2, K::Comment}, {2, 4, K::CommentText}};
    EXPECT_EQ(e.runs, expected);
    const PaneEdit r = PlanComment(QStringLiteral("/* abc*/"), QStringLiteral("/*"), QStringLiteral("*/"), QStringLiteral(" "));
    EXPECT_EQ(r.runs, (QList<ColourRun>{{0, 4, K::SideFormat}}));
}

TEST(ComposeRules, OrTagStandsOnALineOfItsOwn)
{
    const PaneEdit e = PlanOrTag(QStringLiteral("/&/"));
    // The three selected letters are replaced by five characters, a line break on either side of
    // the tag. The colour run therefore starts at 1, and the caret ends at 5, behind the second
    // break.
    EXPECT_EQ(applied(QStringLiteral("a xyz b"), 2, 5, e), QStringLiteral("a \n/&/\n b"));
    EXPECT_EQ(e.runs, (QList<ColourRun>{{1, 3, ColourRun::Comment}}));
    EXPECT_EQ(e.selStart, 5);
    EXPECT_EQ(e.selEnd, 5);
    // A CR LF pair counts as one position, so 1 to 3 covers the break and "b".
    EXPECT_EQ(PaneSelectionText(QStringLiteral("a\r\nbc"), 1, 3), QStringLiteral("\nb"));
}
