// Fuzz target for the RTF reader: any bytes are read into a QTextDocument. The
// reader must never crash, hang or allocate without bound; what it read must
// write out as RTF, and that RTF must read again to the same plain text.
//
// Build and run: see tests/fuzz/run.sh and the README.
#include "platform/rtfimages.h"
#include "platform/rtfreader.h"
#include "platform/rtfwriter.h"
#include "tests/cards/deck_fixture.h"
#include "tests/fuzz/fuzz_common.h"

#include <QBuffer>
#include <QImage>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <cstdint>

namespace {

QByteArray ImageBytes(const QImage& img, const char* format)
{
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, format);
    return bytes;
}

QImage Checker(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, (x + y) % 2 ? qRgb(255, 0, 0) : qRgb(0, 0, 255));
    return img;
}

// A 2x2 24-bit DIB: header and two rows of two pixels.
QByteArray Dib()
{
    kxtest::Bytes b;
    b.u32(40).u32(2).u32(2).u16(1).u16(24).zeros(24);
    b.raw("\xff\x00\x00\x00\xff\x00\x00\x00", 8).raw("\x00\x00\xff\xff\xff\xff\x00\x00", 8);
    return b;
}

kxfuzz::Seeds MakeSeeds()
{
    kxfuzz::Seeds seeds;
    seeds.append({QStringLiteral("deck-side"), deckfix::Rtf("der Hund")});
    seeds.append({QStringLiteral("rich-edit"),
                  "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1031{\\fonttbl{\\f0\\fswiss\\fprq2\\fcharset0 Arial;}"
                  "{\\f1\\froman\\fprq2\\fcharset204 Times New Roman CYR;}}\r\n"
                  "{\\colortbl ;\\red255\\green0\\blue0;}\r\n"
                  "\\viewkind4\\uc1\\pard\\f0\\fs20 M\\'e4dchen \\b fett\\b0  \\cf1 rot\\cf0\\par\r\n"
                  "\\f1\\fs28\\'e4 \\u1078?\\f0\\fs20\\par\r\n}\r\n"});
    seeds.append({QStringLiteral("effects"),
                  "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset128 MS Mincho;}}\\f0 \\i it\\i0 \\ul un\\ulnone "
                  "\\strike st\\strike0 \\super 2\\nosupersub \\sub x\\nosupersub\\line\\tab "
                  "{\\*\\generator x;}\\uc2\\u-3913??\\f1\\'82\\'a0\\par}"});
    seeds.append({QStringLiteral("pictures"),
                  "{\\rtf1\\ansi a{\\pict\\pngblip\\picw4\\pich3\\picwgoal1200\\pichgoal900\n" +
                      ImageBytes(Checker(4, 3), "PNG").toHex() + "}b{\\*\\shppict{\\pict\\dibitmap0\\picw2\\pich2 " +
                      Dib().toHex() + "}}{\\nonshppict{\\pict\\wmetafile8 0100}}c{\\pict\\jpegblip\\picscalex50\\picscaley50 " +
                      ImageBytes(Checker(10, 8), "JPEG").toHex() + "}d}"});
    seeds.append({QStringLiteral("object"),
                  "{\\rtf1\\ansi x{\\object\\objemb{\\*\\objclass Paint.Picture}\\objw1500\\objh750"
                  "{\\*\\objdata 01050000020000000e000000}{\\result{\\pict\\pngblip\\picw3\\pich3 " +
                      ImageBytes(Checker(3, 3), "PNG").toHex() + "}}}y{\\object\\objemb{\\*\\objdata 0105}}"
                      "{\\pict\\wmetafile8\\picw100\\pich50\\picwgoal600\\pichgoal300 0100090000}\\par}"});
    seeds.append({QStringLiteral("binary"), "{\\rtf1 a{\\pict\\pngblip\\bin4 \x89PNG}b}"});
    seeds.append({QStringLiteral("plain"), "plain text\r\nsecond line \xe4\n"});

    // What the writer makes of a formatted document with a picture.
    QTextDocument doc;
    QTextCursor c(&doc);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    bold.setFontFamilies({QStringLiteral("Times New Roman")});
    bold.setForeground(QColor(0x33, 0x66, 0x99));
    c.insertText(QStringLiteral("fett \u00DF \u20AC \U0001F600"), bold);
    c.insertBlock();
    InsertImage(c, Checker(2, 2));
    c.insertText(QStringLiteral("\tend"));
    seeds.append({QStringLiteral("written"), WriteRtf(doc)});
    return seeds;
}

const QList<QByteArray> kDictionary = {
    "{\\rtf1", "\\ansi", "\\ansicpg", "\\deff", "{\\fonttbl", "\\fcharset", "{\\colortbl", "\\red", "\\green",
    "\\blue", "\\par", "\\pard", "\\line", "\\tab", "\\b", "\\b0", "\\i", "\\ul", "\\ulnone", "\\strike",
    "\\super", "\\sub", "\\nosupersub", "\\plain", "\\f", "\\fs", "\\cf", "\\highlight", "\\u", "\\uc", "\\'",
    "{\\*", "{\\pict", "\\pngblip", "\\jpegblip", "\\dibitmap", "\\wbitmap", "\\wmetafile", "\\picw", "\\pich",
    "\\picwgoal", "\\pichgoal", "\\picscalex", "\\picscaley", "\\bin", "{\\object", "\\objemb", "{\\*\\objdata",
    "{\\result", "{\\*\\shppict", "{\\nonshppict", "\\objw", "\\objh", "\\wbmbitspixel", "\\wbmwidthbytes",
    "89504e470d0a1a0a", "28000000", "{\\stylesheet", "{\\info", "\\~", "\\-", "\\_", "\\{", "\\}", "\\\\",
};

// The text without what the writer leaves out: control characters (the
// plain-text reader keeps them; RTF has no form for them) and object marks
// (U+FFFC), which the writer writes only for the pictures they stand for.
QString Comparable(QString text)
{
    text.removeIf([](QChar c) { return (c.unicode() < 0x20 && c != u'\t' && c != u'\n') || c.unicode() == 0xFFFC; });
    return text;
}

// The text with everything outside printable ASCII as \u{hex}.
QByteArray Escaped(const QString& text)
{
    QByteArray out;
    for (QChar c : text)
        out += c.unicode() >= 0x20 && c.unicode() < 0x7F ? QByteArray(1, char(c.unicode()))
                                                         : "\\u{" + QByteArray::number(c.unicode(), 16) + "}";
    return out;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    kxfuzz::Init(argc, argv, "fuzz_rtf", kxfuzz::App::Gui, MakeSeeds, kDictionary);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input = kxfuzz::ToBytes(data, size);
    QTextDocument doc;
    const bool isRtf = ReadRtf(input, doc);
    if (isRtf != LooksLikeRtf(input))
        kxfuzz::Fail("ReadRtf and LooksLikeRtf disagree");

    // Inserting at a cursor inside text takes the same bytes.
    QTextDocument into;
    QTextCursor at(&into);
    at.insertText(QStringLiteral("ab"));
    at.setPosition(1);
    ReadRtf(input, at);

    const QByteArray written = WriteRtf(doc);
    QTextDocument again;
    if (!ReadRtf(written, again))
        kxfuzz::Fail("the writer's output is not read as RTF");
    if (Comparable(again.toPlainText()) != Comparable(doc.toPlainText())) {
        std::fprintf(stderr, "read:    %s\nwritten: %s\nreread:  %s\n", Escaped(doc.toPlainText()).constData(),
                     written.constData(), Escaped(again.toPlainText()).constData());
        kxfuzz::Fail("written RTF reads back to other text");
    }
    return 0;
}
