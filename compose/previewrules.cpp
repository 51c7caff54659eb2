/*
 * Steps a print preview through pages and zoom levels and computes where its pages lie. Each step
 * takes the state by value and returns the changed copy, and the PreviewCan tests serve both as
 * guards inside the steps and as answers for the caller. PreviewPagesOnScreen ties the parts
 * together, since paging forward, the page text and the layout depend on it. The stored page
 * setting is the one piece of shared state; it reaches a preview only through the argument of
 * PreviewStart.
 */
#include "compose/previewrules.h"

#include "platform/profile.h"

#include <algorithm>
#include <cmath>

namespace {

int LastFirstPage(const PreviewState& s)
{
    // The last page shown first: the document's last page, or the one before
    // it while two pages stand side by side.
    const int onScreen = s.zoom == kZoomFit ? s.shown : 1;
    // With 7 pages side by side in twos this is page 6; a document of one page gives 1.
    return std::max(1, s.count - onScreen + 1);
}

} // namespace

PreviewState PreviewStart(int count, int storedPages)
{
    PreviewState s;
    s.count = std::max(count, 1);
    s.shown = storedPages == 2 ? 2 : 1;
    return s;
}

PreviewState PreviewWithCount(PreviewState s, int count)
{
    s.count = std::max(count, 1);
    // The pages side by side are left as set, even if one page remains, so a second one reappears
    // when the document grows again.
    s.page = std::clamp(s.page, 1, s.count);
    return s;
}

int PreviewPagesOnScreen(const PreviewState& s)
{
    if (s.zoom != kZoomFit)
        return 1;
    // On the last page only one page is left to show, even with two set side by side.
    return std::clamp(s.count - s.page + 1, 1, s.shown);
}

bool PreviewCanNext(const PreviewState& s) { return s.page + PreviewPagesOnScreen(s) - 1 < s.count; }

bool PreviewCanPrevious(const PreviewState& s) { return s.page > 1; }

bool PreviewCanTogglePages(const PreviewState& s) { return s.zoom == kZoomFit && (s.shown == 2 || s.count > 1); }

bool PreviewCanZoomIn(const PreviewState& s) { return s.zoom < kZoomFull; }

bool PreviewCanZoomOut(const PreviewState& s) { return s.zoom > kZoomFit; }

PreviewState PreviewNext(PreviewState s)
{
    if (PreviewCanNext(s))
        s.page = std::min(s.page + PreviewPagesOnScreen(s), s.count);
    return s;
}

PreviewState PreviewPrevious(PreviewState s)
{
    // The step is the pages set side by side, not those on the screen: page 5 of 5, standing
    // alone, goes back to 3, which undoes the step from pages 3-4.
    const int step = s.zoom == kZoomFit ? s.shown : 1;
    s.page = std::max(1, s.page - step);
    return s;
}

PreviewState PreviewFirst(PreviewState s)
{
    s.page = 1;
    return s;
}

PreviewState PreviewLast(PreviewState s)
{
    s.page = LastFirstPage(s);
    return s;
}

PreviewState PreviewTogglePages(PreviewState s)
{
    if (PreviewCanTogglePages(s))
        s.shown = s.shown == 2 ? 1 : 2;
    return s;
}

PreviewState PreviewZoomIn(PreviewState s)
{
    if (PreviewCanZoomIn(s))
        ++s.zoom;
    return s;
}

PreviewState PreviewZoomOut(PreviewState s)
{
    if (PreviewCanZoomOut(s))
        --s.zoom;
    return s;
}

PreviewState PreviewClick(PreviewState s, int clickedPage)
{
    // A page number outside the document leaves the page as it is, but the zoom below still
    // changes.
    if (clickedPage >= 1 && clickedPage <= s.count)
        s.page = clickedPage;
    s.zoom = s.zoom == kZoomFull ? kZoomFit : s.zoom + 1;
    return s;
}

QString PreviewPageText(const PreviewState& s)
{
    const int n = PreviewPagesOnScreen(s);
    if (n == 2)
        return QStringLiteral("Pages %1-%2 of %3").arg(s.page).arg(s.page + 1).arg(s.count);
    return QStringLiteral("Page %1 of %2").arg(s.page).arg(s.count);
}

QString PreviewTogglePagesText(const PreviewState& s)
{
    return s.shown == 2 ? QStringLiteral("On&e page") : QStringLiteral("&Two pages");
}

PreviewGeometry PreviewLayout(const PreviewState& s, QSize viewport, QSize paper, double screenScale)
{
    PreviewGeometry g;
    g.pages = PreviewPagesOnScreen(s);
    // Sizes below 1 are raised to 1, which keeps the divisions below from dividing by zero.
    const double paperCX = std::max(paper.width(), 1);
    const double paperCY = std::max(paper.height(), 1);
    const int vw = std::max(viewport.width(), 1);
    const int vh = std::max(viewport.height(), 1);

    // Fitting: every page on the screen whole, with the gaps around them.
    const double fitX = (vw - kPreviewGap * (g.pages + 1)) / (g.pages * paperCX);
    const double fitY = (vh - 2 * kPreviewGap) / paperCY;
    // A window smaller than its gaps would give a negative scale; the lower bound stands for a
    // page one pixel high.
    const double fit = std::max(std::min(fitX, fitY), 1.0 / paperCY);
    // Taking at least twice the fitting scale makes zooming in enlarge the page even in a window
    // so large that the fitting page exceeds its real size.
    const double middle = std::max(screenScale, 2 * fit);
    g.scale = s.zoom == kZoomFit ? fit : s.zoom == kZoomMiddle ? middle : 2 * middle;
    // A whole number of dots per inch, so the page is drawn at a resolution a
    // picture can hold.
    g.scale = std::max(1.0, std::floor(g.scale * 1440)) / 1440;

    // One page of 12240 x 15840 twips fitted into 1260 x 816 pixels gets scale 0.05, or 72 dots
    // per inch, and so 612 x 792 pixels. It then lies at x 324, y 12.
    const int pw = std::max(1, int(std::lround(paperCX * g.scale)));
    const int ph = std::max(1, int(std::lround(paperCY * g.scale)));
    const int needW = g.pages * pw + (g.pages + 1) * kPreviewGap;
    const int needH = ph + 2 * kPreviewGap;
    g.content = QSize(std::max(needW, vw), std::max(needH, vh));
    // The pages are centred in what is shown when they are smaller than it.
    int x = (g.content.width() - needW) / 2 + kPreviewGap;
    const int y = (g.content.height() - needH) / 2 + kPreviewGap;
    for (int i = 0; i < g.pages; ++i) {
        g.page[i] = QRect(x, y, pw, ph);
        x += pw + kPreviewGap;
    }
    return g;
}

namespace {

int& StoredPreviewPages()
{
    // Shared by the four functions below; 0 means that no value has been set or read yet.
    static int pages = 0;
    return pages;
}

const QString kSection = QStringLiteral("Settings");
const QString kKey = QStringLiteral("PreviewPages");

} // namespace

int PreviewPagesSetting() { return StoredPreviewPages(); }

// Stores 1 or 2 but never 0, so a later save does write the value.
void SetPreviewPagesSetting(int pages) { StoredPreviewPages() = pages == 2 ? 2 : 1; }

// The number is kept as read, without a range check; PreviewStart treats anything but 2 as one
// page.
void LoadPreviewPagesSetting() { StoredPreviewPages() = GetProfileInt(kSection, kKey, 0); }

void SavePreviewPagesSetting()
{
    // Nothing is written while no preview ever set the value.
    if (StoredPreviewPages() != 0)
        WriteProfileInt(kSection, kKey, StoredPreviewPages());
}
