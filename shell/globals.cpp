/*
 * Holds the process-wide pending key, quick-help flags and quick-help window behind accessors, and
 * converts fonts, lengths, bitmaps and load failures for its callers. The flags and the window
 * must both be registered before ShowClueCard can show a note. Font sizes go through one clamped
 * integer scaling between twips and pixels. Bitmap loading runs from name to path to image to
 * magenta replacement, and that last step also ensures the 32-bit pixels that slicing a strip
 * depends on.
 */
#include "shell/globals.h"

#include "platform/exceptions.h"
#include "platform/message.h"
#include "platform/strings.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>

#include <cmath>
#include <limits>

namespace {

int g_pendingKey = 0;

// Returned by reference so that the setter can assign to it. The span does not own the array, so
// the registered array must outlive its use here or be replaced by an empty span first.
std::span<qint32>& clueCardFlags()
{
    static std::span<qint32> flags;
    return flags;
}

ClueCardWindow& clueCardWindow()
{
    static ClueCardWindow window;
    return window;
}

bool modifierDown(Qt::KeyboardModifier m)
{
    // Without a GUI application there is no keyboard to query; the cast also yields null when no
    // application object exists at all.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return false;
    return QGuiApplication::queryKeyboardModifiers().testFlag(m);
}

// Saturates at the 32-bit limits, so an extreme size sticks at the largest value instead of
// wrapping to the opposite sign.
qint32 clampToInt(qint64 v)
{
    return qint32(std::clamp<qint64>(v, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()));
}

// Division truncated toward zero, as the conversions need.
qint32 scale(qint64 value, qint64 mul, qint64 div) { return div == 0 ? 0 : clampToInt(value * mul / div); }

constexpr quint8 kDefaultCharset = 1;

} // namespace

bool IsCtrlDown() { return modifierDown(Qt::ControlModifier); }
bool IsShiftDown() { return modifierDown(Qt::ShiftModifier); }
bool IsAltDown() { return modifierDown(Qt::AltModifier); }

void SetPendingKey(int code) { g_pendingKey = code; }
int GetPendingKey() { return g_pendingKey; }

int DisplayLogPixelsY()
{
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

// Copies only the attributes that the mask marks as valid; the others keep the initial values of
// LOGFONT, apart from the character set, which falls back to the default one.
LOGFONT CharFormatToLogFont(const CHARFORMAT& cf, int logPixelsY)
{
    LOGFONT lf;
    // The minus sign makes lfHeight a character height rather than a cell height. 240 twips (12
    // points) at 96 pixels per inch give -16.
    if (cf.dwMask & CFM_SIZE)
        lf.lfHeight = scale(-qint64(cf.yHeight), logPixelsY, 1440);
    // Weight and italics are taken over as a pair: if either mask bit is missing, neither is set.
    if ((cf.dwMask & CFM_BOLD) && (cf.dwMask & CFM_ITALIC)) {
        lf.lfWeight = (cf.dwEffects & CFE_BOLD) ? 700 : 400;
        lf.lfItalic = (cf.dwEffects & CFE_ITALIC) ? 1 : 0;
    }
    const quint32 lineBits = CFM_UNDERLINE | CFM_STRIKEOUT | CFM_COLOR;
    // The colour bit must be present too, although LOGFONT receives no colour from here.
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

// Underline and strikeout are not carried over, and their mask bits stay clear.
CHARFORMAT LogFontToCharFormat(const LOGFONT& lf, int logPixelsY)
{
    CHARFORMAT cf;
    cf.dwMask = CFM_BOLD | CFM_ITALIC | CFM_FACE | CFM_CHARSET | CFM_COLOR;
    // Any weight above 400 counts as bold, so a weight of 500 comes back as 700 after a round
    // trip.
    if (lf.lfWeight > 400)
        cf.dwEffects |= CFE_BOLD;
    if (lf.lfItalic)
        cf.dwEffects |= CFE_ITALIC;
    // A height of 0 names no particular size, so the size bit is left out of the mask. Truncation
    // can shrink a size on a round trip: 200 twips at 96 pixels per inch become -13, which comes
    // back as 195.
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
    // The row is the source unit and the column the target, in the order of LengthUnit, so a new
    // unit needs a row, a column and wider range checks.
    static const double factors[3][3] = {
        {1, 0.39370078740157477, 566.9291338582676},
        {2.54, 1, 1440},
        {0.001763888888888889, 0.0006944444444444445, 1},
    };
    // Equal units return before the range check, so the value comes back unchanged even for a
    // number that is no unit.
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
    // Twenty twips make a point. Adding 5 first absorbs small truncation losses: 195 twips still
    // read as 10.
    if (cf.dwMask & CFM_SIZE)
        text += QString::number((qint64(cf.yHeight) + 5) / 20);
    else
        text += LoadString(35376);
    const struct {
        quint32 bit;
        unsigned id;
    } effects[] = {{CFE_BOLD, 35358}, {CFE_ITALIC, 35359}, {CFE_STRIKEOUT, 35360}, {CFE_UNDERLINE, 35361}};
    // The effect bits are read without consulting the mask, and the names follow the order of the
    // table.
    for (const auto& e : effects)
        if (cf.dwEffects & e.bit)
            text += QStringLiteral("; ") + LoadString(e.id);
    return text;
}

void SetClueCardFlags(std::span<qint32> flags) { clueCardFlags() = flags; }
std::span<qint32> GetClueCardFlags() { return clueCardFlags(); }
void SetClueCardWindow(ClueCardWindow window) { clueCardWindow() = std::move(window); }

// Marks a note as shown only after the window accepted it, so a note refused because another is on
// screen stays pending for a later call.
void ShowClueCard(unsigned id)
{
    // This check has to precede the subtraction, which would wrap for a smaller unsigned id.
    if (id < kFirstClueCard || id > kLastClueCard)
        return;
    const std::span<qint32> flags = clueCardFlags();
    const size_t index = id - kFirstClueCard;
    if (index >= flags.size() || flags[index] != 0 || !clueCardWindow())
        return;
    if (clueCardWindow()(LoadString(id)))
        flags[index] = 1;
}

void ReplaceMagenta(QImage& image, COLORREF colour)
{
    if (image.isNull())
        return;
    // The loop below treats each pixel as one QRgb, which needs a 32-bit format; the caller's
    // image may therefore change its format.
    if (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32)
        image.convertTo(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    const QRgb replacement = qRgb(GetRValue(colour), GetGValue(colour), GetBValue(colour));
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (line[x] == qRgb(255, 0, 255))
                line[x] = replacement;
    }
}

QString BitmapResourcePath(const QString& name)
{
    if (name.isEmpty())
        return QString();
    // The order decides between candidates: the plain name wins over ".png", and that over ".bmp".
    for (const QString& suffix : {QString(), QStringLiteral(".png"), QStringLiteral(".bmp")}) {
        const QString path = MakeProgramPath(QStringLiteral("bitmaps/") + name + suffix);
        if (QFileInfo(path).isFile())
            return path;
    }
    return QString();
}

QImage LoadTransparentBitmapByName(const QString& name, COLORREF colour)
{
    const QString path = BitmapResourcePath(name);
    QImage image;
    if (path.isEmpty() || !image.load(path))
        return QImage();
    ReplaceMagenta(image, colour);
    return image;
}

QImage LoadTransparentBitmap(unsigned id, COLORREF colour)
{
    return LoadTransparentBitmapByName(QString::number(id), colour);
}

// Cuts the strip from left to right; a remainder narrower than 16 pixels is dropped, so a width of
// 40 gives two images. The expected count only reserves space and does not limit or pad the
// result.
QList<QImage> LoadTransparentImageList(unsigned id, int initialCount, COLORREF colour)
{
    constexpr int kWidth = 16;
    constexpr int kHeight = 15;
    QList<QImage> images;
    const QImage strip = LoadTransparentBitmap(id, colour);
    if (strip.isNull())
        return images;
    images.reserve(std::max(initialCount, strip.width() / kWidth));
    for (int x = 0; x + kWidth <= strip.width(); x += kWidth) {
        QImage image(kWidth, kHeight, strip.format());
        // Filling first gives the rows below a strip of fewer than 15 lines the background colour;
        // lines beyond the fifteenth are cut off.
        image.fill(qRgb(GetRValue(colour), GetGValue(colour), GetBValue(colour)));
        const QImage part = strip.copy(x, 0, kWidth, std::min(kHeight, strip.height()));
        // Copying whole QRgb values relies on the strip being 32-bit, which ReplaceMagenta has
        // ensured.
        for (int y = 0; y < part.height(); ++y)
            std::copy_n(reinterpret_cast<const QRgb*>(part.constScanLine(y)), kWidth,
                        reinterpret_cast<QRgb*>(image.scanLine(y)));
        images.append(image);
    }
    return images;
}

bool ReportLoadException(const QString& path, const std::exception& e)
{
    unsigned id = 35259;
    int code = 0;
    if (const auto* archive = dynamic_cast<const CArchiveException*>(&e)) {
        id = 35255;
        code = archive->m_cause;
    } else if (const auto* file = dynamic_cast<const CFileException*>(&e)) {
        code = file->m_cause;
        switch (code) {
        case CFileException::fileNotFound:
        case CFileException::badPath:
            return false;
        case CFileException::accessDenied:
            id = 35256;
            break;
        case CFileException::sharingViolation:
            id = 35257;
            break;
        default:
            id = 35258;
            break;
        }
    }
    // Failures while showing the message are swallowed, so the function can be called from a catch
    // block without a second exception escaping. The result is true even then.
    try {
        AfxMessageBox(id, MB_OK, {path, QString::number(code)});
    } catch (...) {
    }
    return true;
}

bool ReportLoadException(const QString& path, std::exception_ptr e)
{
    // Rethrowing recovers the concrete type, which the other overload then sorts out. A null
    // pointer or an exception not derived from std::exception ends at the plain CException below
    // and gets the general message 35259.
    try {
        if (e)
            std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        return ReportLoadException(path, ex);
    } catch (...) {
    }
    return ReportLoadException(path, CException());
}
