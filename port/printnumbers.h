#pragma once
// Lengths of the print layout as the print-layout dialogs show and read them:
// two decimals in the display unit out, the longest decimal number at the start
// of a text in, both independent of the user's locale; the largest card that
// fits the printable area; and the card size that Apply leaves.
#include "platform/placement.h"

#include <QString>
#include <QStringList>

// Print modes and frame styles of the layout.
enum PrintMode : int { kPrintTable = 0, kPrintFronts = 1, kPrintBacks = 2, kPrintDuplex = 3 };
enum FrameStyle : int { kFrameSolid = 0, kFrameDotted = 1, kFrameNone = 2 };

// The smallest card width or height (twips).
constexpr int kMinCardSize = 5;

// A number with two decimals in the C locale ("12.50"); infinite or
// not-a-number shows as 0.
QString FormatDecimal(double value);
// A length in twips shown in `unit` (0 cm, 1 inch) with two decimals ("12.50").
QString FormatLength(double twips, int unit);
// The number at the start of `text` after leading blanks, read in the C locale:
// the longest valid prefix, 0 when there is none. Infinite or not-a-number
// reads as 0; a number beyond the double range reads as the largest double.
double ParseDecimal(const QString& text);
// A value cut toward zero after it is limited to the int range; 0 for
// not-a-number.
int CutToInt(double value);
// `text` read as a length in `unit`, in twips, cut toward zero.
int ParseLength(const QString& text, int unit);
// A length in twips as a trackbar position: hundredths of `unit`, cut.
int TrackbarUnits(int twips, int unit);

// The layout values that the print-format dialog reads and writes.
struct CPrintFormat {
    int nMode = 0;  // 0 table, 1 fronts, 2 backs, 3 duplex
    int nFrame = 0; // 0 solid, 1 dotted, 2 none
    int nCardCX = 0;
    int nCardCY = 0;
    int nUnit = 0;
    RECT rcArea; // the printable area, twips
};

// The widest card that can be printed: the area's width, halved in table mode
// (a card is half a row); at least 5 twips.
int MaxCardWidth(int mode, const RECT& area);
// The tallest: the area's height; at least 5 twips.
int MaxCardHeight(const RECT& area);

// What Apply makes of the two texts: each read as a length, raised to 5 twips
// and cut to the maximum (`widthCut`/`heightCut` when it was above).
struct CCardSize {
    int cx = 0;
    int cy = 0;
    bool widthCut = false;
    bool heightCut = false;
    bool operator==(const CCardSize&) const = default;
};
CCardSize ApplyCardSize(const QString& width, const QString& height, int unit, int mode, const RECT& area);

// The eight margin texts in the margins dialog's order: page left, right, upper,
// lower, then card left, right, upper, lower, each in `unit` with two decimals.
QStringList MarginTexts(const RECT& page, const RECT& card, int unit);
// The eight texts read back into the two rectangles (in twips, cut toward zero);
// a missing text reads as 0.
void ReadMarginTexts(const QStringList& texts, int unit, RECT& page, RECT& card);

// The list view whose layout the print-format dialog edits.
class CPrintLayoutView {
public:
    virtual ~CPrintLayoutView() = default;
    virtual CPrintFormat& PrintFormat() = 0;
    // Sets the card height from the tallest card side.
    virtual void MeasureMaxCardHeight() = 0;
};
