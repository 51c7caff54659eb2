#pragma once
// Code pages of RTF fonts and the decoders for them, and the font each kind of
// text takes in a run. Internal to the RTF reader (rtfreader*.cpp).
#include <QByteArray>
#include <QString>

#include <cstdint>
#include <map>
#include <memory>

class QStringDecoder;

namespace rtfread {

// The Windows code page of a font charset (\fcharset); 0 for the charsets that
// use the document's code page (ANSI, default, symbol).
int CodePageForCharset(int charset);
// The converter name of a Windows code page; null for one we have no name for.
const char* CodePageName(int cp);

// Decoders by code page, made once each. Windows-1252 (and 0) decode with our own
// table; a code page without a decoder decodes as Windows-1252 too.
class Decoders {
public:
    Decoders();
    ~Decoders();
    Decoders(const Decoders&) = delete;
    Decoders& operator=(const Decoders&) = delete;

    QString Decode(int cp, const QByteArray& bytes);

private:
    std::map<int, std::unique_ptr<QStringDecoder>> m_decoders;
};

// The kind of text the words \loch, \hich and \dbch announce: low ANSI
// (0x00-0x7F), high ANSI (single bytes 0x80-0xFF) or double-byte text.
enum class TextClass : std::uint8_t { Low, High, Double };

// The fonts a run names for each kind of text. -1: not named (for the low font:
// the document's default; for the others: the low font).
struct RunFonts {
    int low = -1;
    int high = -1;
    int dbcs = -1;
    TextClass cls = TextClass::Low; // the kind named last
    bool afNamesKind = false;       // a kind was named after the last \rtlch or \ltrch
    friend bool operator==(const RunFonts&, const RunFonts&) = default;
};

// \fN: the font of low text, and of the kind named last when that is \hich or
// \dbch (as in "\dbch\f13 \'c4\'e3"). Without kind words \f alone decides.
void SetFont(RunFonts& fonts, int font);
// \afN: after \hich or \dbch, the font of that kind. After \rtlch or \ltrch it
// names the font of right-to-left text, which is not shown, and after \loch it
// adds nothing to \f: both are ignored.
void SetAssociatedFont(RunFonts& fonts, int font);
// \loch, \hich, \dbch.
void SetTextClass(RunFonts& fonts, TextClass cls);
// \rtlch, \ltrch.
void SetDirection(RunFonts& fonts);

// Characters of East Asian scripts: CJK ideographs and symbols, kana, Hangul,
// bopomofo, Yi, full-width and half-width forms.
bool IsEastAsian(char32_t c);
// The font whose code page decodes \'hh bytes: the font of the kind named last.
int BytesFont(const RunFonts& fonts);
// The font a character shows in: an East Asian character takes the double-byte
// font, another non-ASCII character the high-ANSI font while \hich is the kind
// named last (high ANSI is no script of its own), and everything else the low
// font.
int CharFont(const RunFonts& fonts, char32_t c);

} // namespace rtfread
