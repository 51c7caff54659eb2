#pragma once
// The one-time quick-help notes.
#include <QtGlobal>
#include <span>

enum : unsigned {
    kFirstClueCard = 35490,
    kLastClueCard = 35501,
};
constexpr int kClueCardFlagCount = 14;

// The settings record registers its "ClueCards" array here (14 flags, non-zero
// once the note with id 35490 + index was shown). An empty span: no array.
void SetClueCardFlags(std::span<qint32> flags);
std::span<qint32> GetClueCardFlags();

// Shows the note once over all runs, in the quick-help window of the window
// services: nothing happens without a flag array or a window, when the note was
// shown before, when another note is on screen, or for an id that is not a note.
void ShowClueCard(unsigned id);
