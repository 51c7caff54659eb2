#pragma once
// Where the review timers read the time: the system clock, or one a test sets.
#include <QtGlobal>

class CReviewClock {
public:
    virtual ~CReviewClock() = default;
    // Seconds since 1970.
    virtual qint64 Now() const = 0;
};

// The clock of the program (the system's unless one is installed).
CReviewClock& GetReviewClock();
// Installs a clock (not owned; null restores the system's); returns the previous one.
CReviewClock* SetReviewClock(CReviewClock* clock);
