/*
 * Converts between two font descriptions, heights in pixels on one side and in twips (1440 to the
 * inch) on the other, and puts lengths and formats into other units or words. The short overloads
 * take the resolution from the screen, while the ones with logPixelsY do the work and depend on no
 * display. Going to a LOGFONT, dwMask decides which attributes are taken over.
 */
#include "shell/fonts.h"

#include "platform/strings.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

qint32 clampToInt(qint64 v)
{
    return qint32(std::clamp<qint64>(v, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()));
}

// Division truncated toward zero, as the conversions need.
qint32 scale(qint64 value, qint64 mul, qint64 div) { return div == 0 ? 0 : clampToInt(value * mul / div); }

constexpr quint8 kDefaultCharset = 1;

} // namespace

int DisplayLogPixelsY()
{
    // Only a QGuiApplication has screens; with a plain core application or none, 96 is used.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            const int dpi = int(std::lround(screen->logicalDotsPerInchY()));
            if (dpi > 0)
                return dpi;
        }
    }
    return 96;
}

LOGFONT CharFormatToLogFont(const CHARFORMAT& cf) { return CharFormatToLogFont(cf, DisplayLogPixelsY()); }

LOGFONT CharFormatToLogFont(const CHARFORMAT& cf, int logPixelsY)
{
    LOGFONT lf;
    // The negative sign marks a character height: 240 twips at 96 dpi give -240 * 96 / 1440 = -16.
    if (cf.dwMask & CFM_SIZE)
        lf.lfHeight = scale(-qint64(cf.yHeight), logPixelsY, 1440);
    // Weight and slant are taken only when both are marked; with one alone the LOGFONT's initial
    // values stay.
    if ((cf.dwMask & CFM_BOLD) && (cf.dwMask & CFM_ITALIC)) {
        lf.lfWeight = (cf.dwEffects & CFE_BOLD) ? 700 : 400;
        lf.lfItalic = (cf.dwEffects & CFE_ITALIC) ? 1 : 0;
    }
    const quint32 lineBits = CFM_UNDERLINE | CFM_STRIKEOUT | CFM_COLOR;
    if ((cf.dwMask & lineBits) == lineBits) {
        lf.lfUnderline = (cf.dwEffects & CFE_UNDERLINE) ? 1 : 0;
        lf.lfStrikeOut = (cf.dwEffects & CFE_STRIKEOUT) ? 1 : 0;
    }
    lf.lfCharSet = (cf.dwMask & CFM_CHARSET) ? cf.bCharSet : kDefaultCharset;
    if (cf.dwMask & CFM_FACE) {
        lf.lfPitchAndFamily = cf.bPitchAndFamily;
        lf.SetFaceName(cf.FaceName());
    }
    return lf;
}

CHARFORMAT LogFontToCharFormat(const LOGFONT& lf) { return LogFontToCharFormat(lf, DisplayLogPixelsY()); }

CHARFORMAT LogFontToCharFormat(const LOGFONT& lf, int logPixelsY)
{
    CHARFORMAT cf;
    cf.dwMask = CFM_BOLD | CFM_ITALIC | CFM_FACE | CFM_CHARSET | CFM_COLOR;
    if (lf.lfWeight > 400)
        cf.dwEffects |= CFE_BOLD;
    if (lf.lfItalic)
        cf.dwEffects |= CFE_ITALIC;
    // Zero means no particular height, so the size stays unmarked; -16 at 96 dpi gives back 240.
    if (lf.lfHeight != 0) {
        cf.yHeight = scale(-qint64(lf.lfHeight), 1440, logPixelsY);
        cf.dwMask |= CFM_SIZE;
    }
    cf.yOffset = 0;
    cf.crTextColor = 0;
    cf.bCharSet = lf.lfCharSet;
    cf.bPitchAndFamily = lf.lfPitchAndFamily;
    cf.SetFaceName(lf.FaceName());
    return cf;
}

double ConvertLength(double value, int from, int to)
{
    // Indexed [from][to] in the order centimetre, inch, twip: 2 inches to centimetres is 2 * 2.54
    // = 5.08.
    static const double factors[3][3] = {
        {1, 0.39370078740157477, 566.9291338582676},
        {2.54, 1, 1440},
        {0.001763888888888889, 0.0006944444444444445, 1},
    };
    if (from == to)
        return value;
    if (from < 0 || from > 2 || to < 0 || to > 2)
        return 0;
    return value * factors[from][to];
}

QString GetUnitName(int unit)
{
    switch (unit) {
    case kUnitCm:
        return QStringLiteral("cm");
    case kUnitInch:
        return QStringLiteral("inch");
    default:
        return QString();
    }
}

QString DescribeCharFormat(const CHARFORMAT& cf)
{
    QString text = cf.FaceName();
    text += QStringLiteral("; ");
    // yHeight is in twentieths of a point: 240 gives 245 / 20 = 12, and 235 also reaches 12 while
    // 230 gives 11.
    if (cf.dwMask & CFM_SIZE)
        text += QString::number((qint64(cf.yHeight) + 5) / 20);
    else
        text += LoadString(35376);
    const struct {
        quint32 bit;
        unsigned id;
    } effects[] = {{CFE_BOLD, 35358}, {CFE_ITALIC, 35359}, {CFE_STRIKEOUT, 35360}, {CFE_UNDERLINE, 35361}};
    for (const auto& e : effects)
        if (cf.dwEffects & e.bit)
            text += QStringLiteral("; ") + LoadString(e.id);
    return text;
}
