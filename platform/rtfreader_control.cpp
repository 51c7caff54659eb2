// The RTF reader's handling of control words, control symbols and text bytes in
// each destination.
#include "platform/rtfreader_state.h"
#include "platform/rtfreader_words.h"

#include <algorithm>

namespace rtfread {

// Sends one text byte where the current group's destination wants it: into the run, a font name,
// the end of a colour, or the hex data of a picture. Destinations not listed drop it.
void Reader::TextByte(char c)
{
    switch (St().dest) {
    case Dest::Text:
        if (SkippingFallback())
            return;
        if (static_cast<unsigned char>(c) < 0x20 && c != '\t')
            return; // control bytes are no text
        AddByte(c);
        return;
    case Dest::FontTable:
        if (SkippingFallback())
            return;
        // A bare ';' ends the entry. With m_fontEntry back at -1, property words are ignored until
        // the next \fN names a font.
        if (c == ';') {
            FinishFontEntry();
            m_fontEntry = -1;
        } else {
            m_fontName += c;
        }
        return;
    case Dest::ColorTable:
        if (c == ';') {
            // An entry with no component set becomes an empty slot instead of black, which keeps
            // the indexes right: "\colortbl;\red255;" gives an empty slot 0 and (255, 0, 0) in
            // slot 1, the unset -1 values being clamped to 0.
            if (m_red < 0 && m_green < 0 && m_blue < 0)
                m_colors.push_back(std::nullopt);
            else
                m_colors.push_back(QColor(std::clamp(m_red, 0, 255), std::clamp(m_green, 0, 255),
                                          std::clamp(m_blue, 0, 255)));
            m_red = m_green = m_blue = -1;
        }
        return;
    case Dest::Pict: {
        int v;
        if (c >= '0' && c <= '9')
            v = c - '0';
        else if (c >= 'a' && c <= 'f')
            v = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            v = c - 'A' + 10;
        else
            return;
        // Two digits make one byte: '4' waits in nibble, then 'f' completes 0x4F. Bytes that are
        // no hex digits returned above without touching nibble, so a line break may even fall
        // between the two halves.
        if (m_pict->nibble < 0) {
            m_pict->nibble = v;
        } else {
            m_pict->data += char((m_pict->nibble << 4) | v);
            m_pict->nibble = -1;
        }
        return;
    }
    default: return;
    }
}

// A \'hh byte. In the font table it is part of the name, even a ';' (a name
// holds ';' written as \'3b); elsewhere it is a text byte.
void Reader::HexByte(char c)
{
    if (St().dest == Dest::FontTable) {
        m_fontName += c;
        return;
    }
    TextByte(c);
}

void Reader::ControlSymbol(char c)
{
    if (c == '*') {
        // Only a flag: the next control word reads and clears it.
        m_ignorableNext = true;
        return;
    }
    if (TakesFallback() && SkippingFallback())
        return;
    switch (c) {
    case '\\':
    case '{':
    case '}': TextByte(c); return;
    case '~': if (St().dest == Dest::Text) AddChars(QString(QChar(0x00A0))); return;
    case '-': if (St().dest == Dest::Text) AddChars(QString(QChar(0x00AD))); return;
    case '_': if (St().dest == Dest::Text) AddChars(QString(QChar(0x2011))); return;
    // A backslash right before a line end counts as \par.
    case '\r':
    case '\n': if (St().dest == Dest::Text) Paragraph(); return;
    case '\t': if (St().dest == Dest::Text) AddChars(QStringLiteral("\t")); return;
    case ';': if (St().dest == Dest::FontTable) m_fontName += ';'; return; // an escaped ';' of a name
    default: return; // \| \: and others carry nothing we show
    }
}

void Reader::ControlWord(std::string_view w, bool hasParam, int param)
{
    const KwInfo& info = LookupControlWord(w);
    const Kw k = info.kw;
    const bool ignorable = m_ignorableNext;
    // Cleared before any return, so \* reaches no further than the one word after it.
    m_ignorableNext = false;
    // The top of m_stack: setting dest or props through it changes this group and not the ones
    // around it.
    GroupState& s = St();

    if (k == Kw::k_bin) {
        // The data belongs to this word even when it is a skipped fallback.
        if (m_skipFallback > 0)
            --m_skipFallback;
        Binary(hasParam ? param : 0);
        return;
    }
    if (TakesFallback() && SkippingFallback())
        return;

    // Destinations.
    if (k == Kw::k_fonttbl) {
        s.dest = Dest::FontTable;
        return;
    }
    if (k == Kw::k_colortbl) {
        s.dest = Dest::ColorTable;
        // A later colour table replaces the earlier one instead of adding to it, so \cf indexes
        // count from the start of the latest.
        m_colors.clear();
        m_red = m_green = m_blue = -1;
        return;
    }
    if (k == Kw::k_pict) {
        // Pictures are read in shown text and in an object's result, one at a time. Elsewhere the
        // destination stays as it is, so a picture in a skipped group remains skipped.
        if ((s.dest != Dest::Text && s.dest != Dest::ObjResult) || m_pict)
            return;
        if (s.dest == Dest::Text && s.props.hidden) {
            // Skip rather than a plain return: the group would otherwise stay Text and its hex
            // digits would be taken as text.
            s.dest = Dest::Skip;
            return;
        }
        // Closes the run gathered so far before the picture starts, so that text and picture keep
        // their order.
        FlushRun();
        Picture pic;
        // Only a group of its own can be kept and written back whole.
        pic.groupStart = KeepableGroup() ? s.start : -1;
        // The stack size marks this group's level; a group opened inside it has a larger one.
        pic.depth = int(m_stack.size());
        m_pict = pic;
        s.dest = Dest::Pict;
        return;
    }
    if (k == Kw::k_object) {
        if (s.dest != Dest::Text || m_object.active || m_pict)
            return;
        if (s.props.hidden) {
            s.dest = Dest::Skip;
            return;
        }
        // A group that cannot be kept whole is not recorded as an object. It stays Text and active
        // stays false, so a later \result changes nothing and its content is read as ordinary
        // text.
        if (!KeepableGroup())
            return;
        FlushRun();
        m_object = ObjectState();
        m_object.active = true;
        m_object.start = s.start;
        m_object.depth = int(m_stack.size());
        s.dest = Dest::Object;
        return;
    }
    // ObjResult drops text bytes but still lets \pict through, which is how the picture standing
    // for the object is found.
    if (k == Kw::k_result) {
        if (s.dest != Dest::Skip && m_object.active)
            s.dest = Dest::ObjResult;
        return;
    }
    // Must return before the test for \* below, which would turn a group such as "{\*\shppict
    // ...}" into Skip and lose its picture.
    if (k == Kw::k_shppict || k == Kw::k_shprslt || k == Kw::k_fldrslt)
        return; // their content is what we show
    if (k == Kw::k_nesttableprops) {
        // Ignorable, but the \nestrow inside ends a nested row.
        s.dest = s.dest == Dest::Text ? Dest::NestProps : Dest::Skip;
        return;
    }
    // Any word not dealt with above skips its group when \* stands before it, whether or not the
    // word is known.
    if (ignorable) {
        s.dest = Dest::Skip;
        return;
    }
    if (info.skip) {
        s.dest = Dest::Skip;
        return;
    }

    // Every destination but Text returns from this switch, so a \b or \f in a table or a picture
    // cannot change the properties of the text.
    switch (s.dest) {
    case Dest::FontTable:
        if (k == Kw::k_f) {
            // The name gathered so far belongs to the previous entry, so that one is finished
            // before m_fontEntry moves on.
            FinishFontEntry();
            m_fontEntry = param;
            // Creates the entry at once, so a font without further words is in the table too.
            m_fonts[param];
        } else if (m_fontEntry >= 0) {
            // In pitchFamily the high four bits are the family and the low ones the pitch. Each
            // word replaces its own half, so \fswiss\fprq2 and \fprq2\fswiss both give 0x22.
            FontEntry& e = m_fonts[m_fontEntry];
            if (k == Kw::k_fcharset)
                e.charset = (param >= 0 && param <= 255) ? param : 0;
            else if (k == Kw::k_cpg)
                e.codepage = param;
            else if (k == Kw::k_fnil)
                e.pitchFamily = (e.pitchFamily & 0x0F) | 0x00;
            else if (k == Kw::k_froman)
                e.pitchFamily = (e.pitchFamily & 0x0F) | 0x10;
            else if (k == Kw::k_fswiss)
                e.pitchFamily = (e.pitchFamily & 0x0F) | 0x20;
            else if (k == Kw::k_fmodern)
                e.pitchFamily = (e.pitchFamily & 0x0F) | 0x30;
            else if (k == Kw::k_fscript)
                e.pitchFamily = (e.pitchFamily & 0x0F) | 0x40;
            else if (k == Kw::k_fdecor)
                e.pitchFamily = (e.pitchFamily & 0x0F) | 0x50;
            else if (k == Kw::k_fprq)
                e.pitchFamily = (e.pitchFamily & 0xF0) | (param & 0x03);
            else if (k == Kw::k_u) {
                // Bytes gathered before this character are decoded first, so that they stay ahead
                // of it in the name. Values above 32767 arrive negative: -4064 becomes 61472,
                // which is U+F020.
                FontNameBytes();
                m_fontNameText += QChar(char16_t(param < 0 ? param + 65536 : param));
                m_skipFallback = s.uc;
            }
        }
        return;
    case Dest::ColorTable:
        if (k == Kw::k_red)
            m_red = param;
        else if (k == Kw::k_green)
            m_green = param;
        else if (k == Kw::k_blue)
            m_blue = param;
        return;
    case Dest::Pict: {
        // Dest::Pict is set only after m_pict has its value; m_pict must stay filled as long as a
        // group with this destination is open.
        Picture& p = *m_pict;
        if (k == Kw::k_pngblip)
            p.kind = PictKind::Png;
        else if (k == Kw::k_jpegblip)
            p.kind = PictKind::Jpeg;
        else if (k == Kw::k_dibitmap)
            p.kind = PictKind::Dib;
        else if (k == Kw::k_wbitmap)
            p.kind = PictKind::Ddb;
        else if (k == Kw::k_wmetafile || k == Kw::k_emfblip || k == Kw::k_macpict || k == Kw::k_pmmetafile)
            p.kind = PictKind::Other;
        else if (k == Kw::k_picw)
            p.picw = param;
        else if (k == Kw::k_pich)
            p.pich = param;
        else if (k == Kw::k_picwgoal)
            p.goalw = param;
        else if (k == Kw::k_pichgoal)
            p.goalh = param;
        else if (k == Kw::k_picscalex)
            p.scalex = param;
        else if (k == Kw::k_picscaley)
            p.scaley = param;
        else if (k == Kw::k_wbmbitspixel)
            p.bitsPixel = param;
        else if (k == Kw::k_wbmwidthbytes)
            p.widthBytes = param;
        return;
    }
    case Dest::Object:
        if (k == Kw::k_objw)
            m_object.objw = param;
        else if (k == Kw::k_objh)
            m_object.objh = param;
        else if (k == Kw::k_objscalex)
            m_object.scalex = param;
        else if (k == Kw::k_objscaley)
            m_object.scaley = param;
        return;
    case Dest::NestProps:
        if (k == Kw::k_nestrow)
            Paragraph();
        return;
    case Dest::Skip:
    case Dest::ObjResult: return;
    case Dest::Text: break;
    }

    // Document settings.
    if (k == Kw::k_ansicpg) {
        // Zero and negative numbers keep the page set before. This word and the four below write
        // the same field, so the last one wins: \ansi after \ansicpg932 goes back to 1252.
        if (param > 0)
            m_ansiCp = param;
        return;
    }
    if (k == Kw::k_ansi) {
        m_ansiCp = 1252;
        return;
    }
    if (k == Kw::k_mac) {
        m_ansiCp = 10000;
        return;
    }
    if (k == Kw::k_pc) {
        m_ansiCp = 437;
        return;
    }
    if (k == Kw::k_pca) {
        m_ansiCp = 850;
        return;
    }
    if (k == Kw::k_deff) {
        m_defaultFont = param;
        return;
    }

    CharProps& p = s.props;
    // A switch without a number is on: \b and \b1 set bold, \b0 clears it.
    const bool on = !hasParam || param != 0;
    if (k == Kw::k_plain) {
        p = CharProps();
    } else if (k == Kw::k_b) {
        p.bold = on;
    } else if (k == Kw::k_i) {
        p.italic = on;
    } else if (k == Kw::k_ul || k == Kw::k_uld || k == Kw::k_uldb || k == Kw::k_ulw || k == Kw::k_uldash || k == Kw::k_uldashd ||
               k == Kw::k_uldashdd || k == Kw::k_ulth || k == Kw::k_ulwave || k == Kw::k_ulhwave || k == Kw::k_ulldash ||
               k == Kw::k_ulthd || k == Kw::k_ulthdash) {
        p.underline = on;
    } else if (k == Kw::k_ulnone) {
        p.underline = false;
    } else if (k == Kw::k_strike || k == Kw::k_striked) {
        p.strike = on;
    } else if (k == Kw::k_f) {
        SetFont(p.fonts, param);
    } else if (k == Kw::k_af) {
        if (hasParam)
            SetAssociatedFont(p.fonts, param);
    } else if (k == Kw::k_loch || k == Kw::k_hich || k == Kw::k_dbch) {
        SetTextClass(p.fonts, k == Kw::k_loch ? TextClass::Low : k == Kw::k_hich ? TextClass::High : TextClass::Double);
    } else if (k == Kw::k_rtlch || k == Kw::k_ltrch) {
        SetDirection(p.fonts);
    } else if (k == Kw::k_v) {
        p.hidden = on;
    } else if (k == Kw::k_fs) {
        // A missing or out-of-range size keeps the current one instead of being clamped.
        if (hasParam && param > 0 && param <= 3276)
            p.fs = param;
    } else if (k == Kw::k_cf) {
        p.color = std::max(0, param);
    } else if (k == Kw::k_up) {
        p.offset = hasParam ? std::clamp(param, -3276, 3276) : 6;
    } else if (k == Kw::k_dn) {
        p.offset = -(hasParam ? std::clamp(param, -3276, 3276) : 6);
    } else if (k == Kw::k_super) {
        p.script = 1;
        p.offset = 0;
    } else if (k == Kw::k_sub) {
        p.script = -1;
        p.offset = 0;
    } else if (k == Kw::k_nosupersub) {
        p.script = 0;
        p.offset = 0;
    } else if (k == Kw::k_uc) {
        s.uc = std::clamp(hasParam ? param : 1, 0, kMaxUnicodeSkip);
    } else if (k == Kw::k_u) {
        const char16_t v = char16_t(param & 0xFFFF); // negative values count from 65536
        if (v == 0x2029)
            Paragraph();
        else if ((v >= 0x20 || v == u'\t') && v != 0xFFFC) // no control characters, no object marks
            AddChars(QString(QChar(v)));
        // Set even when the character was dropped or became a paragraph; otherwise its fallback
        // would show up as text.
        m_skipFallback = s.uc;
    } else if (k == Kw::k_par || k == Kw::k_page || k == Kw::k_sect || k == Kw::k_row || k == Kw::k_nestrow) {
        // Pages, sections and table rows all end as plain paragraphs.
        Paragraph();
    } else {
        // Words that stand for a character carry it in their table entry; for the rest named is
        // zero and the word has no effect.
        if (info.named)
            AddChars(QString(QChar(info.named)));
    }
}

} // namespace rtfread
