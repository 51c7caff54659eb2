#include "cards/boxdoc.h"

namespace {
constexpr qint32 kDay = 86400;
constexpr qint32 kHalfDay = 43200;
} // namespace

qint64 AdjustedInterval(qint32 interval)
{
    return interval / kDay >= 1 ? qint64(interval) - kHalfDay : qint64(interval);
}

bool IsEntryDue(CTime reference, CTime stamp, qint32 interval)
{
    return reference - stamp > AdjustedInterval(interval);
}
