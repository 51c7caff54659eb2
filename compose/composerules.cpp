/*
 * Works out, without touching a window, which card to go to, where a compose window opens and how
 * a pane's text changes. A PaneEdit carries the new text, its colour runs as start and length, and
 * the selection to set.
 */
#include "compose/composerules.h"

#include "compose/composeids.h"

#include <algorithm>

int ClampCardIndex(int index, int count)
{
    // An index equal to count is allowed. With count 5, both -1 and 7 give 5, while -3 gives 0.
    if (index == -1 || index > count)
        return count;
    return index < 0 ? 0 : index;
}

int MoveCardIndex(unsigned command, int current, int count)
{
    switch (command) {
    case ID_CARD_POS1:
        return 0;
    case ID_CARD_PREV:
        return std::max(0, current - 1);
    case ID_CARD_NEXT:
        return current + 1;
    case ID_CARD_END:
        return count - 1;
    default:
        return current;
    }
}

int IndexAfterRemoval(int current, int count)
{
    return current > count ? count - 1 : current;
}

QRect DefaultComposeRect(int n)
{
    const int o = 15 * n;
    return QRect(o + 10, o + 10, 657 - 10, 271 - 10);
}

PaneEdit PlanComment(const QString& t, const QString& s, const QString& e, const QString& cs)
{
    PaneEdit edit;
    // The length test keeps the marks from sharing characters: with marks ab and ba, the text aba
    // matches at both ends but is too short to unwrap.
    if (!s.isEmpty() && !e.isEmpty() && t.size() >= s.size() + e.size() && t.startsWith(s) && t.endsWith(e)) {
        edit.removed = true;
        edit.text = t.mid(s.size(), t.size() - s.size() - e.size());
        edit.runs = {{0, int(edit.text.size()), ColourRun::SideFormat}};
        edit.selStart = 0;
        edit.selEnd = int(edit.text.size());
        return edit;
    }
    edit.text = s + cs + t + e + QLatin1Char(' ');
    const int p = int(s.size());
    edit.runs = {{0, p, ColourRun::Comment},
                 {p + int(cs.size() + t.size()), int(e.size()), ColourRun::Comment},
                 {p, int(cs.size() + t.size()), ColourRun::CommentText}};
    if (!t.isEmpty()) {
        edit.selStart = edit.selEnd = int(edit.text.size());
    } else {
        // With no text to wrap, cs is left selected so that typing can replace it.
        edit.selStart = p;
        edit.selEnd = p + int(cs.size());
    }
    return edit;
}

PaneEdit PlanOrTag(const QString& tag)
{
    PaneEdit edit;
    edit.text = QLatin1Char('\n') + tag + QLatin1Char('\n');
    edit.runs = {{1, int(tag.size()), ColourRun::Comment}};
    edit.selStart = edit.selEnd = int(edit.text.size());
    return edit;
}

QString PaneSelectionText(const QString& windowText, int start, int end)
{
    if (end <= start)
        return {};
    // Offsets count a line break as one character: in a, CR, LF, b the range 2 to 3 must give b.
    QString text = windowText;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return text.mid(start, end - start);
}
