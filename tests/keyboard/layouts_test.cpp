/*
 * Checks the conversion between eight-digit hexadecimal layout ids and XKB layout names, the null
 * service of the offscreen platform, and the splitting of an XKB symbols string into its layout
 * groups.
 */
#include "platform/layouts.h"

#include <gtest/gtest.h>

TEST(KeyboardLayouts, IdsMapToXkbLayoutsAndBack)
{
    struct Case {
        const char* id;
        const char* xkb;
    };
    const Case cases[] = {
        {"00000407", "de"},         {"00000409", "us"},      {"00010409", "us(dvorak)"},
        {"0000100c", "ch(fr)"},     {"0000040C", "fr"},      {"12345678", ""},
        {"0407", ""},               {"0000040G", ""},        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(XkbLayoutForLayoutId(c.id), QString(c.xkb));
        if (*c.xkb) {
            const QString xkb(c.xkb);
            // Splits "ch(fr)" into the layout "ch" and, with the closing bracket cut off, the
            // variant "fr".
            const qsizetype paren = xkb.indexOf('(');
            const QString id = paren < 0 ? LayoutIdForXkbLayout(xkb)
                                         : LayoutIdForXkbLayout(xkb.left(paren), xkb.mid(paren + 1).chopped(1));
            // Ids come back in upper case: "0000100c" returns as "0000100C".
            EXPECT_EQ(id, QString(c.id).toUpper());
        }
    }
    EXPECT_EQ(LayoutIdForXkbLayout("xx"), QString());
    EXPECT_TRUE(IsLayoutId("0000040c"));
    EXPECT_FALSE(IsLayoutId("0000040 "));
}

TEST(KeyboardLayouts, TheOffscreenPlatformHasNoLayoutService)
{
    CKeyboardLayoutService& service = GetKeyboardLayoutService();
    EXPECT_FALSE(service.IsAvailable());
    EXPECT_EQ(service.GetCurrentLayoutName(), QString());
    EXPECT_FALSE(service.ActivateLayout("00000407"));
}

TEST(KeyboardLayouts, GroupsAreReadFromTheKeymapSymbols)
{
    struct Case {
        const char* symbols;
        QStringList groups;
    };
    // A suffix such as :3 names the group, so "ru:3" leaves an empty second group before it. Parts
    // like pc and inet are no layouts, the group number 9 is dropped, and an unclosed bracket
    // stays in the name.
    const Case cases[] = {
        {"pc+us+inet(evdev)", {"us"}},
        {"pc+us+de(nodeadkeys):2+inet(evdev)+group(alt_shift_toggle)", {"us", "de(nodeadkeys)"}},
        {"pc+fr+ru:3+inet(evdev)", {"fr", "", "ru"}},
        {"pc+inet(evdev)", {}},
        {"", {}},
        {"pc+us+gr:9+de(:2", {"us", "de("}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.symbols);
        EXPECT_EQ(XkbGroupsFromSymbols(c.symbols), c.groups);
    }
}
