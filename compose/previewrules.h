#pragma once
// The rules of a list window's print preview: which pages are shown, how far
// the pages are zoomed, what the bar's buttons may do, and where each page lies
// in the preview's window. Pure functions of the preview's state; the preview
// window applies their results.
#include <QRect>
#include <QSize>
#include <QString>

// Zoom levels: the shown pages fit the window; larger; larger still.
enum PreviewZoom : int { kZoomFit = 0, kZoomMiddle = 1, kZoomFull = 2 };

struct PreviewState {
    int page = 1;  // the first page shown, from 1
    int shown = 1; // pages side by side when the pages fit the window: 1 or 2
    int zoom = kZoomFit;
    int count = 1; // the document's pages, at least 1
    bool operator==(const PreviewState&) const = default;
};

// The state a preview starts in: the first page, as many pages side by side as
// the setting says (1 unless it says 2), the pages fitting the window.
PreviewState PreviewStart(int count, int storedPages);
// The state after the document's page count changed: the first page shown
// stays within the document.
PreviewState PreviewWithCount(PreviewState s, int count);

// The pages on the screen: one when zoomed in, else up to the pages side by
// side that the document still has from the first page shown.
int PreviewPagesOnScreen(const PreviewState& s);

bool PreviewCanNext(const PreviewState& s);
bool PreviewCanPrevious(const PreviewState& s);
// Two pages side by side only while the pages fit the window and the document
// has a second page; back to one page always while two are set.
bool PreviewCanTogglePages(const PreviewState& s);
bool PreviewCanZoomIn(const PreviewState& s);
bool PreviewCanZoomOut(const PreviewState& s);

// Next and Previous move by the pages on the screen, and stop at the ends.
PreviewState PreviewNext(PreviewState s);
PreviewState PreviewPrevious(PreviewState s);
PreviewState PreviewFirst(PreviewState s);
PreviewState PreviewLast(PreviewState s);
PreviewState PreviewTogglePages(PreviewState s);
PreviewState PreviewZoomIn(PreviewState s);
PreviewState PreviewZoomOut(PreviewState s);
// A click on a page: one zoom level in, and from the largest back to fitting
// the window. `clickedPage` (from 1) becomes the page shown.
PreviewState PreviewClick(PreviewState s, int clickedPage);

// "Page 3 of 7", or "Pages 3-4 of 7" while two are on the screen.
QString PreviewPageText(const PreviewState& s);
// The text of the button that toggles the pages side by side.
QString PreviewTogglePagesText(const PreviewState& s);

// The space around and between the pages, in pixels.
constexpr int kPreviewGap = 12;

// Where the pages lie: `scale` pixels per twip, the size of everything shown
// (at least the window's) and each shown page's rectangle in it.
struct PreviewGeometry {
    double scale = 0;
    QSize content;
    int pages = 0;
    QRect page[2];
};
// `viewport` is the window's size in pixels, `paper` the paper in twips and
// `screenScale` pixels per twip at the paper's real size on this screen.
// Fitting shows every page on the screen whole; the middle level shows one
// page at its real size, or at twice the fitting size when that is larger;
// the full level doubles the middle one.
PreviewGeometry PreviewLayout(const PreviewState& s, QSize viewport, QSize paper, double screenScale);

// The pages side by side that the settings file keeps ("Settings",
// "PreviewPages"): read when the settings are read, written with them at exit
// when a preview has set it.
int PreviewPagesSetting();
void SetPreviewPagesSetting(int pages);
void LoadPreviewPagesSetting();
void SavePreviewPagesSetting();
