/*
 * Writes a document or a selection as RTF or as plain text. For RTF, Writer::Write walks the
 * blocks and fragments and fills m_body, while PropsOf collects the fonts and colours it meets;
 * the tables can therefore be written only afterwards, in front of the body. m_cur remembers the
 * properties written last so that SetProps emits just the changes, and m_needSpace tells whether a
 * control word still waits for its closing blank. Since these fields build up over the walk, a
 * Writer serves a single Write. Plain text takes a separate, shorter path through EncodePlain.
 */
#include "platform/rtfwriter.h"

#include "platform/charformatbridge.h"
#include "platform/codepage.h"
#include "platform/rtfimages.h"

#include <QBuffer>
#include <QColor>
#include <QFont>
#include <QSizeF>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <cmath>
#include <optional>

namespace {

// One entry of the font table; its position in the list is its \f number. The same name with
// another charset or pitch is an entry of its own.
struct FontKey {
    QString name;
    int charset = 0;
    int pitchFamily = 0;
    friend bool operator==(const FontKey&, const FontKey&) = default;
};

// What a run needs written, in RTF units. Defaulted comparison is not needed, as SetProps compares
// field by field.
struct RunProps {
    int font = 0;
    int fs = 20;
    bool bold = false, italic = false, underline = false, strike = false;
    // 0 is the automatic colour, n the entry n - 1 of m_colors.
    int color = 0;
    int offset = 0; // half-points
    int script = 0; // 1 super, -1 sub
};

// Leaves the space flag alone, so the caller must follow the number with something that is neither
// a digit nor plain text.
void AppendNumber(QByteArray& out, const char* word, qint64 n)
{
    out += '\\';
    out += word;
    out += QByteArray::number(n);
}

// Text: ASCII as it is, backslash and braces escaped, everything else as \uN\'3f.
void AppendEscaped(QByteArray& out, QStringView s, bool& needSpace, bool hexCp1252 = false)
{
    for (QChar qc : s) {
        const char16_t c = qc.unicode();
        const char* word = nullptr;
        switch (c) {
        case u'\t': word = "\\tab"; break;
        case 0x2028: word = "\\line"; break;
        case 0x00A0: word = "\\~"; break;
        case 0x00AD: word = "\\-"; break;
        case 0x2011: word = "\\_"; break;
        case 0xFFFC: continue; // objects are written by the caller
        default: break;
        }
        if (word) {
            out += word;
            // Words of letters need a blank before text, or \tab and "x" would read as \tabx.
            // Symbols such as \~ end by themselves.
            needSpace = word[1] >= 'a' && word[1] <= 'z';
            continue;
        }
        if (c >= 0x20 && c < 0x7F) {
            // This blank only closes the control word and is not text; a real space after \tab is
            // therefore written as two.
            if (needSpace)
                out += ' ';
            needSpace = false;
            if (c == '\\' || c == '{' || c == '}')
                out += '\\';
            out += char(c);
            continue;
        }
        if (c < 0x20)
            continue; // other control characters have no place in text
        if (hexCp1252) {
            const QByteArray b = EncodeCp1252(QString(qc));
            // "?" is taken as the sign that the page lacks the character. It cannot be a real
            // question mark, since ASCII was handled above.
            if (b != "?") {
                static const char hex[] = "0123456789abcdef";
                out += "\\'";
                out += hex[(uchar(b[0]) >> 4) & 15];
                out += hex[uchar(b[0]) & 15];
                needSpace = false;
                continue;
            }
        }
        out += "\\u";
        out += QByteArray::number(int(qint16(c)));
        out += "\\'3f";
        needSpace = false;
    }
}

QString FamilyOf(const QTextCharFormat& f, const QTextDocument& doc)
{
    const QString face = FormatFaceName(f);
    // A format without a face takes the document's default family, so the font table does not get
    // a nameless entry from it.
    return face.isEmpty() ? doc.defaultFont().family() : face;
}

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A kept object or picture group with its scale words (\objscalex \objscaley, or
// \picscalex \picscaley, at the group's own level) multiplied by fx and fy. The
// rest of the group stays byte for byte; a group of neither kind is returned as
// it is.
QByteArray Rescaled(const QByteArray& raw, double fx, double fy)
{
    QByteArray out;
    out.reserve(raw.size() + 40);
    const qsizetype n = raw.size();
    int depth = 0;
    // The place in out, not in raw, where the new scale words go; -1 until \object or \pict turns
    // up. The old scale words may come before or after other words, so they are collected on the
    // way and written once the whole group has been read.
    qsizetype insertAt = -1;
    bool object = false;
    int sx = 100, sy = 100, psx = 100, psy = 100;
    qsizetype i = 0;
    while (i < n) {
        const char c = raw[i];
        if (c == '{' || c == '}') {
            depth += c == '{' ? 1 : -1;
            out += c;
            ++i;
            continue;
        }
        if (c != '\\' || i + 1 >= n) {
            out += c;
            ++i;
            continue;
        }
        if (!IsLetter(raw[i + 1])) {
            // Both bytes are copied together, so an escaped brace does not change depth and the
            // second half of "\\" does not start a word.
            out += raw.mid(i, 2);
            i += 2;
            continue;
        }
        qsizetype j = i + 1;
        while (j < n && IsLetter(raw[j]))
            ++j;
        const QByteArray word = raw.mid(i + 1, j - i - 1);
        qsizetype k = j;
        if (k < n && raw[k] == '-')
            ++k;
        while (k < n && IsDigit(raw[k]))
            ++k;
        const int param = raw.mid(j, k - j).toInt();
        qsizetype end = k;
        // A single blank after a word belongs to it and must travel with it, or be dropped with
        // it.
        if (end < n && raw[end] == ' ')
            ++end;
        if (word == "bin") {
            // binary data is copied untouched, whatever bytes it holds
            const qsizetype len = std::clamp<qsizetype>(param, 0, n - end);
            // The length is cut to what remains, so a wrong number cannot run past the end.
            // Jumping over the data also keeps its bytes out of the brace count.
            out += raw.mid(i, end - i + len);
            i = end + len;
            continue;
        }
        // Only the group's own level counts: a picture inside an object's result keeps its own
        // scale words.
        if (depth == 1) {
            if (word == "objscalex" || word == "objscaley" || word == "picscalex" || word == "picscaley") {
                (word == "objscalex" ? sx : word == "objscaley" ? sy : word == "picscalex" ? psx : psy) = param;
                // Left out of the copy; the value is kept as the base for the new words.
                i = end;
                continue;
            }
            if ((word == "object" || word == "pict") && insertAt < 0) {
                object = word == "object";
                out += raw.mid(i, k - i);
                // Taken before the closing blank, which then closes the last inserted word: "\pict
                // " becomes "\pict\picscalex50\picscaley50 ".
                insertAt = out.size();
                out += raw.mid(k, end - k);
                i = end;
                continue;
            }
        }
        out += raw.mid(i, end - i);
        i = end;
    }
    if (insertAt < 0)
        return raw;
    const int baseX = object ? sx : psx;
    const int baseY = object ? sy : psy;
    // Percentages: base 50 and factor 1.5 give 75. The lower bound keeps the result from rounding
    // to 0, and the upper one keeps it within int.
    const auto scaled = [](int base, double f) { return int(std::lround(std::clamp(base * f, 1.0, 100000.0))); };
    QByteArray words;
    AppendNumber(words, object ? "objscalex" : "picscalex", scaled(baseX, fx));
    AppendNumber(words, object ? "objscaley" : "picscaley", scaled(baseY, fy));
    out.insert(insertAt, words);
    return out;
}

// Holds the document by reference, so the document must outlive it.
class Writer {
public:
    explicit Writer(const QTextDocument& doc) : m_doc(doc) {}

    QByteArray Write(int start, int end, bool wholeDocument);

private:
    RunProps PropsOf(const QTextCharFormat& f);
    void SetProps(const RunProps& p);
    void WriteText(const QTextCharFormat& f, QStringView text);
    void WriteImage(const QTextImageFormat& f);
    void Word(const char* w, std::optional<qint64> n = std::nullopt);
    void Paragraph();

    const QTextDocument& m_doc;
    QByteArray m_body;
    // True after a control word made of letters; whatever is appended to m_body directly has to
    // set it right again.
    bool m_needSpace = false;
    QList<FontKey> m_fonts;
    QList<QColor> m_colors;
    // Empty until the first SetProps, which then writes font and size in full.
    std::optional<RunProps> m_cur;
};

void Writer::Word(const char* w, std::optional<qint64> n)
{
    // The blank is not written here but left to AppendEscaped, so a following control word costs
    // none.
    m_body += '\\';
    m_body += w;
    if (n)
        m_body += QByteArray::number(*n);
    m_needSpace = true;
}

// Translates a format into RTF units and, as a side effect, enters its font and colour in the
// tables if they are new. Each format must pass through here before the tables are written. The
// first font met becomes \f0, the one \deff0 names.
RunProps Writer::PropsOf(const QTextCharFormat& f)
{
    RunProps p;
    // A property that is not set reads as 0.
    FontKey key{FamilyOf(f, m_doc), f.intProperty(kCharSetProperty) & 0xFF,
                f.intProperty(kPitchFamilyProperty) & 0xFF};
    qsizetype idx = m_fonts.indexOf(key);
    if (idx < 0) {
        m_fonts.append(key);
        idx = m_fonts.size() - 1;
    }
    p.font = int(idx);
    double pt = f.fontPointSize();
    // A format without a point size takes the document's, and 10 pt if that font is sized in
    // pixels.
    if (pt <= 0)
        pt = m_doc.defaultFont().pointSizeF() > 0 ? m_doc.defaultFont().pointSizeF() : 10.0;
    // Half-points: 10.5 pt gives 21. The upper bound is also the largest \fs the reader accepts.
    p.fs = int(std::lround(std::clamp(pt * 2, 1.0, 3276.0)));
    p.bold = f.fontWeight() >= QFont::DemiBold;
    p.italic = f.fontItalic();
    p.underline = f.fontUnderline() || f.underlineStyle() != QTextCharFormat::NoUnderline;
    p.strike = f.fontStrikeOut();
    if (f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush) {
        const QColor c = f.foreground().color().toRgb();
        // Rebuilt from the three channels so that colours differing just in alpha share one entry.
        const QColor plain(c.red(), c.green(), c.blue());
        qsizetype ci = m_colors.indexOf(plain);
        if (ci < 0) {
            m_colors.append(plain);
            ci = m_colors.size() - 1;
        }
        // The table starts with an empty entry for \cf0, so list index 0 is \cf1.
        p.color = int(ci) + 1;
    }
    const int offsetTwips = f.intProperty(kOffsetProperty);
    // A stored shift takes precedence over the vertical alignment, so offset and script are never
    // both set; SetProps relies on this.
    if (offsetTwips != 0) {
        p.offset = offsetTwips / 10;
        // Ten twips make a half-point, and 7 twips would divide to 0 and vanish; the smallest step
        // keeps at least the direction.
        if (p.offset == 0)
            p.offset = offsetTwips > 0 ? 1 : -1;
    } else if (f.verticalAlignment() == QTextCharFormat::AlignSuperScript) {
        p.script = 1;
    } else if (f.verticalAlignment() == QTextCharFormat::AlignSubScript) {
        p.script = -1;
    }
    return p;
}

void Writer::SetProps(const RunProps& p)
{
    // On the first call font and size are always written and the rest only where it differs from
    // plain text; later calls write differences.
    const bool all = !m_cur;
    const RunProps c = m_cur.value_or(RunProps());
    if (all || c.font != p.font)
        Word("f", p.font);
    if (all || c.fs != p.fs)
        Word("fs", p.fs);
    if ((all && p.bold) || (!all && c.bold != p.bold))
        p.bold ? Word("b") : Word("b", 0);
    if ((all && p.italic) || (!all && c.italic != p.italic))
        p.italic ? Word("i") : Word("i", 0);
    if ((all && p.underline) || (!all && c.underline != p.underline))
        p.underline ? Word("ul") : Word("ulnone");
    if ((all && p.strike) || (!all && c.strike != p.strike))
        p.strike ? Word("strike") : Word("strike", 0);
    if ((all && p.color) || (!all && c.color != p.color))
        Word("cf", p.color);
    if ((all && (p.offset || p.script)) || (!all && (c.offset != p.offset || c.script != p.script))) {
        if (p.offset > 0)
            Word("up", p.offset);
        else if (p.offset < 0)
            Word("dn", -p.offset);
        else if (p.script > 0)
            Word("super");
        else if (p.script < 0)
            Word("sub");
        else
            Word(c.offset > 0 ? "up" : c.offset < 0 ? "dn" : "nosupersub", c.offset ? std::optional<qint64>(0) : std::nullopt);
    }
    m_cur = p;
}

void Writer::WriteText(const QTextCharFormat& f, QStringView text)
{
    // Properties go first: they may leave a word open, and AppendEscaped then puts the blank
    // before the text.
    SetProps(PropsOf(f));
    AppendEscaped(m_body, text, m_needSpace);
}

// Prefers the group kept from reading, which preserves everything in it; without one it writes a
// PNG picture, from the stored PNG bytes if there are any and otherwise encoded from the image.
void Writer::WriteImage(const QTextImageFormat& f)
{
    const QByteArray raw = f.property(kRtfRawGroupProperty).toByteArray();
    if (!raw.isEmpty()) {
        const QSizeF was = f.property(kRtfRawShownSizeProperty).toSizeF();
        // A change below half a pixel counts as rounding, so the group then goes out byte for
        // byte.
        const bool scaled = was.width() > 0 && was.height() > 0 && f.width() > 0 && f.height() > 0 &&
                            (std::abs(f.width() - was.width()) >= 0.5 || std::abs(f.height() - was.height()) >= 0.5);
        m_body += scaled ? Rescaled(raw, f.width() / was.width(), f.height() / was.height()) : raw;
        m_needSpace = false;
        return;
    }
    QByteArray png = f.property(kRtfPngDataProperty).toByteArray();
    const QImage image = DocumentImage(m_doc, f);
    // The image is needed even when PNG bytes are stored, because the pixel size below comes from
    // it.
    if (image.isNull())
        return;
    if (png.isEmpty()) {
        QBuffer buf(&png);
        buf.open(QIODevice::WriteOnly);
        image.save(&buf, "PNG");
    }
    if (png.isEmpty())
        return;
    const double w = f.width() > 0 ? f.width() : image.width();
    const double h = f.height() > 0 ? f.height() : image.height();
    m_body += "{\\pict\\pngblip";
    AppendNumber(m_body, "picw", image.width());
    AppendNumber(m_body, "pich", image.height());
    // The goal size is in twips, 15 to a pixel at 96 dpi: 200 pixels give 3000.
    AppendNumber(m_body, "picwgoal", std::lround(std::clamp(w * 15, 0.0, 1e7)));
    AppendNumber(m_body, "pichgoal", std::lround(std::clamp(h * 15, 0.0, 1e7)));
    // Separates the last number from the hex data: a PNG begins with 89, and \pichgoal3000 would
    // otherwise read as 300089.
    m_body += '\n';
    static const char hex[] = "0123456789abcdef";
    QByteArray line;
    for (qsizetype i = 0; i < png.size(); ++i) {
        const auto b = static_cast<unsigned char>(png[i]);
        m_body += hex[b >> 4];
        m_body += hex[b & 15];
        // Breaks the line after 64 bytes, 128 digits; readers ignore line ends inside the data.
        if ((i + 1) % 64 == 0)
            m_body += '\n';
    }
    m_body += '}';
    m_needSpace = false;
}

void Writer::Paragraph()
{
    m_body += "\\par\n";
    // The line end has already closed \par, so text may follow directly.
    m_needSpace = false;
}

QByteArray Writer::Write(int start, int end, bool wholeDocument)
{
    for (QTextBlock b = m_doc.findBlock(start); b.isValid() && b.position() <= end; b = b.next()) {
        bool wroteText = false;
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            const int fs = frag.position();
            const int fe = fs + frag.length();
            // Cuts the fragment to the requested range: with a fragment at 10 to 20 and a
            // selection of 14 to 17, part is the 3 characters from index 4.
            const int from = std::max(start, fs);
            const int to = std::min(end, fe);
            if (from >= to)
                continue;
            const QTextCharFormat f = frag.charFormat();
            const QString text = frag.text();
            const QStringView part = QStringView(text).mid(from - fs, to - from);
            if (f.isImageFormat()) {
                // Equal images side by side can share one fragment, so one picture is written for
                // each object character.
                for (QChar ch : part)
                    if (ch.unicode() == 0xFFFC)
                        WriteImage(f.toImageFormat());
            } else {
                WriteText(f, part);
            }
            wroteText = true;
        }
        // The position of the paragraph mark. For "abc" at 0 it is 3: selecting 0 to 3 writes no
        // \par, selecting 0 to 4 does.
        const int mark = b.position() + b.length() - 1;
        if (!wroteText && (wholeDocument || mark < end))
            SetProps(PropsOf(b.charFormat())); // an empty paragraph keeps its format
        if (wholeDocument || mark < end)
            Paragraph();
    }
    // Nothing may have been formatted, for instance in an empty selection; \deff0 still needs an
    // entry to name.
    if (m_fonts.isEmpty())
        PropsOf(QTextCharFormat());

    // The page named here is the one EncodeCp1252 uses for the \'hh bytes in font names.
    QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl";
    for (qsizetype i = 0; i < m_fonts.size(); ++i) {
        const FontKey& k = m_fonts[i];
        out += "{";
        AppendNumber(out, "f", i);
        static const char* const families[] = {"fnil", "froman", "fswiss", "fmodern", "fscript", "fdecor"};
        // The family sits in the high four bits: 0x22 gives \fswiss and \fprq2. Values past the
        // list are written as \fnil.
        const int fam = (k.pitchFamily >> 4) & 0x0F;
        out += '\\';
        out += families[fam < 6 ? fam : 0];
        if (k.pitchFamily & 0x03)
            AppendNumber(out, "fprq", k.pitchFamily & 0x03);
        AppendNumber(out, "fcharset", k.charset);
        // Names of Western fonts as the code page's bytes, as the control writes them.
        // A ';' would end the name: it is written as the byte \'3b.
        bool space = true;
        // The name "A;B" is written as A\'3bB. A blank is due at first because \fcharset ends in a
        // digit, but not after \'3b, which always has exactly two digits.
        const QStringList parts = k.name.split(u';');
        for (qsizetype p = 0; p < parts.size(); ++p) {
            if (p > 0) {
                out += "\\'3b";
                space = false;
            }
            AppendEscaped(out, parts[p], space, k.charset == 0);
        }
        out += ";}";
    }
    out += "}\n{\\colortbl ;";
    for (const QColor& c : m_colors) {
        AppendNumber(out, "red", c.red());
        AppendNumber(out, "green", c.green());
        AppendNumber(out, "blue", c.blue());
        out += ';';
    }
    // No blank is needed before the body: where it begins with text, SetProps has put \f in front.
    out += "}\n\\viewkind4\\uc1\\pard";
    out += m_body;
    out += "}\n";
    return out;
}

QByteArray EncodePlain(QString s)
{
    // Qt separates paragraphs with U+2029 and lines with U+2028; both become CR LF.
    s.replace(QChar(QChar::ParagraphSeparator), QLatin1String("\r\n"));
    s.replace(QChar(QChar::LineSeparator), QLatin1String("\r\n"));
    s.remove(QChar(QChar::ObjectReplacementCharacter));
    const QByteArray cp = EncodeCp1252(s);
    // Decoding the result back shows whether anything was lost. If so, the text goes out as UTF-8
    // with a byte order mark, which lets a reader tell the two encodings apart.
    if (DecodeCp1252(cp) == s)
        return cp;
    return QByteArray("\xEF\xBB\xBF") + s.toUtf8();
}

} // namespace

QByteArray WriteRtf(const QTextDocument& doc)
{
    Writer w(doc);
    // characterCount includes the last paragraph mark: "abc" counts 4, so the range ends at 3, and
    // the flag makes Write add the closing \par all the same.
    return w.Write(0, doc.characterCount() - 1, true);
}

QByteArray WriteRtf(const QTextCursor& selection)
{
    // A default-constructed cursor belongs to no document and gives an empty result.
    if (!selection.document())
        return QByteArray();
    Writer w(*selection.document());
    return w.Write(selection.selectionStart(), selection.selectionEnd(), false);
}

QByteArray WritePlainText(const QTextDocument& doc) { return EncodePlain(doc.toRawText()); }

QByteArray WritePlainText(const QTextCursor& selection) { return EncodePlain(selection.selectedText()); }
