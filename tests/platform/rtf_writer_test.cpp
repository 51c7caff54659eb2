#include "platform/charformatbridge.h"
#include "platform/rtfimages.h"
#include "platform/rtfreader.h"
#include "platform/rtfwriter.h"

#include <gtest/gtest.h>

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace {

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
    c.insertText("Plain {braces} \\ and ", plain);
    QTextCharFormat bold = plain;
    bold.setFontWeight(QFont::Bold);
    c.insertText(QString::fromUtf8("bold ä"), bold);
    QTextCharFormat red = plain;
    red.setForeground(QColor(255, 0, 0));
    red.setFontUnderline(true);
    red.setFontPointSize(14);
    c.insertText(QString::fromUtf8(" red жé€\t"), red);
    c.insertBlock();
    QTextCharFormat other;
    other.setFontFamilies({"Times New Roman"});
    other.setFontPointSize(11.5);
    other.setFontItalic(true);
    other.setFontStrikeOut(true);
    c.insertText(QStringLiteral("second line") + QChar(QChar::LineSeparator) + "x", other);
    c.insertBlock();

    const QByteArray rtf = WriteRtf(doc);
    EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl"));
    EXPECT_TRUE(rtf.contains("\\u1078\\'3f"));
    for (char ch : rtf)
        EXPECT_LT(static_cast<unsigned char>(ch), 0x80);

    QTextDocument back;
    ASSERT_TRUE(ReadRtf(rtf, back));
    EXPECT_EQ(back.toRawText(), doc.toRawText());
    EXPECT_EQ(Formats(back), Formats(doc));
}
