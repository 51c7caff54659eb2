// The document-building half of the RTF reader: text runs with their formats,
// paragraph marks, pictures and kept object groups, font-table names, groups.
#include "platform/charformatbridge.h"
#include "platform/rtfimages.h"
#include "platform/rtfreader_state.h"

#include <QFont>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

namespace rtfread {

// One set of decoders per thread, shared by the readers that run on it.
thread_local Decoders Reader::m_decoders;

// The font's own code page wins, then the one its charset implies, then the document's ANSI code
// page. A negative font number means the default font.
int Reader::CodePageOf(const CharProps& p) const
{
    const int font = BytesFont(p.fonts);
    auto it = m_fonts.find(font >= 0 ? font : m_defaultFont);
    if (it != m_fonts.end()) {
        if (it->second.codepage)
            return it->second.codepage;
        if (int cp = CodePageForCharset(it->second.charset))
            return cp;
    }
    return m_ansiCp;
}

QTextCharFormat Reader::FormatOf(const CharProps& p, int font) const
{
    QTextCharFormat f;
    auto it = m_fonts.find(font >= 0 ? font : m_defaultFont);
    if (it != m_fonts.end()) {
        if (!it->second.name.isEmpty())
            f.setFontFamilies(QStringList{it->second.name});
        f.setProperty(kCharSetProperty, it->second.charset);
        if (it->second.pitchFamily)
            f.setProperty(kPitchFamilyProperty, it->second.pitchFamily);
    }
    // fs counts half points, so 24 gives 12 points.
    f.setFontPointSize(p.fs / 2.0);
    if (p.bold)
        f.setFontWeight(QFont::Bold);
    if (p.italic)
        f.setFontItalic(true);
    if (p.underline) {
        f.setFontUnderline(true);
        f.setUnderlineStyle(QTextCharFormat::SingleUnderline);
    }
    if (p.strike)
        f.setFontStrikeOut(true);
    // Index 0, an index outside the table and an entry without a colour all leave the foreground
    // unset.
    if (p.color > 0 && p.color < int(m_colors.size()) && m_colors[size_t(p.color)])
        f.setForeground(*m_colors[size_t(p.color)]);
    // An explicit offset outranks the script flag; its sign chooses between raised and lowered
    // text.
    if (p.offset != 0) {
        f.setProperty(kOffsetProperty, p.offset * 10);
        f.setVerticalAlignment(p.offset > 0 ? QTextCharFormat::AlignSuperScript : QTextCharFormat::AlignSubScript);
    } else if (p.script) {
        f.setVerticalAlignment(p.script > 0 ? QTextCharFormat::AlignSuperScript : QTextCharFormat::AlignSubScript);
    }
    return f;
}

void Reader::FlushBytes()
{
    if (m_bytes.isEmpty())
        return;
    // Bytes are gathered and decoded together because a character in a multi-byte code page can
    // arrive as several separate \'hh bytes.
    m_run += m_decoders.Decode(m_bytesCp, m_bytes);
    m_bytes.clear();
}

void Reader::FlushRun()
{
    FlushBytes();
    if (!m_haveRun)
        return;
    if (!m_run.isEmpty()) {
        // The held paragraph mark stands before this text, so it goes in first. A run that turned
        // out empty leaves the mark pending.
        EmitPending();
        InsertRun(m_run, m_runProps);
        m_emittedAnything = true;
    }
    m_run.clear();
    m_haveRun = false;
}

// Inserts the text, each character in the font of its kind.
void Reader::InsertRun(const QString& text, const CharProps& p)
{
    const RunFonts& fonts = p.fonts;
    if (fonts.high < 0 && fonts.dbcs < 0) {
        m_cursor.insertText(text, FormatOf(p, fonts.low));
        return;
    }
    qsizetype from = 0;
    int font = fonts.low;
    // Inserts a stretch whenever the font changes. If the low font is 1 and East Asian text uses
    // 5, two Latin letters, an ideograph and another Latin letter make three inserts. At the very
    // start nothing is inserted, the font is just taken over.
    for (qsizetype i = 0; i < text.size();) {
        char32_t c = text[i].unicode();
        qsizetype n = 1;
        // A surrogate pair is judged as one character and so is not split between two inserts.
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
            n = 2;
        }
        const int f = CharFont(fonts, c);
        if (f != font && i > from) {
            m_cursor.insertText(text.mid(from, i - from), FormatOf(p, font));
            from = i;
        }
        font = f;
        i += n;
    }
    m_cursor.insertText(text.mid(from), FormatOf(p, font));
}

void Reader::ContinueRun(const CharProps& p)
{
    // The run goes on while the properties stay equal; otherwise the old text is inserted with its
    // old properties before the new ones are stored.
    if (m_haveRun && m_runProps == p)
        return;
    FlushRun();
    m_runProps = p;
    m_haveRun = true;
}

void Reader::AddByte(char c)
{
    // Hidden text counts as content of the group, too, although nothing of it is inserted.
    St().hadText = true;
    const CharProps& p = St().props;
    if (p.hidden)
        return;
    ContinueRun(p);
    const int cp = CodePageOf(p);
    // Has to happen before m_bytesCp changes, since the gathered bytes are decoded with the code
    // page stored there.
    if (cp != m_bytesCp)
        FlushBytes();
    m_bytesCp = cp;
    m_bytes += c;
}

void Reader::AddChars(const QString& s)
{
    St().hadText = true;
    const CharProps& p = St().props;
    if (p.hidden)
        return;
    ContinueRun(p);
    // Bytes gathered earlier come before these characters, so they are decoded into the run first.
    FlushBytes();
    m_run += s;
}

void Reader::EmitPending()
{
    if (!m_pendingPar)
        return;
    m_pendingPar = false;
    const QTextCharFormat f = FormatOf(m_pendingParProps, m_pendingParProps.fonts.low);
    // A length of 1 is an empty block. If the document part begins with a paragraph mark, that
    // empty paragraph takes the mark's format.
    if (!m_emittedAnything && m_cursor.block().length() == 1)
        m_cursor.setBlockCharFormat(f);
    m_cursor.insertBlock(m_cursor.blockFormat(), f);
    m_emittedAnything = true;
}

// A hidden paragraph mark is dropped with its text: the paragraph runs on into
// the next, as it shows without hidden text.
void Reader::Paragraph()
{
    St().hadText = true;
    if (St().props.hidden)
        return;
    FlushRun();
    // At most one mark is pending. For two marks followed by text, the second call inserts the
    // first break and the text inserts the second.
    EmitPending();
    m_pendingPar = true;
    m_pendingParProps = St().props;
}

void Reader::EmitImage(const QImage& image, double w, double h, const QByteArray& raw, const QByteArray& png)
{
    FlushRun();
    EmitPending();
    QTextImageFormat f = MakeImageFormat(*m_cursor.document(), image, w, h);
    if (!raw.isEmpty()) {
        f.setProperty(kRtfRawGroupProperty, raw);
        // The size is read back from the format because MakeImageFormat replaces a zero width or
        // height with the image's own.
        f.setProperty(kRtfRawShownSizeProperty, QSizeF(f.width(), f.height()));
    }
    if (!png.isEmpty())
        f.setProperty(kRtfPngDataProperty, png);
    m_cursor.insertImage(f);
    m_emittedAnything = true;
}

bool Reader::SkippingFallback()
{
    // Each call uses up one fallback character: with a count of 2, the next two are skipped and
    // the third is read. A group's start or end resets the count.
    if (m_skipFallback > 0) {
        --m_skipFallback;
        return true;
    }
    return false;
}

void Reader::FontNameBytes()
{
    if (m_fontEntry >= 0 && !m_fontName.isEmpty()) {
        const FontEntry& e = m_fonts[m_fontEntry];
        // The name is decoded in the entry's own code page, so that must be known before the bytes
        // are flushed.
        int cp = e.codepage ? e.codepage : CodePageForCharset(e.charset);
        if (!cp)
            cp = m_ansiCp;
        m_fontNameText += m_decoders.Decode(cp, m_fontName);
    }
    m_fontName.clear();
}

void Reader::FinishFontEntry()
{
    FontNameBytes();
    // An entry without name text keeps the name it had, if any.
    if (m_fontEntry >= 0 && !m_fontNameText.isEmpty())
        m_fonts[m_fontEntry].name = m_fontNameText.trimmed();
    m_fontNameText.clear();
}

void Reader::FinishPicture(int missingBraces)
{
    Picture pic = std::move(*m_pict);
    m_pict.reset();
    QImage image;
    QByteArray png;
    switch (pic.kind) {
    case PictKind::Png:
        image = DecodeWithLimit(pic.data, "PNG");
        // The original bytes are kept only when they decode, so that the writer does not put back
        // a broken PNG as a good one.
        if (!image.isNull())
            png = pic.data;
        break;
    case PictKind::Jpeg: image = DecodeWithLimit(pic.data, "JPEG"); break;
    case PictKind::Dib: image = DecodeDib(pic.data); break;
    case PictKind::Ddb: image = DecodeDdb(pic); break;
    default: break;
    }
    // Shown size: the goal size (twips) scaled, else the picture's own size.
    auto shown = [](int goal, int scale, int own) -> double {
        // At 15 twips to the pixel, a goal of 1440 is 96 pixels, and a scale of 50 makes it 48. A
        // scale of zero or less counts as 100.
        double px = goal > 0 ? goal / 15.0 : own;
        px = px * (scale > 0 ? scale : 100) / 100.0;
        return std::clamp(px, 0.0, double(kMaxPictureSide));
    };
    const int ownW = !image.isNull() ? image.width() : (pic.kind == PictKind::Other ? 0 : pic.picw);
    const int ownH = !image.isNull() ? image.height() : (pic.kind == PictKind::Other ? 0 : pic.pich);
    double w = shown(pic.goalw, pic.scalex, ownW);
    double h = shown(pic.goalh, pic.scaley, ownH);
    // Inside an object the picture is not inserted by itself. The first one that decodes becomes
    // the object's result; one that does not decode only leaves its size for the placeholder.
    if (m_object.active) {
        if (m_object.result.isNull() && !image.isNull()) {
            m_object.result = image;
            m_object.resultW = w;
            m_object.resultH = h;
        } else if (m_object.result.isNull()) {
            m_object.resultW = w;
            m_object.resultH = h;
        }
        return;
    }
    // Without a recorded group start there are no bytes to keep, so the picture is left out.
    if (image.isNull() && pic.groupStart < 0)
        return;
    if (image.isNull()) {
        // A picture we cannot show (a metafile, say): a placeholder stands in and
        // the group is kept to be written back as it was.
        const qsizetype end = std::min(m_pos + 1, m_in.size());
        // Runs from the opening brace through the closing one at m_pos. Braces that the input
        // lacks are added next, so that the kept group is balanced.
        QByteArray raw = m_in.mid(pic.groupStart, end - pic.groupStart);
        raw.append(missingBraces, '}');
        if (w <= 0)
            w = 32;
        if (h <= 0)
            h = 32;
        EmitImage(PlaceholderImage(int(w), int(h)), w, h, raw, QByteArray());
        return;
    }
    EmitImage(image, w, h, QByteArray(), png);
}

void Reader::FinishObject(qsizetype end, int missingBraces)
{
    ObjectState obj = std::move(m_object);
    // The state is cleared before the picture is inserted, so the object no longer counts as
    // active.
    m_object = ObjectState();
    QByteArray raw = m_in.mid(obj.start, end - obj.start);
    raw.append(missingBraces, '}');
    // The object's own size comes first: objw 2880 at scale 50 gives 192 * 0.5 = 96 pixels.
    // Without one, the result picture's size is used.
    double w = obj.objw > 0 ? obj.objw / 15.0 * obj.scalex / 100.0 : obj.resultW;
    double h = obj.objh > 0 ? obj.objh / 15.0 * obj.scaley / 100.0 : obj.resultH;
    w = std::clamp(w, 0.0, double(kMaxPictureSide));
    h = std::clamp(h, 0.0, double(kMaxPictureSide));
    QImage image = obj.result;
    if (image.isNull()) {
        if (w < 1)
            w = 32;
        if (h < 1)
            h = 32;
        image = PlaceholderImage(int(w), int(h));
    }
    EmitImage(image, w, h, raw, QByteArray());
}

void Reader::OpenGroup()
{
    // Groups past the depth limit are only counted, which bounds the stack however deep the input
    // nests.
    if (m_overflow > 0 || int(m_stack.size()) >= kMaxDepth) {
        ++m_overflow;
        return;
    }
    FlushBytes();
    m_skipFallback = 0;
    // The new group starts with a copy of the outer state, so its format changes end with it when
    // it is popped.
    GroupState s = St();
    s.start = m_pos;
    s.hadText = false;
    m_stack.push_back(s);
}

void Reader::CloseGroup()
{
    if (m_overflow > 0) {
        --m_overflow;
        return;
    }
    m_skipFallback = 0;
    if (m_stack.size() <= 1) {
        m_stack.resize(1); // the outer group is closed: what follows is ignored
        return;
    }
    FlushBytes();
    const GroupState closing = St();
    // Taken before the pop, so that it equals the depth of the picture or object whose own group
    // is closing.
    const int depth = int(m_stack.size());
    if (closing.dest == Dest::FontTable)
        FinishFontEntry();
    m_stack.pop_back();
    St().hadText = true; // a group inside counts as content of its own
    // The picture is finished before the object, which needs its result.
    if (m_pict && depth == m_pict->depth)
        FinishPicture();
    if (m_object.active && depth == m_object.depth)
        FinishObject(m_pos + 1, 0);
}

void Reader::Binary(int n)
{
    const qsizetype avail = m_in.size() - m_pos;
    // Raw bytes may contain braces and backslashes, so they are passed over by count. A negative
    // count takes nothing, and 500 with 20 bytes left takes 20.
    const qsizetype len = std::clamp<qsizetype>(n, 0, avail);
    if (m_pict && St().dest == Dest::Pict)
        m_pict->data.append(m_in.constData() + m_pos, len);
    m_pos += len;
}

} // namespace rtfread
