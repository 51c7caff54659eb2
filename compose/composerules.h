#pragma once
// The rules of the compose window that need no window: where the card index
// goes, where a new compose window opens, and what the comment and OR-tag
// commands make of the selected text.
#include <QList>
#include <QRect>
#include <QString>

// The index ShowCard shows for a wanted index in a deck of `count` cards: -1
// and anything above the count is the new-card position (`count`), any other
// negative index the first card.
int ClampCardIndex(int index, int count);

// The index a card-bar move sets (POS1, PREV, NEXT, END by command id) from
// the current index; other ids leave it.
int MoveCardIndex(unsigned command, int current, int count);

// The window's current index after a card of the deck went (hint 10): an index
// beyond the new count becomes count - 1.
int IndexAfterRemoval(int current, int count);

// The normal rectangle of the n-th compose window when none is stored, and its
// splitter width.
QRect DefaultComposeRect(int n);
constexpr int kDefaultComposeSplitter = 295;

// What replaces the selection in the comment and OR-tag commands: the text,
// the runs of it that take a colour, and the selection afterwards (all
// positions relative to the selection's start).
struct ColourRun {
    enum Kind { Comment, CommentText, SideFormat };
    int start = 0;
    int length = 0;
    Kind kind = Comment;
    bool operator==(const ColourRun&) const = default;
};
struct PaneEdit {
    QString text;
    QList<ColourRun> runs;
    int selStart = 0;
    int selEnd = 0;
    bool removed = false; // a comment was taken away
};

// The comment command on the selected text T with the comment start S, end E
// and comment string: T that begins with S and ends with E, and is at least as
// long as both, loses them; any other T is put into a new comment followed by
// a blank.
PaneEdit PlanComment(const QString& selected, const QString& start, const QString& end,
                     const QString& commentString);
// The OR tag on a line of its own, in place of the selection.
PaneEdit PlanOrTag(const QString& tag);
// The text a selection plan was made for, as the pane's plain text gives it:
// line ends "\r\n" become "\n" so that positions are character positions.
QString PaneSelectionText(const QString& windowText, int start, int end);
