/*
 * Computes where the virtual keyboard's buttons and frame go and what they show. Positions and
 * sizes are worked out in dialog units, then DialogToPixels scales them by the font's base units.
 * The functions keep no state: stored settings and the screen size come in as arguments.
 */
#include "keyboard/keyboardgeometry.h"

#include "keyboard/keystorage.h"

#include <cmath>

namespace {

constexpr int kKeyWidth = 18;
constexpr int kKeyHeight = 15;
constexpr int kPitchX = 23;
constexpr int kPitchY = 20;
constexpr int kMargin = 5;
constexpr int kMaxKeysPerRow = 255;
constexpr int kCaptionLimit = 15;
constexpr int kCaptionKept = 12;

// a * b / c rounded to the nearest integer, halves away from zero.
int mulDiv(int a, int b, int c)
{
    return int(std::lround(double(a) * double(b) / double(c)));
}

} // namespace

int UsableKeysPerRow(int stored)
{
    return stored < 1 ? 1 : (stored > kMaxKeysPerRow ? kMaxKeysPerRow : stored);
}

QRect KeyButtonDialogRect(int index, int keysPerRow)
{
    const int r = UsableKeysPerRow(keysPerRow);
    // Key 25 at 10 per row is in column 5, row 2, so at (120, 45).
    const int column = index % r;
    const int row = index / r;
    return QRect(column * kPitchX + kMargin, row * kPitchY + kMargin, kKeyWidth, kKeyHeight);
}

QSize KeyboardDialogSize(int count, int keysPerRow)
{
    const int r = UsableKeysPerRow(keysPerRow);
    // The division drops the remainder: 20 to 29 keys at 10 per row all give a height of 70.
    return QSize(r * kPitchX + 2 * kMargin, (count / r) * kPitchY + 30);
}

QSize DialogBaseUnits(int widthOfLetters, int height)
{
    // The sum covers 52 letters: 340 / 26 is 13, and (13 + 1) / 2 gives 7.
    return QSize((widthOfLetters / 26 + 1) / 2, height);
}

QRect DialogToPixels(const QRect& units, const QSize& base)
{
    const int left = mulDiv(units.left(), base.width(), 4);
    const int top = mulDiv(units.top(), base.height(), 8);
    // Edges are converted, not the width, so that adjoining rectangles meet. With base width 7,
    // units 5 to 23 become pixels 9 to 40, 31 wide, where 18 units alone would give 32.
    const int right = mulDiv(units.left() + units.width(), base.width(), 4);
    const int bottom = mulDiv(units.top() + units.height(), base.height(), 8);
    return QRect(left, top, right - left, bottom - top);
}

QSize DialogToPixels(const QSize& units, const QSize& base)
{
    return QSize(mulDiv(units.width(), base.width(), 4), mulDiv(units.height(), base.height(), 8));
}

QString KeyboardCaption(const QString& path)
{
    // Without a separator this is -1, and mid(0) keeps the whole path.
    const qsizetype slash = qMax(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/'));
    const QString name = path.mid(slash + 1);
    if (name.size() > kCaptionLimit)
        return name.left(kCaptionKept) + QStringLiteral("...");
    return name;
}

KeyFace KeyButtonFace(const KeyContent& key)
{
    if (key.m_bDiacritics)
        return {QStringLiteral(" ") + key.m_strText, true};
    return {key.m_strText, false};
}

namespace {

QPoint onScreen(int x, int y, const QSize& screen)
{
    // Each coordinate is replaced on its own; on a screen 1000 wide x becomes 666.
    if (x <= 0 || x >= screen.width())
        x = (screen.width() / 3) * 2;
    if (y <= 0 || y >= screen.height())
        y = screen.height() / 3;
    return QPoint(x, y);
}

} // namespace

QPoint KeyboardFramePosition(int x, int y, int storedLeft, int storedTop, const QSize& screen)
{
    // Only a negative coordinate takes the stored one; 0 goes straight to onScreen's default.
    return onScreen(x < 0 ? storedLeft : x, y < 0 ? storedTop : y, screen);
}

QPoint MainKeyboardStartPosition(int storedLeft, int storedTop, const QSize& screen)
{
    int x = storedLeft;
    int y = storedTop;
    // Unlike onScreen, this keeps a negative value.
    if (x == 0 || x >= screen.width())
        x = 2 * (screen.width() / 3);
    if (y == 0 || y >= screen.height())
        y = screen.height() / 3;
    return QPoint(x, y);
}
