#pragma once
// The rules of a review, free of windows: where a reviewed card goes and what
// the learner is told about it, the ask modes, the feedback numbers, the
// caption, the timer periods and the texts of the two status panes.
#include <QList>
#include <QString>
#include <QtGlobal>
#include <vector>

// The four review counters of a card, as the move rule reads and writes them.
struct ReviewStats {
    int reviews = 0;
    int right = 0;
    int highestBox = -1;
    int currentBox = 0;
    friend bool operator==(const ReviewStats&, const ReviewStats&) = default;
};

// The feedback texts a card move shows, in the solution pane.
enum class MoveFeedback {
    StayInBox,   // "Stay in Box"
    StayInVok,   // "Stay in vok"
    KilledVok,   // "Killed vok"
    BoxUp,       // "Box up"
    FirstBox,    // "First box"
    FoundInBox,  // "FoundInBox", its number the box the link was found in
    NewPutInBox, // "New put in box"
};

// What the project looks like to the move rule.
struct ReviewProject {
    bool open = false;
    // The number of cards in each box of the project, the pool first.
    std::vector<int> boxSizes;
    // How many cards a box holds at most.
    int capacity = 32000;
    int BoxCount() const { return int(boxSizes.size()); }
    bool IsFull(int box) const { return box >= 0 && box < BoxCount() && boxSizes[size_t(box)] >= capacity; }
};

// A box review: the card at the top of a box leaves it for its target.
struct BoxMoveInput {
    ReviewStats stats;
    bool known = false;
    // The reviewed box's index in the project; -1 when the box is not part of
    // the open project, or no project is open.
    int box = -1;
    ReviewProject project;
    bool keepInLastBox = true;
};

struct BoxMove {
    enum Target { Same, Other, Drop };
    Target target = Same;
    int targetBox = -1; // the project index of the target (Same or Other); -1 outside the project
    QList<MoveFeedback> feedback;
    // Whether the card's counters change (a dropped entry keeps them).
    bool countCard = false;
    ReviewStats stats;
};

// The rule of a box review. Known: the next box; after the last box the same
// box with "Keep in last Box", else the entry is dropped. Missed: box 1. A box
// outside the project keeps its card; a project without box 1 keeps a missed
// card where it is; a full target keeps the card in its box.
BoxMove DecideBoxMove(const BoxMoveInput& in);

// A deck review: the card stays in its deck (it goes to the end of it), and its
// link in the project moves instead.
struct DeckMoveInput {
    ReviewStats stats;
    bool known = false;
    // The box holding the card's link; -1 when the project does not link it.
    int linkBox = -1;
    ReviewProject project;
    bool keepInLastBox = true;
};

struct DeckMove {
    enum Link { Keep, Insert, Move, Delete };
    Link link = Keep;
    int fromBox = -1; // Move and Delete: the box that holds the link
    int toBox = -1;   // Insert and Move: the box that takes it (Move may name fromBox)
    QList<MoveFeedback> feedback;
    int foundBox = -1; // the number of the FoundInBox text
    ReviewStats stats; // the card's counters afterwards (always counted)
};

DeckMove DecideDeckMove(const DeckMoveInput& in);

// Ask modes: 0 fronts, 1 backs, 2 either side at random. A stored value outside
// 0 to 2 counts as 0.
int NormalizeAskMode(int stored);
// The side asked first in a mode (either side starts with the front).
int AskedSideOfMode(int mode);
// The mode after `mode` (fronts, backs, either side, fronts ...).
int NextAskMode(int mode);
// The ask-mode command of a mode.
unsigned AskModeCommand(int mode);


// The caption prefix of a review or slideshow window: "BoxN - " for box N (1
// or more) of the open project, "Box - " for the pool, a box outside the
// project or without a project; nothing for a deck. `boxIndex` -1 means
// outside the project.
QString BoxCaptionPrefix(bool isDeck, int boxIndex);
// The review window's caption: that prefix, then "Reviewing " and the title.
QString ReviewCaption(bool isDeck, int boxIndex, const QString& title);

// A timer's period in milliseconds from its setting in seconds; 0 (the timer
// is off) for a setting of 0 or less.
int TimerPeriodMs(int seconds);
// The seconds left of a limit started at `start`, never below 0.
qint64 SecondsLeft(int limitSeconds, qint64 start, qint64 now);
// The clock pane: "mm:ss".
QString ClockText(qint64 seconds);
// The clock pane when neither timer runs.
QString IdleClockText();
// Status pane 1: today's reviewed cards, right answers and whole minutes since
// today's counting started.
QString TodayStatusText(int reviewed, int right, qint64 sessionStart, qint64 now);
