// The listing of the keyboard layouts a system offers, in the order a walk from
// the active layout meets them.
#include "platform/layouts.h"

#include <gtest/gtest.h>

// The order is a rotation: with 0000040C active, the list 407, 40C, 419 becomes 419, 407, 40C. An
// active id that is empty or not listed leaves the order as it was.
TEST(LayoutList, StartsAfterTheActiveLayoutAndEndsWithIt)
{
    const QList<KeyboardLayoutInfo> three = {
        {"00000407", "German"}, {"0000040C", "French"}, {"00000419", "Russian"}};
    struct Case {
        const char* what;
        QList<KeyboardLayoutInfo> layouts;
        QString active;
        QStringList ids;
    };
    // Entries without an id are dropped and a repeated id is listed once, so four entries with
    // 00000407 active come out as just 00000409 and 00000407.
    const Case cases[] = {
        {"first active", three, "00000407", {"0000040C", "00000419", "00000407"}},
        {"last active", three, "00000419", {"00000407", "0000040C", "00000419"}},
        {"active in lower case", three, "0000040c", {"00000419", "00000407", "0000040C"}},
        {"active not listed", three, "00000409", {"00000407", "0000040C", "00000419"}},
        {"none active", three, "", {"00000407", "0000040C", "00000419"}},
        {"one layout", {{"00000409", "US"}}, "00000409", {"00000409"}},
        {"a second group of a layout and one without id",
         {{"00000407", "German"}, {"", "Klingon"}, {"00000407", "German again"}, {"00000409", "US"}},
         "00000407",
         {"00000409", "00000407"}},
        {"none", {}, "00000407", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QStringList ids;
        for (const KeyboardLayoutInfo& l : OrderLayoutsFromActive(c.layouts, c.active))
            ids << l.id;
        EXPECT_EQ(ids, c.ids);
    }
    // Ids are matched above; this checks that the name travels with its id.
    EXPECT_EQ(OrderLayoutsFromActive(three, "00000407").last().name, QString("German"));
}

TEST(LayoutList, TheNullServiceListsNone)
{
    // Asks whichever service is current, so it relies on no listing service being in place.
    EXPECT_TRUE(ListKeyboardLayouts(GetKeyboardLayoutService()).isEmpty());
}
