// Inputs that fuzzing found, kept as tests of the readers they broke.
#include "platform/profile.h"

#include <gtest/gtest.h>

// A file that starts with three UTF-8 byte-order marks: the marks are no text,
// so "[S]" is the first section, and saving does not change what the file reads as.
TEST(ProfileFindings, ByteOrderMarksAtTheStartReadTheSameAfterASave)
{
    CIniFile first;
    first.FromText("\xEF\xBB\xBF\xEF\xBB\xBF\xEF\xBB\xBF[S]\nk=1\n");
    CIniFile again;
    again.FromText(first.ToText());
    EXPECT_EQ(again.ToText(), first.ToText());
    EXPECT_EQ(again.Sections(), first.Sections());
    EXPECT_EQ(again.GetInt("S", "k", 0), first.GetInt("S", "k", 0));
    EXPECT_EQ(first.GetInt("S", "k", 0), 1);
}
