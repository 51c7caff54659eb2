#pragma once
// The print preview of a list window: the preview bar (Print, Next, Previous,
// one or two pages, Zoom in, Zoom out, Close, and the layout's Format, Margins
// and Unit) above the pages as they will print. It takes the main window's
// place of the MDI area while it is shown (the list host puts it there) and
// draws only the pages on the screen, each rendered once for its layout and
// size and kept until either changes.
#include "compose/previewrules.h"
#include "compose/printrules.h"

#include <QAbstractScrollArea>
#include <QImage>
#include <QList>
#include <QWidget>

class CVokView;
class QLabel;
class QPushButton;

// The pages, drawn as the list view prints them.
class CPreviewPages : public QAbstractScrollArea {
    Q_OBJECT
public:
    CPreviewPages(CVokView* view, QWidget* parent);

    const PreviewState& State() const { return m_state; }
    void SetState(const PreviewState& state);
    PreviewGeometry Geometry() const;

    // The view's document or layout changed: the pages are drawn anew.
    void Invalidate();
    // Recounts the pages from the view's layout; true when the count changed.
    bool Recount();
    void Detach() { m_pView = nullptr; }

    // The pages rendered so far (from 1), oldest first: tests read which pages
    // were drawn.
    const QList<int>& RenderedPages() const { return m_rendered; }
    void ClearRenderedPages() { m_rendered.clear(); }
    // The picture of the page shown in slot 0 or 1, as last drawn.
    QImage PageImage(int slot) const { return slot >= 0 && slot < 2 ? m_slot[slot].image : QImage(); }

signals:
    void StateChanged();

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    struct Slot {
        int page = 0;
        QSize size;
        CPrintLayout layout;
        QSize paper;
        QImage image;
    };
    void setScrollRanges();
    double screenScale() const;
    const QImage& render(int slot, int page, QSize size);

    CVokView* m_pView;
    PreviewState m_state;
    Slot m_slot[2];
    QList<int> m_rendered;
};

class CPrintPreviewView : public QWidget {
    Q_OBJECT
public:
    explicit CPrintPreviewView(CVokView* view, QWidget* parent = nullptr);
    ~CPrintPreviewView() override;

    CPreviewPages* Pages() const { return m_pPages; }
    // The window that the print-format dialog repaints after each change.
    QWidget* PageWindow() const;

    // The layout or the paper changed: recount, redraw.
    void LayoutChanged();
    // The view is going; the preview draws nothing more.
    void Detach();

    QPushButton* PrintButton() const { return m_pPrint; }
    QPushButton* NextButton() const { return m_pNext; }
    QPushButton* PreviousButton() const { return m_pPrevious; }
    QPushButton* PagesButton() const { return m_pPages2; }
    QPushButton* ZoomInButton() const { return m_pZoomIn; }
    QPushButton* ZoomOutButton() const { return m_pZoomOut; }
    QPushButton* CloseButton() const { return m_pClose; }
    QPushButton* FormatButton() const { return m_pFormat; }
    QPushButton* MarginsButton() const { return m_pMargins; }
    QPushButton* UnitButton() const { return m_pUnit; }
    QLabel* PageLabel() const { return m_pPageLabel; }

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void apply(const PreviewState& state);
    void updateBar();
    void command(unsigned id);

    CVokView* m_pView;
    CPreviewPages* m_pPages = nullptr;
    QPushButton* m_pPrint = nullptr;
    QPushButton* m_pNext = nullptr;
    QPushButton* m_pPrevious = nullptr;
    QPushButton* m_pPages2 = nullptr;
    QPushButton* m_pZoomIn = nullptr;
    QPushButton* m_pZoomOut = nullptr;
    QPushButton* m_pClose = nullptr;
    QPushButton* m_pFormat = nullptr;
    QPushButton* m_pMargins = nullptr;
    QPushButton* m_pUnit = nullptr;
    QLabel* m_pPageLabel = nullptr;
};
