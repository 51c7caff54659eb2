// The slideshow's rules: phase lengths, what follows a card, titles, the
// counter and the start dialog's entries.
#include "review/reviewids.h"
#include "review/slideshowrules.h"

#include <gtest/gtest.h>

namespace {

TEST(SlideshowRules, LengthsAreHeldToTenMinutes)
{
    // Lengths are held to 0 to 600 seconds. The INT_MIN and INT_MAX rows show that the extremes go
    // through the same limits.
    const struct {
        int seconds, clamped;
    } cases[] = {{0, 0}, {2, 2}, {600, 600}, {601, 600}, {-1, 0}, {INT_MAX, 600}, {INT_MIN, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(ClampSlideSeconds(c.seconds), c.clamped) << c.seconds;
}

TEST(SlideshowRules, EachTimerTakesItsSetting)
{
    // The settings are, in order, the question, answer, pause and wait lengths. Two of them lie
    // outside the range on purpose: 7000 must come out as 600 seconds or 600000 ms, and -2 as 0.
    // The clock timer has no length of its own but ticks once a second, and the unknown timer 6
    // gives 0 for both.
    const SlideDurations d{3, 4, 7000, -2};
    const struct {
        int timer, seconds, ms;
    } cases[] = {
        {kThroughQuestionTimer, 3, 3000}, {kThroughAnswerTimer, 4, 4000}, {kThroughPauseTimer, 600, 600000},
        {kThroughWaitTimer, 0, 0},        {kThroughClockTimer, 0, 1000},  {6, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SlidePhaseSeconds(c.timer, d), c.seconds) << c.timer;
        EXPECT_EQ(SlideTimerPeriodMs(c.timer, d), c.ms) << c.timer;
    }
}

TEST(SlideshowRules, AskedSideAndNextStep)
{
    EXPECT_EQ(SlideQuestionSide(0, 1), 0);
    EXPECT_EQ(SlideQuestionSide(1, 0), 1);
    // In mode 2 the second argument decides by being even or odd: 4 asks side 0 and 7 asks side 1.
    // Modes 0 and 1 ignore it, and the unknown mode 9 falls back to side 0.
    EXPECT_EQ(SlideQuestionSide(2, 4), 0);
    EXPECT_EQ(SlideQuestionSide(2, 7), 1);
    EXPECT_EQ(SlideQuestionSide(9, 1), 0);

    // The empty count is tested before the flags, so even a looping show ends with NoCards.
    // Otherwise the show ends only when it is back at the start and not looping.
    const struct {
        int count;
        bool back, loop;
        SlideNext next;
    } cases[] = {
        {0, false, false, SlideNext::NoCards}, {0, true, true, SlideNext::NoCards},
        {3, false, false, SlideNext::Question}, {3, true, false, SlideNext::End},
        {3, true, true, SlideNext::Question},  {1, true, false, SlideNext::End},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NextSlideStep(c.count, c.back, c.loop), c.next) << c.count << c.back << c.loop;
}

TEST(SlideshowRules, Titles)
{
    const QString t = QStringLiteral("Title");
    // For a deck the box number is ignored, as the row with box 3 shows.
    const struct {
        bool deck;
        int box;
        const char* title;
    } cases[] = {
        {true, -1, "Slideshow in Title"},        {true, 3, "Slideshow in Title"},
        {false, 3, "Box3 - Slideshow in Title"}, {false, 12, "Box12 - Slideshow in Title"},
        {false, 1, "Box1 - Slideshow in Title"}, {false, 0, "Box - Slideshow in Title"},
        {false, -1, "Box - Slideshow in Title"}, // outside the project, or no project
    };
    for (const auto& c : cases)
        EXPECT_EQ(SlideshowTitle(c.deck, c.box, t), QString::fromLatin1(c.title)) << c.deck << c.box;
    // The counter prints both numbers as given and does not hold the first to the total.
    EXPECT_EQ(SlideCounterText(4, 3), QStringLiteral("Card 4 of 3"));
}

TEST(SlideshowRules, StartEntriesAndChoices)
{
    // The box count includes the pool, which has no entry: 4 gives boxes 1 to 3, and 1 gives none.
    // The active window, when there is one, comes last.
    EXPECT_EQ(SlideshowStartEntries(4, true),
              QStringList({"Box 1", "Box 2", "Box 3", "The active child window"}));
    EXPECT_EQ(SlideshowStartEntries(1, false), QStringList());
    EXPECT_EQ(SlideshowStartEntries(0, true), QStringList({"The active child window"}));

    // Entry n stands for box n + 1, so entry 2 of 4 boxes is box 3. Entry 3 is the first one after
    // the boxes and means the active window. No selection (-1) also means the active window if
    // there is one; otherwise nothing is chosen.
    const struct {
        int entry, boxes;
        bool active;
        int box;
        bool activeChosen;
    } cases[] = {
        {0, 4, true, 1, false},  {2, 4, true, 3, false},  {3, 4, true, -1, true}, {-1, 4, true, -1, true},
        {-1, 4, false, -1, false}, {0, 0, true, -1, true}, {5, 4, false, -1, false}, {0, 1, false, -1, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SlideshowChosenBox(c.entry, c.boxes), c.box) << c.entry << " of " << c.boxes;
        EXPECT_EQ(SlideshowActiveWindowChosen(c.entry, c.boxes, c.active), c.activeChosen)
            << c.entry << " of " << c.boxes;
    }
}

TEST(SlideshowRules, DefaultPlacementsCascade)
{
    const SlidePlacement first = DefaultSlidePlacement(0);
    EXPECT_EQ(first.left, 25);
    EXPECT_EQ(first.top, 25);
    EXPECT_EQ(first.right, 657);
    EXPECT_EQ(first.bottom, 463);
    EXPECT_EQ(first.columnWidth, 308);
    // Each further window moves 15 to the right and down: for index 2 the left edge is 25 + 2 * 15
    // = 55 and the bottom 463 + 30 = 493. The size and the column width stay the same.
    const SlidePlacement third = DefaultSlidePlacement(2);
    EXPECT_EQ(third.left, 55);
    EXPECT_EQ(third.bottom, 493);
    EXPECT_EQ(third.columnWidth, 308);
}

} // namespace
