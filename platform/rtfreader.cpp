/*
 * Turns RTF or plain-text bytes into document content through a QTextCursor. Run is a single pass
 * over the bytes that calls the reader's handlers for groups, control words, symbols and text,
 * then closes whatever the input left open. The ReadRtf functions test the signature first and
 * hand other bytes to ReadPlainText, which finds the encoding and unifies the line ends. The
 * document versions clear the document with undo switched off, while the cursor versions wrap
 * their change in one edit block.
 */
#include "platform/rtfreader.h"

#include "platform/codepage.h"
#include "platform/rtfreader_state.h"

#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <cstdint>

namespace rtfread {

// The tokenizer: groups, control words with their parameters, \'hh bytes,
// control symbols and text bytes, each handed to the reader's handlers.
void Reader::Run()
{
    // The state at the bottom stands for text outside any group, so a stack size of 1 means that
    // no group is open.
    m_stack.push_back(GroupState());
    const qsizetype n = m_in.size();
    const char* d = m_in.constData();
    int depthAtStart = -1;
    while (m_pos < n) {
        const char c = d[m_pos];
        if (c == '{') {
            // Called before m_pos moves on, because the group records the position of its opening
            // brace.
            OpenGroup();
            ++m_pos;
            if (depthAtStart < 0)
                depthAtStart = int(m_stack.size());
            continue;
        }
        if (c == '}') {
            // Also called with m_pos still on the brace: kept group bytes are cut at m_pos + 1 to
            // include it.
            CloseGroup();
            ++m_pos;
            if (m_stack.size() <= 1 && m_overflow == 0 && depthAtStart > 0)
                break; // the document's group is closed
            continue;
        }
        // Inside groups nested too deeply for the stack only braces matter, so that the count
        // returns to zero at the right one.
        if (m_overflow > 0) {
            if (c == '\\' && m_pos + 1 < n)
                m_pos += 2; // an escaped brace does not count
            else
                ++m_pos;
            continue;
        }
        if (c == '\\') {
            ++m_pos;
            if (m_pos >= n)
                break;
            const char c1 = d[m_pos];
            if ((c1 >= 'a' && c1 <= 'z') || (c1 >= 'A' && c1 <= 'Z')) {
                const qsizetype ws = m_pos;
                while (m_pos < n && m_pos - ws < 32 &&
                       ((d[m_pos] >= 'a' && d[m_pos] <= 'z') || (d[m_pos] >= 'A' && d[m_pos] <= 'Z')))
                    ++m_pos;
                const std::string_view word(d + ws, size_t(m_pos - ws));
                bool hasParam = false;
                bool neg = false;
                qint64 value = 0;
                // A minus sign belongs to the parameter only when a digit follows; otherwise it is
                // left in the input as text.
                if (m_pos < n && d[m_pos] == '-' && m_pos + 1 < n && d[m_pos + 1] >= '0' && d[m_pos + 1] <= '9') {
                    neg = true;
                    ++m_pos;
                }
                int digits = 0;
                while (m_pos < n && d[m_pos] >= '0' && d[m_pos] <= '9') {
                    // Digits past the twelfth are consumed but not added, so value cannot overflow
                    // before it is clamped to the int range.
                    if (digits < 12)
                        value = value * 10 + (d[m_pos] - '0');
                    ++digits;
                    ++m_pos;
                    hasParam = true;
                }
                // One blank ends the control word and is part of it; a second blank is text.
                if (m_pos < n && d[m_pos] == ' ')
                    ++m_pos;
                value = std::clamp<qint64>(neg ? -value : value, INT32_MIN, INT32_MAX);
                ControlWord(word, hasParam, int(value));
            } else if (c1 == '\'') {
                ++m_pos;
                int v = 0, got = 0;
                while (got < 2 && m_pos < n) {
                    const char h = d[m_pos];
                    int x;
                    if (h >= '0' && h <= '9')
                        x = h - '0';
                    else if (h >= 'a' && h <= 'f')
                        x = h - 'a' + 10;
                    else if (h >= 'A' && h <= 'F')
                        x = h - 'A' + 10;
                    else
                        break;
                    // For \'e4 this gives 14, then 14 * 16 + 4 = 228. With fewer than two hex
                    // digits no byte is passed on.
                    v = v * 16 + x;
                    ++got;
                    ++m_pos;
                }
                m_ignorableNext = false;
                if (got == 2) {
                    if (TakesFallback() && SkippingFallback())
                        continue;
                    HexByte(char(v));
                }
            } else {
                ++m_pos;
                // Text, hex bytes and symbols other than \* clear the flag, so a mark does not
                // carry over to a later control word.
                if (c1 != '*')
                    m_ignorableNext = false;
                ControlSymbol(c1);
            }
            continue;
        }
        ++m_pos;
        // Raw line ends only wrap the RTF source; paragraphs come from control words.
        if (c == '\r' || c == '\n')
            continue;
        m_ignorableNext = false;
        TextByte(c);
    }
    // Damaged input may end inside groups: close what is open.
    if (m_object.active) {
        // Counts the braces needed to balance the kept bytes. With a stack of 4, an object at
        // depth 3 and no overflow, 4 - 3 + 1 = 2 are missing: the object's own and one inside it.
        const int missing = int(m_stack.size()) - m_object.depth + 1 + m_overflow;
        // A picture cut off inside the object is dropped; the object uses an earlier result or a
        // placeholder.
        m_pict.reset();
        FinishObject(n, missing);
    }
    if (m_pict) {
        const int missing = int(m_stack.size()) - m_pict->depth + 1 + m_overflow;
        // FinishPicture cuts the group's bytes at m_pos, which therefore has to be at the end of
        // the input.
        m_pos = n;
        FinishPicture(missing);
    }
    FlushRun();
    // Paragraph marks are held back until more content comes, so one left here is the last of the
    // RTF. At a cursor it becomes a real break.
    if (m_pendingPar) {
        if (!m_whole) {
            EmitPending();
        } else if (!m_emittedAnything || m_cursor.block().length() == 1) {
            // The final paragraph mark is the document's own last paragraph; an
            // empty one takes the mark's format for new text.
            const QTextCharFormat f = FormatOf(m_pendingParProps, m_pendingParProps.fonts.low);
            m_cursor.setBlockCharFormat(f);
            m_cursor.setCharFormat(f);
        }
    }
}

} // namespace rtfread

namespace {

bool HasUtf8Bom(const QByteArray& b) { return b.startsWith("\xEF\xBB\xBF"); }

QString DecodePlain(const QByteArray& text)
{
    // Byte-order marks are tested first, since they settle the encoding; Windows-1252 comes last
    // because it is the fallback for bytes that fail as UTF-8.
    if (HasUtf8Bom(text))
        return QString::fromUtf8(text.constData() + 3, text.size() - 3);
    if (text.startsWith("\xFF\xFE") || text.startsWith("\xFE\xFF")) {
        QStringDecoder d(text.startsWith("\xFF\xFE") ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
        return d.decode(text.mid(2));
    }
    // Stateless makes a sequence cut off at the end count as an error instead of being held for a
    // next call.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    // The decoder works lazily: storing the result as a QString makes it run before hasError is
    // asked.
    const QString s = utf8.decode(text);
    if (!utf8.hasError())
        return s;
    return DecodeCp1252(text);
}

} // namespace

bool LooksLikeRtf(const QByteArray& bytes)
{
    qsizetype i = 0;
    while (i < bytes.size() && (bytes[i] == ' ' || bytes[i] == '\r' || bytes[i] == '\n' || bytes[i] == '\t'))
        ++i;
    return bytes.mid(i, 5) == "{\\rtf";
}

bool ReadRtf(const QByteArray& rtf, QTextCursor& at)
{
    if (!LooksLikeRtf(rtf)) {
        ReadPlainText(rtf, at);
        return false;
    }
    at.beginEditBlock();
    at.removeSelectedText();
    rtfread::Reader r(rtf, at, false);
    r.Run();
    at.endEditBlock();
    return true;
}

bool ReadRtf(const QByteArray& rtf, QTextDocument& doc)
{
    const bool undo = doc.isUndoRedoEnabled();
    // Switching undo off also clears the undo stack, so the replacement cannot be undone and
    // earlier steps are gone.
    doc.setUndoRedoEnabled(false);
    doc.clear();
    QTextCursor c(&doc);
    bool ok = true;
    if (!LooksLikeRtf(rtf)) {
        ReadPlainText(rtf, c);
        ok = false;
    } else {
        rtfread::Reader r(rtf, c, true);
        r.Run();
    }
    doc.setUndoRedoEnabled(undo);
    return ok;
}

void ReadPlainText(const QByteArray& text, QTextCursor& at)
{
    QString s = DecodePlain(text);
    // The pair has to go first: with the lone CR replaced first, "a\r\nb" would get two paragraph
    // breaks.
    s.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    at.beginEditBlock();
    at.insertText(s);
    at.endEditBlock();
}

void ReadPlainText(const QByteArray& text, QTextDocument& doc)
{
    // Plain text takes the format in force at the start of the document.
    const QTextCharFormat format = QTextCursor(&doc).charFormat();
    const bool undo = doc.isUndoRedoEnabled();
    doc.setUndoRedoEnabled(false);
    doc.clear();
    QTextCursor c(&doc);
    c.setBlockCharFormat(format);
    c.setCharFormat(format);
    ReadPlainText(text, c);
    doc.setUndoRedoEnabled(undo);
}
