/*
 * Rules that turn seconds into a shown value and unit and back, read a leading number from typed
 * text, and choose a window's schedule notice from a state the caller keeps.
 */
#include "review/schedule.h"

#include <climits>

namespace {
constexpr qint64 kDay = 86400;
constexpr qint64 kWeek = 604800;
constexpr qint64 kMinute = 60;
} // namespace

IntervalShown ShowInterval(qint64 seconds)
{
    const qint64 days = seconds / kDay;
    // 14 days become 2 weeks, while 10 days stay 10 days.
    if (days > 0 && days % 7 == 0)
        return {int(days / 7), IntervalUnit::Weeks};
    if (days > 0)
        return {int(days), IntervalUnit::Days};
    return {int(seconds / kMinute), IntervalUnit::Minutes};
}

qint64 IntervalSeconds(int value, IntervalUnit unit)
{
    switch (unit) {
    case IntervalUnit::Days:
        return value * kDay;
    case IntervalUnit::Weeks:
        return value * kWeek;
    case IntervalUnit::Minutes:
        break;
    }
    return value * kMinute;
}

int ScanLeadingInt(const QString& text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text[i].isSpace())
        ++i;
    bool negative = false;
    if (i < n && (text[i] == u'-' || text[i] == u'+'))
        negative = text[i++] == u'-';
    qint64 value = 0;
    // The cap is one above INT_MAX, so that a minus sign can still reach INT_MIN; capping at each
    // digit also keeps the product within 64 bits.
    for (; i < n && text[i] >= u'0' && text[i] <= u'9'; ++i)
        value = qMin<qint64>(value * 10 + (text[i].unicode() - u'0'), qint64(INT_MAX) + 1);
    if (negative)
        value = -value;
    return int(qBound(qint64(INT_MIN), value, qint64(INT_MAX)));
}

ScheduleNotice NextScheduleNotice(int& state, bool useRepeat, int boxIndex, int dueCount)
{
    if (boxIndex < 2 || !useRepeat || state == -1)
        return ScheduleNotice::None;
    if (dueCount != 0) {
        state = 1;
        return ScheduleNotice::None;
    }
    const bool foundBefore = state == 1;
    // -1 ends the notices: later calls return at the first test until the caller resets the state.
    state = -1;
    return foundBefore ? ScheduleNotice::WorkloadCompleted : ScheduleNotice::NoCardsDue;
}
