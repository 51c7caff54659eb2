/*
 * Translates between CHARFORMAT records and Qt text formats, for one format or for a whole
 * selection. MergeCharFormat is the one place that writes record values into a format, and
 * FromFormat the one that reads them back, so the two have to mirror each other.
 * SelectionCharFormat runs FromFormat over the selected fragments and narrows the mask where they
 * differ. ApplyCharFormat gathers the selected ranges, merges the record into each range's format
 * and writes it back.
 */
#include "platform/charformatbridge.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QGuiApplication>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <cmath>

namespace {

// Any weight from DemiBold up reads as bold, but merging writes only Bold or Normal, so a record
// cannot carry the weights in between.
bool IsBold(const QTextCharFormat& f) { return f.fontWeight() >= QFont::DemiBold; }
bool IsUnderlined(const QTextCharFormat& f)
{
    // Testing the style as well makes wavy, dotted and other special underlines count as
    // underlined.
    return f.fontUnderline() || f.underlineStyle() != QTextCharFormat::NoUnderline;
}

// Writes the family list, which FormatFaceName looks at before the single-family property.
void SetFamily(QTextCharFormat& f, const QString& family) { f.setFontFamilies(QStringList{family}); }

qint32 OffsetOf(const QTextCharFormat& f)
{
    return f.hasProperty(kOffsetProperty) ? qint32(f.intProperty(kOffsetProperty)) : 0;
}

} // namespace

QString FormatFaceName(const QTextCharFormat& f)
{
    const QStringList list = f.property(QTextFormat::FontFamilies).toStringList();
    if (!list.isEmpty() && !list.first().isEmpty())
        return list.first();
    return f.property(QTextFormat::FontFamily).toString();
}

// Only properties whose mask bit is set are touched. A set mask bit with its effect bit clear
// switches the property off, while a clear mask bit leaves it alone.
void MergeCharFormat(QTextCharFormat& f, const CHARFORMAT& cf)
{
    const quint32 m = cf.dwMask;
    if (m & CFM_BOLD)
        f.setFontWeight((cf.dwEffects & CFE_BOLD) ? QFont::Bold : QFont::Normal);
    if (m & CFM_ITALIC)
        f.setFontItalic(cf.dwEffects & CFE_ITALIC);
    if (m & CFM_UNDERLINE) {
        const bool on = cf.dwEffects & CFE_UNDERLINE;
        f.setFontUnderline(on);
        f.setUnderlineStyle(on ? QTextCharFormat::SingleUnderline : QTextCharFormat::NoUnderline);
    }
    if (m & CFM_STRIKEOUT)
        f.setFontStrikeOut(cf.dwEffects & CFE_STRIKEOUT);
    if (m & CFM_SIZE) {
        // A height of 240 gives 240 / 20 = 12 points. Zero or a negative height is no usable size
        // and keeps the present one.
        if (cf.yHeight > 0)
            f.setFontPointSize(cf.yHeight / 20.0);
    }
    if (m & CFM_COLOR) {
        // The property is removed rather than set to black, because FromFormat recognises
        // automatic colour by its absence.
        if (cf.dwEffects & CFE_AUTOCOLOR)
            f.clearForeground();
        else
            f.setForeground(ToQColor(cf.crTextColor));
    }
    if (m & CFM_FACE) {
        const QString face = cf.FaceName();
        if (!face.isEmpty())
            SetFamily(f, face);
    }
    if (m & CFM_OFFSET) {
        // The alignment says only up or down, so the amount goes into the property: 60 becomes
        // superscript with 60 stored, -60 subscript with -60 stored.
        if (cf.yOffset != 0) {
            f.setProperty(kOffsetProperty, int(cf.yOffset));
            f.setVerticalAlignment(cf.yOffset > 0 ? QTextCharFormat::AlignSuperScript
                                                  : QTextCharFormat::AlignSubScript);
        } else if (f.hasProperty(kOffsetProperty)) {
            // The raise came from an offset: take it away. Super- and subscript of
            // their own stay.
            f.clearProperty(kOffsetProperty);
            f.setVerticalAlignment(QTextCharFormat::AlignNormal);
        }
    }
    if (m & CFM_CHARSET)
        f.setProperty(kCharSetProperty, int(cf.bCharSet));
    // Pitch and family share one byte with no mask bit of its own, so it travels with either the
    // face or the charset.
    if (m & (CFM_FACE | CFM_CHARSET))
        f.setProperty(kPitchFamilyProperty, int(cf.bPitchAndFamily));
}

QTextCharFormat ToTextCharFormat(const CHARFORMAT& cf)
{
    QTextCharFormat f;
    MergeCharFormat(f, cf);
    return f;
}

namespace {

// Fills every value field except cbSize from the format or its defaults, whatever the mask says;
// the mask is only stored. The def font supplies a missing family or size.
CHARFORMAT FromFormat(const QTextCharFormat& f, quint32 mask, const QFont& def)
{
    CHARFORMAT cf;
    cf.dwMask = mask;
    quint32 e = 0;
    if (IsBold(f))
        e |= CFE_BOLD;
    if (f.fontItalic())
        e |= CFE_ITALIC;
    if (IsUnderlined(f))
        e |= CFE_UNDERLINE;
    if (f.fontStrikeOut())
        e |= CFE_STRIKEOUT;
    const QBrush fg = f.foreground();
    // The colour is set to 0 here so that two automatic formats also agree in crTextColor when
    // SelectionCharFormat compares them.
    if (!f.hasProperty(QTextFormat::ForegroundBrush) || fg.style() == Qt::NoBrush) {
        e |= CFE_AUTOCOLOR;
        cf.crTextColor = 0;
    } else {
        cf.crTextColor = ToColorRef(fg.color());
    }
    cf.dwEffects = e;
    QString family = FormatFaceName(f);
    double points = f.fontPointSize();
    if (family.isEmpty() || points <= 0) {
        if (family.isEmpty())
            family = def.family();
        // A font sized in pixels reports -1 as its point size, hence the last resort of 10 points,
        // which becomes a height of 200.
        if (points <= 0)
            points = def.pointSizeF() > 0 ? def.pointSizeF() : 10.0;
    }
    // Clamping comes before rounding so the result fits 32 bits. 10.5 points become 210.
    cf.yHeight = qint32(std::lround(std::clamp(points * 20.0, 0.0, 1e6)));
    cf.yOffset = OffsetOf(f);
    cf.bCharSet = quint8(f.intProperty(kCharSetProperty));
    cf.bPitchAndFamily = quint8(f.intProperty(kPitchFamilyProperty));
    cf.SetFaceName(family);
    return cf;
}

} // namespace

CHARFORMAT FromTextCharFormat(const QTextCharFormat& f, quint32 mask)
{
    return FromFormat(f, mask, QGuiApplication::font());
}

namespace {

// Calls fn(format) for the format of every text range of the selection. Pictures
// count only when the selection holds nothing else.
template <typename Fn>
void ForEachFormat(const QTextCursor& c, Fn fn)
{
    const int start = c.selectionStart();
    const int end = c.selectionEnd();
    const QTextDocument* doc = c.document();
    QList<QTextCharFormat> pictures;
    bool text = false;
    for (QTextBlock b = doc->findBlock(start); b.isValid() && b.position() < end; b = b.next()) {
        // Paragraph marks are not fragments: an empty paragraph adds nothing.
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            // Ranges are half open. For a selection from 5 to 10, a fragment covering 0 to 5 and
            // one starting at 10 are both outside.
            if (frag.position() + frag.length() <= start || frag.position() >= end)
                continue;
            if (frag.charFormat().isImageFormat()) {
                // Text may still follow, so pictures are held back until the scan ends. Once text
                // has been seen there is no need to keep more of them.
                if (!text)
                    pictures.append(frag.charFormat());
                continue;
            }
            text = true;
            fn(frag.charFormat());
        }
    }
    if (!text)
        for (const QTextCharFormat& f : pictures)
            fn(f);
}

} // namespace

CHARFORMAT SelectionCharFormat(const QTextCursor& c)
{
    // Properties a format leaves unset come from the document's default font.
    const QFont def = c.document() ? c.document()->defaultFont() : QGuiApplication::font();
    if (!c.hasSelection())
        return FromFormat(c.charFormat(), CFM_ALL, def);
    bool first = true;
    CHARFORMAT result;
    quint32 mask = CFM_ALL;
    ForEachFormat(c, [&](const QTextCharFormat& f) {
        // Comparing with the first format alone is enough, since mask bits are only ever cleared.
        // For bold, plain, bold, the second clears CFM_BOLD and the third does not bring it back.
        const CHARFORMAT cf = FromFormat(f, CFM_ALL, def);
        if (first) {
            result = cf;
            first = false;
            return;
        }
        const quint32 diff = cf.dwEffects ^ result.dwEffects;
        if (diff & CFE_BOLD)
            mask &= ~CFM_BOLD;
        if (diff & CFE_ITALIC)
            mask &= ~CFM_ITALIC;
        if (diff & CFE_UNDERLINE)
            mask &= ~CFM_UNDERLINE;
        if (diff & CFE_STRIKEOUT)
            mask &= ~CFM_STRIKEOUT;
        if (diff & CFE_PROTECTED)
            mask &= ~CFM_PROTECTED;
        if ((diff & CFE_AUTOCOLOR) || cf.crTextColor != result.crTextColor)
            mask &= ~CFM_COLOR;
        if (cf.yHeight != result.yHeight)
            mask &= ~CFM_SIZE;
        if (cf.yOffset != result.yOffset)
            mask &= ~CFM_OFFSET;
        if (cf.bCharSet != result.bCharSet)
            mask &= ~CFM_CHARSET;
        if (cf.FaceName() != result.FaceName())
            mask &= ~CFM_FACE;
    });
    // A selection can hold no fragments at all, for example just the mark of an empty paragraph.
    // The cursor's own format then answers.
    if (first)
        return FromFormat(c.charFormat(), CFM_ALL, def);
    // Fields whose mask bit was cleared still hold the first format's values, so callers must
    // check the mask before using them.
    result.dwMask = mask;
    return result;
}

void ApplyCharFormat(QTextCursor& c, const CHARFORMAT& cf)
{
    if (!c.hasSelection()) {
        QTextCharFormat f = c.charFormat();
        MergeCharFormat(f, cf);
        c.setCharFormat(f);
        return;
    }
    const int start = c.selectionStart();
    const int end = c.selectionEnd();
    // Collect the ranges first: changing formats splits and merges fragments.
    struct Range {
        int from, to;
        QTextCharFormat format;
    };
    QList<Range> ranges;
    const QTextDocument* doc = c.document();
    for (QTextBlock b = doc->findBlock(start); b.isValid() && b.position() < end; b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            // Clips the fragment to the selection: 3 to 8 against a fragment from 0 to 5 gives 3
            // to 5. Fragments outside come out empty or reversed and fail the test below.
            const int from = std::max(start, frag.position());
            const int to = std::min(end, frag.position() + frag.length());
            if (from < to)
                ranges.append({from, to, frag.charFormat()});
        }
    }
    // A second cursor does the work, so the caller's selection is not moved. The stored positions
    // stay valid because changing formats neither adds nor removes characters.
    QTextCursor w(c.document());
    w.beginEditBlock();
    for (Range& r : ranges) {
        MergeCharFormat(r.format, cf);
        w.setPosition(r.from);
        w.setPosition(r.to, QTextCursor::KeepAnchor);
        // The complete format is set, not merged by the cursor, because a Qt merge cannot remove a
        // property such as the foreground that MergeCharFormat has cleared.
        w.setCharFormat(r.format);
    }
    w.endEditBlock();
}
