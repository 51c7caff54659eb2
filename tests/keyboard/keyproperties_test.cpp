// Rules of the key dialogs: the size a pasted format gets, the width field, the
// diacritics blank, layout entries, and the admission of a key's own shortcut.
#include "keyboard/keyproperties.h"
#include "keyboard/keystorage.h"
#include "tests/common/testing.h"

#include <gtest/gtest.h>

// The limit lies between 295, which is kept, and 296, which becomes 235. Zero counts as missing
// and also becomes 235, while a negative height passes unchanged.
TEST(KeyProperties, PastingTheSizeAgainBringsLargeOrMissingHeightsTo235Twips)
{
    struct Case {
        qint32 height;
        qint32 after;
    } cases[] = {{0, 235}, {200, 200}, {295, 295}, {296, 235}, {400, 235}, {-100, -100}};
    for (const Case& c : cases) {
        CHARFORMAT cf;
        // Starting with another bit set shows that switching the size on and off touches CFM_SIZE
        // alone.
        cf.dwMask = CFM_BOLD;
        cf.yHeight = c.height;
        SetPastesSize(cf, true);
        EXPECT_EQ(cf.yHeight, c.after) << c.height;
        EXPECT_TRUE(cf.dwMask & CFM_SIZE);
        // Not pasting the size again only drops the mask bit.
        SetPastesSize(cf, false);
        EXPECT_EQ(cf.dwMask, quint32(CFM_BOLD));
        // The old height does not come back: a 400 that became 235 stays 235 after the size is
        // switched off.
        EXPECT_EQ(cf.yHeight, c.after);
    }
}

// Blanks around the number and a plus sign are accepted. "-3" is a whole number and so out of
// range, but "99999999999", too large for a 32-bit int, counts as no integer.
TEST(KeyProperties, TheWidthFieldTakesWholeNumbersFrom1To255)
{
    struct Case {
        const char* text;
        IntFieldResult result;
        int value;
    } cases[] = {
        {"0", IntFieldResult::OutOfRange, 0},     {"256", IntFieldResult::OutOfRange, 0},
        {"abc", IntFieldResult::NotAnInteger, 0}, {"", IntFieldResult::NotAnInteger, 0},
        {"1", IntFieldResult::Ok, 1},             {"255", IntFieldResult::Ok, 255},
        {" 12 ", IntFieldResult::Ok, 12},         {"+7", IntFieldResult::Ok, 7},
        {"-3", IntFieldResult::OutOfRange, 0},    {"12a", IntFieldResult::NotAnInteger, 0},
        {"-", IntFieldResult::NotAnInteger, 0},   {"99999999999", IntFieldResult::NotAnInteger, 0},
        {"1.5", IntFieldResult::NotAnInteger, 0},
    };
    for (const Case& c : cases) {
        // -1 lies outside 1 to 255, so finding it again after a failed parse proves that the
        // output was left untouched.
        int value = -1;
        EXPECT_EQ(ParseIntField(c.text, 1, 255, value), c.result) << c.text;
        if (c.result == IntFieldResult::Ok)
            EXPECT_EQ(value, c.value) << c.text;
        else
            EXPECT_EQ(value, -1) << c.text;
    }
}

// The blank is added only for display and taken off again on the way back to the key's text. An
// empty text gets none.
TEST(KeyProperties, TheDiacriticsBlankComesAndGoes)
{
    EXPECT_EQ(CharFieldText(QStringLiteral("\u0301"), true), QStringLiteral(" \u0301"));
    EXPECT_EQ(CharFieldText(QStringLiteral("a"), false), QStringLiteral("a"));
    EXPECT_EQ(CharFieldText(QString(), true), QString());
    // Switching on twice adds no second blank, and switching off removes just one: two blanks
    // before "a" leave one.
    struct Case {
        const char* text;
        bool on;
        const char* after;
    } toggles[] = {{"a", true, " a"}, {" a", true, " a"}, {" a", false, "a"}, {"a", false, "a"},
                   {"", true, ""},    {"  a", false, " a"}};
    for (const Case& c : toggles)
        EXPECT_EQ(ToggleDiacriticsBlank(c.text, c.on), QString(c.after)) << c.text << c.on;
    EXPECT_EQ(KeyTextFromField(QStringLiteral(" a"), true), QStringLiteral("a"));
    // Without the flag a leading blank belongs to the key's own text and must survive.
    EXPECT_EQ(KeyTextFromField(QStringLiteral(" a"), false), QStringLiteral(" a"));
    EXPECT_EQ(KeyTextFromField(QStringLiteral("a"), true), QStringLiteral("a"));
}

// Entry 0 stands for no layout, so entries are one ahead of the list: "00000419" at index 1 is
// entry 2. An id not in the list gives -1.
TEST(KeyProperties, LayoutEntriesAndTheIdsOkStores)
{
    const QStringList ids = {"0000040C", "00000419", "00000407"};
    EXPECT_EQ(LayoutEntryFor(ids, ""), 0);
    EXPECT_EQ(LayoutEntryFor(ids, "00000419"), 2);
    EXPECT_EQ(LayoutEntryFor(ids, "0000040c"), -1); // exact comparison
    EXPECT_EQ(LayoutEntryFor(ids, "00000409"), -1);
    // Entry 3 is read back as index 2, "00000407". Entries 0 and -1 both store an empty id, and
    // the old id does not count once the combo was changed.
    EXPECT_EQ(LayoutIdAfterOk(ids, 3, "0000040C", false), QString("00000407"));
    EXPECT_EQ(LayoutIdAfterOk(ids, 0, "0000040C", false), QString());
    EXPECT_EQ(LayoutIdAfterOk(ids, -1, "0000040C", false), QString());
    // Left alone, a combo keeps its id, also one no longer installed.
    EXPECT_EQ(LayoutIdAfterOk(ids, 0, "00000409", true), QString("00000409"));
    EXPECT_EQ(LayoutIdAfterOk(ids, 1, "0000040C", true), QString("0000040C"));
}

TEST(KeyProperties, TheEditedKeysOwnShortcutIsFree)
{
    // Must exist before the checks, so that it collects the messages they raise.
    kxtest::MessageRecorder messages;
    CKeyStorage set;
    auto* own = new KeyContent(QStringLiteral("ä"), 0x31, ModCtrl);
    auto* other = new KeyContent(QStringLiteral("ö"), 0x4B, ModShift);
    set.AddTail(own);
    set.AddTail(other);
    // Passing the edited key exempts it from the search; otherwise saving it unchanged would clash
    // with itself.
    EXPECT_TRUE(set.CheckShortcut(0x31, ModCtrl, own));
    EXPECT_FALSE(set.CheckShortcut(0x4B, ModShift, own));
    // Without a key to exempt, the same shortcut is taken.
    EXPECT_FALSE(set.CheckShortcut(0x31, ModCtrl));
    // One message for each of the two refusals; the accepted check raised none.
    EXPECT_EQ(messages.Ids(), (QList<unsigned>{35242, 35242}));
    ClearObList(set, true);
}
