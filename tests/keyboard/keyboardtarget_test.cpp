/*
 * Checks the virtual key codes given for Qt keys: the flag turns digit 7 from 0x37 into the
 * keypad's 0x67, and Return gives 0.
 */
#include "keyboard/keyboardtarget.h"

#include <Qt>
#include <gtest/gtest.h>

TEST(KeyboardTarget, VirtualKeysOfQtKeys)
{
    EXPECT_EQ(VirtualKeyFromQtKey(Qt::Key_A, false), 0x41);
    EXPECT_EQ(VirtualKeyFromQtKey(Qt::Key_7, false), 0x37);
    EXPECT_EQ(VirtualKeyFromQtKey(Qt::Key_7, true), 0x67);
    EXPECT_EQ(VirtualKeyFromQtKey(Qt::Key_F1, false), 0x70);
    EXPECT_EQ(VirtualKeyFromQtKey(Qt::Key_F16, false), 0x7F);
    EXPECT_EQ(VirtualKeyFromQtKey(Qt::Key_Return, false), 0);
}
