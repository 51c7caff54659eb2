/*
 * Computes selections, scroll positions, row sizes and texts for a card list from plain numbers.
 * Callers pass in the current state and apply the returned values themselves. Selections go
 * through NormalizeSelection, so running off the top clears both ends, but there is no matching
 * limit at the bottom: CardsToDelete and StatusCardNumber therefore check against the card count
 * themselves.
 */
#include "compose/listrules.h"

#include <QHashFunctions>

ListSelection NormalizeSelection(ListSelection s)
{
    if (s.first < 0 || s.second < 0)
        return {-1, -1};
    return s;
}

ListKeyResult MoveSelectionByKey(const ListKeyState& st, ListKey key, bool shift, bool ctrl)
{
    ListKeyResult r;
    r.sel = st.sel;
    if (ctrl || key == ListKey::Other)
        return r;
    const int n = st.count;
    const int vis = qMax(st.visible, 1);
    const int last = st.pos + vis - 1;
    ListSelection& s = r.sel;
    switch (key) {
    case ListKey::Up:
        // An end beyond the last card comes back to it: with 10 cards, 12 becomes 9. From row 0
        // the step gives -1, and the normalization below clears the selection.
        s.first = s.first >= n ? n - 1 : s.first - 1;
        if (!shift)
            s.second = s.first;
        if (s.first < st.pos)
            r.scrollTo = qMax(s.first, 0);
        break;
    case ListKey::Down:
        s.second = s.second < 0 ? 0 : s.second + 1;
        if (!shift)
            s.first = s.second;
        // Scrolls just far enough to make the row the last visible one: with 5 visible rows from
        // position 0, row 5 gives position 1.
        if (s.second > last)
            r.scrollTo = s.second - vis + 1;
        break;
    case ListKey::PageUp:
        s.first -= vis;
        if (s.second < 0)
            s.second = 0;
        if (!shift)
            s.second = s.first;
        if (s.first < st.pos)
            r.scrollTo = qMax(s.first, 0);
        break;
    case ListKey::PageDown:
        s.second += vis;
        if (s.first >= n)
            s.first = n - 1;
        if (!shift)
            s.first = s.second;
        if (s.second > last)
            r.scrollTo = s.second - vis + 1;
        break;
    case ListKey::Home:
        s.first = 0;
        if (!shift)
            s.second = 0;
        r.scrollTo = 0;
        break;
    case ListKey::End:
        s.second = n - 1;
        if (!shift)
            s.first = n - 1;
        r.scrollTo = qMax(st.cachedCount - 1, 0);
        break;
    case ListKey::Other:
        break;
    }
    s = NormalizeSelection(s);
    r.moved = true;
    return r;
}

int RowFromY(int y, int pos, int cellHeight)
{
    const int h = qMax(cellHeight, 1);
    if (y >= 0)
        return pos + y / h;
    // Rounds up, so that a single pixel above the edge already counts as a row: at height 20, y -1
    // and -20 give 1 row, -21 gives 2.
    const int above = (-y + h - 1) / h; // rows above the first visible one
    return qMax(pos - above, 0);
}

int ScrollAfterAppend(int pos, int cachedCount, int visible)
{
    // The target shows the last card at the bottom. With 30 cards and 10 rows it is 20: position 5
    // moves there, position 25 stays.
    const int target = cachedCount - visible;
    return pos <= target ? target : pos;
}

int ScrollAfterTopRemoved(int pos, int cachedCount, int visible)
{
    const int target = cachedCount - visible;
    if (pos <= target)
        return target;
    // The remaining cards have moved up by one index, so one row less keeps the same cards in
    // view.
    return pos > 0 ? pos - 1 : pos;
}

int ScrollToCenter(int selFirst, int visible)
{
    const int p = selFirst - visible / 2;
    return p < 0 ? qMax(selFirst, 0) : p;
}

int ScrollForSelectAndCenter(int index, int cachedCount, int visible)
{
    if (cachedCount < visible)
        return 0;
    // Near the end the last page is shown instead of centring: with 100 cards and 20 rows, index
    // 95 gives 80, index 50 gives 40.
    if (cachedCount - index < visible / 2)
        return cachedCount - visible;
    return qMax(index - visible / 2, 0);
}

int CardsToDelete(ListSelection sel, int count)
{
    sel = NormalizeSelection(sel);
    if (sel.IsEmpty())
        return 0;
    const int lo = sel.Low();
    // Cuts the range to existing cards: rows 8 to 12 of 10 cards count as 2.
    const int hi = qMin(sel.High(), count - 1);
    return hi >= lo ? hi - lo + 1 : 0;
}

int DefaultCellHeight(int lines, ListFontMetrics front, ListFontMetrics back)
{
    const ListFontMetrics& m = front.height > back.height ? front : back;
    return lines * (m.height + m.externalLeading) + 12;
}

size_t qHash(const ListCellKey& key, size_t seed)
{
    // The card counts by its address, not its content, so a key does not notice an edited card;
    // emptying the cache has to take care of that.
    return qHashMulti(seed, quintptr(key.card), key.side, key.width, key.selected);
}

bool HintEmptiesCellCache(quintptr hint)
{
    if (hint == 5 || hint == 6 || hint == 7)
        return false;
    // Only the show-card test masks the high bits: 0x20003 keeps the cache, while 0x10005 empties
    // it.
    return (hint & 0xFFFF) != 3;
}

int StatusCardNumber(int selFirst, int count)
{
    return selFirst >= 0 && selFirst < count ? selFirst + 1 : 0;
}

QString ListTitlePrefix(bool isBox, bool projectOpen, int boxIndex)
{
    if (!isBox)
        return QString();
    if (!projectOpen || boxIndex == 0)
        return QStringLiteral("Pool - ");
    return QStringLiteral("Box%1 - ").arg(boxIndex);
}

int StatsTabLength(int value)
{
    const int v = value > 10 ? 10 : qMax(value, 0);
    // Adding 0.5 before the cut rounds to the nearest: 3 gives 5, 10 gives 15.
    return int(v * 1.5 + 0.5);
}

ListRect DefaultListRect(int i)
{
    return {15 * i + 20, 15 * i + 20, 15 * i + 647, 15 * i + 485};
}
