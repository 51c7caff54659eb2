#include "cards/boxdoc.h"

#include <gtest/gtest.h>

namespace {

struct DueCase {
    qint32 interval;
    qint64 age; // reference time minus stamp
    bool due;
};

TEST(BoxDueRule, DayAndMoreCountsTwelveHoursLessStrictly)
{
    const DueCase cases[] = {
        {86400, 43200, false}, // exactly the adjusted interval
        {86400, 43201, true},
        {86399, 86399, false}, // below a day: the full interval applies
        {86399, 86400, true},
        {86399, 43201, false},
        {0, 0, false}, // pool and box 1: same second is not due
        {0, 1, true},
        {0, -5, false}, // stamped in the future
        {604800, 604800 - 43200, false},
        {604800, 604800 - 43199, true},
        {314496000, 314496000 - 43200 + 1, true},
        {-86400, 0, true}, // a negative interval is not a day or more
    };
    const CTime now(1'700'000'000);
    for (const DueCase& c : cases)
        EXPECT_EQ(IsEntryDue(now, now - c.age, c.interval), c.due) << "interval " << c.interval << " age " << c.age;
}

} // namespace
