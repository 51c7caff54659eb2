#pragma once
// Character formats and logical fonts, length units, format descriptions.
#include "platform/charformat.h"

#include <QString>

// Pixels per logical inch of the display: the primary screen's logical DPI when
// there is one, else 96.
int DisplayLogPixelsY();

// The logical font for a character format (heights at the display's resolution).
LOGFONT CharFormatToLogFont(const CHARFORMAT& cf);
LOGFONT CharFormatToLogFont(const CHARFORMAT& cf, int logPixelsY);
// The character format for a logical font.
CHARFORMAT LogFontToCharFormat(const LOGFONT& lf);
CHARFORMAT LogFontToCharFormat(const LOGFONT& lf, int logPixelsY);

enum LengthUnit : int {
    kUnitCm = 0,
    kUnitInch = 1,
    kUnitTwips = 2, // 1440 to the inch
};

// The value converted between two units; 0 for an unknown unit.
double ConvertLength(double value, int from, int to);
// "cm" or "inch" (the two units shown to the user); "" for any other.
QString GetUnitName(int unit);

// "Arial; 12; Bold; Underline": face, size in points (or "Var. size"), effects.
QString DescribeCharFormat(const CHARFORMAT& cf);
