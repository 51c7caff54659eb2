#include "compose/listfind.h"

#include <gtest/gtest.h>

namespace {

TEST(ListFind, OccurrencesByCaseAndWholeWords)
{
    struct {
        const char* text;
        const char* find;
        bool matchCase, whole;
        int at;
    } cases[] = {
        {"the house", "HOUSE", false, false, 4},
        {"the house", "HOUSE", true, false, -1},
        {"the house", "house", true, false, 4},
        {"lighthouse.", "HOUSE", false, true, -1},   // inside a word
        {"a house.", "HOUSE", false, true, 2},       // between a blank and a full stop
        {"housework house", "house", false, true, -1}, // the first occurrence decides
        {"(house)", "house", false, true, 1},
        {"house", "house", false, true, 0},
        {"anything", "", false, false, 0},           // an empty text matches at 0
        {"", "x", false, false, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FindInCardText(QString::fromUtf8(c.text), QString::fromUtf8(c.find), c.matchCase, c.whole), c.at)
            << c.text << " / " << c.find;
}

TEST(ListFind, SharpSKeepsThePositionsOfTheWholeWordTest)
{
    // Upper-casing the whole string would make "ß" two letters and move
    // "Weg" one place on.
    const QString text = QString::fromUtf8("Straße Weg");
    EXPECT_EQ(UpperPerCharacter(text).size(), text.size());
    EXPECT_EQ(FindInCardText(text, QStringLiteral("weg"), false, true), 7);
    EXPECT_EQ(FindInCardText(text, QString::fromUtf8("straße"), false, true), 0);
    EXPECT_TRUE(IsWholeWordAt(QStringLiteral("a-b"), 1, 2));
    EXPECT_FALSE(IsWholeWordAt(QStringLiteral("ab"), 1, 1));
    EXPECT_FALSE(IsWholeWordAt(QStringLiteral("ab"), 5, 1));
}

TEST(ListFind, HistoryKeepsTenAndNoRepeats)
{
    FindHistory h;
    AddToFindHistory(h, "a");
    AddToFindHistory(h, "a");
    EXPECT_EQ(h.next, 1);
    for (int i = 1; i < 10; ++i)
        AddToFindHistory(h, QString::number(i));
    EXPECT_EQ(h.next, 0);
    AddToFindHistory(h, "9"); // the last stored, across the wrap
    EXPECT_EQ(h.next, 0);
    AddToFindHistory(h, "new");
    EXPECT_EQ(h.texts[0], "new");
    EXPECT_EQ(h.next, 1);
    EXPECT_TRUE(h.texts[10].isEmpty());
}

TEST(ListFind, WalkVisitsEveryShownDeckAndProjectBoxOnce)
{
    // 0 deck shown, 1 box in project, 2 deck not shown, 3 deck shown, 4 box in project, 5 box outside
    const QList<FindWalkEntry> loaded = {{true, true, false},  {false, false, true}, {true, false, false},
                                         {true, true, false},  {false, false, true}, {false, false, false}};
    EXPECT_EQ(FindWalkOrder(loaded, 3, false), (QList<int>{1, 4, 0}));
    EXPECT_EQ(FindWalkOrder(loaded, 1, true), (QList<int>{4, 0, 3}));
    EXPECT_EQ(FindWalkOrder(loaded, 4, true), (QList<int>{0, 3, 1})); // a box before the start
    EXPECT_EQ(FindWalkOrder(loaded, 5, true), (QList<int>{0, 3, 1, 4}));
    EXPECT_EQ(FindWalkOrder(loaded, -1, false), (QList<int>{0, 3, 1, 4}));
}

} // namespace
