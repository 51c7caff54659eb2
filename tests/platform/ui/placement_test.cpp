/*
 * Applies stored placements to widgets and checks that a window comes back usable: not hidden or
 * minimized, not outside the screen, not larger than it, and inside its parent if it has one.
 * ReadWindowPlacement then shows what would be stored again.
 */
#include "platform/ui/windowplacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <gtest/gtest.h>

TEST(WindowPlacement, HiddenOrMinimizedOpensNormalAndOffScreenComesBack)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    const QRect area = screen->availableGeometry();

    for (quint32 state : {SW_HIDE, SW_SHOWMINIMIZED, SW_MINIMIZE, SW_SHOWMINNOACTIVE, SW_FORCEMINIMIZE}) {
        EXPECT_TRUE(IsHiddenOrMinimized(state));
        QWidget w;
        WINDOWPLACEMENT wp;
        wp.showCmd = state;
        // Lies 20 pixels inside the available area, so only the state needs correcting and the
        // rectangle must come back unchanged.
        wp.rcNormalPosition = RECT::FromQRect(QRect(area.topLeft() + QPoint(20, 20), QSize(200, 150)));
        ApplyWindowPlacement(w, wp);
        EXPECT_EQ(w.windowState(), Qt::WindowNoState) << state;
        EXPECT_EQ(w.geometry(), wp.rcNormalPosition.ToQRect());
    }
    EXPECT_FALSE(IsHiddenOrMinimized(SW_SHOWNORMAL));
    EXPECT_FALSE(IsHiddenOrMinimized(SW_SHOWMAXIMIZED));

    QWidget w;
    WINDOWPLACEMENT wp;
    wp.showCmd = SW_SHOWMAXIMIZED;
    // Starts 5000 pixels beyond the right edge but would fit on the screen, so the window must be
    // moved and keep its size.
    wp.rcNormalPosition = RECT::FromQRect(QRect(area.right() + 5000, area.top() + 10, 200, 150));
    ApplyWindowPlacement(w, wp);
    EXPECT_TRUE(w.windowState() & Qt::WindowMaximized);
    // Although the window is maximized, the normal position has to be the rectangle it returns to,
    // not the maximized one.
    const WINDOWPLACEMENT read = ReadWindowPlacement(w);
    EXPECT_EQ(read.showCmd, SW_SHOWMAXIMIZED);
    EXPECT_TRUE(area.contains(read.rcNormalPosition.ToQRect())) << read.rcNormalPosition.left;
    EXPECT_EQ(read.rcNormalPosition.ToQRect().size(), QSize(200, 150));

    // A stored window far larger than the screen gets the screen's available size,
    // so no huge backing store is asked for.
    QWidget big;
    WINDOWPLACEMENT bp;
    bp.rcNormalPosition = RECT::FromQRect(QRect(area.topLeft(), QSize(60000, 30000)));
    ApplyWindowPlacement(big, bp);
    EXPECT_EQ(big.geometry(), area);

    // A child window is kept inside its parent.
    QWidget parent;
    parent.resize(400, 300);
    QWidget child(&parent);
    WINDOWPLACEMENT cp;
    cp.rcNormalPosition = RECT::FromQRect(QRect(1000, 1000, 100, 80));
    ApplyWindowPlacement(child, cp);
    // The child is pushed back just far enough, in its parent's coordinates: 400 - 100 = 300 and
    // 300 - 80 = 220.
    EXPECT_EQ(child.geometry(), QRect(300, 220, 100, 80));
    EXPECT_EQ(ReadWindowPlacement(child).rcNormalPosition, RECT::FromQRect(QRect(300, 220, 100, 80)));
}
