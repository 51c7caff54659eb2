#include "platform/charformatbridge.h"
#include "platform/rtfimages.h"
#include "platform/rtfreader.h"
#include "platform/rtfwriter.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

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
