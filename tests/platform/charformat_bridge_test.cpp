#include "platform/charformatbridge.h"
#include "platform/rtfimages.h"

#include <gtest/gtest.h>

#include <QTextCursor>
#include <QTextDocument>

namespace {

CHARFORMAT Record(quint32 mask, quint32 effects, int twips, COLORREF color, const char* face)
{
    CHARFORMAT cf;
    cf.dwMask = mask;
    cf.dwEffects = effects;
    cf.yHeight = twips;
    cf.crTextColor = color;
    cf.SetFaceName(face);
    return cf;
}

QTextCursor Select(QTextDocument& doc, int from, int to)
{
    QTextCursor c(&doc);
    c.setPosition(from);
    c.setPosition(to, QTextCursor::KeepAnchor);
    return c;
}

// "Plain" in Arial 10, then "Bold" bold red in Arial 12.
void Fill(QTextDocument& doc)
{
    QTextCursor c(&doc);
    c.insertText("Plain", ToTextCharFormat(Record(CFM_ALL, CFE_AUTOCOLOR, 200, 0, "Arial")));
    c.insertText("Bold", ToTextCharFormat(Record(CFM_ALL, CFE_BOLD, 240, RGB(255, 0, 0), "Arial")));
}

} // namespace

TEST(CharFormatBridge, RecordToFormatAndBack)
{
    CHARFORMAT cf = Record(CFM_ALL, CFE_BOLD | CFE_ITALIC | CFE_UNDERLINE | CFE_STRIKEOUT, 230, RGB(1, 2, 3),
                           "Courier New");
    cf.yOffset = -40;
    cf.bCharSet = 238;
    cf.bPitchAndFamily = 0x31;
    const QTextCharFormat f = ToTextCharFormat(cf);
    EXPECT_EQ(f.fontWeight(), QFont::Bold);
    EXPECT_TRUE(f.fontItalic() && f.fontUnderline() && f.fontStrikeOut());
    EXPECT_DOUBLE_EQ(f.fontPointSize(), 11.5);
    EXPECT_EQ(f.foreground().color(), QColor(1, 2, 3));
    EXPECT_EQ(f.verticalAlignment(), QTextCharFormat::AlignSubScript);
    EXPECT_EQ(FromTextCharFormat(f), cf);

    // Only the masked properties are set; automatic colour sets no foreground.
    const QTextCharFormat g = ToTextCharFormat(Record(CFM_BOLD | CFM_COLOR, CFE_AUTOCOLOR, 999, 0, "Nope"));
    EXPECT_TRUE(g.hasProperty(QTextFormat::FontWeight));
    EXPECT_FALSE(g.hasProperty(QTextFormat::ForegroundBrush));
    EXPECT_FALSE(g.hasProperty(QTextFormat::FontPointSize));
    EXPECT_FALSE(g.hasProperty(QTextFormat::FontFamilies));
    EXPECT_FALSE(g.hasProperty(QTextFormat::FontItalic));
    EXPECT_TRUE(FromTextCharFormat(g, CFM_COLOR).dwEffects & CFE_AUTOCOLOR);

    // A format made from a font (as the font dialog gives it) names its face.
    QTextCharFormat fromFont;
    fromFont.setFont(QFont("Verdana", 9));
    EXPECT_EQ(FromTextCharFormat(fromFont).FaceName(), "Verdana");
    EXPECT_EQ(FromTextCharFormat(fromFont).yHeight, 180);
}

TEST(CharFormatBridge, SelectionMaskKeepsOnlyWhatAllAgreeOn)
{
    QTextDocument doc;
    Fill(doc);
    struct Case {
        int from, to;
        quint32 mask;
        quint32 effects; // of the first character
    } cases[] = {
        {0, 5, CFM_ALL, CFE_AUTOCOLOR},                                      // all plain
        {5, 9, CFM_ALL, CFE_BOLD},                                           // all bold
        {3, 7, CFM_ALL & ~(CFM_BOLD | CFM_COLOR | CFM_SIZE), CFE_AUTOCOLOR}, // mixed
        {9, 5, CFM_ALL, CFE_BOLD},                                           // backwards
    };
    for (const Case& c : cases) {
        const CHARFORMAT cf = SelectionCharFormat(Select(doc, c.from, c.to));
        EXPECT_EQ(cf.dwMask, c.mask) << c.from << "-" << c.to;
        EXPECT_EQ(cf.dwEffects, c.effects) << c.from << "-" << c.to;
        EXPECT_EQ(cf.FaceName(), "Arial");
    }
    // Over a paragraph break: the empty mark does not count.
    QTextCursor end(&doc);
    end.movePosition(QTextCursor::End);
    end.insertBlock();
    end.insertText("x", ToTextCharFormat(Record(CFM_ALL, CFE_BOLD, 240, RGB(255, 0, 0), "Arial")));
    EXPECT_EQ(SelectionCharFormat(Select(doc, 5, doc.characterCount() - 1)).dwMask, CFM_ALL);
    // A picture inside the selection does not break the agreement.
    QTextCursor pic = Select(doc, 7, 7);
    QImage img(2, 2, QImage::Format_RGB32);
    img.fill(Qt::white);
    InsertImage(pic, img);
    EXPECT_EQ(SelectionCharFormat(Select(doc, 5, 10)).dwMask, CFM_ALL);
    EXPECT_EQ(SelectionCharFormat(Select(doc, 7, 8)).dwMask, CFM_ALL);
    // Unset face and size come from the document's default font.
    QTextDocument bare;
    bare.setDefaultFont(QFont("Courier New", 14));
    QTextCursor(&bare).insertText("x");
    EXPECT_EQ(SelectionCharFormat(Select(bare, 0, 1)).yHeight, 280);
    EXPECT_EQ(SelectionCharFormat(Select(bare, 0, 1)).FaceName(), "Courier New");
    // No selection: the format at the cursor, full mask.
    const CHARFORMAT at = SelectionCharFormat(Select(doc, 2, 2));
    EXPECT_EQ(at.dwMask, CFM_ALL);
    EXPECT_EQ(at.yHeight, 200);
}

TEST(CharFormatBridge, ApplyChangesOnlyMaskedProperties)
{
    QTextDocument doc;
    Fill(doc);
    QTextCursor all = Select(doc, 0, 9);
    ApplyCharFormat(all, Record(CFM_ITALIC, CFE_ITALIC, 999, RGB(9, 9, 9), "Other"));
    const CHARFORMAT plain = SelectionCharFormat(Select(doc, 0, 5));
    const CHARFORMAT bold = SelectionCharFormat(Select(doc, 5, 9));
    EXPECT_EQ(plain.dwEffects, CFE_ITALIC | CFE_AUTOCOLOR);
    EXPECT_EQ(bold.dwEffects, CFE_ITALIC | CFE_BOLD);
    EXPECT_EQ(plain.yHeight, 200);
    EXPECT_EQ(bold.yHeight, 240);
    EXPECT_EQ(bold.crTextColor, RGB(255, 0, 0));
    EXPECT_EQ(bold.FaceName(), "Arial");

    // Colour back to automatic and one size over both runs; one undo step.
    ApplyCharFormat(all, Record(CFM_COLOR | CFM_SIZE, CFE_AUTOCOLOR, 280, 0, ""));
    const CHARFORMAT both = SelectionCharFormat(all);
    EXPECT_TRUE(both.dwMask & CFM_COLOR);
    EXPECT_TRUE(both.dwEffects & CFE_AUTOCOLOR);
    EXPECT_EQ(both.yHeight, 280);
    EXPECT_FALSE(both.dwMask & CFM_BOLD);
    doc.undo();
    EXPECT_EQ(SelectionCharFormat(Select(doc, 5, 9)).crTextColor, RGB(255, 0, 0));

    // No selection: the format for new text changes.
    QTextCursor at = Select(doc, 2, 2);
    ApplyCharFormat(at, Record(CFM_BOLD, CFE_BOLD, 0, 0, ""));
    at.insertText("n");
    EXPECT_TRUE(SelectionCharFormat(Select(doc, 2, 3)).dwEffects & CFE_BOLD);
    EXPECT_FALSE(SelectionCharFormat(Select(doc, 3, 4)).dwEffects & CFE_BOLD);
}
