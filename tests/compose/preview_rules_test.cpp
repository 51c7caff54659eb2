/*
 * Tests print preview as a set of state changes plus a layout calculation, with no preview window.
 * A PreviewState holds the first page, the pages wanted side by side, the zoom level and the page
 * count; the step functions take one and return the next. PreviewLayout turns a state, a window
 * size and a paper size into page rectangles. The last test covers the stored page setting, and
 * since that lives in the profile, it points the profile at a temporary file and switches back
 * afterwards.
 */
#include "compose/previewrules.h"
#include "platform/profile.h"

#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Builds a state in one expression for the tables below. The order is first page, pages side by
// side, zoom, count.
PreviewState State(int page, int shown, int zoom, int count)
{
    PreviewState s;
    s.page = page;
    s.shown = shown;
    s.zoom = zoom;
    s.count = count;
    return s;
}

TEST(PreviewRules, StartTakesTheStoredPagesAndAtLeastOnePage)
{
    // The arguments are the page count and the stored setting. Only a stored 2 gives two pages; 0
    // and 7 both give one. An empty document counts as one page, yet keeps the setting of two.
    EXPECT_EQ(PreviewStart(5, 0), State(1, 1, kZoomFit, 5));
    EXPECT_EQ(PreviewStart(5, 2), State(1, 2, kZoomFit, 5));
    EXPECT_EQ(PreviewStart(5, 7), State(1, 1, kZoomFit, 5));
    EXPECT_EQ(PreviewStart(0, 2), State(1, 2, kZoomFit, 1));
    // A shrinking document keeps the first page shown inside it.
    EXPECT_EQ(PreviewWithCount(State(6, 2, kZoomFit, 8), 3), State(3, 2, kZoomFit, 3));
    // A count of 0 is raised to 1, and the page follows it down from 2 to 1; the zoom stays.
    EXPECT_EQ(PreviewWithCount(State(2, 1, kZoomMiddle, 8), 0), State(1, 1, kZoomMiddle, 1));
}

struct StepCase {
    const char* name;
    PreviewState before;
    // A std::function, so that a row can name a step directly or use a lambda to supply the page
    // that PreviewClick needs.
    std::function<PreviewState(PreviewState)> step;
    PreviewState after;
};

// Two pages are shown only at kZoomFit. There, next goes from 1 to 3 and last stops at 4 of 5, so
// that 4 and 5 fill the pair. Zoomed in, steps go by one page, but the wish for two stays in the
// state and applies again after zooming out.
const StepCase kSteps[] = {
    {"next, one page", State(1, 1, kZoomFit, 4), PreviewNext, State(2, 1, kZoomFit, 4)},
    {"next, two pages move by two", State(1, 2, kZoomFit, 4), PreviewNext, State(3, 2, kZoomFit, 4)},
    {"next stops at the last pair", State(3, 2, kZoomFit, 4), PreviewNext, State(3, 2, kZoomFit, 4)},
    {"next to a lone last page", State(1, 2, kZoomFit, 3), PreviewNext, State(3, 2, kZoomFit, 3)},
    {"next, zoomed in: one page", State(1, 2, kZoomMiddle, 4), PreviewNext, State(2, 2, kZoomMiddle, 4)},
    {"next at the end", State(4, 1, kZoomFit, 4), PreviewNext, State(4, 1, kZoomFit, 4)},
    {"previous, two pages", State(3, 2, kZoomFit, 4), PreviewPrevious, State(1, 2, kZoomFit, 4)},
    {"previous from page 2 of pairs", State(2, 2, kZoomFit, 4), PreviewPrevious, State(1, 2, kZoomFit, 4)},
    {"previous at the start", State(1, 1, kZoomFit, 4), PreviewPrevious, State(1, 1, kZoomFit, 4)},
    {"last, two pages", State(1, 2, kZoomFit, 5), PreviewLast, State(4, 2, kZoomFit, 5)},
    {"last, zoomed", State(1, 2, kZoomFull, 5), PreviewLast, State(5, 2, kZoomFull, 5)},
    {"first", State(4, 2, kZoomFit, 5), PreviewFirst, State(1, 2, kZoomFit, 5)},
    {"two pages", State(1, 1, kZoomFit, 2), PreviewTogglePages, State(1, 2, kZoomFit, 2)},
    {"back to one", State(1, 2, kZoomFit, 1), PreviewTogglePages, State(1, 1, kZoomFit, 1)},
    {"no second page to show", State(1, 1, kZoomFit, 1), PreviewTogglePages, State(1, 1, kZoomFit, 1)},
    {"no toggle while zoomed", State(1, 1, kZoomMiddle, 4), PreviewTogglePages, State(1, 1, kZoomMiddle, 4)},
    {"zoom in", State(1, 1, kZoomFit, 4), PreviewZoomIn, State(1, 1, kZoomMiddle, 4)},
    {"zoom in stops", State(1, 1, kZoomFull, 4), PreviewZoomIn, State(1, 1, kZoomFull, 4)},
    {"zoom out", State(1, 1, kZoomFull, 4), PreviewZoomOut, State(1, 1, kZoomMiddle, 4)},
    {"zoom out stops", State(1, 1, kZoomFit, 4), PreviewZoomOut, State(1, 1, kZoomFit, 4)},
    {"click on the right page", State(1, 2, kZoomFit, 4), [](PreviewState s) { return PreviewClick(s, 2); },
     State(2, 2, kZoomMiddle, 4)},
    {"click at the largest zoom fits again", State(3, 1, kZoomFull, 4),
     [](PreviewState s) { return PreviewClick(s, 3); }, State(3, 1, kZoomFit, 4)},
};

TEST(PreviewRules, StepsOverATable)
{
    for (const StepCase& c : kSteps)
        EXPECT_EQ(c.step(c.before), c.after) << c.name;
}

TEST(PreviewRules, ButtonsAndTexts)
{
    const PreviewState pair = State(1, 2, kZoomFit, 3);
    // The number on screen is worked out and can be lower than the one wanted: from page 1 of 3 a
    // pair fits, from page 3 only one page is left.
    EXPECT_EQ(PreviewPagesOnScreen(pair), 2);
    EXPECT_EQ(PreviewPageText(pair), "Pages 1-2 of 3");
    EXPECT_TRUE(PreviewCanNext(pair));
    EXPECT_FALSE(PreviewCanPrevious(pair));
    // The text names what the button will do, not the present state. The ampersand marks the
    // letter used as the keyboard shortcut.
    EXPECT_EQ(PreviewTogglePagesText(pair), "On&e page");

    const PreviewState lone = State(3, 2, kZoomFit, 3);
    EXPECT_EQ(PreviewPagesOnScreen(lone), 1);
    EXPECT_EQ(PreviewPageText(lone), "Page 3 of 3");
    EXPECT_FALSE(PreviewCanNext(lone));
    EXPECT_TRUE(PreviewCanPrevious(lone));

    const PreviewState zoomed = State(2, 2, kZoomMiddle, 3);
    EXPECT_EQ(PreviewPagesOnScreen(zoomed), 1);
    // Zooming leaves one page on screen, so there is nothing to toggle although the state still
    // asks for two.
    EXPECT_FALSE(PreviewCanTogglePages(zoomed));
    EXPECT_TRUE(PreviewCanZoomIn(zoomed));
    EXPECT_TRUE(PreviewCanZoomOut(zoomed));
    EXPECT_EQ(PreviewTogglePagesText(State(1, 1, kZoomFit, 3)), "&Two pages");
}

TEST(PreviewRules, LayoutFitsCentresAndZooms)
{
    const QSize a4(11906, 16838);
    const QSize window(1000, 800);
    // Paper sizes are in 1440ths of an inch, so this factor turns them into pixels at 96 dots per
    // inch: 11906 becomes about 794.
    const double screen = 96.0 / 1440;
    const PreviewGeometry one = PreviewLayout(State(1, 1, kZoomFit, 3), window, a4, screen);
    ASSERT_EQ(one.pages, 1);
    EXPECT_EQ(one.content, window);
    EXPECT_LE(one.page[0].height(), 800 - 2 * kPreviewGap);
    // Whole dots per inch cost at most one dot per inch of the paper's height.
    EXPECT_GE(one.page[0].height(), 800 - 2 * kPreviewGap - 16838 / 1440 - 1);
    // The page is centred across the window of 1000 pixels; the tolerance of 1 allows for whole
    // pixels.
    EXPECT_NEAR(one.page[0].center().x(), 500, 1);

    const PreviewGeometry two = PreviewLayout(State(1, 2, kZoomFit, 3), window, a4, screen);
    ASSERT_EQ(two.pages, 2);
    // QRect::right() is the last column inside the rectangle, left + width - 1, so 1 more must be
    // taken off to get the empty columns between the pages.
    EXPECT_EQ(two.page[1].left() - two.page[0].right() - 1, kPreviewGap);
    EXPECT_EQ(two.page[0].size(), two.page[1].size());
    EXPECT_GE(two.page[0].top(), kPreviewGap);
    EXPECT_LE(two.page[1].right(), 1000 - kPreviewGap);

    // The middle level is the real size here (larger than twice fitting);
    // the full level doubles it, and what is shown grows beyond the window.
    const PreviewGeometry middle = PreviewLayout(State(1, 2, kZoomMiddle, 3), QSize(200, 200), a4, screen);
    // A state that asks for two pages still lays out one when zoomed.
    EXPECT_EQ(middle.pages, 1);
    EXPECT_NEAR(middle.page[0].width(), 11906 * 96 / 1440, 1);
    const PreviewGeometry full = PreviewLayout(State(1, 2, kZoomFull, 3), QSize(200, 200), a4, screen);
    // Both widths are rounded to whole pixels, and doubling the middle one doubles its error,
    // hence a tolerance of 2.
    EXPECT_NEAR(full.page[0].width(), 2 * middle.page[0].width(), 2);
    // Once the page is larger than the window, the content is the page with a gap above and below,
    // and no longer the window size.
    EXPECT_EQ(full.content.height(), full.page[0].height() + 2 * kPreviewGap);
    // Whole dots per inch at every level.
    for (const PreviewGeometry& g : {one, two, middle, full})
        EXPECT_DOUBLE_EQ(g.scale * 1440, std::floor(g.scale * 1440 + 1e-9));
    // A window too small for anything still gives a page.
    const PreviewGeometry tiny = PreviewLayout(State(1, 1, kZoomFit, 1), QSize(0, 0), a4, screen);
    // Even a window of 0 by 0 must give a width of at least 1, so that the page rectangle is never
    // empty.
    EXPECT_GE(tiny.page[0].width(), 1);
}

TEST(PreviewRules, PagesSettingIsWrittenOnlyOnceSet)
{
    QTemporaryDir dir;
    // Kept so that the profile of the test run can be put back at the end.
    const QString old = GetProfileName();
    const QString path = dir.filePath(QStringLiteral("kadro.ini"));
    SetProfileName(path);
    LoadPreviewPagesSetting();
    // 0 means that nothing has been chosen yet, and in that state saving must not create the key.
    EXPECT_EQ(PreviewPagesSetting(), 0);
    SavePreviewPagesSetting();
    EXPECT_FALSE(HasProfileKey(QStringLiteral("Settings"), QStringLiteral("PreviewPages")));
    SetPreviewPagesSetting(2);
    SavePreviewPagesSetting();
    EXPECT_EQ(GetProfileInt(QStringLiteral("Settings"), QStringLiteral("PreviewPages"), 0), 2);
    // Clears the value in memory first; otherwise the 2 found after loading could be the old one
    // and not the one from the file.
    SetPreviewPagesSetting(0);
    LoadPreviewPagesSetting();
    EXPECT_EQ(PreviewPagesSetting(), 2);
    // The name must go back before the reload, so that the setting comes from the earlier profile
    // again and the 2 doesn't leak into later tests.
    SetProfileName(old);
    LoadPreviewPagesSetting();
}

} // namespace
