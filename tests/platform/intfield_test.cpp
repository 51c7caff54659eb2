// What a number field of a dialog takes as a whole number.
#include "platform/intfield.h"

#include "platform/strings.h"

#include <gtest/gtest.h>

namespace {

// For refused text only the message counts and value is not compared; accepted text carries
// message 0.
struct Case {
    const char* text;
    int min, max;
    bool ok;
    int value;
    unsigned message;
};

TEST(IntField, TakesWholeNumbersAndNamesWhatItRefuses)
{
    // 61712 stands for text that is no whole number, 61713 for a number outside the bounds. With 0
    // to 32000, "32001" gives 61713. A number too large for an int, such as "2147483648", gives
    // 61712 even when the bounds are the full int range.
    const Case cases[] = {
        {"0", 0, 32000, true, 0, 0},
        {"32000", 0, 32000, true, 32000, 0},
        {"32001", 0, 32000, false, 0, 61713},
        {"-1", 0, 32000, false, 0, 61713},
        {"abc", 0, 32000, false, 0, 61712},
        {"", 0, 32000, false, 0, 61712},
        {"-5", INT_MIN, INT_MAX, true, -5, 0},
        {"  +17\t", INT_MIN, INT_MAX, true, 17, 0},
        {"12abc", INT_MIN, INT_MAX, false, 0, 61712},
        {"1 2", INT_MIN, INT_MAX, false, 0, 61712},
        {"-", INT_MIN, INT_MAX, false, 0, 61712},
        {"2147483647", INT_MIN, INT_MAX, true, INT_MAX, 0},
        {"-2147483648", INT_MIN, INT_MAX, true, INT_MIN, 0},
        {"2147483648", INT_MIN, INT_MAX, false, 0, 61712},
        {"99999999999999999999", INT_MIN, INT_MAX, false, 0, 61712},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const IntFieldResult r = ParseIntField(QString::fromUtf8(c.text), c.min, c.max);
        EXPECT_EQ(r.ok, c.ok);
        EXPECT_EQ(r.messageId, c.message);
        if (c.ok)
            EXPECT_EQ(r.value, c.value);
    }
}

// The result carries the bounds as arguments, so the caller can format the text from the id and
// args alone, without knowing the range again.
TEST(IntField, TheRangeMessageNamesTheBounds)
{
    const IntFieldResult r = ParseIntField(QStringLiteral("32001"), 0, 32000);
    EXPECT_EQ(FormatString(r.messageId, r.args), "Please enter an integer between 0 and 32000.");
    EXPECT_EQ(LoadString(61712), "Please enter an integer.");
}

} // namespace
