/*
 * Pins the small rules of the application that need no window: the recent list, session limits,
 * tips, today's figures, path recognition, names for new files and the registration texts. The
 * functions get what they need as arguments, such as the current time or a test for taken names,
 * so the tests need neither a clock nor files on disk. Most rules are checked by tables whose rows
 * sit on both sides of a boundary.
 */
#include "shell/apprules.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {

// The result has four entries whatever the length before. A known path moves up and the ones
// before it shift down, so c in a b c d gives c a b d; a new path pushes the last one out.
TEST(RecentProjects, MovesKnownEntryToTheFrontAndPushesTheLastOut)
{
    struct Case {
        QStringList before;
        QString path;
        QStringList after;
    } cases[] = {
        {{"a", "b", "c", "d"}, "c", {"c", "a", "b", "d"}},
        {{"a", "b", "c", "d"}, "e", {"e", "a", "b", "c"}},
        {{"a", "b", "c", "d"}, "a", {"a", "b", "c", "d"}},
        // letter case counts: a second entry
        {{"/p/Lang.bsy", "", "", ""}, "/p/LANG.bsy", {"/p/LANG.bsy", "/p/Lang.bsy", "", ""}},
        // a short list is made four long
        {{}, "x", {"x", "", "", ""}},
        {{"a", "b", "c", "d", "e", "f"}, "f", {"f", "a", "b", "c"}},
    };
    for (const Case& c : cases) {
        QStringList list = c.before;
        AddRecentProject(list, c.path);
        EXPECT_EQ(list, c.after) << c.path.toStdString();
    }
}

// A limit of 0 is switched off. The checks run in the order questions, wrong answers, minutes, and
// the first one reached supplies the message; 0 means go on. Wrong answers are questions minus
// right ones: 5 - 2 = 3 reaches a limit of 3, 5 - 3 = 2 does not.
TEST(SessionLimits, FirstReachedLimitInOrder)
{
    // A start other than zero shows that the time is measured from it and not taken as it is.
    const qint64 start = 1'000'000;
    struct Case {
        int questions, right, limitQ, limitF, limitM;
        qint64 elapsed;
        unsigned message;
    } cases[] = {
        {9, 9, 10, 0, 0, 0, 0},
        {10, 10, 10, 0, 0, 0, 35292},
        {10, 0, 10, 3, 0, 0, 35292},   // both reached: only the question limit
        {5, 2, 0, 3, 0, 0, 35293},
        {5, 3, 0, 3, 0, 0, 0},
        {0, 0, 0, 0, 2, 119, 0},       // whole minutes, cut
        {0, 0, 0, 0, 2, 120, 35294},
        {100, 0, 0, 0, 0, 100000, 0},  // no limits
    };
    for (const Case& c : cases) {
        SessionCounters s{c.questions, c.right, start, c.limitQ, c.limitF, c.limitM};
        EXPECT_EQ(SessionLimitMessage(s, start + c.elapsed), c.message)
            << c.questions << " " << c.right << " " << c.elapsed;
    }
}

// The first argument is the switch and the second the count of starts so far, so a count of 8 is
// the ninth start. With the switch at 0 no count shows a tip.
TEST(TipOfDay, StartsAtNinthStartAndWraps)
{
    EXPECT_FALSE(ShouldShowTip(1, 0));
    EXPECT_FALSE(ShouldShowTip(1, 7));
    EXPECT_TRUE(ShouldShowTip(1, 8));
    EXPECT_FALSE(ShouldShowTip(0, 20));
    struct Case {
        int tipNo;
        unsigned shown;
        int next;
    } cases[] = {{0, 35461, 1}, {5, 35466, 6}, {25, 35486, 26}, {26, 35487, 0}, {40, 35461, 0}, {-3, 35461, -2}};
    // Tips 0 to 26 map to 35461 plus the number. A number outside that range shows the first tip.
    // The successor of 26 or more is 0, while a negative number is merely raised by one, -3 to -2.
    for (const Case& c : cases) {
        EXPECT_EQ(TipStringId(c.tipNo), c.shown) << c.tipNo;
        EXPECT_EQ(NextTipNo(c.tipNo), c.next) << c.tipNo;
    }
}

TEST(TodayTexts, SharesAndElapsedTime)
{
    TodayTexts none = MakeTodayTexts(0, 0, 0, 0);
    // With no questions there is nothing to divide by, so the shares are fixed at 100% and 0%.
    EXPECT_EQ(none.rightShare, "100%");
    EXPECT_EQ(none.wrongShare, "0%");
    EXPECT_EQ(none.elapsed, "00:00");
    // Both shares are cut, not rounded: 2 of 3 gives 66% and 1 of 3 gives 33%, which add up to 99.
    // The 59 seconds are dropped from the elapsed time as well.
    TodayTexts t = MakeTodayTexts(3, 2, 1000, 1000 + 3 * 3600 + 7 * 60 + 59);
    EXPECT_EQ(t.questions, "3");
    EXPECT_EQ(t.right, "2");
    EXPECT_EQ(t.wrong, "1");
    EXPECT_EQ(t.rightShare, "66%");
    EXPECT_EQ(t.wrongShare, "33%");
    EXPECT_EQ(t.elapsed, "03:07");
}

// Extensions are compared without regard to case. A box file ends in .bar or in .b with a number,
// and both slash and backslash end a folder name.
TEST(DocumentPaths, ProjectAndBoxRecognition)
{
    struct Case {
        const char* path;
        bool project, box;
    } cases[] = {
        {"/home/u/Lang.bsy", true, false},
        {"/home/u/LANG.BSY", true, false},
        {"/home/u/Lang.bar", false, true},
        {"/home/u/Lang.B12", false, true},
        {"/home/u/deck.vok", false, false},
        {"/home/u/My.Boxes/deck.vok", false, false}, // a dot in a folder name does not count
        {"C:\\My.Boxes\\deck.vok", false, false},
        {"/home/u/noextension", false, false},
        {"/home/u/trailingdot.", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsProjectFilePath(c.path), c.project) << c.path;
        EXPECT_EQ(IsBoxFilePath(c.path), c.box) << c.path;
    }
    // Quotes are removed only as a pair. A lone quote is first and last character at once and
    // still has to stay.
    EXPECT_EQ(StripSurroundingQuotes("\"/a b/c.bar\""), "/a b/c.bar");
    EXPECT_EQ(StripSurroundingQuotes("\"/a"), "\"/a");
    EXPECT_EQ(StripSurroundingQuotes("\""), "\"");
}

TEST(NewProjectFiles, PoolAndNumberedBoxesBesideTheProject)
{
    // The pool file comes first, then one file per box, numbered from 1; the project's extension
    // is replaced.
    EXPECT_EQ(NewProjectBoxFiles("/d/Lang.bsy", 3),
              QStringList({"/d/Lang.bar", "/d/Lang.b1", "/d/Lang.b2", "/d/Lang.b3"}));
    // The dot belongs to the folder, so the name has no extension to cut and the new one is
    // appended.
    EXPECT_EQ(NewProjectBoxFiles("/d.x/Lang", 1), QStringList({"/d.x/Lang.bar", "/d.x/Lang.b1"}));
    // Paths are compared with case, so /a.bar and /A.bar are two files.
    EXPECT_TRUE(HasRepeatedPath({"/a.bar", "/a.b1", "/a.bar"}));
    EXPECT_FALSE(HasRepeatedPath({"/a.bar", "/A.bar"}));
}

TEST(FreeDocumentPath, SkipsTakenNames)
{
    QSet<QString> taken{"/w/NEU.vok", "/w/NEU2.vok"};
    // The bare name is tried first and numbering starts at 2: NEU and NEU2 are taken, which leaves
    // NEU3.
    EXPECT_EQ(FreeDocumentPath("/w/NEU", ".vok", [&](const QString& p) { return taken.contains(p); }), "/w/NEU3.vok");
    EXPECT_EQ(FreeDocumentPath("/w/Words", ".vok", [&](const QString& p) { return taken.contains(p); }),
              "/w/Words.vok");
}

} // namespace

#include "shell/shellregistration.h"

namespace {

// A glob counts as free when it has no type, the generic octet-stream type or the program's own
// type; another program's type keeps it. The two flags then choose which patterns enter the
// package.
TEST(ShellRegistration, OnlyFreeGlobsAreRegistered)
{
    EXPECT_TRUE(IsGlobFree(""));
    EXPECT_TRUE(IsGlobFree("application/octet-stream"));
    EXPECT_TRUE(IsGlobFree("application/x-kadrix-project"));
    EXPECT_FALSE(IsGlobFree("application/x-other-vok"));
    const QString both = ShellMimePackage(true, true);
    EXPECT_TRUE(both.contains("pattern=\"*.vok\"") && both.contains("pattern=\"*.bsy\""));
    const QString projectOnly = ShellMimePackage(false, true);
    EXPECT_FALSE(projectOnly.contains("*.vok"));
    EXPECT_TRUE(projectOnly.contains("*.bsy"));
    // The path holds a space, so the Exec line has to quote it; %f is where the desktop puts the
    // file to open.
    EXPECT_TRUE(ShellDesktopEntry("/opt/my apps/kadrix").contains("Exec=\"/opt/my apps/kadrix\" %f\n"));
}

} // namespace
