#pragma once
// The rules of the slideshow: how long each phase lasts, what follows a card,
// the window's title, the counter and the start dialog's entries.
#include <QString>
#include <QStringList>

// The longest phase, in seconds.
constexpr int kMaxSlideSeconds = 600;

// The four phase lengths of the settings, in seconds.
struct SlideDurations {
    int question = 0;    // "DispLeft"
    int both = 0;        // "DispBoth"
    int pause = 0;       // "DispNothing"
    int initialWait = 0; // "InitialWait"
};

// A length from the settings file, held to 0..600 seconds.
int ClampSlideSeconds(int seconds);
// The seconds of a phase timer (1 question, 2 answer, 3 pause, 5 initial wait),
// clamped; 0 for any other timer.
int SlidePhaseSeconds(int timerId, const SlideDurations& durations);
// The period of a phase timer in milliseconds; 1000 for the clock (timer 4).
int SlideTimerPeriodMs(int timerId, const SlideDurations& durations);

// The side asked for an ask mode: 0 fronts, 1 backs, 2 the low bit of `random`.
int SlideQuestionSide(int askMode, int random);

// What follows the pause.
enum class SlideNext {
    NoCards,  // the document has no card: the show stops with "No more questions"
    Question, // the next card's question
    End,      // the remembered card is first again and Loop is off
};
// `cardCount` before the first card goes to the end; `backAtRemembered` whether
// the card that is first after the move is the one remembered at GO.
SlideNext NextSlideStep(int cardCount, bool backAtRemembered, bool loop);

// The title: "BoxN - " for box N (1 or more) of the open project, "Box - " for
// the pool, a box outside the project or without one; nothing for a deck;
// then "Slideshow in " and the document's title. `boxIndex` -1: outside.
QString SlideshowTitle(bool isDeck, int boxIndex, const QString& title);
// Status pane 1: "Card %d of %d".
QString SlideCounterText(int counter, int cardCount);

// The start dialog's list: "Box 1" to "Box n-1" for a project of n boxes (none
// for 0), then "The active child window" when there is one.
QStringList SlideshowStartEntries(int boxCount, bool activeWindow);
// The box of a chosen entry (entry i is box i + 1), -1 for the last entry,
// no choice or an entry outside the boxes.
int SlideshowChosenBox(int entry, int boxCount);
// Whether the choice means the active window: its entry, or no choice at all.
bool SlideshowActiveWindowChosen(int entry, int boxCount, bool activeWindow);

// The placement of the n-th slideshow window that has none stored: its normal
// rectangle and the width of its left column.
struct SlidePlacement {
    int left, top, right, bottom;
    int columnWidth;
};
SlidePlacement DefaultSlidePlacement(int n);
