// The feedback texts' number and the rules of the review schedule.
#include "review/feedbacktext.h"
#include "review/schedule.h"

#include <gtest/gtest.h>

namespace {

TEST(FeedbackText, OnlyTheFirstCountBecomesTheNumber)
{
    // The search is for the first %d with no printf escaping: "100%% %d" keeps both percent signs,
    // and in "%%d" the second percent sign belongs to the placeholder, giving "%3". A lone % at
    // the end must not make the scan run past the text.
    struct Case {
        const char* text;
        const char* shown;
    } const cases[] = {
        {"Well... %d word(s) are missing or wrong.", "Well... 3 word(s) are missing or wrong."},
        {"%s %d %d", "%s 3 %d"},
        {"100%% %d", "100%% 3"},
        {"no number here", "no number here"},
        {"ends in %", "ends in %"},
        {"%", "%"},
        {"%d", "3"},
        {"%%d", "%3"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReplaceFirstCount(QString::fromUtf8(c.text), 3), QString::fromUtf8(c.shown)) << c.text;
    EXPECT_EQ(ReplaceFirstCount("box %d", -12), "box -12");
}

TEST(Schedule, IntervalsShowInWeeksDaysOrMinutes)
{
    // A whole number of weeks shows as weeks, otherwise one day or more shows as days, otherwise
    // minutes. Remainders are cut: 36 hours is 1 day, and 86399 seconds, one short of a day, is
    // 1439 minutes. Ten days is no multiple of seven and stays in days.
    struct Case {
        qint64 seconds;
        int value;
        IntervalUnit unit;
    } const cases[] = {
        {14 * 86400, 2, IntervalUnit::Weeks},  {10 * 86400, 10, IntervalUnit::Days},
        {7 * 86400, 1, IntervalUnit::Weeks},   {90 * 60, 90, IntervalUnit::Minutes},
        {36 * 3600, 1, IntervalUnit::Days},    {0, 0, IntervalUnit::Minutes},
        {59, 0, IntervalUnit::Minutes},        {86399, 1439, IntervalUnit::Minutes},
    };
    for (const Case& c : cases) {
        const IntervalShown s = ShowInterval(c.seconds);
        EXPECT_EQ(s.value, c.value) << c.seconds;
        EXPECT_EQ(s.unit, c.unit) << c.seconds;
    }
    EXPECT_EQ(IntervalSeconds(1, IntervalUnit::Days), 86400);
    EXPECT_EQ(IntervalSeconds(2, IntervalUnit::Weeks), 1209600);
    EXPECT_EQ(IntervalSeconds(90, IntervalUnit::Minutes), 5400);
    // 3000 is the largest value that IsIntervalValueAcceptable passes, so this is the longest
    // interval that can be entered: 3000 * 604800 seconds.
    EXPECT_EQ(IntervalSeconds(3000, IntervalUnit::Weeks), 1814400000); // fits 32 bits
}

TEST(Schedule, ValuesAreReadAsDecimalPrefixes)
{
    EXPECT_EQ(ScanLeadingInt("12abc"), 12);
    EXPECT_EQ(ScanLeadingInt("abc"), 0);
    EXPECT_EQ(ScanLeadingInt(""), 0);
    EXPECT_EQ(ScanLeadingInt("  -4"), -4);
    // A number too large for int is held at INT_MAX instead of wrapping round.
    EXPECT_EQ(ScanLeadingInt("99999999999"), INT_MAX);
    EXPECT_FALSE(IsIntervalValueAcceptable(0));
    EXPECT_TRUE(IsIntervalValueAcceptable(1));
    EXPECT_TRUE(IsIntervalValueAcceptable(3000));
    EXPECT_FALSE(IsIntervalValueAcceptable(3001));
}

TEST(Schedule, NoticesComeOncePerWindow)
{
    // The caller keeps this value between calls: 0 is a fresh window, 1 means due cards have been
    // seen, and -1 means the closing notice has been given.
    int state = 0;
    // Box 1 and the pool have no schedule; neither has a window with it off.
    EXPECT_EQ(NextScheduleNotice(state, true, 1, 0), ScheduleNotice::None);
    EXPECT_EQ(NextScheduleNotice(state, false, 3, 0), ScheduleNotice::None);
    // Calls without a schedule must leave the state alone, so that the first scheduled call can
    // still give its notice.
    EXPECT_EQ(state, 0);
    // Nothing due from the start.
    EXPECT_EQ(NextScheduleNotice(state, true, 2, 0), ScheduleNotice::NoCardsDue);
    EXPECT_EQ(state, -1);
    EXPECT_EQ(NextScheduleNotice(state, true, 2, 0), ScheduleNotice::None);
    // Due cards first, then none left.
    state = 0;
    EXPECT_EQ(NextScheduleNotice(state, true, 2, 4), ScheduleNotice::None);
    EXPECT_EQ(state, 1);
    EXPECT_EQ(NextScheduleNotice(state, true, 2, 0), ScheduleNotice::WorkloadCompleted);
    EXPECT_EQ(state, -1);
    // Once at -1, newly due cards do not start the cycle again; only a reset to 0 does.
    EXPECT_EQ(NextScheduleNotice(state, true, 2, 5), ScheduleNotice::None);
    EXPECT_EQ(state, -1);
}

} // namespace
