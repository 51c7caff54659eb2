// The keyboard window's rules without a window: key places, keyboard size,
// caption, button faces, frame positions and which shortcut a key press is.
#include "keyboard/keyboardgeometry.h"
#include "keyboard/keystorage.h"

#include <QKeyEvent>
#include <gtest/gtest.h>

TEST(KeyboardGeometry, KeysLieInRowsOf18By15UnitsWithGapsOf5)
{
    struct Case {
        int index, perRow;
        QRect rect; // left, top, width, height in dialog units
    } cases[] = {
        {0, 3, {5, 5, 18, 15}},   {1, 3, {28, 5, 18, 15}}, {2, 3, {51, 5, 18, 15}},
        {3, 3, {5, 25, 18, 15}},  {6, 3, {5, 45, 18, 15}}, {4, 1, {5, 85, 18, 15}},
        {2, 0, {5, 45, 18, 15}},  // no usable width: one key per row
        {2, -4, {5, 45, 18, 15}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KeyButtonDialogRect(c.index, c.perRow), c.rect) << c.index << " of " << c.perRow;
}

TEST(KeyboardGeometry, SizeFollowsTheKeyCountAndWidth)
{
    struct Case {
        int count, perRow;
        QSize size;
    } cases[] = {
        {7, 3, {79, 70}}, {6, 3, {79, 70}}, {9, 3, {79, 90}}, {0, 3, {79, 30}},
        {49, 10, {240, 110}}, {1, 0, {33, 50}}, {3, 1000, {255 * 23 + 10, 30}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KeyboardDialogSize(c.count, c.perRow), c.size) << c.count << " keys, " << c.perRow << " a row";
}

TEST(KeyboardGeometry, DialogUnitsBecomePixelsWithTheFontsBaseUnits)
{
    // MS Sans Serif 8 at 96 dpi: letters 312 pixels wide together, 13 high.
    const QSize base = DialogBaseUnits(312, 13);
    EXPECT_EQ(base, QSize(6, 13));
    EXPECT_EQ(DialogToPixels(QRect(5, 5, 18, 15), base), QRect(8, 8, 27, 25));
    EXPECT_EQ(DialogToPixels(QSize(79, 70), base), QSize(119, 114));
    EXPECT_EQ(DialogToPixels(QSize(37, 26), base), QSize(56, 42));
}

TEST(KeyboardGeometry, CaptionIsTheFileNameCutTo15Characters)
{
    struct Case {
        const char* path;
        const char* caption;
    } cases[] = {
        {"C:\\Keys\\abcdefghijklmnopqrstuvwx.key", "abcdefghijkl..."}, // 28 characters
        {"/home/u/Kadrix/Greek123456.key", "Greek123456.key"},          // exactly 15
        {"Standard.key", "Standard.key"},
        {"C:\\Keys/sub\\French.key", "French.key"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KeyboardCaption(QString::fromUtf8(c.path)), QString::fromUtf8(c.caption)) << c.path;
}

TEST(KeyboardGeometry, DiacriticKeysShowABlankBeforeTheirTextInRed)
{
    KeyContent plain(QStringLiteral("ß"), 0, 0);
    KeyContent accent(QString(QChar(0x0301)), 0, 0);
    accent.m_bDiacritics = true;
    const KeyFace a = KeyButtonFace(plain);
    const KeyFace b = KeyButtonFace(accent);
    EXPECT_EQ(a.text, QStringLiteral("ß"));
    EXPECT_FALSE(a.red);
    EXPECT_EQ(b.text, QStringLiteral(" ") + QChar(0x0301));
    EXPECT_TRUE(b.red);
    EXPECT_EQ(accent.GetText(), QString(QChar(0x0301))); // it inserts only the accent
}

TEST(KeyboardGeometry, FramePositionFallsBackToSettingsThenToTheScreen)
{
    const QSize screen(1200, 900);
    struct Case {
        int x, y, left, top;
        QPoint pos;
    } cases[] = {
        {300, 200, 10, 10, {300, 200}},   // the key set's own place
        {-1, -1, 40, 50, {40, 50}},       // none: the settings
        {-1, -1, 0, 0, {800, 300}},       // none there either: 2/3 across, 1/3 down
        {1200, 900, 40, 50, {800, 300}},  // off the screen
        {0, 5, 40, 50, {800, 5}},
        {-1, 100, -20, 0, {800, 100}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KeyboardFramePosition(c.x, c.y, c.left, c.top, screen), c.pos) << c.x << "," << c.y;
    EXPECT_EQ(MainKeyboardStartPosition(0, 0, screen), QPoint(800, 300));
    EXPECT_EQ(MainKeyboardStartPosition(100, 2000, screen), QPoint(100, 300));
    EXPECT_EQ(MainKeyboardStartPosition(-30, 40, screen), QPoint(-30, 40));
}
