// The figures of the statistics dialogs and the slices of the pie chart.
#include "review/statistics.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(Statistics, PercentagesAreExactInWholeNumbers)
{
    // 23 of 40 is 57.5 percent, so the two functions give 57 and 58; 1 of 200 is exactly half a
    // percent and rounds up, while 1 of 201 does not. 29 of 100 is a value that double arithmetic
    // can turn into 28.99 and cut to 28. The last row needs 64 bits, since the count times 100 no
    // longer fits an int. A total of 0 gives 0 instead of a division by zero.
    struct Case {
        qint64 count, total;
        int truncated, rounded;
    } const cases[] = {
        {2, 3, 66, 67}, {1, 3, 33, 33}, {29, 100, 29, 29}, {23, 40, 57, 58},
        {0, 0, 0, 0},   {5, 0, 0, 0},   {3, 3, 100, 100},  {1, 200, 0, 1},
        {1, 201, 0, 0}, {2147483647, 2147483647, 100, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " of " << c.total);
        EXPECT_EQ(PercentTruncated(c.count, c.total), c.truncated);
        EXPECT_EQ(PercentRounded(c.count, c.total), c.rounded);
    }
}

TEST(Statistics, ElapsedTimeShowsHoursOfTheDayAndMinutes)
{
    EXPECT_EQ(ElapsedText(0), "00:00");
    EXPECT_EQ(ElapsedText(3725), "01:02");
    // Hours wrap at 24, so 25 hours show as 01:00. Seconds are cut, and a negative span counts as
    // 0.
    EXPECT_EQ(ElapsedText(25 * 3600), "01:00");
    EXPECT_EQ(ElapsedText(23 * 3600 + 59 * 60 + 59), "23:59");
    EXPECT_EQ(ElapsedText(-30), "00:00");
}

TEST(Statistics, TodayAndCardFigures)
{
    // The texts are the time, right answers and their percentage, wrong answers and their
    // percentage, and the total. Slice 0 is the wrong share and slice 1 the right one. With no
    // reviews the right share is set to 100% so that the chart still has something to draw.
    SessionFigures none = TodayFigures(0, 0, 60);
    EXPECT_EQ(none.texts, (std::array<QString, 6>{"00:01", "0", "100%", "0", "0%", "0"}));
    EXPECT_EQ(none.slices[0], 0.0);
    EXPECT_EQ(none.slices[1], 1.0);

    SessionFigures some = TodayFigures(3, 2, 3725);
    // Both percentages are cut, so 66 and 33 do not add up to 100. The slices are computed from
    // the counts and do fill the circle.
    EXPECT_EQ(some.texts, (std::array<QString, 6>{"01:02", "2", "66%", "1", "33%", "3"}));
    EXPECT_NEAR(some.slices[0], 1.0 / 3, 1e-12);
    EXPECT_NEAR(some.slices[1], 2.0 / 3, 1e-12);

    // A card never reviewed and never in a box.
    EXPECT_EQ(CardFigures(0, 0, -1).texts, (std::array<QString, 6>{"0", "0", "100%", "0", "0%", "0"}));
    // Highest box 3 shows as 4.
    EXPECT_EQ(CardFigures(5, 4, 3).texts, (std::array<QString, 6>{"5", "4", "80%", "1", "20%", "4"}));
    // More right answers than reviews (a damaged file): the chart stays whole.
    SessionFigures odd = CardFigures(2, 5, 0);
    // Two reviews with five right answers would give a wrong share of -3/2; the shares are held to
    // 0 and 1.
    EXPECT_EQ(odd.slices[0], 0.0);
    EXPECT_EQ(odd.slices[1], 1.0);

    EXPECT_EQ(ResetFigures(true).texts, (std::array<QString, 6>{"00:00", "0", "100%", "0", "0%", "0"}));
    // The flag chooses the first text: a time for today's figures, a plain count for a card's.
    EXPECT_EQ(ResetFigures(false).texts[0], "0");
}

TEST(Statistics, GroupFiguresRoundAndAnEmptyDocumentIsOneSlice)
{
    CardClassCounts thirds;
    thirds.counts[0] = thirds.counts[1] = thirds.counts[2] = 1;
    thirds.total = 3;
    GroupFigures f = MakeGroupFigures(thirds);
    // Each group is rounded for itself, so the three thirds add up to 99.
    EXPECT_EQ(f.percents, (std::array<QString, 4>{"33%", "33%", "33%", "0%"}));
    EXPECT_EQ(f.total, "3");

    CardClassCounts forty;
    forty.counts[0] = 23;
    forty.counts[3] = 17;
    forty.total = 40;
    // 57.5 and 42.5 are both rounded up, which makes the sum 101; the percentages are not adjusted
    // to reach 100.
    EXPECT_EQ(MakeGroupFigures(forty).percents, (std::array<QString, 4>{"58%", "0%", "0%", "43%"}));

    GroupFigures empty = MakeGroupFigures(CardClassCounts{});
    EXPECT_EQ(empty.counts, (std::array<QString, 4>{"0", "0", "0", "0"}));
    EXPECT_EQ(empty.percents, (std::array<QString, 4>{"0%", "0%", "0%", "0%"}));
    EXPECT_EQ(empty.slices, (std::array<double, 4>{1, 0, 0, 0}));
}

TEST(Statistics, GroupsOfBoxesAndReviews)
{
    // The three arrays run in parallel. The boxes are the edges of the groups: up to 0, 1 to 3, 4
    // to 7, and 8 upwards. The two functions differ only at -1, which is group 0 for mastery but
    // group 3 for reviews.
    const int boxes[] = {-1, 0, 1, 3, 4, 7, 8, 100};
    const int mastery[] = {0, 0, 1, 1, 2, 2, 3, 3};
    const int reviews[] = {3, 0, 1, 1, 2, 2, 3, 3};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(MasteryGroup(boxes[i]), mastery[i]) << boxes[i];
        EXPECT_EQ(ReviewGroup(boxes[i]), reviews[i]) << boxes[i];
    }
    // Pool 2 cards, boxes 1..9 one card each, box 10 five.
    const CardClassCounts c = ProjectMastery({2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 5});
    EXPECT_EQ(c.counts[0], 2);
    EXPECT_EQ(c.counts[1], 3);
    EXPECT_EQ(c.counts[2], 4);
    // Boxes 8, 9 and 10 share the last group: 1 + 1 + 5 = 7.
    EXPECT_EQ(c.counts[3], 7);
    EXPECT_EQ(c.total, 16);
}

TEST(Statistics, PieSlicesStartAtMinus36DegreesAndShowTheirFrontSide)
{
    const double pi = 3.14159265358979;
    // A full circle starts at -36 degrees, or -0.628 radians, and ends 2 * pi later. The visible
    // side covers only the angles from 0 to pi, so the side of this slice is cut to that range.
    QList<PieSlice> one = PieSlices({1.0});
    ASSERT_EQ(one.size(), 1);
    EXPECT_NEAR(one[0].start, -0.6283185307, 1e-9);
    EXPECT_NEAR(one[0].end, 2 * pi - 0.6283185307, 1e-9);
    EXPECT_TRUE(one[0].side);
    EXPECT_EQ(one[0].sideStart, 0.0);
    EXPECT_NEAR(one[0].sideEnd, pi, 1e-9);

    // A slice wholly behind (ending before 0) shows no side; a tiny one is
    // not drawn, and the next keeps its angles.
    QList<PieSlice> s = PieSlices({0.05, 0.002, 0.948});
    // 0.05 of the circle is 0.314 radians, so the first slice runs from -0.628 to -0.314 and ends
    // before the visible half begins. The second is only 0.0126 radians wide.
    EXPECT_TRUE(s[0].drawn);
    EXPECT_FALSE(s[0].side);
    EXPECT_FALSE(s[1].drawn);
    EXPECT_FALSE(s[1].side);
    EXPECT_NEAR(s[2].start, s[1].end, 1e-12);
    EXPECT_NEAR(s[2].end, 2 * pi - 0.6283185307, 1e-9);

    // A slice wholly in the back half past pi.
    QList<PieSlice> back = PieSlices({0.7, 0.3});
    // The first slice ends at 0.7 * 2 * pi - 0.628 = 3.77, which is already past pi, so the second
    // lies between 3.77 and 5.65 and has no visible side.
    EXPECT_FALSE(back[1].side);
    EXPECT_TRUE(back[0].side);
}

} // namespace
