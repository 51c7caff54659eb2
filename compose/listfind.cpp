/*
 * Finds a text within one card and puts the loaded documents in search order. The card search
 * works on positions in the unchanged text, so the whole-word test can look at the neighbouring
 * characters directly. The walk order is built in three passes over the same list that alternate
 * between decks and boxes.
 */
#include "compose/listfind.h"

QString UpperPerCharacter(const QString& text)
{
    QString upper = text;
    for (QChar& c : upper)
        c = c.toUpper();
    return upper;
}

static bool isSeparator(QChar c) { return QStringView(u" \t\n\r.,;!?-()").contains(c); }

bool IsWholeWordAt(const QString& text, int length, int index)
{
    if (index < 0 || length < 0 || index + length > text.size())
        return false;
    const bool before = index == 0 || isSeparator(text[index - 1]);
    const bool after = index + length >= text.size() || isSeparator(text[index + length]);
    return before && after;
}

int FindInCardText(const QString& text, const QString& find, bool matchCase, bool wholeWords)
{
    const int at = matchCase ? int(text.indexOf(find)) : int(UpperPerCharacter(text).indexOf(UpperPerCharacter(find)));
    if (at < 0)
        return -1;
    if (wholeWords && !IsWholeWordAt(text, int(find.size()), at))
        return -1;
    return at;
}

void AddToFindHistory(FindHistory& history, const QString& text)
{
    // The slot written last lies before next, wrapping from 0 to 9. In a fresh ring it is empty,
    // so an empty text is not stored there.
    const int last = history.next == 0 ? 9 : history.next - 1;
    if (history.texts[last] == text)
        return;
    history.texts[history.next] = text;
    history.next = (history.next + 1) % 10;
}

QList<int> FindWalkOrder(const QList<FindWalkEntry>& loaded, int start, bool startIsBox)
{
    const int n = int(loaded.size());
    QList<int> order;
    QList<bool> taken(n, false);
    auto accept = [&](int i, bool boxes) {
        if (i == start || taken[i])
            return;
        const FindWalkEntry& e = loaded[i];
        if (boxes ? (!e.isDeck && e.inProject) : (e.isDeck && e.shown)) {
            taken[i] = true;
            order << i;
        }
    };
    bool boxes = startIsBox;
    for (int i = start + 1; i < n; ++i)
        accept(i, boxes);
    boxes = !boxes;
    for (int i = 0; i < n; ++i)
        accept(i, boxes);
    // The third pass returns to the starting kind for entries before start; taken skips those the
    // first pass accepted. With start -1 the first pass has already covered them all.
    boxes = !boxes;
    for (int i = 0; i < n; ++i)
        accept(i, boxes);
    return order;
}
