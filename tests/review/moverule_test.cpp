/*
 * Checks the pure decision rules of a review: where a card goes after an answer, and the small
 * helpers for ask modes, captions and clocks. The two move tests are table driven: each row fills
 * a new input record, calls the decision function once and compares the returned move field by
 * field, so nothing carries over between rows. Both start from the same statistics record and
 * build their projects with the same helper, which makes the expected numbers of the two tables
 * comparable. The remaining tests call plain functions with values at and around their limits.
 */
#include "review/reviewrules.h"
#include "review/feedbacktext.h"

#include <gtest/gtest.h>

namespace {

using F = MoveFeedback;

// The index into sizes is the box number, with the pool at 0, so {0, 5, 5} is an empty pool and
// two boxes of five cards. With the capacity fixed at 100, a size of 100 makes a box full. Rows
// about a missing project pass ReviewProject{} instead.
ReviewProject project(std::vector<int> sizes)
{
    ReviewProject p;
    p.open = true;
    p.boxSizes = std::move(sizes);
    p.capacity = 100;
    return p;
}

// Read against the expected rows, the first number grows by one per counted review and the second
// per right answer. The third is the highest box reached and does not fall, and the fourth is the
// box the card ends in. A known card going from box 2 to 3 turns {4, 2, 2, 2} into {5, 3, 3, 3}; a
// missed one sent to box 1 gives {5, 2, 2, 1}.
const ReviewStats kStats{4, 2, 2, 2};

// A box of -1 is a card outside the project's boxes, and a targetBox of -1 means the move names no
// box. The keep flag matters where a known card is already in the last box.
struct BoxCase {
    const char* name;
    int box;
    bool known;
    bool keep;
    ReviewProject project;
    BoxMove::Target target;
    int targetBox;
    QList<F> feedback;
    bool counted;
    ReviewStats stats;
};

} // namespace

TEST(MoveRule, BoxReviews)
{
    // The last box is the last index: with {0, 5, 5, 5} that is box 3, where a known card either
    // stays or is dropped according to keep. A full target blocks the move: in {0, 5, 100} box 2
    // holds 100 of 100, so the known card of box 1 stays but still counts as a right answer. A
    // dropped card is the one outcome that leaves the statistics untouched and countCard false.
    const std::vector<BoxCase> cases = {
        {"known goes up", 2, true, true, project({0, 5, 5, 5, 5}), BoxMove::Other, 3, {F::BoxUp}, true, {5, 3, 3, 3}},
        {"missed goes to box 1", 3, false, true, project({0, 5, 5, 5}), BoxMove::Other, 1, {F::FirstBox}, true,
         {5, 2, 2, 1}},
        {"missed in box 1 stays", 1, false, true, project({0, 5, 5}), BoxMove::Same, 1, {F::StayInBox}, true,
         {5, 2, 2, 1}},
        {"missed in the pool goes to box 1", 0, false, true, project({5, 0}), BoxMove::Other, 1, {F::FirstBox}, true,
         {5, 2, 2, 1}},
        {"last box kept", 3, true, true, project({0, 5, 5, 5}), BoxMove::Same, 3, {F::StayInBox}, true, {5, 3, 3, 3}},
        {"last box dropped", 3, true, false, project({0, 5, 5, 5}), BoxMove::Drop, -1, {F::KilledVok}, false, kStats},
        {"foreign box keeps its card", -1, true, true, project({0, 5}), BoxMove::Same, -1, {F::StayInBox}, true,
         {5, 3, 2, 2}},
        {"no project keeps the card", 1, false, true, ReviewProject{}, BoxMove::Same, -1, {F::StayInBox}, true,
         {5, 2, 2, 2}},
        {"full target keeps the card", 1, true, true, project({0, 5, 100}), BoxMove::Same, 1, {F::StayInBox}, true,
         {5, 3, 2, 1}},
        {"full box 1 keeps a missed card", 3, false, true, project({0, 100, 5, 5}), BoxMove::Same, 3,
         {F::StayInBox}, true, {5, 2, 3, 3}},
        {"pool without box 1 keeps a missed card", 0, false, true, project({5}), BoxMove::Same, 0, {F::StayInBox},
         true, {5, 2, 2, 0}},
    };
    for (const BoxCase& c : cases) {
        SCOPED_TRACE(c.name);
        BoxMoveInput in;
        in.stats = kStats;
        in.known = c.known;
        in.box = c.box;
        in.project = c.project;
        in.keepInLastBox = c.keep;
        const BoxMove m = DecideBoxMove(in);
        EXPECT_EQ(m.target, c.target);
        EXPECT_EQ(m.targetBox, c.targetBox);
        // The whole list is compared, so an extra message or a different order fails the row as
        // well.
        EXPECT_EQ(m.feedback, c.feedback);
        EXPECT_EQ(m.countCard, c.counted);
        EXPECT_EQ(m.stats, c.stats);
    }
}

namespace {
// A linkBox of -1 is a deck card without a copy in a box. In from and to, -1 means that no box is
// involved on that side.
struct DeckCase {
    const char* name;
    int linkBox;
    bool known;
    bool keep;
    ReviewProject project;
    DeckMove::Link link;
    int from;
    int to;
    QList<F> feedback;
    ReviewStats stats;
};
} // namespace

TEST(MoveRule, DeckReviews)
{
    // Move with equal boxes means the linked card stays where it is, as in 4 to 4 for the kept
    // last box. An unlinked card enters box 1 only when missed and when that box exists. Unlike in
    // a box review, deleting the link still counts the answer, because the deck card itself
    // remains: {4, 2, 2, 2} becomes {5, 3, 2, 2}.
    const std::vector<DeckCase> cases = {
        {"linked in box 3, known", 3, true, true, project({0, 1, 1, 1, 1}), DeckMove::Move, 3, 4,
         {F::FoundInBox, F::BoxUp, F::StayInVok}, {5, 3, 4, 4}},
        {"linked in box 3, missed", 3, false, true, project({0, 1, 1, 1, 1}), DeckMove::Move, 3, 1,
         {F::FoundInBox, F::FirstBox, F::StayInVok}, {5, 2, 2, 1}},
        {"linked in the last box, kept", 4, true, true, project({0, 1, 1, 1, 1}), DeckMove::Move, 4, 4,
         {F::FoundInBox, F::StayInBox, F::StayInVok}, {5, 3, 4, 4}},
        {"linked in the last box, dropped", 4, true, false, project({0, 1, 1, 1, 1}), DeckMove::Delete, 4, -1,
         {F::FoundInBox, F::KilledVok, F::StayInVok}, {5, 3, 2, 2}},
        {"unlinked, missed", -1, false, true, project({0, 1}), DeckMove::Insert, -1, 1,
         {F::NewPutInBox, F::StayInVok}, {5, 2, 2, 1}},
        {"unlinked, known", -1, true, true, project({0, 1}), DeckMove::Keep, -1, -1, {F::StayInVok}, {5, 3, 2, 2}},
        {"unlinked, missed, no box 1", -1, false, true, project({0}), DeckMove::Keep, -1, -1, {F::StayInVok},
         {5, 2, 2, 2}},
        {"linked in the pool, missed, no box 1", 0, false, true, project({3}), DeckMove::Move, 0, 0,
         {F::FoundInBox, F::StayInBox, F::StayInVok}, {5, 2, 2, 0}},
        {"full target keeps the link", 1, true, true, project({0, 1, 100}), DeckMove::Move, 1, 1,
         {F::FoundInBox, F::StayInBox, F::StayInVok}, {5, 3, 2, 1}},
        {"no project", -1, false, true, ReviewProject{}, DeckMove::Keep, -1, -1, {F::StayInVok}, {5, 2, 2, 2}},
    };
    for (const DeckCase& c : cases) {
        SCOPED_TRACE(c.name);
        DeckMoveInput in;
        in.stats = kStats;
        in.known = c.known;
        in.linkBox = c.linkBox;
        in.project = c.project;
        in.keepInLastBox = c.keep;
        const DeckMove m = DecideDeckMove(in);
        EXPECT_EQ(m.link, c.link);
        EXPECT_EQ(m.fromBox, c.from);
        EXPECT_EQ(m.toBox, c.to);
        EXPECT_EQ(m.feedback, c.feedback);
        EXPECT_EQ(m.stats, c.stats);
        // For an unlinked card foundBox has no agreed value, so it is compared only when a link
        // exists.
        if (c.linkBox >= 0) {
            EXPECT_EQ(m.foundBox, c.linkBox);
        }
    }
}

TEST(ReviewRules, AskModes)
{
    EXPECT_EQ(NormalizeAskMode(2), 2);
    // Valid modes are 0 to 2; a value on either side of that range falls back to 0.
    EXPECT_EQ(NormalizeAskMode(3), 0);
    EXPECT_EQ(NormalizeAskMode(-1), 0);
    EXPECT_EQ(AskedSideOfMode(1), 1);
    EXPECT_EQ(AskedSideOfMode(2), 0);
    int mode = 0;
    // Three steps must lead back to the start. This loop alone would also pass if the mode stuck
    // at 0; the three different commands below rule that out.
    for (int i = 0; i < 3; ++i)
        mode = NextAskMode(mode);
    EXPECT_EQ(mode, 0);
    EXPECT_EQ(AskModeCommand(NextAskMode(0)), 1099u);
    EXPECT_EQ(AskModeCommand(NextAskMode(1)), 1052u);
    EXPECT_EQ(AskModeCommand(NextAskMode(2)), 1098u);
}

TEST(ReviewRules, FeedbackNumberReplacesOnlyTheFirstPlaceholder)
{
    EXPECT_EQ(ReplaceFirstCount(QStringLiteral("in box %d of it"), 3), QStringLiteral("in box 3 of it"));
    // Only the two characters %d count as a placeholder, so the %s in front is passed over and the
    // second %d stays.
    EXPECT_EQ(ReplaceFirstCount(QStringLiteral("%s and %d and %d"), 7), QStringLiteral("%s and 7 and %d"));
    EXPECT_EQ(ReplaceFirstCount(QStringLiteral("100% sure"), 1), QStringLiteral("100% sure"));
}

TEST(ReviewRules, Captions)
{
    const QString t = QStringLiteral("Title");
    // The number appears from box 1 upwards; the pool (0) and a card outside the boxes (-1) show a
    // bare "Box". With the first argument true the box part is left out altogether.
    EXPECT_EQ(ReviewCaption(false, 3, t), QStringLiteral("Box3 - Reviewing Title"));
    EXPECT_EQ(ReviewCaption(false, 12, t), QStringLiteral("Box12 - Reviewing Title"));
    EXPECT_EQ(ReviewCaption(false, 0, t), QStringLiteral("Box - Reviewing Title"));
    EXPECT_EQ(ReviewCaption(false, -1, t), QStringLiteral("Box - Reviewing Title"));
    EXPECT_EQ(ReviewCaption(true, -1, t), QStringLiteral("Reviewing Title"));
}

TEST(ReviewRules, TimerPeriodsAndClock)
{
    EXPECT_EQ(TimerPeriodMs(10), 10000);
    EXPECT_EQ(TimerPeriodMs(0), 0);
    EXPECT_EQ(TimerPeriodMs(-5), 0);
    // The limit is 10 seconds from a start at 100, so at 103 there are 10 - 3 = 7 left. At 150 the
    // plain difference would be -40, which is held at 0.
    EXPECT_EQ(SecondsLeft(10, 100, 103), 7);
    EXPECT_EQ(SecondsLeft(10, 100, 150), 0);
    EXPECT_EQ(ClockText(75), QStringLiteral("01:15"));
    EXPECT_EQ(ClockText(-3), QStringLiteral("00:00"));
    EXPECT_EQ(IdleClockText(), QStringLiteral("00:01"));
    // The span is 5 * 60 + 59 = 359 seconds, which shows as 5 minutes because started minutes are
    // not rounded up.
    EXPECT_EQ(TodayStatusText(12, 9, 1000, 1000 + 5 * 60 + 59),
              QStringLiteral("12 cards reviewed, 9 right answers (5 min)"));
}
