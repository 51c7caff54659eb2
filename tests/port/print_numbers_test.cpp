/*
 * Pins down how typed lengths become whole twips, how twips are shown again, and how a card size
 * is fitted to the printable area. The tables give one text per row and the loops compare the
 * result: unreadable text ends as 0, and a value too large ends at the limit of int. Unit 0 is
 * centimetres and unit 1 inches, with 1440 twips to the inch. The last tests combine both parts,
 * from the typed width and height to a limited size.
 */
#include "port/printnumbers.h"

#include <QLocale>
#include <climits>
#include <clocale>
#include <gtest/gtest.h>

namespace {

struct ParseCase {
    const char* text;
    double value;
};

// Reading stops at the first character that can't continue a decimal number: "7e" is 7 because no
// exponent digits follow, and "0x10" is the 0 before the x. Words such as inf and nan have no
// digits and give 0, though the C library's strtod would accept them.
const ParseCase kParse[] = {
    {"12.5", 12.5},
    {"  3.25cm", 3.25},
    {"-3", -3},
    {"+2", 2},
    {".5", 0.5},
    {"1,5", 1}, // the comma is no decimal point
    {"2.5.1", 2.5},
    {"1e2x", 100},
    {"7e", 7},
    {"abc", 0},
    {"", 0},
    {"-", 0},
    {".", 0},
    {"inf", 0},
    {"-infinity", 0},
    {"nan", 0},
    {"0x10", 0},
    {"1e-400", 0},
};

TEST(PrintNumbers, ParseTakesTheLongestDecimalPrefix)
{
    for (const ParseCase& c : kParse)
        EXPECT_DOUBLE_EQ(ParseDecimal(QString::fromUtf8(c.text)), c.value) << c.text;
    // The bound admits both infinity and the largest double.
    EXPECT_GT(ParseDecimal("1e400"), 1e300);
    EXPECT_LT(ParseDecimal("-1e400"), -1e300);
}

TEST(PrintNumbers, LocaleDoesNotChangeTheNumbers)
{
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    // Copied, because a later setlocale call may overwrite the string behind the pointer.
    const std::string saved = old ? old : "C";
    // A locale with a decimal comma, where one is installed.
    const bool german = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    // If the German locale isn't installed, setlocale leaves the C locale as it was, and the Qt
    // default set next still tests the comma. Both are global to the process and are put back at
    // the end.
    const QLocale oldQt;
    QLocale::setDefault(QLocale(QLocale::German));
    EXPECT_DOUBLE_EQ(ParseDecimal("1.75"), 1.75);
    EXPECT_DOUBLE_EQ(ParseDecimal("1,75"), 1);
    EXPECT_EQ(FormatLength(1440, 1), "1.00");
    QLocale::setDefault(oldQt);
    std::setlocale(LC_NUMERIC, saved.c_str());
    (void)german;
}

struct LengthCase {
    const char* text;
    int unit;
    int twips;
};

const LengthCase kLengths[] = {
    {"1", 1, 1440},
    {"2.54", 0, 1439}, // a hair below 1440 in floating point; the cut keeps it
    {"1.999", 1, 2878}, // 2878.56 cut toward zero
    {"-1.999", 1, -2878},
    {"abc", 0, 0},
    {"inf", 0, 0},
    {"nan", 1, 0},
    {"1e400", 0, INT_MAX},
    {"-1e400", 0, INT_MIN},
    {"1e12", 1, INT_MAX},
};

TEST(PrintNumbers, LengthsReadInTwipsAreCutAndClamped)
{
    for (const LengthCase& c : kLengths)
        EXPECT_EQ(ParseLength(c.text, c.unit), c.twips) << c.text;
    // Converting NaN or an out-of-range double to int is undefined in C++, so the function has to
    // catch both before it converts.
    EXPECT_EQ(CutToInt(std::nan("")), 0);
    EXPECT_EQ(CutToInt(-0.9), 0);
}

TEST(PrintNumbers, FormatShowsTwoDecimals)
{
    EXPECT_EQ(FormatLength(1440, 0), "2.54");
    EXPECT_EQ(FormatLength(720, 1), "0.50");
    EXPECT_EQ(FormatLength(0, 0), "0.00");
    EXPECT_EQ(FormatLength(-1440, 1), "-1.00");
    // Trackbars count hundredths of the unit: 1440 twips are 2.54 cm, so 254.
    EXPECT_EQ(TrackbarUnits(1440, 0), 254);
    EXPECT_EQ(TrackbarUnits(1440, 1), 100);
    EXPECT_EQ(TrackbarUnits(INT_MAX, 2), INT_MAX); // clamped, not wrapped
}

RECT Area(int w, int h)
{
    RECT r;
    r.right = w;
    r.bottom = h;
    return r;
}

TEST(PrintNumbers, MaximumCardIsHalfARowInTableMode)
{
    // Mode 0 puts two cards in a row, which halves 10,000 to 5,000; the height is not halved.
    EXPECT_EQ(MaxCardWidth(0, Area(10000, 8000)), 5000);
    EXPECT_EQ(MaxCardWidth(1, Area(10000, 8000)), 10000);
    EXPECT_EQ(MaxCardWidth(3, Area(10000, 8000)), 10000);
    EXPECT_EQ(MaxCardHeight(Area(10000, 8000)), 8000);
    // Margins wider than the page: the maximum stays 5 twips.
    EXPECT_EQ(MaxCardWidth(0, Area(-100, -100)), 5);
    EXPECT_EQ(MaxCardHeight(Area(-100, -100)), 5);
}

// The two flags of the size tell whether the maximum cut the width and the height; raising a size
// to the minimum of 5 sets neither.
struct ApplyCase {
    const char* name;
    const char* width;
    const char* height;
    int unit, mode;
    CCardSize size;
};

// Area 10,000 x 8,000 twips; 1 inch = 1440 twips.
const ApplyCase kApply[] = {
    {"in range", "2", "3", 1, 1, {2880, 4320, false, false}},
    {"abc is the minimum", "abc", "abc", 1, 1, {5, 5, false, false}},
    {"inf and nan are the minimum", "inf", "nan", 1, 1, {5, 5, false, false}},
    {"negative is the minimum", "-3", "-3", 1, 1, {5, 5, false, false}},
    {"1e400 is the maximum", "1e400", "1e400", 1, 1, {10000, 8000, true, true}},
    {"above the maximum in card mode", "7", "5.6", 1, 1, {10000, 8000, true, true}},
    {"6000 twips in table mode", "4.1666667", "1", 1, 0, {5000, 1440, true, false}},
    {"6000 twips in card mode", "4.1666667", "1", 1, 2, {6000, 1440, false, false}},
    {"at the table maximum", "3.4722223", "1", 1, 0, {5000, 1440, false, false}},
};

// 4.1666667 inches are 6000 twips after the cut, too wide for the 5000 of table mode but fine in
// card mode. 3.4722223 inches come to exactly 5000, and a size equal to the maximum is not
// flagged.
TEST(PrintNumbers, ApplyRaisesAndCutsTheSize)
{
    for (const ApplyCase& c : kApply)
        EXPECT_EQ(ApplyCardSize(c.width, c.height, c.unit, c.mode, Area(10000, 8000)), c.size) << c.name;
}

} // namespace
