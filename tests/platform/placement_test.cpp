#include "platform/placement.h"

#include "tests/common/testing.h"

#include <gtest/gtest.h>

TEST(WindowPlacement, RecordBytesRoundTrip)
{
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
    EXPECT_EQ(wp->rcNormalPosition.ToQRect(), QRect(10, 20, 600, 400));
    EXPECT_EQ(RECT::FromQRect(QRect(10, 20, 600, 400)), wp->rcNormalPosition);

    EXPECT_FALSE(WINDOWPLACEMENT::FromBytes(bytes.left(43)).has_value());
    EXPECT_FALSE(RECT::FromBytes(bytes.left(15)).has_value());
    EXPECT_EQ(RECT::FromBytes(bytes.mid(28))->ToBytes(), bytes.mid(28));
}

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
    };
    for (const Case& c : cases)
        EXPECT_EQ(FitRectIntoArea(c.in, area), c.out) << c.in.x() << "," << c.in.y();
}
