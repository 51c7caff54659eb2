/*
 * Checks that the string table loads without problems, that FormatText fills its placeholders, and
 * that message boxes reach a recorder which also supplies the answers.
 */
#include "platform/message.h"
#include "platform/strings.h"
#include "tests/common/testing.h"

#include <gtest/gtest.h>

TEST(StringTable, EveryFileReadsCleanlyAndNoIdStandsTwice)
{
    EXPECT_TRUE(StringTableProblems().isEmpty()) << StringTableProblems().join(u'\n').toStdString();
    EXPECT_FALSE(StringTableIds().isEmpty());
}

TEST(StringTable, FormatFillsPrintfAndNumberedPlaceholders)
{
    struct Case {
        const char* text;
        QStringList args;
        const char* expected;
    };
    // A missing argument leaves its placeholder empty, numbered placeholders pick by position and
    // not by order, the l of %ld is consumed with it, and a lone % at the end stays.
    const Case cases[] = {
        {"Error when loading file %s", {"a.bsy"}, "Error when loading file a.bsy"},
        {"from box %d to box %d.", {"1", "3"}, "from box 1 to box 3."},
        {"%2 then %1, 100%%", {"a", "b"}, "b then a, 100%"},
        {"%s and %s", {"only"}, "only and "},
        {"%ld%lu", {"7", "8"}, "78"},
        {"trailing %", {}, "trailing %"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatText(QString::fromUtf8(c.text), c.args), QString::fromUtf8(c.expected)) << c.text;
}

TEST(StringTable, MessageBoxShowsTheTableTextThroughTheSink)
{
    kxtest::MessageRecorder rec;
    // Only the first box has a prepared answer. The second falls back to its default, and the
    // second button of a Yes/No box is No.
    rec.Answer(IDNO);
    EXPECT_EQ(AfxMessageBoxText(QStringLiteral("Save?"), MB_YESNOCANCEL, 7), IDNO);
    EXPECT_EQ(AfxMessageBoxText(QStringLiteral("Really?"), MB_YESNO | MB_DEFBUTTON2), IDNO); // default button
    ASSERT_EQ(rec.Messages().size(), 2);
    EXPECT_EQ(rec.Messages()[0].id, 7u);
    EXPECT_EQ(rec.Messages()[0].text, QStringLiteral("Save?"));
}
