/*
 * Pins the rules behind the main frame: review timers, box faces and due dots, titles, prompts,
 * card sound, lock keys, tips and shortcuts. They are plain functions from values to values, so no
 * window is opened; the few that keep state take it by reference, and their tests call them
 * several times in a row. Box index 0 is the pool throughout, which explains the offsets in timer
 * ids and button commands.
 */
#include "shell/framerules.h"

#include <gtest/gtest.h>

// A whole minute of interval adds 15000 ms, a quarter of it: 119 s counts as one minute and gives
// 15000. Just below 13 hours the 779 minutes give 11685000 ms; from 13 hours on the period falls
// back to one hour.
TEST(FrameRules, ReviewTimerPeriodIsAQuarterOfTheIntervalUpToThirteenHours)
{
    struct Case {
        qint32 interval;
        int period;
    };
    const Case cases[] = {
        {0, 1000},                        // under a minute: at least one second
        {59, 1000},
        {60, 15000},
        {119, 15000},                     // whole minutes only
        {3600, 60 * 15000},
        {12 * 3600 + 59 * 60, 779 * 15000}, // 12 h 59 min
        {13 * 3600 - 1, 779 * 15000},
        {13 * 3600, 3600000},             // 13 h: one hour
        {7 * 86400, 3600000},
        {-5, 1000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReviewTimerPeriodMs(c.interval), c.period) << c.interval;
}

// The list is indexed by box, and the pool and box 1 get no timer. A timer id is the index plus
// one: index 2 with 120 s gets id 3 and a 30000 ms period. BoxOfReviewTimer reverses this and
// returns -1 for an id outside the plan for the given box count, so that a late tick is dropped.
TEST(FrameRules, TimersStartAtBoxTwoAndTicksCheckTheirBox)
{
    EXPECT_TRUE(ReviewTimerPlan({0, 0}).isEmpty());
    const QList<ReviewTimerEntry> plan = ReviewTimerPlan({0, 0, 120, 86400});
    ASSERT_EQ(plan.size(), 2);
    EXPECT_EQ(plan[0].id, 3);
    EXPECT_EQ(plan[0].periodMs, 30000);
    EXPECT_EQ(plan[1].id, 4);
    EXPECT_EQ(plan[1].periodMs, 3600000);
    EXPECT_EQ(BoxOfReviewTimer(3, 4), 2);
    EXPECT_EQ(BoxOfReviewTimer(4, 4), 3);
    EXPECT_EQ(BoxOfReviewTimer(5, 4), -1); // a timer of a bigger, older project
    EXPECT_EQ(BoxOfReviewTimer(2, 4), -1);
}

TEST(FrameRules, ProjectTitleAndItsFitting)
{
    // Only the last extension goes, and a dot at the very start of the name does not begin one.
    EXPECT_EQ(ProjectTitleFromPath(QStringLiteral("/home/u/French.words.bsy")), QStringLiteral("French.words"));
    EXPECT_EQ(ProjectTitleFromPath(QStringLiteral("C:\\Kadrix\\Spanish.bsy")), QStringLiteral("Spanish"));
    EXPECT_EQ(ProjectTitleFromPath(QStringLiteral("/p/.hidden")), QStringLiteral(".hidden"));
    EXPECT_EQ(ProjectTitleFromPath(QStringLiteral("/p/noext")), QStringLiteral("noext"));

    // n is captured by value because the returned predicate outlives the call. It takes the place
    // of measuring text in a font.
    auto maxChars = [](int n) { return [n](const QString& t) { return t.size() <= n; }; };
    EXPECT_EQ(FitProjectTitle(QStringLiteral("Short"), maxChars(10)), QStringLiteral("Short"));
    // The title is cut from its end until it fits together with the three dots: "A long " has 7
    // characters, with the dots 10.
    EXPECT_EQ(FitProjectTitle(QStringLiteral("A long project name"), maxChars(10)), QStringLiteral("A long ..."));
    // Nothing fits: cutting ends at the empty title.
    EXPECT_EQ(FitProjectTitle(QStringLiteral("Title"), [](const QString&) { return false; }), QStringLiteral("..."));
    // An empty title is returned as it is, without dots.
    EXPECT_EQ(FitProjectTitle(QString(), [](const QString&) { return false; }), QString());
}

// Counts from 0 to 3 have faces of their own; 4 and more share the one without a digit. The pool
// ignores the count, and when pressed it has a special face and no selected one.
TEST(FrameRules, BoxFacesByCardCount)
{
    struct Case {
        int box, count;
        bool pressed;
        const char* normal;
        const char* selected;
    };
    const Case cases[] = {
        {1, 0, false, "BOXU0", "BOXD0"}, {1, 1, false, "BOXU1", "BOXD1"}, {2, 2, false, "BOXU2", "BOXD2"},
        {3, 3, false, "BOXU3", "BOXD3"}, {1, 4, false, "BOXU", "BOXD"},   {5, 900, false, "BOXU", "BOXD"},
        {0, 0, false, "BOXUA", "BOXDA"}, {0, 12, false, "BOXUA", "BOXDA"}, {0, 12, true, "BOXUA3", ""},
    };
    for (const Case& c : cases) {
        const BoxFaceNames f = BoxFacesFor(c.box, c.count, c.pressed);
        EXPECT_EQ(f.normal, QString::fromLatin1(c.normal)) << c.box << " " << c.count;
        EXPECT_EQ(f.selected, QString::fromLatin1(c.selected)) << c.box << " " << c.count;
    }
}

// Of 12 cards, 3 due still give the lowest dot and 4 the next; 6 due, exactly half, stay in the
// middle and 7 go to the highest. With none due, or an empty box, the dot is 347.
TEST(FrameRules, DueDotByShare)
{
    struct Case {
        int due, count;
        unsigned dot;
    };
    const Case cases[] = {
        {0, 12, 347}, {1, 12, 345}, {3, 12, 345}, {4, 12, 344}, {6, 12, 344},
        {7, 12, 346}, {12, 12, 346}, {0, 0, 347}, {5, 0, 347}, // an empty box never divides by zero
    };
    for (const Case& c : cases)
        EXPECT_EQ(DueDotFor(c.due, c.count), c.dot) << c.due << "/" << c.count;
    // The overlay needs both switches on and a box number of at least 2, matching the boxes that
    // get review timers.
    EXPECT_FALSE(ShowsDueOverlay(true, true, 1));
    EXPECT_FALSE(ShowsDueOverlay(true, false, 3));
    EXPECT_FALSE(ShowsDueOverlay(false, true, 3));
    EXPECT_TRUE(ShowsDueOverlay(true, true, 2));
}

TEST(FrameRules, TooltipsAndPrompts)
{
    EXPECT_EQ(BoxButtonTooltip(0), QStringLiteral("Pool"));
    EXPECT_EQ(BoxButtonTooltip(3), QStringLiteral("Box 3"));
    // The command id is 1100 plus the box index and the second argument is the number of boxes
    // with the pool, so 1100 to 1103 are valid here and ids on either side give an empty prompt.
    EXPECT_EQ(BoxButtonPrompt(1100, 4), QStringLiteral("Cards from pool to box 1 [right click -> context menu]"));
    EXPECT_EQ(BoxButtonPrompt(1103, 4), QStringLiteral("Start reviewing in box 3 [right click -> context menu]"));
    EXPECT_EQ(BoxButtonPrompt(1104, 4), QString());
    EXPECT_EQ(BoxButtonPrompt(1099, 4), QString());
}

TEST(FrameRules, CardSoundEndReportsAndLockKeys)
{
    struct Case {
        unsigned device;
        int flag;
        unsigned open;
        bool closes;
    } cases[] = {
        {3, 1, 3, true},  // played to its end
        {3, 8, 3, true},  // the device failed
        {3, 2, 3, false}, // superseded
        {3, 4, 3, false}, // aborted
        {2, 1, 3, false}, // an earlier device
        {0, 1, 0, false}, // nothing open
    };
    // A report counts only if it comes from the device now open and says that playing ended or
    // failed. Device 0 means none is open, so two zeros must not pass for a match.
    for (const Case& c : cases)
        EXPECT_EQ(EndReportClosesCardSound(c.device, c.flag, c.open), c.closes) << c.device << ' ' << c.flag;

    // In the X11 state mask 0x02 is Lock and 0x10 is Mod2, customarily Num Lock. The 0x04 bit is
    // in both samples to show that other modifiers do not matter.
    const LockKeyStates x = LockKeysFromNativeModifiers(QStringLiteral("xcb"), 0x02 | 0x10 | 0x04);
    EXPECT_TRUE(x.known && x.caps && x.num);
    const LockKeyStates none = LockKeysFromNativeModifiers(QStringLiteral("xcb"), 0x01 | 0x04 | 0x08);
    EXPECT_TRUE(none.known);
    EXPECT_FALSE(none.caps || none.num);
    // Native modifier bits mean something else on each platform, so anywhere but xcb the states
    // are reported as unknown and the lock flags stay false.
    EXPECT_FALSE(LockKeysFromNativeModifiers(QStringLiteral("wayland"), 0x12).known);
    EXPECT_FALSE(LockKeysFromNativeModifiers(QStringLiteral("offscreen"), 0x12).caps);
}

TEST(FrameRules, RecentProjectTexts)
{
    const QString p25(25, u'a');
    // The menu number is the index plus 5, with & marking the access key. A path of 25 characters
    // is shown whole; of a longer one the last 25 follow three dots.
    EXPECT_EQ(RecentProjectItemText(0, p25), QStringLiteral("&5 ") + p25);
    EXPECT_EQ(RecentProjectItemText(3, QStringLiteral("b") + p25), QStringLiteral("&8 ...") + p25);
}

TEST(FrameRules, TipsAndQuickHelpSwitches)
{
    EXPECT_EQ(TipStringId(0), 35461u);
    EXPECT_EQ(TipStringId(26), 35487u);
    EXPECT_EQ(TipStringId(40), 35461u);
    EXPECT_EQ(NextTipNo(5), 6);
    EXPECT_EQ(NextTipNo(26), 0);
    EXPECT_EQ(NextTipNo(30), 0);
    // The two pairs lie 49 and 60 apart, so the page id does not come from adding one fixed
    // offset.
    EXPECT_EQ(MorePageStringId(35462), 35511u);
    EXPECT_EQ(MorePageStringId(35495), 35555u);
    EXPECT_TRUE(IsWebAddress(QStringLiteral("https://x")));
    EXPECT_FALSE(IsWebAddress(QStringLiteral("page_http.htm"))); // "http" inside a file name is no address

    int show = 0, counter = 2;
    // Switching tips on also lifts the counter to 8, the lowest count at which ShouldShowTip says
    // yes, so the next start shows one.
    ToggleTipsOnStartup(show, counter); // third start: on, never off
    EXPECT_EQ(show, 1);
    EXPECT_EQ(counter, 8);
    ToggleTipsOnStartup(show, counter);
    EXPECT_EQ(show, 0);

    // Zero means a note is still to be shown, so this begins with all notes pending.
    std::vector<qint32> flags(14, 0);
    int tipNo = 5;
    counter = 20;
    // Works as a toggle: pending notes are all marked as seen, and a second call makes them
    // pending again. Counter, tip switch and tip number are reset; show came in as 0 from the
    // toggle above.
    RestartQuickHelp(flags, counter, show, tipNo);
    EXPECT_FALSE(AllNotesPending(flags)); // all switched off
    EXPECT_EQ(counter, 0);
    EXPECT_EQ(show, 1);
    EXPECT_EQ(tipNo, 0);
    RestartQuickHelp(flags, counter, show, tipNo);
    EXPECT_TRUE(AllNotesPending(flags));
}

// A position of 0, 0 counts as unset. A stored one off the screen, such as 1200, 950 on 1200 x
// 900, is replaced as well. The default here lies two thirds across and one third down.
TEST(FrameRules, KeyboardStartPosition)
{
    const QSize screen(1200, 900);
    EXPECT_EQ(KeyboardStartPosition(0, 0, screen), QPoint(800, 300));
    EXPECT_EQ(KeyboardStartPosition(1200, 950, screen), QPoint(800, 300));
    EXPECT_EQ(KeyboardStartPosition(10, 20, screen), QPoint(10, 20));
}

// The working directory is an argument, so the results do not depend on where the test runs. The
// extension test looks at the name only and ignores case.
TEST(FrameRules, NewProjectPath)
{
    struct Case {
        const char* folder;
        const char* name;
        const char* path;
    };
    const Case cases[] = {
        {"/data/p", "Spanish", "/data/p/Spanish.bsy"},
        {"/data/p", "Spanish.BSY", "/data/p/Spanish.BSY"},
        {"/data/p", "my.bsy.old", "/data/p/my.bsy.old"},     // contains ".bsy": no second extension
        {"/data/x.bsy", "plain", "/data/x.bsy/plain.bsy"},    // the folder's ".bsy" does not count
        {"", "empty", "/work/empty.bsy"},                     // no folder: the working directory
        {"sub/dir", "rel", "/work/sub/dir/rel.bsy"},          // relative: against the working directory
    };
    for (const Case& c : cases)
        EXPECT_EQ(NewProjectPath(QString::fromUtf8(c.folder), QString::fromUtf8(c.name), QStringLiteral("/work")),
                  QString::fromUtf8(c.path))
            << c.folder << " " << c.name;
}

TEST(FrameRules, ShortcutRowsAndVirtualKeyNames)
{
    // A row needs its closing bar; the third has none and is dropped without disturbing the
    // others.
    const auto rows = ParseShortcutRows(QStringLiteral("Alt+1|One|\nF6|Two|\nbroken|no end"));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[1].first, QStringLiteral("F6"));
    EXPECT_EQ(rows[1].second, QStringLiteral("Two"));

    struct Case {
        int mod, vk;
        const char* name;
    };
    // In the modifier value 1 is Ctrl, 2 is Shift and 3 is both; 7 gives no prefix at all. Key 32
    // has no name and yields an empty text.
    const Case cases[] = {
        {1, 123, "Ctrl + F12"}, {2, 101, "Shift + Numeric keypad5"}, {0, 32, ""}, {3, 65, "Ctrl+Shift + A"},
        {0, 112, "F1"},         {0, 48, "0"},                        {7, 90, "Z"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VirtualKeyShortcutName(c.mod, c.vk), QString::fromUtf8(c.name)) << c.mod << " " << c.vk;

    // last remembers the sorted column. The first click on column 1 stores it and sorts, the
    // second asks for the original order and resets it to -1, so the third sorts again.
    int last = -1;
    EXPECT_FALSE(ShortcutSortRestores(1, last));
    EXPECT_TRUE(ShortcutSortRestores(1, last));
    EXPECT_EQ(last, -1);
    EXPECT_FALSE(ShortcutSortRestores(1, last));
}
