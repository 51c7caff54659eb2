#include "platform/charformatbridge.h"
#include "platform/rtfimages.h"
#include "platform/rtfreader.h"
#include "platform/rtfreader_codepages.h"
#include "platform/rtfwriter.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <random>

namespace {

// The format of the character at a position.
CHARFORMAT Cf(QTextDocument& doc, int pos)
{
    QTextCursor c(&doc);
    c.setPosition(pos);
    c.setPosition(pos + 1, QTextCursor::KeepAnchor);
    return SelectionCharFormat(c);
}

} // namespace

// The style of the Windows rich-edit control: font table with two charsets, a
// colour table, bold and red runs and sizes.
TEST(RtfReader, RichEditStyleRunsAndFormats)
{
    const QByteArray rtf =
        "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1031{\\fonttbl{\\f0\\fswiss\\fprq2\\fcharset0 Arial;}"
        "{\\f1\\froman\\fprq2\\fcharset204 Times New Roman CYR;}}\r\n"
        "{\\colortbl ;\\red255\\green0\\blue0;}\r\n"
        "\\viewkind4\\uc1\\pard\\f0\\fs20 M\\'e4dchen \\b fett\\b0  \\cf1 rot\\cf0\\par\r\n"
        "\\f1\\fs28\\'e4 \\u1078?\\f0\\fs20\\par\r\n}\r\n";
    QTextDocument doc;
    ASSERT_TRUE(ReadRtf(rtf, doc));
    EXPECT_EQ(doc.toPlainText(), QString::fromUtf8("Mädchen fett rot\nд ж"));

    const CHARFORMAT first = Cf(doc, 0);
    EXPECT_EQ(first.FaceName(), "Arial");
    EXPECT_EQ(first.yHeight, 200);
    EXPECT_FALSE(first.dwEffects & CFE_BOLD);
    EXPECT_TRUE(first.dwEffects & CFE_AUTOCOLOR);
    EXPECT_EQ(first.bPitchAndFamily, 0x22);

    EXPECT_TRUE(Cf(doc, 8).dwEffects & CFE_BOLD); // "fett"
    const CHARFORMAT red = Cf(doc, 13);            // "rot"
    EXPECT_FALSE(red.dwEffects & CFE_AUTOCOLOR);
    EXPECT_EQ(red.crTextColor, RGB(255, 0, 0));
    EXPECT_FALSE(red.dwEffects & CFE_BOLD);

    const int second = doc.findBlockByNumber(1).position();
    const CHARFORMAT cyr = Cf(doc, second);
    EXPECT_EQ(cyr.FaceName(), "Times New Roman CYR");
    EXPECT_EQ(cyr.bCharSet, 204);
    EXPECT_EQ(cyr.yHeight, 280);
}

namespace {

QByteArray Hex(const QByteArray& b) { return b.toHex(); }

QByteArray PngBytes(const QImage& img)
{
    QByteArray png;
    QBuffer buf(&png);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return png;
}

QImage Checker(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, (x + y) % 2 ? qRgb(255, 0, 0) : qRgb(0, 0, 255));
    return img;
}

// The image formats of the document, in order.
QList<QTextImageFormat> Images(const QTextDocument& doc)
{
    QList<QTextImageFormat> out;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat())
                for (int i = 0; i < it.fragment().length(); ++i)
                    out.append(it.fragment().charFormat().toImageFormat());
    return out;
}

} // namespace

// The style of a word processor: groups carry the formats, a stylesheet, an info
// block, unknown and ignorable destinations, fields, \plain and named characters.
TEST(RtfReader, WordProcessorStyle)
{
    const QByteArray rtf =
        "{\\rtf1\\ansi\\ansicpg1250\\uc1\\deff0\\stshfdbch0{\\fonttbl{\\f0\\froman\\fcharset238\\fprq2"
        "{\\*\\panose 02020603050405020304}Times New Roman CE{\\*\\falt Times};}"
        "{\\f1\\fswiss\\fcharset0\\fprq2 Arial;}}"
        "{\\colortbl;\\red0\\green0\\blue0;\\red0\\green128\\blue0;}"
        "{\\stylesheet{\\ql \\f0\\fs24 Normal;}{\\*\\cs10 \\additive Default Paragraph Font;}}"
        "{\\info{\\title Karten}{\\author Jemand}}{\\*\\generator Writer 1.0;}"
        "{\\*\\rsidtbl \\rsid123}{\\*\\unknowndest with text that must not show}"
        "\\pard\\plain \\f0\\fs24 {\\'e4\\'9a}{\\b\\i\\f1 A\\emdash B}{\\ul u}{\\ulnone n}"
        "{\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt link}}"
        "\\lquote q\\rquote \\ldblquote d\\rdblquote\\~\\bullet\\endash\\tab t\\line l"
        "{\\strike s}{\\cf2 g}\\par}";
    QTextDocument doc;
    ASSERT_TRUE(ReadRtf(rtf, doc));
    const QString expect = QString::fromUtf8("äšA—Bunlink‘q’“d”\u00a0•–\tt") + QChar(QChar::LineSeparator) + "lsg";
    EXPECT_EQ(doc.toRawText(), expect);

    // \'e4 and \'9a in the Central European font are ä and š.
    EXPECT_EQ(Cf(doc, 0).FaceName(), "Times New Roman CE");
    EXPECT_EQ(Cf(doc, 0).bCharSet, 238);
    const CHARFORMAT a = Cf(doc, 2);
    EXPECT_EQ(a.FaceName(), "Arial");
    EXPECT_EQ(a.dwEffects & (CFE_BOLD | CFE_ITALIC), CFE_BOLD | CFE_ITALIC);
    EXPECT_FALSE(Cf(doc, 5).dwEffects & CFE_BOLD); // after the group
    EXPECT_TRUE(Cf(doc, 5).dwEffects & CFE_UNDERLINE);
    EXPECT_FALSE(Cf(doc, 6).dwEffects & CFE_UNDERLINE);
    const int s = doc.toRawText().indexOf(u's', 20);
    EXPECT_TRUE(Cf(doc, s).dwEffects & CFE_STRIKEOUT);
    EXPECT_EQ(Cf(doc, s + 1).crTextColor, RGB(0, 128, 0));
    // The colour table's first entry is the automatic colour: \cf0 and no \cf.
    EXPECT_TRUE(Cf(doc, 0).dwEffects & CFE_AUTOCOLOR);
}

// \'hh decodes by the font's charset, else by \ansicpg; \uN skips \ucN fallback
// characters, which may be bytes, hex bytes or control words.
TEST(RtfReader, CodePagesAndUnicode)
{
    struct Case {
        const char* rtf;
        const char* text; // UTF-8
    } cases[] = {
        {"{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset0 A;}{\\f1\\fcharset204 B;}}\\f0\\'e4\\f1\\'e4}", "äд"},
        {"{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f0\\fcharset0 A;}}\\f0\\'e4}", "д"},
        {"{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset161 G;}{\\f1\\fcharset162 T;}}\\f0\\'e1\\f1\\'f0}", "αğ"},
        {"{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset128 MS Mincho;}}\\f0\\'82\\'a0\\'93\\'fa}", "あ日"},
        {"{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset134 SimSun;}}\\f0\\'c4\\'e3}", "你"},
        {"{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset0\\cpg1253 A;}}\\f0\\'e1}", "α"},
        {"{\\rtf1\\ansi \\u1078?\\u1078\\'3f}", "жж"},
        {"{\\rtf1\\ansi\\uc2 \\u1078??x\\uc0\\u1078 y}", "жxжy"},
        {"{\\rtf1\\ansi \\u-4064?\\u8212\\emdash z}", "\xef\x80\xa0—z"},
        {"{\\rtf1\\ansi \\u-10179?\\u-8704?}", "😀"},
        {"{\\rtf1\\ansi \\uc1\\u1078{\\b}x}", "жx"}, // a group ends the skipping
        {"{\\rtf1\\ansi\\deff1{\\fonttbl{\\f0 A;}{\\f1\\fcharset238 B;}}\\'9a}", "š"},
        {"{\\rtf1\\ansi a\\{b\\}c\\\\d\\-e\\_f}", "a{b}c\\d\u00ade\u2011f"},
    };
    for (const Case& c : cases) {
        QTextDocument doc;
        ReadRtf(c.rtf, doc);
        EXPECT_EQ(doc.toPlainText(), QString::fromUtf8(c.text)) << c.rtf;
    }
}

TEST(RtfReader, SuperscriptAndSubscript)
{
    QTextDocument doc;
    ReadRtf("{\\rtf1\\ansi\\fs20 a\\up6 b\\up0 c\\dn4 d\\dn0 e\\super f\\nosupersub g\\sub h\\plain i}", doc);
    EXPECT_EQ(doc.toPlainText(), "abcdefghi");
    struct {
        int pos;
        qint32 offset;
        QTextCharFormat::VerticalAlignment align;
    } want[] = {{0, 0, QTextCharFormat::AlignNormal},  {1, 60, QTextCharFormat::AlignSuperScript},
                {2, 0, QTextCharFormat::AlignNormal},  {3, -40, QTextCharFormat::AlignSubScript},
                {4, 0, QTextCharFormat::AlignNormal},  {5, 0, QTextCharFormat::AlignSuperScript},
                {6, 0, QTextCharFormat::AlignNormal},  {7, 0, QTextCharFormat::AlignSubScript},
                {8, 0, QTextCharFormat::AlignNormal}};
    for (const auto& w : want) {
        QTextCursor c(&doc);
        c.setPosition(w.pos + 1);
        EXPECT_EQ(Cf(doc, w.pos).yOffset, w.offset) << w.pos;
        EXPECT_EQ(c.charFormat().verticalAlignment(), w.align) << w.pos;
    }
    // \plain sets the size back to 12 points.
    EXPECT_EQ(Cf(doc, 8).yHeight, 240);
}

TEST(RtfReader, PicturesBecomeImages)
{
    const QImage img = Checker(4, 3);
    // A DIB: 40-byte header, 24 bits, rows bottom first, padded to 4 bytes.
    QByteArray dib;
    {
        QByteArray h(40, '\0');
        auto put = [&](int at, quint32 v, int n) {
            for (int i = 0; i < n; ++i)
                h[at + i] = char((v >> (8 * i)) & 0xFF);
        };
        put(0, 40, 4);
        put(4, 2, 4);
        put(8, 2, 4);
        put(12, 1, 2);
        put(14, 24, 2);
        dib = h;
        // bottom row: blue, green; top row: red, white
        dib += QByteArray("\xff\x00\x00\x00\xff\x00\x00\x00", 8);
        dib += QByteArray("\x00\x00\xff\xff\xff\xff\x00\x00", 8);
    }
    const QByteArray rtf = "{\\rtf1\\ansi a{\\pict\\pngblip\\picw4\\pich3\\picwgoal1200\\pichgoal900\n" +
                           Hex(PngBytes(img)) + "}b{\\*\\shppict{\\pict\\dibitmap0\\picw2\\pich2 " + Hex(dib) +
                           "}}{\\nonshppict{\\pict\\wmetafile8 0100}}c{\\pict\\jpegblip\\picscalex50\\picscaley50 " +
                           Hex([&] {
                               QByteArray j;
                               QBuffer b(&j);
                               b.open(QIODevice::WriteOnly);
                               Checker(10, 8).save(&b, "JPEG");
                               return j;
                           }()) +
                           "}d}";
    QTextDocument doc;
    ASSERT_TRUE(ReadRtf(rtf, doc));
    EXPECT_EQ(doc.toPlainText(), QString("a") + QChar(0xFFFC) + "b" + QChar(0xFFFC) + "c" + QChar(0xFFFC) + "d");
    const QList<QTextImageFormat> images = Images(doc);
    ASSERT_EQ(images.size(), 3);
    // PNG: shown at the goal size (twips / 15), the pixels as they were.
    EXPECT_DOUBLE_EQ(images[0].width(), 80);
    EXPECT_DOUBLE_EQ(images[0].height(), 60);
    EXPECT_EQ(DocumentImage(doc, images[0]).convertToFormat(QImage::Format_RGB32), img);
    // DIB: the picture's own size; the top-left pixel is red.
    const QImage d = DocumentImage(doc, images[1]);
    ASSERT_EQ(d.size(), QSize(2, 2));
    EXPECT_EQ(QColor(d.pixel(0, 0)), QColor(255, 0, 0));
    EXPECT_EQ(QColor(d.pixel(1, 1)), QColor(0, 255, 0));
    EXPECT_DOUBLE_EQ(images[1].width(), 2);
    // JPEG, scaled to half.
    EXPECT_EQ(DocumentImage(doc, images[2]).size(), QSize(10, 8));
    EXPECT_DOUBLE_EQ(images[2].width(), 5);
    EXPECT_FALSE(IsLegacyObject(images[0]));
}

TEST(RtfReader, LegacyObjectShowsItsResultAndKeepsItsBytes)
{
    const QByteArray png = Hex(PngBytes(Checker(3, 3)));
    const QByteArray object = "{\\object\\objemb{\\*\\objclass Paint.Picture}\\objw1500\\objh750"
                              "{\\*\\objdata 01050000020000000d0000005061696e742e5069637475726500}"
                              "{\\result{\\pict\\pngblip\\picw3\\pich3 " +
                              png + "}}}";
    const QByteArray bare = "{\\object\\objemb{\\*\\objdata 0105}}";
    // A metafile we cannot draw is kept the same way.
    const QByteArray metafile = "{\\pict\\wmetafile8\\picw100\\pich50\\picwgoal600\\pichgoal300 0100090000}";
    QTextDocument doc;
    ReadRtf("{\\rtf1\\ansi x" + object + "y" + bare + metafile + "\\par}", doc);
    EXPECT_EQ(doc.toPlainText(), QString("x") + QChar(0xFFFC) + "y" + QChar(0xFFFC) + QChar(0xFFFC));
    const QList<QTextImageFormat> images = Images(doc);
    ASSERT_EQ(images.size(), 3);
    EXPECT_EQ(images[2].property(kRtfRawGroupProperty).toByteArray(), metafile);
    EXPECT_DOUBLE_EQ(images[2].width(), 40);
    EXPECT_TRUE(IsLegacyObject(images[0]));
    EXPECT_EQ(images[0].property(kRtfRawGroupProperty).toByteArray(), object);
    EXPECT_EQ(DocumentImage(doc, images[0]).size(), QSize(3, 3));
    EXPECT_DOUBLE_EQ(images[0].width(), 100); // \objw in twips
    EXPECT_DOUBLE_EQ(images[0].height(), 50);
    // No result picture: a placeholder.
    EXPECT_EQ(images[1].property(kRtfRawGroupProperty).toByteArray(), bare);
    EXPECT_FALSE(DocumentImage(doc, images[1]).isNull());

    // Written back byte for byte, and read again the same.
    const QByteArray out = WriteRtf(doc);
    EXPECT_TRUE(out.contains(object));
    EXPECT_TRUE(out.contains(bare));
    EXPECT_TRUE(out.contains(metafile));
    QTextDocument again;
    ReadRtf(out, again);
    const QList<QTextImageFormat> images2 = Images(again);
    ASSERT_EQ(images2.size(), 3);
    EXPECT_EQ(images2[0].property(kRtfRawGroupProperty).toByteArray(), object);
    EXPECT_EQ(WriteRtf(again), out);
}

// Reading into a cursor replaces the selection and keeps the final paragraph
// mark; reading a whole document does not add an empty last line.
TEST(RtfReader, IntoCursorAndWholeDocument)
{
    const QByteArray rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 one\\par two\\par\r\n}";
    QTextDocument doc;
    ReadRtf(rtf, doc);
    EXPECT_EQ(doc.toPlainText(), "one\ntwo");

    QTextDocument target;
    QTextCursor c(&target);
    c.insertText("<XX>");
    c.setPosition(1);
    c.setPosition(3, QTextCursor::KeepAnchor);
    EXPECT_TRUE(ReadRtf(rtf, c));
    EXPECT_EQ(target.toPlainText(), "<one\ntwo\n>");
    EXPECT_EQ(c.position(), 9);
    target.undo();
    EXPECT_EQ(target.toPlainText(), "<XX>");

    // An empty document keeps the format of its only paragraph mark for new text.
    QTextDocument empty;
    ReadRtf("{\\rtf1\\ansi{\\fonttbl{\\f0 Verdana;}}\\pard\\f0\\fs32\\par}", empty);
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_EQ(FromTextCharFormat(empty.begin().charFormat()).FaceName(), "Verdana");
    EXPECT_EQ(FromTextCharFormat(empty.begin().charFormat()).yHeight, 320);

    // Not RTF: inserted as plain text.
    QTextDocument text;
    EXPECT_FALSE(ReadRtf("just text\r\nmore", text));
    EXPECT_EQ(text.toPlainText(), "just text\nmore");
    EXPECT_TRUE(LooksLikeRtf("  \r\n{\\rtf1}"));
    EXPECT_FALSE(LooksLikeRtf("{rtf1}"));
}

// Damaged input: whatever the bytes, the reader returns, keeps what came before
// the damage, and never allocates for what is not there.
TEST(RtfReader, DamagedInputs)
{
    const QByteArray deep = "{\\rtf1 a" + QByteArray(100000, '{') + "b" + QByteArray(100000, '}') + "c}";
    const QByteArray deepOpen = "{\\rtf1 a" + QByteArray(100000, '{') + "\\b x";
    struct Case {
        QByteArray rtf;
        const char* startsWith;
    } cases[] = {
        {"{\\rtf1 abc", "abc"},
        {"{\\rtf1 abc}}}}def", "abc"},
        {"{\\rtf1 a{\\b b}}}c}", "ab"},
        {"{\\rtf1 a{{{{\\b b", "ab"},
        {"{\\rtf1 a\\'e", "a"},
        {"{\\rtf1 a\\'", "a"},
        {"{\\rtf1 a\\'zz b}", "azz b"},
        {"{\\rtf1 a\\", "a"},
        {"{\\rtf1 a{\\pict\\pngblip 89504e47", "a"},
        {"{\\rtf1 a{\\pict\\pngblip 89504e470d0a1a0a0000000d49484452ffffffffffffffff}b}", "a"},
        {"{\\rtf1 a{\\pict\\dibitmap0 28000000ffffff7fffffff7f01002000}b}", "a"},
        {"{\\rtf1 a{\\pict\\wbitmap0\\picw100000\\pich100000\\wbmbitspixel24 00}b}", "a"},
        {"{\\rtf1 a\\bin999999999 xyz}", "a"},
        {"{\\rtf1 a\\bin-5 xyz}", "axyz"},
        {"{\\rtf1 a{\\pict\\bin2147483647 x}", "a"},
        {"{\\rtf1 a\\uc2147483647\\u65 xyz}b", "aA"},
        {"{\\rtf1 a\\fs99999999999999999999 b\\u99999999999 c}", "ab"},
        {"{\\rtf1 a{\\object{\\*\\objdata 0102", "a"},
        {"{\\rtf1 a{\\object{\\result{\\pict\\pngblip 00}}}b}", "a"},
        {"{\\rtf1{\\fonttbl{\\f0\\fcharset999999 X;}{\\f1\\fcharset-3 Y", ""},
        {"{\\rtf1{\\colortbl;\\red999\\green-4\\blue;}\\cf1 a\\cf77 b}", "ab"},
        {"{\\rtf1 " + QByteArray("\\abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz x") + "}", ""},
        {deep, "ac"},
        {deepOpen, "a"},
        {QByteArray("{\\rtf1 a\0b}", 11), "a"},
    };
    for (const Case& c : cases) {
        QTextDocument doc;
        ReadRtf(c.rtf, doc);
        EXPECT_TRUE(doc.toPlainText().startsWith(QString::fromUtf8(c.startsWith)))
            << c.rtf.left(80).constData() << " -> " << doc.toPlainText().left(40).toStdString();
        // The writer can always write what the reader made, and read it back.
        QTextDocument again;
        ReadRtf(WriteRtf(doc), again);
        EXPECT_EQ(again.toPlainText(), doc.toPlainText()) << c.rtf.left(80).constData();
    }
}

// Every cut of a file that holds each kind of group, and every byte turned into
// a brace or a backslash, still reads, and what it gives can be written and read.
TEST(RtfReader, EveryTruncationAndBraceDamage)
{
    const QByteArray full =
        "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fcharset0 Arial;}{\\f1\\fcharset204 T;}}"
        "{\\colortbl ;\\red255\\green0\\blue0;}\\uc1\\pard\\f0\\fs20 a\\b b\\b0\\cf1 c\\'e4\\u1078?"
        "{\\pict\\pngblip\\picw1\\pich1 " +
        Hex(PngBytes(Checker(1, 1))) +
        "}{\\object\\objemb{\\*\\objdata 0102}{\\result{\\pict\\dibitmap0 00}}}\\bin3 xyz"
        "{\\*\\x y}\\f1\\'e4\\par}";
    auto check = [](const QByteArray& rtf) {
        QTextDocument doc;
        ReadRtf(rtf, doc);
        QTextDocument again;
        ReadRtf(WriteRtf(doc), again);
        EXPECT_EQ(again.toPlainText(), doc.toPlainText()) << rtf.constData();
    };
    for (int n = 0; n <= full.size(); ++n)
        check(full.left(n));
    for (int i = 0; i < full.size(); ++i)
        for (char c : {'{', '}', '\\'}) {
            QByteArray bad = full;
            bad[i] = c;
            check(bad);
        }
}

// A kept group that has been scaled since it was read is written with its new
// scale; everything else in it stays as it was.
TEST(RtfReader, ScaledLegacyObjectKeepsItsNewScale)
{
    const QByteArray object = "{\\object\\objemb\\objscalex50 \\objscaley50{\\*\\objdata 01\\bin2 }{}\\objw1500\\objh750"
                              "{\\result{\\pict\\wmetafile8\\picscalex10 00}}}";
    const QByteArray metafile = "{\\pict\\wmetafile8\\picwgoal600\\pichgoal300 0100}";
    QTextDocument doc;
    ReadRtf("{\\rtf1\\ansi " + object + metafile + "}", doc);
    const QList<QTextImageFormat> images = Images(doc);
    ASSERT_EQ(images.size(), 2);
    EXPECT_DOUBLE_EQ(images[0].width(), 50);
    EXPECT_DOUBLE_EQ(images[0].height(), 25);
    // Twice as wide, three times as high; the picture half its size.
    for (int i = 0; i < 2; ++i) {
        QTextCursor c(&doc);
        c.setPosition(i);
        c.setPosition(i + 1, QTextCursor::KeepAnchor);
        QTextImageFormat f = images[i];
        f.setWidth(images[i].width() * (i == 0 ? 2 : 0.5));
        f.setHeight(images[i].height() * (i == 0 ? 3 : 0.5));
        c.setCharFormat(f);
    }
    const QByteArray out = WriteRtf(doc);
    EXPECT_TRUE(out.contains("{\\object\\objscalex100\\objscaley150\\objemb{\\*\\objdata 01\\bin2 }{}\\objw1500\\objh750"
                             "{\\result{\\pict\\wmetafile8\\picscalex10 00}}}"))
        << out.constData();
    EXPECT_TRUE(out.contains("{\\pict\\picscalex50\\picscaley50\\wmetafile8\\picwgoal600\\pichgoal300 0100}"))
        << out.constData();
    QTextDocument back;
    ReadRtf(out, back);
    const QList<QTextImageFormat> again = Images(back);
    ASSERT_EQ(again.size(), 2);
    EXPECT_DOUBLE_EQ(again[0].width(), 100);
    EXPECT_DOUBLE_EQ(again[0].height(), 75);
    EXPECT_DOUBLE_EQ(again[1].width(), 20);
    EXPECT_EQ(WriteRtf(back), out);
}

// Random edits of two rich fixtures: every result reads, and what the reader
// made is written and read back to the same text.
TEST(RtfReader, RandomDamageRoundTrips)
{
    const QByteArray seeds[] = {
        "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fcharset0 Arial;}{\\f1\\fcharset128 T;}}{\\colortbl ;\\red255\\green0\\blue0;}\\uc1\\pard\\f0\\fs20 a\\b b\\b0\\cf1 c\\'e4\\u1078?\\f1\\'82\\'a0{\\pict\\dibitmap0\\picw2\\pich2 28000000020000000200000001001800000000000000000000000000000000000000000000ff0000ff00000000ff0000ffffff0000}{\\object\\objemb{\\*\\objdata 0102}{\\result{\\pict\\wbitmap0\\picw2\\pich2\\wbmbitspixel24\\wbmwidthbytes6 ffffff000000ffffff000000}}}\\bin3 xyz{\\*\\x y}\\up6 q\\dn3 r\\super s\\par}",
        "{\\rtf1\\ansi\\ansicpg1250\\uc1\\deff0{\\fonttbl{\\f0\\froman\\fcharset238{\\*\\panose 02}Times CE;}{\\f1 Arial;}}{\\stylesheet{\\f0 Normal;}}{\\info{\\title K}}{\\*\\g x;}\\pard\\plain \\f0 {\\'e4}{\\b\\f1 A\\emdash B}{\\field{\\*\\fldinst H}{\\fldrslt link}}{\\object\\objemb\\objw300\\objh300{\\*\\objdata 01\\bin2 }{}{\\result{\\*\\shppict{\\pict\\wmetafile8 00}}}}\\tab t\\line l\\par}",
    };
    std::mt19937 rng(777); // fixed: a failure repeats
    const char alphabet[] = "{}\\'0123456789abcdefuxbinpictobjectresult -;?*";
    for (int iter = 0; iter < 3000; ++iter) {
        QByteArray b = seeds[iter % 2];
        const int edits = 1 + rng() % 8;
        for (int e = 0; e < edits; ++e) {
            const int pos = rng() % b.size();
            switch (rng() % 3) {
            case 0: b[pos] = alphabet[rng() % (sizeof alphabet - 1)]; break;
            case 1: b.insert(pos, alphabet[rng() % (sizeof alphabet - 1)]); break;
            case 2: b.remove(pos, 1 + rng() % 4); break;
            }
        }
        QTextDocument doc;
        ReadRtf(b, doc);
        const QByteArray out = WriteRtf(doc);
        QTextDocument again;
        ReadRtf(out, again);
        ASSERT_EQ(again.toPlainText(), doc.toPlainText()) << b.constData();
        QTextCursor c(&again);
        c.setPosition(again.characterCount() / 2);
        ReadRtf(b, c);
    }
}

// Hidden text (\v) is not card text: it is dropped with whatever it holds, up to
// \v0, \plain or the end of its group. A hidden paragraph mark joins its
// paragraph to the next, as the text shows without the hidden parts.
TEST(RtfReader, HiddenTextIsDropped)
{
    const QByteArray png = Hex(PngBytes(Checker(2, 2)));
    struct Case {
        QByteArray rtf;
        const char* text; // UTF-8, paragraphs joined by '\n'
    } cases[] = {
        {"{\\rtf1\\ansi a{\\v hidden}b}", "ab"},
        {"{\\rtf1\\ansi a\\v hidden\\v0 b}", "ab"},
        {"{\\rtf1\\ansi a\\v1 hidden\\plain b}", "ab"},
        {"{\\rtf1\\ansi a\\b\\v x\\v0 b}", "ab"},
        {"{\\rtf1\\ansi a\\v \\'e4\\u1078?\\tab\\emdash\\~\\line{\\b y}\\v0 b}", "ab"},
        {"{\\rtf1\\ansi a\\v{\\pict\\pngblip " + png + "}\\v0 b}", "ab"},
        {"{\\rtf1\\ansi a{\\v\\object\\objemb{\\*\\objdata 01}{\\result{\\pict\\pngblip " + png + "}}}b}", "ab"},
        {"{\\rtf1\\ansi one\\v  note\\par\\v0 two\\par three}", "onetwo\nthree"},
        {"{\\rtf1\\ansi one\\par{\\v gone\\par}two}", "one\ntwo"},
    };
    for (const Case& c : cases) {
        QTextDocument doc;
        ReadRtf(c.rtf, doc);
        EXPECT_EQ(doc.toPlainText(), QString::fromUtf8(c.text)) << c.rtf.left(80).constData();
    }
    // What is left keeps its own formats.
    QTextDocument doc;
    ReadRtf("{\\rtf1\\ansi a\\b\\v x\\v0 b}", doc);
    EXPECT_FALSE(Cf(doc, 0).dwEffects & CFE_BOLD);
    EXPECT_TRUE(Cf(doc, 1).dwEffects & CFE_BOLD);
}

// Nested tables: each nested row ends a paragraph (its \nestrow stands inside the
// ignorable \nesttableprops group), and the \nonesttables fallback for readers
// without nested tables is not read as well.
TEST(RtfReader, NestedTableRowsEndParagraphsAndFallbackIsSkipped)
{
    const QByteArray outer = "\\pard\\intbl\\itap1 A\\cell\r\n";
    const QByteArray nested =
        "\\pard\\intbl\\itap2 b1\\nestcell b2\\nestcell{\\*\\nesttableprops\\trowd\\irow0\\cellx1000\\cellx2000\\nestrow}"
        "FALLBACK1\r\n"
        "\\pard\\intbl\\itap2 c1\\nestcell c2\\nestcell{\\*\\nesttableprops\\trowd\\irow1\\cellx1000\\cellx2000\\nestrow}"
        "FALLBACK2\r\n";
    const QByteArray end = "\\pard\\intbl\\itap1 \\cell\\trowd\\cellx3000\\cellx6000\\row\r\n\\pard after\\par}";
    struct Case {
        const char* fallback; // the group after each nested row
    } cases[] = {
        {"{\\nonesttables\\par}"},
        {"{\\nonesttables b1 b2\\par}"},
        {""},
    };
    for (const Case& c : cases) {
        QByteArray rtf = "{\\rtf1\\ansi " + outer + nested + end;
        rtf.replace("FALLBACK1", c.fallback);
        rtf.replace("FALLBACK2", QByteArray(c.fallback).replace("b1 b2", "c1 c2"));
        QTextDocument doc;
        ReadRtf(rtf, doc);
        EXPECT_EQ(doc.toPlainText(), "A\tb1\tb2\t\nc1\tc2\t\n\t\nafter") << c.fallback;
    }
}

// A font name may hold ';' when it is escaped, as \'3b or as \; in the table.
TEST(RtfReader, EscapedSemicolonInFontName)
{
    QTextDocument doc;
    ReadRtf("{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset0 Semi\\'3bColon;}{\\f1 A\\;B;}{\\f2\\fcharset128 C\\'3bD;}}"
            "\\f0 x\\f1 y\\f2 z}",
            doc);
    EXPECT_EQ(doc.toPlainText(), "xyz");
    EXPECT_EQ(Cf(doc, 0).FaceName(), "Semi;Colon");
    EXPECT_EQ(Cf(doc, 1).FaceName(), "A;B");
    EXPECT_EQ(Cf(doc, 2).FaceName(), "C;D");
}

// A word processor's runs name a font per kind of text: \loch\f for low ANSI,
// \hich\af for high ANSI, \dbch\af for double-byte text. Each character shows in
// the font of its kind, and \'hh bytes decode in the font of the kind last named.
TEST(RtfReader, AssociatedFontsOfWordProcessorRuns)
{
    const QByteArray rtf =
        "{\\rtf1\\ansi\\ansicpg1252\\uc1\\deff31507\\deflang1033\\deflangfe2052{\\fonttbl"
        "{\\f13\\fbidi \\fnil\\fcharset134\\fprq2{\\*\\panose 02010600030101010101}SimSun{\\*\\falt \\'cb\\'ce\\'cc\\'e5};}"
        "{\\f31503\\fbidi \\froman\\fcharset0\\fprq2 Bidi Serif;}"
        "{\\f31505\\fbidi \\fnil\\fcharset128\\fprq1 MS Mincho;}"
        "{\\f31506\\fbidi \\fswiss\\fcharset0\\fprq2 Calibri;}"
        "{\\f31507\\fbidi \\froman\\fcharset0\\fprq2 Times New Roman;}}\r\n"
        "\\pard\\plain \\ltrpar\\ql \\rtlch\\fcs1 \\af31507\\afs22\\alang1025 \\ltrch\\fcs0 "
        "\\fs22\\lang1033\\langfe2052\\loch\\f31506\\hich\\af31506\\dbch\\af31505\\cgrid\\langnp1033\\langfenp2052 "
        "{\\rtlch\\fcs1 \\af31507 \\ltrch\\fcs0 \\insrsid1 Hello }"
        "{\\rtlch\\fcs1 \\af31507 \\ltrch\\fcs0 \\lang1033\\langfe2052\\dbch\\af13\\insrsid1 \\'c4\\'e3\\'ba\\'c3}"
        "{\\rtlch\\fcs1 \\af31507 \\ltrch\\fcs0 \\insrsid1 \\'82\\'a0}"
        "{\\rtlch\\fcs1 \\af31503 \\ltrch\\fcs0 \\f31505\\hich\\af31505\\dbch\\af31505\\loch\\f31505 text}"
        "{\\rtlch\\fcs1 \\af31507 \\ltrch\\fcs0 \\hich\\af31506\\dbch\\af31505\\loch\\f31506 caf\\hich\\af31506\\dbch\\af31505"
        "\\loch\\f31506 \\hich\\f31506 \\'e9}"
        "{\\rtlch\\fcs1 \\af31507 \\ltrch\\fcs0 \\uc2\\u26085\\'93\\'fa x}"
        "{\\hich\\af31503\\loch\\f31507 \\'e9}{\\f31503 \\'e9}"
        "\\par}";
    QTextDocument doc;
    ASSERT_TRUE(ReadRtf(rtf, doc));
    const QString text = QString::fromUtf8("Hello 你好あtextcafé日 xéé");
    ASSERT_EQ(doc.toPlainText(), text);
    struct Want {
        const char* chars; // UTF-8
        const char* face;
        int charset;
    } want[] = {
        {"Hello ", "Calibri", 0},  // ASCII in the low font, though \dbch was named last
        {"你好", "SimSun", 134},   // GBK bytes in the run's own \dbch\af font
        {"あ", "MS Mincho", 128},  // Shift-JIS bytes in the paragraph's \dbch\af font
        {"text", "MS Mincho", 128}, // \loch\f; the \af after \rtlch is not this run's font
        {"café", "Calibri", 0},    // \hich\f: the byte is Windows-1252
        {"日", "MS Mincho", 128},  // \uN of East Asian text in the double-byte font
        {" x", "Calibri", 0},
        {"é", "Times New Roman", 0}, // \loch named last: the byte is low text
        {"é", "Bidi Serif", 0},      // a bare \f
    };
    int pos = 0;
    for (const Want& w : want) {
        const QString chars = QString::fromUtf8(w.chars);
        ASSERT_EQ(text.mid(pos, chars.size()), chars);
        for (int i = 0; i < chars.size(); ++i) {
            const CHARFORMAT f = Cf(doc, pos + i);
            EXPECT_EQ(f.FaceName(), w.face) << w.chars << " " << i;
            EXPECT_EQ(f.bCharSet, w.charset) << w.chars << " " << i;
        }
        pos += int(chars.size());
    }

    // Without any of these words, as the rich-edit control writes, \f alone decides.
    QTextDocument plain;
    ReadRtf("{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset0 Arial;}{\\f1\\fcharset128 MS Mincho;}}\\f0 a\\u26085?\\f1 \\'82\\'a0b}",
            plain);
    EXPECT_EQ(plain.toPlainText(), QString::fromUtf8("a日あb"));
    EXPECT_EQ(Cf(plain, 1).FaceName(), "Arial");
    EXPECT_EQ(Cf(plain, 3).FaceName(), "MS Mincho");
}

// The fonts the words of a run name, and the font of each kind of character and
// of \'hh bytes.
TEST(RtfReader, FontOfCharacterKinds)
{
    using rtfread::TextClass;
    // Words as in the RTF, without backslashes: "f1", "af2", "loch", "rtlch".
    auto fontsOf = [](const QString& words) {
        rtfread::RunFonts f;
        for (const QString& w : words.split(u' ', Qt::SkipEmptyParts)) {
            if (w == "loch" || w == "hich" || w == "dbch")
                rtfread::SetTextClass(f, w == "loch" ? TextClass::Low : w == "hich" ? TextClass::High : TextClass::Double);
            else if (w == "rtlch" || w == "ltrch")
                rtfread::SetDirection(f);
            else if (w.startsWith("af"))
                rtfread::SetAssociatedFont(f, w.mid(2).toInt());
            else
                rtfread::SetFont(f, w.mid(1).toInt());
        }
        return f;
    };
    const char* const defaults = "loch f1 hich af2 dbch af3"; // a paragraph's, ending with \dbch
    struct Case {
        QString words;
        char32_t c;
        int font;
    } cases[] = {
        {"", U'a', -1},
        {"f5", U'a', 5},
        {"f5", U'日', 5},
        {"f5", U'é', 5},
        {defaults, U'a', 1},
        {defaults, U'\t', 1},
        {defaults, U'日', 3},
        {defaults, U'あ', 3},
        {defaults, U'ア', 3},
        {defaults, U'한', 3},
        {defaults, U'，', 3},
        {defaults, U'。', 3},
        {defaults, U'ｱ', 3},
        {defaults, U'\U00020B9F', 3},
        {defaults, U'é', 1}, // high ANSI only after \hich
        {defaults, U'ж', 1},
        {QString(defaults) + " hich", U'é', 2},
        {QString(defaults) + " hich", U'😀', 2},
        {QString(defaults) + " hich", U'a', 1},
        {QString(defaults) + " hich f4", U'é', 4},
        {QString(defaults) + " hich f4", U'a', 4},
        {QString(defaults) + " rtlch af9 ltrch", U'日', 3}, // the right-to-left font
        {QString(defaults) + " rtlch af9 ltrch dbch af8", U'日', 8},
        {QString(defaults) + " f7", U'a', 7}, // \f names the font of the current kind too
        {QString(defaults) + " f7", U'日', 7},
        {QString(defaults) + " loch f7", U'日', 3},
        {"af6", U'日', -1},
        {"f1 loch af6", U'a', 1},
        {"f1 dbch af6 loch", U'日', 6},
    };
    for (const Case& k : cases)
        EXPECT_EQ(rtfread::CharFont(fontsOf(k.words), k.c), k.font) << k.words.toStdString() << " " << int(k.c);

    struct Bytes {
        QString words;
        int font;
    } bytes[] = {
        {"", -1},       {"f5", 5}, {defaults, 3}, {QString(defaults) + " hich", 2}, {QString(defaults) + " loch", 1},
        {"f5 dbch", 5}, // no double-byte font named: the low one
    };
    for (const Bytes& b : bytes)
        EXPECT_EQ(rtfread::BytesFont(fontsOf(b.words)), b.font) << b.words.toStdString();
}
