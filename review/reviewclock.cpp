/*
 * Gives the review timers a replaceable time source; passing the pointer SetReviewClock returned
 * back to it restores the earlier state, even when null.
 */
#include "review/reviewclock.h"

#include <QDateTime>

namespace {

class SystemClock : public CReviewClock {
public:
    qint64 Now() const override { return QDateTime::currentSecsSinceEpoch(); }
};

SystemClock g_system;
CReviewClock* g_clock = nullptr;

} // namespace

CReviewClock& GetReviewClock()
{
    return g_clock ? *g_clock : g_system;
}

CReviewClock* SetReviewClock(CReviewClock* clock)
{
    CReviewClock* previous = g_clock;
    g_clock = clock;
    return previous;
}
