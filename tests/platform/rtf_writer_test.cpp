/*
 * Sends documents through WriteRtf and ReadRtf, and through WritePlainText and ReadPlainText, then
 * compares what went in with what came out. Cf and Formats turn the character formats of a
 * QTextDocument into CHARFORMAT records, so two documents can be compared by bytes whatever other
 * Qt properties they carry. Several tests also pin fragments of the written bytes, because a
 * reader and a writer that share a mistake would still agree with each other.
 */
#include "platform/charformatbridge.h"
#include "platform/rtfimages.h"
#include "platform/rtfreader.h"
#include "platform/rtfwriter.h"

#include <gtest/gtest.h>

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// Selects just the character at pos and asks for the format of that selection, so pos + 1 must
// still be a valid cursor position. QTextCursor takes a non-const document, hence the const_cast;
// the cursor only selects here and changes nothing.
CHARFORMAT Cf(const QTextDocument& doc, int pos)
{
    QTextCursor c(const_cast<QTextDocument*>(&doc));
    c.setPosition(pos);
    c.setPosition(pos + 1, QTextCursor::KeepAnchor);
    return SelectionCharFormat(c);
}

// Every character's format, in the record form (mask, effects, size, colour, face).
QList<QByteArray> Formats(const QTextDocument& doc)
{
    QList<QByteArray> out;
    // characterCount() includes the final paragraph separator, so the loop stops one short of it.
    // Separators between blocks are skipped below, which limits the comparison to characters
    // within paragraphs.
    for (int i = 0; i + 1 < doc.characterCount(); ++i) {
        if (doc.characterAt(i) == QChar::ParagraphSeparator)
            continue;
        out.append(Cf(doc, i).ToBytes());
    }
    return out;
}

} // namespace

TEST(RtfWriter, RoundTripKeepsTextAndFormats)
{
    QTextDocument doc;
    QTextCursor c(&doc);
    QTextCharFormat plain;
    plain.setFontFamilies({"Arial"});
    plain.setFontPointSize(10);
    // Braces and the backslash are RTF syntax and come back only if the writer escapes them.
    c.insertText("Plain {braces} \\ and ", plain);
    QTextCharFormat bold = plain;
    bold.setFontWeight(QFont::Bold);
    c.insertText(QString::fromUtf8("bold ä"), bold);
    QTextCharFormat red = plain;
    red.setForeground(QColor(255, 0, 0));
    red.setFontUnderline(true);
    red.setFontPointSize(14);
    // Mixes letters outside Windows-1252, the euro sign that is inside it, and a tab.
    c.insertText(QString::fromUtf8(" red жé€\t"), red);
    c.insertBlock();
    QTextCharFormat other;
    other.setFontFamilies({"Times New Roman"});
    // RTF counts font sizes in half points, so 11.5 becomes 23 and survives the trip without
    // rounding.
    other.setFontPointSize(11.5);
    other.setFontItalic(true);
    other.setFontStrikeOut(true);
    c.insertText(QStringLiteral("second line") + QChar(QChar::LineSeparator) + "x", other);
    // Leaves an empty last paragraph, which has to come back as well.
    c.insertBlock();

    const QByteArray rtf = WriteRtf(doc);
    EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl"));
    EXPECT_TRUE(rtf.contains("\\u1078\\'3f"));
    for (char ch : rtf)
        EXPECT_LT(static_cast<unsigned char>(ch), 0x80);

    QTextDocument back;
    ASSERT_TRUE(ReadRtf(rtf, back));
    // toRawText() keeps the line and paragraph separators apart, where toPlainText() would turn
    // both into a newline.
    EXPECT_EQ(back.toRawText(), doc.toRawText());
    EXPECT_EQ(Formats(back), Formats(doc));
}

TEST(RtfWriter, SelectionWritesOnlyItsRangeAndMarks)
{
    QTextDocument doc;
    QTextCursor c(&doc);
    c.insertText("first line");
    c.insertBlock();
    c.insertText("second");
    c.setPosition(6);
    c.setPosition(14, QTextCursor::KeepAnchor); // "line" + mark + "sec"
    const QByteArray rtf = WriteRtf(c);
    // "\\par" is also found at the start of each "\\pard", so subtracting those leaves exactly one
    // real paragraph mark.
    EXPECT_EQ(rtf.count("\\par"), 1 + rtf.count("\\pard"));

    QTextDocument target;
    QTextCursor t(&target);
    t.insertText("[]");
    // Reading between the brackets shows that the text lands at the cursor and brings no extra
    // paragraph at its end.
    t.setPosition(1);
    ReadRtf(rtf, t);
    EXPECT_EQ(target.toPlainText(), "[line\nsec]");

    // A selection inside one paragraph has no paragraph mark at all.
    c.setPosition(0);
    c.setPosition(5, QTextCursor::KeepAnchor);
    QTextDocument one;
    ReadRtf(WriteRtf(c), one);
    EXPECT_EQ(one.toPlainText(), "first");
    EXPECT_EQ(one.blockCount(), 1);
}

TEST(RtfWriter, CharactersFontsAndPictures)
{
    QTextDocument doc;
    QTextCursor c(&doc);
    QTextCharFormat f;
    f.setFontFamilies({QString::fromUtf8("Fänsi")});
    f.setProperty(kCharSetProperty, 238);
    c.insertText(QString(QChar(0xF020)) + QChar(0x20AC) + "x", f);
    QImage img(5, 4, QImage::Format_ARGB32);
    img.fill(qRgba(10, 200, 30, 255));
    // One pixel with its own colour and alpha 128 makes the later image comparison fail if
    // transparency is lost or the compression is lossy.
    img.setPixel(2, 1, qRgba(250, 0, 0, 128));
    InsertImage(c, img, 50, 40);
    const QByteArray rtf = WriteRtf(doc);
    EXPECT_TRUE(rtf.contains("\\fcharset238 F\\u228\\'3fnsi;"));
    EXPECT_TRUE(rtf.contains("\\u-4064\\'3f\\u8364\\'3fx"));
    // The goal size is in twips, 15 to a pixel at 96 dpi: 50 * 15 = 750 and 40 * 15 = 600. picw
    // and pich keep the image's own 5 by 4 pixels.
    EXPECT_TRUE(rtf.contains("{\\pict\\pngblip\\picw5\\pich4\\picwgoal750\\pichgoal600"));

    QTextDocument back;
    ReadRtf(rtf, back);
    EXPECT_EQ(back.toPlainText(), doc.toPlainText());
    QTextCursor pic(&back);
    // charFormat() describes the character before the cursor, so position 4 reads the picture that
    // follows the three letters.
    pic.setPosition(4);
    const QTextImageFormat im = pic.charFormat().toImageFormat();
    ASSERT_TRUE(im.isValid());
    EXPECT_DOUBLE_EQ(im.width(), 50);
    EXPECT_DOUBLE_EQ(im.height(), 40);
    EXPECT_EQ(DocumentImage(back, im).convertToFormat(QImage::Format_ARGB32), img);
    EXPECT_EQ(FromTextCharFormat(pic.charFormat()).bCharSet, 0);
    pic.setPosition(1);
    EXPECT_EQ(FromTextCharFormat(pic.charFormat()).FaceName(), QString::fromUtf8("Fänsi"));
    EXPECT_EQ(FromTextCharFormat(pic.charFormat()).bCharSet, 238);
    // Written again unchanged: the picture keeps its PNG bytes.
    EXPECT_EQ(WriteRtf(back), rtf);

    // A Western font's name is written in the code page's bytes.
    QTextDocument west;
    QTextCharFormat wf;
    wf.setFontFamilies({QString::fromUtf8("Fänsi")});
    QTextCursor(&west).insertText("a", wf);
    const QByteArray wrtf = WriteRtf(west);
    EXPECT_TRUE(wrtf.contains("\\fcharset0 F\\'e4nsi;")) << wrtf.constData();
    QTextDocument wback;
    ReadRtf(wrtf, wback);
    // At the start of a block that isn't empty, charFormat() describes the character after the
    // cursor instead.
    EXPECT_EQ(FromTextCharFormat(QTextCursor(wback.begin()).charFormat()).FaceName(), QString::fromUtf8("Fänsi"));
}

// A ';' in a font name would end the name in the font table: it is written as
// \'3b, which reads back as ';'.
TEST(RtfWriter, FontNameWithSemicolonSurvives)
{
    QTextDocument doc;
    QTextCursor c(&doc);
    QTextCharFormat f;
    f.setFontFamilies({"Semi;Colon"});
    c.insertText("a", f);
    QTextCharFormat cjk;
    cjk.setFontFamilies({QString::fromUtf8("M;\u660e")});
    cjk.setProperty(kCharSetProperty, 128);
    c.insertText("b", cjk);
    const QByteArray rtf = WriteRtf(doc);
    EXPECT_TRUE(rtf.contains("\\fcharset0 Semi\\'3bColon;}")) << rtf.constData();
    // U+660E is 26126. The escaped semicolon belongs to the name; only the last, bare one ends the
    // entry.
    EXPECT_TRUE(rtf.contains("\\fcharset128 M\\'3b\\u26126\\'3f;}")) << rtf.constData();

    QTextDocument back;
    ReadRtf(rtf, back);
    EXPECT_EQ(back.toPlainText(), "ab");
    EXPECT_EQ(Cf(back, 0).FaceName(), "Semi;Colon");
    QTextCursor second(&back);
    second.setPosition(2);
    EXPECT_EQ(FormatFaceName(second.charFormat()), QString::fromUtf8("M;\u660e"));
    // Equal bytes on the second pass show that the escape is undone on reading and not doubled.
    EXPECT_EQ(WriteRtf(back), rtf);
}

TEST(PlainText, WriteAndRead)
{
    QTextDocument doc;
    QTextCursor c(&doc);
    c.insertText(QString::fromUtf8("Mädchen\u00a0x"));
    c.insertBlock();
    c.insertText(QStringLiteral("zwei") + QChar(QChar::LineSeparator) + "drei");
    // Everything fits Windows-1252, so each character is one byte with no mark in front, and both
    // the paragraph end and the line separator become \r\n. The literal is split after \xe4
    // because the hex escape would otherwise swallow the d and c that follow.
    EXPECT_EQ(WritePlainText(doc), QByteArray("M\xe4" "dchen\xa0x\r\nzwei\r\ndrei"));
    c.insertText(QString::fromUtf8("ж"));
    // A single letter outside Windows-1252 switches the whole output to UTF-8 with a byte order
    // mark.
    EXPECT_EQ(WritePlainText(doc), QByteArray("\xEF\xBB\xBF") + QString::fromUtf8("Mädchen\u00a0x\r\nzwei\r\ndreiж").toUtf8());
    c.setPosition(1);
    // The first line has nine characters and its mark is at 9, so 1 to 11 covers the line without
    // its M, the mark and the z.
    c.setPosition(11, QTextCursor::KeepAnchor);
    EXPECT_EQ(WritePlainText(c), QByteArray("\xe4" "dchen\xa0x\r\nz"));

    // Input bytes and the expected text in UTF-8. The cases cover the three line endings,
    // Windows-1252 (0x80 is the euro), UTF-8 without and with a mark, and UTF-16 little-endian,
    // which needs an explicit length because of its zero byte.
    struct Case {
        QByteArray in;
        const char* text;
    } cases[] = {
        {"a\r\nb\rc\nd", "a\nb\nc\nd"},
        {"M\xe4" "dchen \x80", "Mädchen €"},
        {"M\xc3\xa4" "dchen", "Mädchen"},
        {"\xEF\xBB\xBF\xc3\xa4", "ä"},
        {QByteArray("\xFF\xFE\xe4\x00\x36\x04", 6), "äж"},
        {"", ""},
    };
    for (const Case& k : cases) {
        QTextDocument d;
        ReadPlainText(k.in, d);
        EXPECT_EQ(d.toPlainText(), QString::fromUtf8(k.text)) << k.in.toHex().constData();
    }

    // Into a document: the format in force at its start stays.
    QTextDocument d;
    QTextCharFormat big;
    big.setFontPointSize(20);
    QTextCursor(&d).insertText("old", big);
    ReadPlainText("new\nline", d);
    EXPECT_EQ(d.toPlainText(), "new\nline");
    // yHeight is in twips, so 20 points give 400. Position 5 lies in the second line, so the
    // format has to reach past the first one.
    EXPECT_EQ(Cf(d, 5).yHeight, 400);
}
