/*
 * Picks the code page and the font for each piece of RTF text and turns its bytes into Unicode.
 * The Set functions record what the control words say in a RunFonts; BytesFont and CharFont read
 * it back, the first for raw bytes before decoding, the second for a decoded character. Decode
 * goes from page number to converter name to a cached converter, and uses the Windows-1252 table
 * wherever that path ends without one.
 */
#include "platform/rtfreader_codepages.h"

#include "platform/codepage.h"

#include <QStringDecoder>

namespace rtfread {

int CodePageForCharset(int charset)
{
    switch (charset) {
    case 77: return 10000;
    case 128: return 932;
    case 129: return 949;
    case 130: return 1361;
    case 134: return 936;
    case 136: return 950;
    case 161: return 1253;
    case 162: return 1254;
    case 163: return 1258;
    case 177: return 1255;
    case 178: return 1256;
    case 186: return 1257;
    case 204: return 1251;
    case 222: return 874;
    case 238: return 1250;
    case 255: return 437;
    default: return 0; // ANSI, default, symbol: the document's code page
    }
}

const char* CodePageName(int cp)
{
    switch (cp) {
    case 874: return "windows-874";
    case 932: return "Shift_JIS";
    case 936: return "GBK";
    case 949: return "windows-949";
    case 950: return "Big5";
    case 1250: return "windows-1250";
    case 1251: return "windows-1251";
    case 1253: return "windows-1253";
    case 1254: return "windows-1254";
    case 1255: return "windows-1255";
    case 1256: return "windows-1256";
    case 1257: return "windows-1257";
    case 1258: return "windows-1258";
    case 1361: return "johab";
    case 437: return "IBM437";
    case 850: return "IBM850";
    case 10000: return "macintosh";
    default: return nullptr;
    }
}

bool IsEastAsian(char32_t c)
{
    return (c >= 0x1100 && c <= 0x11FF) ||   // Hangul Jamo
           (c >= 0x2E80 && c <= 0x9FFF) ||   // radicals, CJK punctuation, kana, bopomofo, ideographs
           (c >= 0xA000 && c <= 0xA4CF) ||   // Yi
           (c >= 0xA960 && c <= 0xA97F) ||   // Hangul Jamo extended
           (c >= 0xAC00 && c <= 0xD7FF) ||   // Hangul syllables
           (c >= 0xF900 && c <= 0xFAFF) ||   // compatibility ideographs
           (c >= 0xFE30 && c <= 0xFE4F) ||   // compatibility forms
           (c >= 0xFF00 && c <= 0xFFEF) ||   // full-width and half-width forms
           (c >= 0x1B000 && c <= 0x1B16F) || // kana supplement
           (c >= 0x20000 && c <= 0x3FFFF);   // supplementary ideographs
}

void SetFont(RunFonts& fonts, int font)
{
    fonts.low = font;
    // The low font changes in any case; the kind named last only decides which second slot follows
    // it. After \dbch, \f13 sets low and dbcs to 13 and leaves high as it was.
    if (fonts.cls == TextClass::High)
        fonts.high = font;
    else if (fonts.cls == TextClass::Double)
        fonts.dbcs = font;
}

void SetAssociatedFont(RunFonts& fonts, int font)
{
    if (!fonts.afNamesKind)
        return;
    if (fonts.cls == TextClass::High)
        fonts.high = font;
    else if (fonts.cls == TextClass::Double)
        fonts.dbcs = font;
}

void SetTextClass(RunFonts& fonts, TextClass cls)
{
    fonts.cls = cls;
    // Makes \afN count again until the next direction word: in "\rtlch\af5\hich\af6" the 5 is
    // dropped and high becomes 6.
    fonts.afNamesKind = true;
}

// The kind itself stays, so a \fN after \rtlch still sets the font of the kind named last as well
// as the low one.
void SetDirection(RunFonts& fonts) { fonts.afNamesKind = false; }

int BytesFont(const RunFonts& fonts)
{
    switch (fonts.cls) {
    case TextClass::High: return fonts.high >= 0 ? fonts.high : fonts.low;
    case TextClass::Double: return fonts.dbcs >= 0 ? fonts.dbcs : fonts.low;
    case TextClass::Low: break;
    }
    return fonts.low;
}

int CharFont(const RunFonts& fonts, char32_t c)
{
    // ASCII keeps the low font even after \dbch, unlike in BytesFont, which goes by the kind
    // alone.
    if (c < 0x80)
        return fonts.low;
    if (IsEastAsian(c))
        return fonts.dbcs >= 0 ? fonts.dbcs : fonts.low;
    // With low 0 and high 2, U+00E9 takes font 2 after \hich but font 0 after \loch, although high
    // is still set.
    return fonts.cls == TextClass::High && fonts.high >= 0 ? fonts.high : fonts.low;
}

Decoders::Decoders() = default;
Decoders::~Decoders() = default;

QString Decoders::Decode(int cp, const QByteArray& bytes)
{
    if (cp == 1252 || cp == 0)
        return DecodeCp1252(bytes);
    auto it = m_decoders.find(cp);
    if (it == m_decoders.end()) {
        std::unique_ptr<QStringDecoder> d;
        if (const char* name = CodePageName(cp)) {
            // The converter is shared by later calls, so it must carry nothing over: a lead byte
            // cut off at the end of one run may not join the first byte of the next.
            d = std::make_unique<QStringDecoder>(name, QStringConverter::Flag::Stateless);
            if (!d->isValid())
                d.reset();
        }
        // A null entry is stored too, so a page with no name or no converter is looked up once and
        // later calls go straight to the fallback below.
        it = m_decoders.emplace(cp, std::move(d)).first;
    }
    if (!it->second)
        return DecodeCp1252(bytes);
    QString out = it->second->decode(bytes);
    // A decoder marks bytes it cannot map with a control character.
    out.removeIf([](QChar c) { return (c.unicode() < 0x20 && c != u'\t') || c.unicode() == 0xFFFC; });
    return out;
}

} // namespace rtfread
