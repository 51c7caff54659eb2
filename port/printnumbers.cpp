/*
 * Converts lengths between twips and decimal text in a chosen unit, and keeps a card's size within
 * a given area. Input runs through ParseDecimal, ConvertLength and CutToInt, so text that holds no
 * number counts as 0 and huge values stop at the int limits. ApplyCardSize and ReadMarginTexts
 * build on that path; MarginTexts goes the other way. The one lasting state is the cached C
 * locale.
 */
#include "port/printnumbers.h"

#include "shell/fonts.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <locale.h>

namespace {

locale_t CLocale()
{
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(0));
    return c;
}

} // namespace

QString FormatDecimal(double value)
{
    return QString::asprintf("%.2f", std::isfinite(value) ? value : 0.0);
}

QString FormatLength(double twips, int unit)
{
    return FormatDecimal(ConvertLength(twips, kUnitTwips, unit));
}

double ParseDecimal(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    const char* begin = bytes.constData();
    // Only a plain decimal number counts: no hexadecimal form, no words.
    const char* p = begin;
    while (*p && std::isspace(static_cast<unsigned char>(*p)))
        ++p;
    const char* q = p;
    if (*q == '+' || *q == '-')
        ++q;
    if (!(std::isdigit(static_cast<unsigned char>(*q)) || (*q == '.' && std::isdigit(static_cast<unsigned char>(q[1])))))
        return 0;
    if (q[0] == '0' && (q[1] == 'x' || q[1] == 'X'))
        return 0; // "0x..." reads as its leading 0
    char* end = nullptr;
    // The C locale keeps the period as decimal point for every user. Parsing stops at the first
    // character that doesn't fit: "12.5 cm" gives 12.5, "1,5" gives 1.
    const double v = strtod_l(p, &end, CLocale());
    if (end == p || std::isnan(v))
        return 0;
    if (std::isinf(v))
        return v < 0 ? -1.7976931348623157e308 : 1.7976931348623157e308;
    return v;
}

int CutToInt(double value)
{
    if (std::isnan(value))
        return 0;
    // Casting a double outside int's range is undefined, so both ends saturate first.
    if (value >= double(INT_MAX))
        return INT_MAX;
    if (value <= double(INT_MIN))
        return INT_MIN;
    return int(std::trunc(value));
}

int ParseLength(const QString& text, int unit)
{
    return CutToInt(ConvertLength(ParseDecimal(text), unit, kUnitTwips));
}

int TrackbarUnits(int twips, int unit)
{
    // Counts hundredths of the unit, cut toward zero: 2.549 gives 254.
    return CutToInt(ConvertLength(twips, kUnitTwips, unit) * 100);
}

int MaxCardWidth(int mode, const RECT& area)
{
    // Widened to 64 bits so that the subtraction can't overflow.
    qint64 w = qint64(area.right) - area.left;
    if (mode == kPrintTable)
        w /= 2;
    return int(std::clamp<qint64>(w, kMinCardSize, INT_MAX));
}

int MaxCardHeight(const RECT& area)
{
    return int(std::clamp<qint64>(qint64(area.bottom) - area.top, kMinCardSize, INT_MAX));
}

CCardSize ApplyCardSize(const QString& width, const QString& height, int unit, int mode, const RECT& area)
{
    CCardSize s;
    // A size below kMinCardSize is raised without a flag; only a cut to the maximum sets one.
    s.cx = std::max(ParseLength(width, unit), kMinCardSize);
    s.cy = std::max(ParseLength(height, unit), kMinCardSize);
    const int maxW = MaxCardWidth(mode, area);
    const int maxH = MaxCardHeight(area);
    if (s.cx > maxW) {
        s.cx = maxW;
        s.widthCut = true;
    }
    if (s.cy > maxH) {
        s.cy = maxH;
        s.heightCut = true;
    }
    return s;
}

QStringList MarginTexts(const RECT& page, const RECT& card, int unit)
{
    QStringList out;
    for (const RECT* r : {&page, &card})
        out << FormatLength(r->left, unit) << FormatLength(r->right, unit) << FormatLength(r->top, unit)
            << FormatLength(r->bottom, unit);
    return out;
}

void ReadMarginTexts(const QStringList& texts, int unit, RECT& page, RECT& card)
{
    // Entries beyond the end of the list read as empty text. The indexes follow the order
    // MarginTexts writes.
    auto at = [&](int i) { return ParseLength(i < texts.size() ? texts[i] : QString(), unit); };
    page.left = at(0);
    page.right = at(1);
    page.top = at(2);
    page.bottom = at(3);
    card.left = at(4);
    card.right = at(5);
    card.top = at(6);
    card.bottom = at(7);
}
