/*
 * Follows a help request from the mapping text to the page shown. Lines are parsed into an id and
 * a page, loaded into a CHelpMap, and looked up by HelpPageFor, whose result HelpPageUrl turns
 * into an address. A repeat guard is tested separately with made-up times. The last test reads the
 * real mapping file and so needs the program folder with its help pages.
 */
#include "platform/strings.h"
#include "shell/helpmap.h"
#include "shell/paths.h"
#include "tests/common/testing.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

TEST(HelpMapLine, FieldsAndTheTwoDroppedCharacters)
{
    // The id is hexadecimal, with or without 0x. The page is the rest of the line minus its last
    // two characters, meant to be ";" and CR. Without the ";" the cut takes a letter of the name,
    // so "review_win.htm" becomes "review_win.ht".
    struct Case {
        QByteArray line;
        bool parsed;
        quint32 id;
        QString page;
    } cases[] = {
        {"Review;20f1;review_win.htm;\r", true, 0x20F1, "review_win.htm"},
        {"Review;20f1;review_win.htm\r", true, 0x20F1, "review_win.ht"}, // no closing ';'
        {"x; 0X1A2 ;page.htm;\r", true, 0x1A2, "page.htm"},
        {"x;20f1zz;page.htm;\r", true, 0x20F1, "page.htm"},              // digits up to the first other character
        {"x;;page.htm;\r", false, 0, {}},                                 // empty id field
        {"x;zz;page.htm;\r", false, 0, {}},                               // no number
        {"only one;field", false, 0, {}},
        {"x;1;a", true, 1, ""},                                           // fewer than two characters left
        {QByteArray("x;10;") + QByteArray(10000, 'a'), false, 0, {}},     // longer than a mapping line may be
    };
    for (const Case& c : cases) {
        const auto entry = CHelpMap::ParseLine(c.line);
        // Stops before the entry is used if parsing went the wrong way. The text is shortened to
        // keep the 10000-character row out of the output.
        ASSERT_EQ(entry.has_value(), c.parsed) << c.line.left(40).toStdString();
        if (entry) {
            EXPECT_EQ(entry->first, c.id) << c.line.toStdString();
            EXPECT_EQ(entry->second, c.page) << c.line.toStdString();
        }
    }
}

TEST(HelpMap, LaterLineWinsAndUnknownIdsGetTheDefaultPage)
{
    CHelpMap map;
    // Five lines leave two entries: 10 is given twice, and neither the line with an empty id nor
    // the blank line adds one.
    map.LoadFromBytes("a;10;one.htm;\r\nb;10;two.htm;\r\nc;;skip.htm;\r\n\r\nd;0x20;three.htm;\r\n");
    EXPECT_EQ(map.Count(), 2);
    EXPECT_EQ(map.GetHelpPage(0x10), "two.htm");
    EXPECT_EQ(map.GetHelpPage(0x20), "three.htm");
    EXPECT_EQ(map.GetHelpPage(0x99), "help_default.htm");
}

TEST(HelpRequest, ContentsPreviewAndRepeatGuard)
{
    CHelpMap map;
    map.LoadFromBytes("a;20064;about.htm;\r\n");
    EXPECT_EQ(HelpPageFor(map, 0x20064, 0, false), "about.htm");
    // A nonzero command leads to a fixed page, even though the map knows this id.
    EXPECT_EQ(HelpPageFor(map, 0x20064, 3, false), "help.htm");
    EXPECT_EQ(HelpPageFor(map, 0x20064, 3, true), "compose_print_preview_win.htm");
    EXPECT_EQ(HelpStatusText(0x20064, 0, "about.htm"), "HID:20064 / CMD:0 - Html:about.htm");

    HelpRepeatGuard guard;
    // A page is refused if it was the last one admitted a moment ago. At 102 help.htm passes
    // because other.htm came in between, and the refusal at 103 does not hold back the request at
    // 104.
    EXPECT_TRUE(guard.Admit("help.htm", 100));
    EXPECT_FALSE(guard.Admit("help.htm", 101));
    EXPECT_TRUE(guard.Admit("other.htm", 101));
    EXPECT_TRUE(guard.Admit("help.htm", 102));
    EXPECT_FALSE(guard.Admit("help.htm", 103));
    EXPECT_TRUE(guard.Admit("help.htm", 104));
}

TEST(HelpPage, WebAddressesStayLocalPagesComeFromTheHelpFolder)
{
    EXPECT_EQ(HelpPageUrl("https://example.org/x.htm"), QUrl("https://example.org/x.htm"));
    EXPECT_EQ(HelpPageUrl("help.htm"), QUrl::fromLocalFile(MakeProgramPath("help/help.htm")));
}

// The mapping file that ships with the program: every line is read with the
// line ends its reader needs (a closing ';' and CR LF), and every page it names
// is there.
TEST(ShippedHelpMap, EveryLineMapsToAnExistingPage)
{
    const QString path = MakeProgramPath(kHelpMappingFile);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    const QByteArray bytes = file.readAll();
    int lines = 0;
    // Splitting at LF leaves the CR that ParseLine expects, plus an empty piece after the final
    // line end.
    for (const QByteArray& line : bytes.split('\n')) {
        if (line.isEmpty())
            continue;
        ++lines;
        ASSERT_TRUE(line.endsWith(";\r")) << line.toStdString();
        const auto entry = CHelpMap::ParseLine(line);
        ASSERT_TRUE(entry) << line.toStdString();
        EXPECT_TRUE(entry->second.endsWith(".htm")) << line.toStdString();
        EXPECT_TRUE(QFileInfo::exists(MakeProgramPath(kHelpFolder + entry->second))) << entry->second.toStdString();
    }
    // Without this, an empty mapping file would pass the loop unchecked.
    EXPECT_GT(lines, 10);
    CHelpMap map;
    ASSERT_TRUE(map.LoadFile(path));
    // The sum is 0x20064, since 100 is 0x64.
    EXPECT_EQ(map.GetHelpPage(0x20000 + 100), "help_about.htm");
    // The first three can be chosen without any mapping line naming them, so the loop above might
    // not cover them.
    for (const char* page : {"help.htm", "help_default.htm", "compose_print_preview_win.htm", "help_about.htm"})
        EXPECT_TRUE(QFileInfo::exists(MakeProgramPath(kHelpFolder + page))) << page;
}

} // namespace
