#pragma once
// The rules of the review schedule: how an interval is shown and typed, and
// when a review window tells the learner that no card or no more card is due.
#include <QString>
#include <QtGlobal>

enum class IntervalUnit { Days, Weeks, Minutes };

struct IntervalShown {
    int value = 0;
    IntervalUnit unit = IntervalUnit::Minutes;
};

// Whole weeks when the whole days divide by 7, else whole days, and minutes
// below one day. What is left over is not shown.
IntervalShown ShowInterval(qint64 seconds);
qint64 IntervalSeconds(int value, IntervalUnit unit);

// The number at the start of the text, as "%d" reads it: leading white space,
// a sign and digits; 0 when there is none. Beyond 32 bits it stops at the
// largest or smallest 32-bit number.
int ScanLeadingInt(const QString& text);
constexpr int kMinIntervalValue = 1;
constexpr int kMaxIntervalValue = 3000;
inline bool IsIntervalValueAcceptable(int v) { return v >= kMinIntervalValue && v <= kMaxIntervalValue; }

// What a review window shows when it is about to ask from box `boxIndex`.
// `state` is the window's schedule state: 0 at start, 1 once due cards were
// found, -1 after a notice; the rule updates it.
enum class ScheduleNotice { None, NoCardsDue, WorkloadCompleted };
ScheduleNotice NextScheduleNotice(int& state, bool useRepeat, int boxIndex, int dueCount);
