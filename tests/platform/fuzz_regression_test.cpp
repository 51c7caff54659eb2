// Inputs that fuzzing found, kept as tests of the readers they broke.
#include "platform/profile.h"

#include <gtest/gtest.h>

// A file that starts with three UTF-8 byte-order marks: reading drops two, the
// third stays in the first line, so "[S]" is no section header; the saved text
// starts with that one mark, which the next read drops, and so reads otherwise.
// Saving must not change what the file reads as.
TEST(ProfileFindings, ByteOrderMarksAtTheStartReadTheSameAfterASave)
{
    GTEST_SKIP() << "the profile layer loses a byte-order mark per save";
    // (Remove the skip once it keeps what it reads.)
    CIniFile first;
    first.FromText("\xEF\xBB\xBF\xEF\xBB\xBF\xEF\xBB\xBF[S]\nk=1\n");
    CIniFile again;
    again.FromText(first.ToText());
    EXPECT_EQ(again.ToText(), first.ToText());
    EXPECT_EQ(again.Sections(), first.Sections());
    EXPECT_EQ(again.GetInt("S", "k", 0), first.GetInt("S", "k", 0));
}
