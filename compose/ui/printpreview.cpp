/*
 * Shows a list's pages as they will print, with paging, zoom and layout commands. CPreviewPages
 * holds the PreviewState, paints from it and emits StateChanged; CPrintPreviewView puts the button
 * bar above it and refreshes the bar from that state. Buttons, keys, clicks and the wheel derive a
 * new state and hand it to SetState, which sets the scroll ranges and asks for a repaint. Painting
 * recounts the pages, then renders those in sight through the view's PrintPage into two cached
 * slots. Both classes hold a plain pointer to the view, so Detach must run before the view goes.
 */
#include "compose/ui/printpreview.h"

#include "compose/listids.h"
#include "compose/ui/listview.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <cmath>

namespace {

// Whether two layouts draw the same pages (the display unit draws nothing).
bool SameLayout(const CPrintLayout& a, const CPrintLayout& b)
{
    // render() relies on this test to reuse a picture, so a new layout field that changes the
    // drawing must be compared here too, or stale pages stay on the screen.
    return a.nMode == b.nMode && a.nFrame == b.nFrame && a.nCardCX == b.nCardCX && a.nCardCY == b.nCardCY &&
           a.rcPageMargin == b.rcPageMargin && a.rcCardMargin == b.rcCardMargin;
}

const QColor kDesk(128, 128, 128);

} // namespace

// ---- the pages ---------------------------------------------------------------

CPreviewPages::CPreviewPages(CVokView* view, QWidget* parent) : QAbstractScrollArea(parent), m_pView(view)
{
    setObjectName(QStringLiteral("PreviewPages"));
    setFocusPolicy(Qt::StrongFocus);
    setFrameShape(QFrame::NoFrame);
    viewport()->setAutoFillBackground(false);
    viewport()->setCursor(Qt::PointingHandCursor);
}

// The state is stored before setScrollRanges, which reads it through Geometry. An equal state
// returns early, with no repaint and no signal.
void CPreviewPages::SetState(const PreviewState& state)
{
    if (state == m_state)
        return;
    m_state = state;
    setScrollRanges();
    viewport()->update();
    emit StateChanged();
}

// Pixels per twip (1/1440 inch): at 96 dpi, paper 12240 twips wide comes to 816 pixels.
double CPreviewPages::screenScale() const { return qMax(logicalDpiX(), 1) / 1440.0; }

PreviewGeometry CPreviewPages::Geometry() const
{
    // After Detach a 1 x 1 paper is used, so a resize or a click can still ask for the geometry.
    const QSize paper = m_pView ? m_pView->PaperSize() : QSize(1, 1);
    return PreviewLayout(m_state, viewport()->size(), paper, screenScale());
}

// A slot is matched by page, size, paper and layout, not by the document's content, so a changed
// document needs this reset. A default Slot has a null image, which render never reuses.
void CPreviewPages::Invalidate()
{
    for (Slot& s : m_slot)
        s = Slot();
    viewport()->update();
}

// Each paint with a view calls this. The update() below then brings one more paint, which finds
// the count equal and stops there. A count of 0 is taken as one page.
bool CPreviewPages::Recount()
{
    if (!m_pView)
        return false;
    const QSize paper = m_pView->PaperSize();
    const int count = qMax(1, m_pView->PageCount(m_pView->PrintLayout(), paper.width(), paper.height()));
    if (count == m_state.count)
        return false;
    m_state = PreviewWithCount(m_state, count);
    setScrollRanges();
    viewport()->update();
    emit StateChanged();
    return true;
}

// Content 1200 pixels high in a viewport of 800 scrolls from 0 to 400; content that fits gets an
// empty range and no scroll bar. Showing or hiding a bar resizes the viewport, and resizeEvent
// then comes back here.
void CPreviewPages::setScrollRanges()
{
    const PreviewGeometry g = Geometry();
    const QSize view = viewport()->size();
    horizontalScrollBar()->setRange(0, qMax(0, g.content.width() - view.width()));
    horizontalScrollBar()->setPageStep(view.width());
    verticalScrollBar()->setRange(0, qMax(0, g.content.height() - view.height()));
    verticalScrollBar()->setPageStep(view.height());
    verticalScrollBar()->setSingleStep(qMax(view.height() / 20, 1));
    horizontalScrollBar()->setSingleStep(qMax(view.width() / 20, 1));
}

// Needs m_pView; paintEvent returns earlier without one. The reference points into the slot, so it
// holds only until that slot is rendered anew or reset. A page that moves to the other slot is
// drawn again, as each slot compares only its own page.
const QImage& CPreviewPages::render(int slot, int page, QSize size)
{
    Slot& s = m_slot[slot];
    const CPrintLayout layout = m_pView->PrintLayout();
    const QSize paper = m_pView->PaperSize();
    if (!s.image.isNull() && s.page == page && s.size == size && s.paper == paper && SameLayout(s.layout, layout))
        return s.image;
    s.page = page;
    s.size = size;
    s.paper = paper;
    s.layout = layout;
    // The picture's resolution is the page's scale on the screen, so the view
    // draws the page exactly as it prints it, only smaller.
    const int dpi = qMax(1, int(std::lround(double(size.width()) * 1440 / qMax(paper.width(), 1))));
    s.image = QImage(size, QImage::Format_RGB32);
    // QImage wants dots per metre: a page 794 pixels wide for paper of 11906 twips gives 96 dpi,
    // set as 3780.
    s.image.setDotsPerMeterX(qRound(dpi / 0.0254));
    s.image.setDotsPerMeterY(qRound(dpi / 0.0254));
    s.image.fill(Qt::white);
    QPainter painter(&s.image);
    // Pages count from 1 in the state but from 0 in PrintPage.
    m_pView->PrintPage(painter, layout, paper.width(), paper.height(), page - 1);
    m_rendered << page;
    return s.image;
}

void CPreviewPages::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), kDesk);
    if (!m_pView)
        return;
    // A changed layout may have changed the page count (the format dialog
    // repaints this window after each change).
    Recount();
    // Taken after Recount, which may change both the state and the scroll ranges read here.
    const PreviewGeometry g = Geometry();
    const QPoint offset(horizontalScrollBar()->value(), verticalScrollBar()->value());
    for (int i = 0; i < g.pages; ++i) {
        const QRect r = g.page[i].translated(-offset);
        // A page scrolled out of sight is not rendered; its slot keeps the picture it had.
        if (!r.intersects(viewport()->rect()))
            continue;
        painter.fillRect(r.translated(3, 3), QColor(64, 64, 64)); // shadow
        painter.drawImage(r.topLeft(), render(i, m_state.page + i, r.size()));
        painter.setPen(Qt::black);
        // A one-pixel pen draws one pixel beyond the rectangle's width and height, so the -1 keeps
        // the frame on the page.
        painter.drawRect(r.adjusted(0, 0, -1, -1));
    }
}

void CPreviewPages::resizeEvent(QResizeEvent* e)
{
    QAbstractScrollArea::resizeEvent(e);
    // Geometry depends on the viewport's size, so the ranges must follow it.
    setScrollRanges();
}

void CPreviewPages::scrollContentsBy(int, int) { viewport()->update(); }

void CPreviewPages::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(e);
        return;
    }
    const PreviewGeometry g = Geometry();
    // The page rectangles are in content coordinates, so the scroll offset is added to the mouse
    // position.
    const QPoint at = e->position().toPoint() + QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
    for (int i = 0; i < g.pages; ++i) {
        if (!g.page[i].contains(at))
            continue;
        // The point clicked stays under the mouse as far as the scroll range lets it.
        const double fx = double(at.x() - g.page[i].left()) / qMax(g.page[i].width(), 1);
        const double fy = double(at.y() - g.page[i].top()) / qMax(g.page[i].height(), 1);
        SetState(PreviewClick(m_state, m_state.page + i));
        // SetState has to come first: it sets the new scroll ranges, and setValue clamps to them.
        // Example, unscrolled: a click at x 200 on a page at left 100, 400 wide, gives fx 0.25; if
        // page 0 is then at left 10 and 1600 wide, target.x is 410 and the bar goes to 210.
        const PreviewGeometry n = Geometry();
        const QPoint target(n.page[0].left() + int(fx * n.page[0].width()), n.page[0].top() + int(fy * n.page[0].height()));
        horizontalScrollBar()->setValue(target.x() - int(e->position().x()));
        verticalScrollBar()->setValue(target.y() - int(e->position().y()));
        return;
    }
}

void CPreviewPages::keyPressEvent(QKeyEvent* e)
{
    // The page keys, zoom and Escape belong to the preview; the arrows scroll.
    switch (e->key()) {
    case Qt::Key_Escape:
    case Qt::Key_PageDown:
    case Qt::Key_PageUp:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Plus:
    case Qt::Key_Minus:
        // Qt passes an ignored key to the parent, where CPrintPreviewView::keyPressEvent acts on
        // it. The base class would scroll on Page Up and Page Down.
        e->ignore();
        return;
    default:
        QAbstractScrollArea::keyPressEvent(e);
    }
}

void CPreviewPages::wheelEvent(QWheelEvent* e)
{
    // While the pages fit the window the wheel turns the pages.
    if (m_state.zoom == kZoomFit) {
        // Only the sign counts: one wheel event is one step, whatever its angle. A sideways turn
        // has dy 0 and changes nothing.
        const int dy = e->angleDelta().y();
        if (dy < 0)
            SetState(PreviewNext(m_state));
        else if (dy > 0)
            SetState(PreviewPrevious(m_state));
        e->accept();
        return;
    }
    QAbstractScrollArea::wheelEvent(e);
}

// ---- the preview window --------------------------------------------------------

CPrintPreviewView::CPrintPreviewView(CVokView* view, QWidget* parent) : QWidget(parent), m_pView(view)
{
    setObjectName(QStringLiteral("PrintPreview"));
    auto* bar = new QFrame(this);
    bar->setObjectName(QStringLiteral("PreviewBar"));
    bar->setFrameShape(QFrame::StyledPanel);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(6, 4, 6, 4);
    const auto button = [&](const QString& text) {
        auto* b = new QPushButton(text, bar);
        b->setAutoDefault(false);
        // A mouse click on a button leaves the focus in the pages.
        b->setFocusPolicy(Qt::TabFocus);
        row->addWidget(b);
        return b;
    };
    m_pPrint = button(QStringLiteral("&Print..."));
    m_pNext = button(QStringLiteral("&Next"));
    m_pPrevious = button(QStringLiteral("Previou&s"));
    m_pPages2 = button(QStringLiteral("&Two pages"));
    m_pZoomIn = button(QStringLiteral("Zoom &in"));
    m_pZoomOut = button(QStringLiteral("Zoom &out"));
    m_pClose = button(QStringLiteral("&Close"));
    row->addSpacing(16);
    m_pFormat = button(QStringLiteral("&Format..."));
    m_pMargins = button(QStringLiteral("&Margins..."));
    m_pUnit = button(QStringLiteral("&Unit..."));
    row->addSpacing(16);
    m_pPageLabel = new QLabel(bar);
    row->addWidget(m_pPageLabel);
    row->addStretch(1);

    m_pPages = new CPreviewPages(view, this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(bar);
    column->addWidget(m_pPages, 1);

    // The view must not be null here; only after Detach do the methods meet a null m_pView.
    const QSize paper = view->PaperSize();
    const int count = qMax(1, view->PageCount(view->PrintLayout(), paper.width(), paper.height()));
    // The signal is not connected yet, so updateBar at the end of the constructor fills the bar
    // the first time.
    m_pPages->SetState(PreviewStart(count, PreviewPagesSetting()));
    // The wheel, a click on a page and a recount change the state inside the pages; this is how
    // the bar learns of it.
    connect(m_pPages, &CPreviewPages::StateChanged, this, &CPrintPreviewView::updateBar);

    connect(m_pNext, &QPushButton::clicked, this, [this] { apply(PreviewNext(m_pPages->State())); });
    connect(m_pPrevious, &QPushButton::clicked, this, [this] { apply(PreviewPrevious(m_pPages->State())); });
    connect(m_pPages2, &QPushButton::clicked, this, [this] {
        const PreviewState s = PreviewTogglePages(m_pPages->State());
        SetPreviewPagesSetting(s.shown);
        apply(s);
    });
    connect(m_pZoomIn, &QPushButton::clicked, this, [this] { apply(PreviewZoomIn(m_pPages->State())); });
    connect(m_pZoomOut, &QPushButton::clicked, this, [this] { apply(PreviewZoomOut(m_pPages->State())); });
    connect(m_pClose, &QPushButton::clicked, this, [this] {
        if (m_pView)
            m_pView->EndPrintPreview();
    });
    connect(m_pPrint, &QPushButton::clicked, this, [this] {
        // The preview closes first; then the list prints as its Print command does.
        if (CVokView* v = m_pView) {
            // The local copy v still reaches PrintDocument if ending the preview clears m_pView
            // through Detach.
            v->EndPrintPreview();
            v->PrintDocument();
        }
    });
    connect(m_pFormat, &QPushButton::clicked, this, [this] { command(ID_PRINT_FORMAT); });
    connect(m_pMargins, &QPushButton::clicked, this, [this] { command(ID_PRINT_MARGINS); });
    connect(m_pUnit, &QPushButton::clicked, this, [this] { command(ID_PRINT_UNIT); });
    updateBar();
    setFocusProxy(m_pPages);
}

CPrintPreviewView::~CPrintPreviewView() = default;

QWidget* CPrintPreviewView::PageWindow() const { return m_pPages->viewport(); }

// Invalidate is needed even when Recount finds the same count, since the pages themselves may look
// different.
void CPrintPreviewView::LayoutChanged()
{
    m_pPages->Recount();
    m_pPages->Invalidate();
    updateBar();
}

// The pages keep their own pointer, so both are cleared. From then on a paint fills only the desk,
// and the bar's commands do nothing.
void CPrintPreviewView::Detach()
{
    m_pView = nullptr;
    m_pPages->Detach();
}

void CPrintPreviewView::apply(const PreviewState& state)
{
    m_pPages->SetState(state);
    updateBar();
}

void CPrintPreviewView::updateBar()
{
    const PreviewState& s = m_pPages->State();
    m_pNext->setEnabled(PreviewCanNext(s));
    m_pPrevious->setEnabled(PreviewCanPrevious(s));
    m_pPages2->setEnabled(PreviewCanTogglePages(s));
    m_pPages2->setText(PreviewTogglePagesText(s));
    m_pZoomIn->setEnabled(PreviewCanZoomIn(s));
    m_pZoomOut->setEnabled(PreviewCanZoomOut(s));
    m_pPageLabel->setText(PreviewPageText(s));
}

void CPrintPreviewView::command(unsigned id)
{
    if (m_pView)
        m_pView->OnCmdMsg(id, nullptr);
}

void CPrintPreviewView::keyPressEvent(QKeyEvent* e)
{
    const PreviewState& s = m_pPages->State();
    switch (e->key()) {
    case Qt::Key_Escape:
        if (m_pView)
            m_pView->EndPrintPreview();
        return;
    case Qt::Key_PageDown:
        // The keys do not ask PreviewCanNext and its like first, so the state functions themselves
        // have to cope with the first and last page and the zoom limits.
        apply(PreviewNext(s));
        return;
    case Qt::Key_PageUp:
        apply(PreviewPrevious(s));
        return;
    case Qt::Key_Home:
        apply(PreviewFirst(s));
        return;
    case Qt::Key_End:
        apply(PreviewLast(s));
        return;
    case Qt::Key_Plus:
        apply(PreviewZoomIn(s));
        return;
    case Qt::Key_Minus:
        apply(PreviewZoomOut(s));
        return;
    default:
        QWidget::keyPressEvent(e);
    }
}
