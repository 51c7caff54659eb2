/*
 * Checks the window placement record and the two steps that turn stored edges into a usable
 * window: RECT to QRect, then fitting into a screen area. A record is parsed from bytes, compared
 * field by field and written back unchanged. The later tests give the conversion and the fitting
 * ordinary, off-screen and extreme edges. Throughout, RECT holds right and bottom edges that lie
 * just outside the area, while QRect holds a position and a size.
 */
#include "platform/placement.h"

#include "tests/common/testing.h"

#include <gtest/gtest.h>
#include <limits>

TEST(WindowPlacement, RecordBytesRoundTrip)
{
    // Eleven fields of four bytes make 44, the value the first field carries as the record's own
    // length.
    const QByteArray bytes = kxtest::Bytes()
                                 .u32(44)
                                 .u32(2)
                                 .u32(SW_SHOWMAXIMIZED)
                                 .i32(-1)
                                 .i32(-1)
                                 .i32(-8)
                                 .i32(-30)
                                 .i32(10)
                                 .i32(20)
                                 .i32(610)
                                 .i32(420);
    const auto wp = WINDOWPLACEMENT::FromBytes(bytes);
    ASSERT_TRUE(wp.has_value());
    EXPECT_EQ(wp->length, 44u);
    EXPECT_EQ(wp->flags, 2u);
    EXPECT_EQ(wp->showCmd, SW_SHOWMAXIMIZED);
    EXPECT_EQ(wp->ptMinPosition, (POINT{-1, -1}));
    EXPECT_EQ(wp->ptMaxPosition, (POINT{-8, -30}));
    EXPECT_EQ(wp->rcNormalPosition, (RECT{10, 20, 610, 420}));
    EXPECT_EQ(wp->ToBytes(), bytes);
    // The size is the difference of the edges: 610 - 10 = 600 and 420 - 20 = 400.
    EXPECT_EQ(wp->rcNormalPosition.ToQRect(), QRect(10, 20, 600, 400));
    EXPECT_EQ(RECT::FromQRect(QRect(10, 20, 600, 400)), wp->rcNormalPosition);

    // One byte short of a full record, or of the 16 bytes of a RECT, gives no value instead of a
    // partly filled one.
    EXPECT_FALSE(WINDOWPLACEMENT::FromBytes(bytes.left(43)).has_value());
    EXPECT_FALSE(RECT::FromBytes(bytes.left(15)).has_value());
    // Three numbers and two points take 28 bytes, so the normal rectangle starts there.
    EXPECT_EQ(RECT::FromBytes(bytes.mid(28))->ToBytes(), bytes.mid(28));
}

// Size is settled first, then position. A rectangle right of the screen moves to 800 - 300 = 500,
// and an empty one takes half the area, 400 by 300. One that still shows enough of itself stays
// where it is.
TEST(WindowPlacement, RectanglesOffTheAreaAreBroughtBack)
{
    const QRect area(0, 0, 800, 600);
    struct Case {
        QRect in;
        QRect out;
    } cases[] = {
        {QRect(10, 10, 300, 200), QRect(10, 10, 300, 200)},     // inside
        {QRect(700, 500, 300, 200), QRect(700, 500, 300, 200)}, // partly out, title bar reachable
        {QRect(2000, 50, 300, 200), QRect(500, 50, 300, 200)},  // right of the screen
        {QRect(-900, 50, 300, 200), QRect(0, 50, 300, 200)},    // left of it
        {QRect(10, -50, 300, 200), QRect(10, 0, 300, 200)},     // title bar above the top
        {QRect(10, 590, 300, 200), QRect(10, 400, 300, 200)},   // only a sliver shows
        {QRect(-100, -100, 3000, 2000), QRect(0, 0, 800, 600)}, // larger than the screen
        {QRect(50, 50, 0, 0), QRect(50, 50, 400, 300)},         // empty
        {QRect(0, 0, 60000, 30000), QRect(0, 0, 800, 600)},     // overlaps, far larger
        {QRect(100, 100, 60000, 300), QRect(0, 100, 800, 300)}, // only too wide
        {QRect(100, 100, 300, 601), QRect(100, 0, 300, 600)},   // only too high
        {QRect(0, 0, 800, 600), QRect(0, 0, 800, 600)},         // exactly the screen
    };
    for (const Case& c : cases)
        EXPECT_EQ(FitRectIntoArea(c.in, area), c.out) << c.in.x() << "," << c.in.y() << " " << c.in.width();

    // A screen that does not start at the origin.
    const QRect second(1920, 100, 1280, 1024);
    EXPECT_EQ(FitRectIntoArea(QRect(2000, 200, 50000, 50000), second), second);
    // Positions are held to the area's own corner, not to 0,0.
    EXPECT_EQ(FitRectIntoArea(QRect(0, 0, 300, 200), second), QRect(1920, 100, 300, 200));
    // An empty area gives nothing to fit into, so the rectangle comes back unchanged.
    EXPECT_EQ(FitRectIntoArea(QRect(2000, 200, 300, 200), QRect()), QRect(2000, 200, 300, 200));
}

TEST(WindowPlacement, ExtremeStoredEdgesGiveBoundedRectangles)
{
    constexpr qint32 kMax = std::numeric_limits<qint32>::max();
    constexpr qint32 kMin = std::numeric_limits<qint32>::min();
    // ToQRect holds each edge within plus or minus this limit, so a width can reach twice the
    // limit and no more.
    constexpr qint32 kLimit = RECT::kMaxCoordinate;
    const QRect area(0, 0, 1024, 768);
    struct Case {
        const char* what;
        RECT in;
        QRect qt;     // ToQRect
        QRect fitted; // and fitted into the area
    } cases[] = {
        {"ordinary", {10, 20, 610, 420}, QRect(10, 20, 600, 400), QRect(10, 20, 600, 400)},
        {"right edge at the maximum", {-1, 0, kMax, 100}, QRect(-1, 0, kLimit + 1, 100), QRect(0, 0, 1024, 100)},
        {"right edge at the minimum", {0, 0, kMin, 100}, QRect(0, 0, 0, 100), QRect(0, 0, 512, 384)},
        {"every edge extreme", {kMin, kMin, kMax, kMax}, QRect(-kLimit, -kLimit, 2 * kLimit, 2 * kLimit), area},
        {"reversed", {500, 400, 100, 50}, QRect(500, 400, 0, 0), QRect(500, 384, 512, 384)},
        {"far off", {kMax - 10, kMax - 10, kMax, kMax}, QRect(kLimit, kLimit, 0, 0), QRect(512, 384, 512, 384)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both steps are checked in turn. The reversed case first becomes 500,400 with size 0,
        // then gets half the area, 512 by 384. Its top moves up to 768 - 384 = 384, while 500 +
        // 512 still fits into 1024.
        const QRect qt = c.in.ToQRect();
        EXPECT_EQ(qt, c.qt);
        EXPECT_EQ(FitRectIntoArea(qt, area), c.fitted);
    }
    // Qt rectangles whose width would not fit an int still give edges.
    EXPECT_EQ(RECT::FromQRect(QRect(QPoint(kMin, 0), QPoint(kMax - 1, 9))), (RECT{kMin, 0, kMax, 10}));
    // The edge is one past Qt's inclusive corner; at the int maximum it stays there instead of
    // wrapping round.
    EXPECT_EQ(RECT::FromQRect(QRect(QPoint(0, 0), QPoint(kMax, kMax))), (RECT{0, 0, kMax, kMax}));
    // A null QRect has its inclusive right at -1, which gives edge 0.
    EXPECT_EQ(RECT::FromQRect(QRect()), (RECT{0, 0, 0, 0}));
}
