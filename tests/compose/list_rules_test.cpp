/*
 * Pins down the arithmetic of the card list: selection by keys, hit testing, scrolling, deletion
 * counts, cell heights, cache keys and titles. The functions under test get plain numbers and
 * small structs, so no list window is needed. Key handling runs from a table whose rows give the
 * state before a key and the expected result, while the other tests use short local tables or
 * direct calls. Card indexes start at 0; -1 stands for no selection, and an index equal to the
 * count lies one past the last card.
 */
#include "compose/listrules.h"

#include <gtest/gtest.h>

namespace {

// One key press. The two ends of a selection are separate numbers: without Shift both land on the
// same card, with Shift one of them moves and the other stays.
struct KeyCase {
    const char* name;
    ListSelection before;
    ListKey key;
    bool shift;
    bool ctrl;
    int count, pos, visible;
    ListSelection after;
    // The new top row, or -1 if the list needn't scroll. Moving down to card 4 with 4 rows visible
    // gives 4 - 4 + 1 = 1, which puts the card in the last row. End gives the last card itself, 9,
    // and not 6.
    int scrollTo;
    // True also when the key clears the selection, so it can't be read as "a card is selected".
    bool moved;
};

// Ten cards, four whole rows visible unless the case says otherwise.
const KeyCase kKeys[] = {
    {"down from none", {-1, -1}, ListKey::Down, false, false, 10, 0, 4, {0, 0}, -1, true},
    {"down", {2, 2}, ListKey::Down, false, false, 10, 0, 4, {3, 3}, -1, true},
    {"down past the last visible row scrolls", {3, 3}, ListKey::Down, false, false, 10, 0, 4, {4, 4}, 1, true},
    {"down on the last card goes one past", {9, 9}, ListKey::Down, false, false, 10, 6, 4, {10, 10}, 7, true},
    {"up from beyond the end returns to the last", {10, 10}, ListKey::Up, false, false, 10, 7, 4, {9, 9}, -1, true},
    {"up on the first card clears", {0, 0}, ListKey::Up, false, false, 10, 0, 4, {-1, -1}, 0, true},
    {"up above the first visible row scrolls", {5, 5}, ListKey::Up, false, false, 10, 5, 4, {4, 4}, 4, true},
    {"shift down extends the second end", {2, 2}, ListKey::Down, true, false, 10, 0, 4, {2, 3}, -1, true},
    {"shift up moves the first end", {2, 4}, ListKey::Up, true, false, 10, 0, 4, {1, 4}, -1, true},
    // Shift+Down from no selection: the first end stays -1, so nothing is
    // selected at once (Delete must not see an end of -1 beside a real one).
    {"shift down from none selects nothing", {-1, -1}, ListKey::Down, true, false, 10, 0, 4, {-1, -1}, -1, true},
    {"shift up from the first card selects nothing", {0, 3}, ListKey::Up, true, false, 10, 0, 4, {-1, -1}, 0, true},
    {"page down", {1, 1}, ListKey::PageDown, false, false, 10, 0, 4, {5, 5}, 2, true},
    {"page down from beyond the end", {12, 12}, ListKey::PageDown, true, false, 10, 0, 4, {9, 16}, 13, true},
    {"page up", {6, 6}, ListKey::PageUp, false, false, 10, 5, 4, {2, 2}, 2, true},
    {"page up past the top clears", {2, 2}, ListKey::PageUp, false, false, 10, 0, 4, {-1, -1}, 0, true},
    {"home", {6, 8}, ListKey::Home, false, false, 10, 5, 4, {0, 0}, 0, true},
    {"shift home", {6, 8}, ListKey::Home, true, false, 10, 5, 4, {0, 8}, 0, true},
    {"end", {2, 2}, ListKey::End, false, false, 10, 0, 4, {9, 9}, 9, true},
    {"shift end", {2, 2}, ListKey::End, true, false, 10, 0, 4, {2, 9}, 9, true},
    {"end of an empty list", {-1, -1}, ListKey::End, false, false, 0, 0, 4, {-1, -1}, 0, true},
    {"ctrl moves nothing", {2, 2}, ListKey::Down, false, true, 10, 0, 4, {2, 2}, -1, false},
    {"other keys move nothing", {2, 2}, ListKey::Other, false, false, 10, 0, 4, {2, 2}, -1, false},
};

TEST(ListRules, KeysMoveSelectionAndScroll)
{
    for (const KeyCase& c : kKeys) {
        SCOPED_TRACE(c.name);
        ListKeyState st;
        st.sel = c.before;
        st.count = c.count;
        // Both counts get the same value, so no row of the table covers a state in which they
        // differ.
        st.cachedCount = c.count;
        st.pos = c.pos;
        st.visible = c.visible;
        // Paging from {12, 12} in ten cards shows that the ends are treated differently: the first
        // is held to the last card, 9, while the second runs on to 16 and the scroll position to
        // 13.
        const ListKeyResult r = MoveSelectionByKey(st, c.key, c.shift, c.ctrl);
        EXPECT_EQ(r.sel.first, c.after.first);
        EXPECT_EQ(r.sel.second, c.after.second);
        EXPECT_EQ(r.scrollTo, c.scrollTo);
        EXPECT_EQ(r.moved, c.moved);
    }
}

TEST(ListRules, RowsFromPoints)
{
    // Points above the list must round down, not towards zero: with row 7 on top and a height of
    // 20, y from -1 to -20 is row 6, and -21 is row 5. Results below 0 become 0.
    struct {
        int y, pos, h, row;
    } cases[] = {{0, 0, 20, 0},  {19, 0, 20, 0}, {20, 0, 20, 1},  {0, 7, 20, 7},   {45, 7, 20, 9},
                 {-1, 7, 20, 6}, {-20, 7, 20, 6}, {-21, 7, 20, 5}, {-500, 2, 20, 0}, {-1, 0, 20, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(RowFromY(c.y, c.pos, c.h), c.row) << c.y << " " << c.pos;
}

TEST(ListRules, HintScrollPositions)
{
    // target = count - visible
    EXPECT_EQ(ScrollAfterAppend(0, 30, 10), 20);
    // Appending never scrolls back: the target is 30 - 10 = 20, but the list already stands at 25.
    EXPECT_EQ(ScrollAfterAppend(25, 30, 10), 25);
    EXPECT_EQ(ScrollAfterAppend(0, 5, 10), 0);
    EXPECT_EQ(ScrollAfterTopRemoved(3, 30, 10), 20);
    // With the top card gone the position drops by one, 25 to 24, but not below the target of 20
    // or below 0.
    EXPECT_EQ(ScrollAfterTopRemoved(25, 30, 10), 24);
    EXPECT_EQ(ScrollAfterTopRemoved(0, 5, 10), 0);
    EXPECT_EQ(ScrollAfterTopRemoved(2, 5, 10), 1);
    EXPECT_EQ(ScrollToCenter(20, 10), 15);
    // Half of the 10 rows is 5, so card 20 gives 15. Card 3 would give -2 and is itself used as
    // the position instead.
    EXPECT_EQ(ScrollToCenter(3, 10), 3);
    EXPECT_EQ(ScrollToCenter(-1, 10), 0);
    EXPECT_EQ(ScrollForSelectAndCenter(3, 5, 10), 0);
    // This one also keeps within the list: 28 - 5 = 23 is cut to 30 - 10 = 20, and card 2 gives 0,
    // not 2.
    EXPECT_EQ(ScrollForSelectAndCenter(28, 30, 10), 20);
    EXPECT_EQ(ScrollForSelectAndCenter(12, 30, 10), 7);
    EXPECT_EQ(ScrollForSelectAndCenter(2, 30, 10), 0);
}

TEST(ListRules, CardsToDelete)
{
    // Both ends count and may come in either order, so {1, 3} and {3, 1} delete three cards. {3,
    // 9} in five cards covers only 3 and 4, and an end of -1 deletes nothing.
    struct {
        ListSelection sel;
        int count, n;
    } cases[] = {{{-1, -1}, 5, 0}, {{1, 3}, 5, 3}, {{3, 1}, 5, 3}, {{3, 9}, 5, 2},
                 {{5, 5}, 5, 0},   {{-1, 4}, 5, 0}, {{4, -1}, 5, 0}, {{0, 0}, 0, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(CardsToDelete(c.sel, c.count), c.n) << c.sel.first << "," << c.sel.second;
}

TEST(ListRules, DefaultCellHeightTakesTheTallerSideTheBackOnATie)
{
    EXPECT_EQ(DefaultCellHeight(1, {16, 2}, {12, 0}), 30);
    // The sides are compared by their first number alone: 16 beats 12 although 12 + 9 is larger.
    // The result here is 1 * (16 + 0) + 12 = 28.
    EXPECT_EQ(DefaultCellHeight(1, {12, 9}, {16, 0}), 28);
    // On a tie the second pair counts: 2 * (16 + 1) + 12 = 46, where the first would give 54.
    EXPECT_EQ(DefaultCellHeight(2, {16, 5}, {16, 1}), 46);
    EXPECT_EQ(ClampCellHeight(-5), 10);
    EXPECT_EQ(ClampCellHeight(5), 10);
    EXPECT_EQ(ClampCellHeight(100000), 100000);
    for (int f : {-1, 0, 1})
        EXPECT_EQ(CheckedHiddenSide(f), f);
    for (int f : {-2, 2, 7})
        EXPECT_EQ(CheckedHiddenSide(f), -1);
}

TEST(ListRules, CacheKeysAndHints)
{
    // The two integers serve only as distinct addresses for the keys; their values play no part.
    int a = 0, b = 0;
    const ListCellKey k{&a, 0, 300, false};
    EXPECT_EQ(k, (ListCellKey{&a, 0, 300, false}));
    for (const ListCellKey& other : {ListCellKey{&b, 0, 300, false}, ListCellKey{&a, 1, 300, false},
                                     ListCellKey{&a, 0, 301, false}, ListCellKey{&a, 0, 300, true}})
        EXPECT_FALSE(k == other);
    // The part above the low 16 bits matters: 5 alone keeps the cache, but 5 with a 1 above it
    // empties it.
    for (quintptr hint : {quintptr(5), quintptr(6), quintptr(7), quintptr(3), (quintptr(12) << 16) + 3})
        EXPECT_FALSE(HintEmptiesCellCache(hint)) << hint;
    for (quintptr hint : {quintptr(0), quintptr(1), quintptr(2), quintptr(4), quintptr(9), quintptr(10),
                          quintptr(11), (quintptr(1) << 16) + 5})
        EXPECT_TRUE(HintEmptiesCellCache(hint)) << hint;
}

TEST(ListRules, StatusTitlesTabsPlacements)
{
    EXPECT_EQ(StatusCardNumber(-1, 5), 0);
    EXPECT_EQ(StatusCardNumber(0, 5), 1);
    EXPECT_EQ(StatusCardNumber(5, 5), 0);
    EXPECT_EQ(ListTitlePrefix(false, true, 2), QString());
    EXPECT_EQ(ListTitlePrefix(true, false, -1), QStringLiteral("Pool - "));
    EXPECT_EQ(ListTitlePrefix(true, true, 0), QStringLiteral("Pool - "));
    EXPECT_EQ(ListTitlePrefix(true, true, 3), QStringLiteral("Box3 - "));
    EXPECT_EQ(ListTitlePrefix(true, true, -1), QStringLiteral("Box-1 - "));
    // The length grows by 2 and 1 in turn, which is (3 * v + 1) / 2 in whole numbers: 3 gives 5
    // and 10 gives 15. Values above 10 stay at 15, negative ones at 0.
    const int lengths[] = {0, 2, 3, 5, 6, 8, 9, 11, 12, 14, 15};
    for (int v = 0; v <= 10; ++v)
        EXPECT_EQ(StatsTabLength(v), lengths[v]) << v;
    EXPECT_EQ(StatsTabLength(40), 15);
    EXPECT_EQ(StatsTabLength(-1), 0);
    EXPECT_EQ(DefaultListRect(0), (ListRect{20, 20, 647, 485}));
    // All four numbers grow by 15, so the last two are the right and bottom edges, and the size
    // stays the same.
    EXPECT_EQ(DefaultListRect(1), (ListRect{35, 35, 662, 500}));
}

} // namespace
