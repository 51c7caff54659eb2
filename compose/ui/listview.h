#pragma once
// The view of a list window: one row per card of a deck or box, the front in
// the left half and the back in the right half. Only the rows in the area to
// be painted are drawn; each cell is the card's rich text laid out at the cell
// width (compose/ui/listcells.h), kept in a bounded cache. The vertical scroll
// bar counts rows.
#include "compose/listrules.h"
#include "cards/vokdoc.h"
#include "compose/printrules.h"
#include "compose/ui/listcells.h"
#include "platform/view.h"
#include "port/printnumbers.h"

#include <QAbstractScrollArea>
#include <optional>

class CKadroDoc;
class CPrintPreviewView;
class QPrinter;
class VWord;

// The program's one printer: full page, so that twips count from the paper's corner.
QPrinter& GetAppPrinter();

class CVokView : public QAbstractScrollArea, public CView, public CCardListView, public CPrintLayoutView {
    Q_OBJECT
    DECLARE_DYNAMIC(CVokView)
public:
    explicit CVokView(QWidget* parent = nullptr);
    ~CVokView() override;

    QWidget* GetWidget() override { return this; }
    CKadroDoc* GetKadroDoc() const;

    void OnInitialUpdate() override;
    void OnUpdate(CView* sender, quintptr hint, CObject* hintObject) override;
    bool OnCmdMsg(unsigned id, CCmdUI* ui) override;

    // Shows card `index` in the compose window of its deck.
    void ComposeCard(int index);
    // Deletes the selected cards; for a deck after the deletion warning, whose
    // Cancel throws CUserException (nothing deleted).
    void DeleteSelection();
    // Selects card `index` alone and scrolls it to the middle; with `keep`
    // false the selection is cleared afterwards.
    void SelectAndCenter(int index, bool keep);
    // The card index under a point of the viewport (may be at or beyond the
    // card count).
    int RowFromPoint(const QPoint& point) const;
    void SetCellHeight(int pixels);
    int GetCellHeight() const { return m_nCellHeight; }
    // The row height for `lines` lines of the document's fonts.
    int DefaultCellHeight(int lines) const;
    // Renders one side of a card; see CListCells::DrawCell.
    void DrawCell(QPainter& painter, const QRect& rect, VWord* card, const CHARFORMAT& format, int side,
                  bool printing, bool selected);
    void UpdateStatusText();
    // The list window's title from the document.
    void UpdateTitle();

    // -1 both sides, 0 fronts hidden, 1 backs hidden.
    void SetHiddenSide(int side);
    int GetHiddenSide() const { return m_nHiddenSide; }
    ListSelection GetSelection() const { return {m_nSelFirst, m_nSelSecond}; }
    // Sets the selection (an end below 0 clears both) and repaints.
    void SetSelection(ListSelection sel);
    int GetCardCount() const { return m_nCardCount; }
    // The first visible row and the number of whole rows shown (at least 1).
    int FirstVisibleRow() const;
    int VisibleRows() const;
    void ScrollTo(int row);
    bool ShowsReviews() const { return m_bShowReviews; }
    bool ShowsMastery() const { return m_bShowMastery; }
    bool AutoScroll() const { return m_bAutoScroll; }
    bool NoDeleteWarning() const { return m_bNoDeleteWarning; }
    CListCells& Cells() { return m_cells; }

    // What WM_SHOWCARDINLIST does: card `index` of `deck` selected and centred
    // (in a box, its entry), or, without a deck, the selection cleared.
    void ShowCardInList(int index, CKadroDoc* deck);
    // Posts that to the view; it runs when the event loop next turns, and
    // not at all when the view or the deck has gone by then.
    static void PostShowCardInList(CVokView* view, int index, CKadroDoc* deck);
    // The deck's request (its compose window moved to a card): posted as above.
    void ShowCardInList(int index, CVokDoc* deck) override { PostShowCardInList(this, index, deck); }
    QObject* ListViewObject() override { return this; }

    // ---- clipboard and drag and drop (listdrag.cpp)
    // Puts the selected cards on the clipboard in the own format.
    void CopyToClipboard();
    // Pastes the clipboard's cards at the selection and selects them.
    void PasteFromClipboard();
    // The drop of a drag onto `target` at `globalPoint` (null: the end of the
    // target); `move` moves, else copies.
    void DropCards(CVokView* target, const std::optional<QPoint>& globalPoint, bool move);
    // 0 no drag, 1 move, 2 copy (one state for the whole program).
    static int DragState();
    bool IsAutoScrolling() const { return m_nDragTimer != 0; }
    // One step of the drag auto-scroll (its timer's tick).
    void AutoScrollStep();

    // ---- printing (listprint.cpp)
    // The pages the document takes on paper of `pageCX` by `pageCY` twips.
    int PageCount(const CPrintLayout& layout, int pageCX, int pageCY) const;
    // Draws page `page` (from 0) on the painter's device, whose origin is the
    // paper's corner; the page is `pageCX` by `pageCY` twips. The painter is
    // scaled here from twips to the device's resolution.
    void PrintPage(QPainter& painter, const CPrintLayout& layout, int pageCX, int pageCY, int page);

    // The view's print layout (read from the settings when the view is made)
    // and the paper it is laid out on: twips, and the printer's resolution.
    CPrintLayout PrintLayout() const;
    void SetPrintLayout(const CPrintLayout& layout);
    void SetPaper(int pageCX, int pageCY, int dpi);
    QSize PaperSize() const { return {m_nPaperCX, m_nPaperCY}; }
    CPrintFormat& PrintFormat() override;
    void MeasureMaxCardHeight() override;

    // The paper of `printer`: its whole page in twips, and its resolution.
    void TakePaperFrom(const QPrinter& printer);

    // Print: the print dialog on the program's printer, then the chosen pages.
    void PrintDocument();

    // Print preview: the project bar is hidden and the list host shows the
    // preview in place of the main window's MDI area; when it cannot, "Command
    // failed." and the project bar is back. Ending it puts both back.
    void StartPrintPreview();
    void EndPrintPreview();
    CPrintPreviewView* Preview() const { return m_pPreview; }

    // Draws the rows that meet `clip` (viewport pixels).
    void PaintRows(QPainter& painter, const QRect& clip);

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void timerEvent(QTimerEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;

private:
    void setScrollRange();
    void refreshCount();
    void repaintAll() { viewport()->update(); }
    void invalidateRows(int a, int b);
    void sendShowCard(int index);
    void sendCommand(unsigned id);
    bool handleAccelerator(QKeyEvent* e);
    ListCellStyle styleOf(int side) const;
    void paintTabs(QPainter& painter, int firstRow, int lastRow, int count);

    void onCut();
    void onCopy();
    void onPaste();
    void onUpdateCutCopy(CCmdUI* ui);
    void trackDrag(const QPoint& global, Qt::KeyboardModifiers mods);
    void endDrag(const QPoint& global, Qt::KeyboardModifiers mods);
    void stopDragTimer();
    void onSelectAll();
    void onUpdateSelectAll(CCmdUI* ui);
    void onCellSize();
    void onHideSide();
    void onShowReviews();
    void onUpdateShowReviews(CCmdUI* ui);
    void onShowMastery();
    void onUpdateShowMastery(CCmdUI* ui);
    void onAutoScroll();
    void onUpdateAutoScroll(CCmdUI* ui);
    void onCompose();
    void onAddToProject();
    void onUpdateAddToProject(CCmdUI* ui);
    void onAnotherList();
    // The window the print-layout dialogs repaint (the preview's pages while
    // it is shown), and the repaint after a dialog.
    QWidget* printLayoutWindow();
    void printLayoutChanged();
    void onPrintFormat();
    void onPrint() { PrintDocument(); }
    void onPrintMargins();
    void onPrintUnit();

    int m_nCardCount = 0;
    int m_nCellHeight = 190;
    bool m_bNoDeleteWarning = false;
    int m_nSelFirst = -1;
    int m_nSelSecond = -1;
    int m_nHiddenSide = -1;
    bool m_bShowReviews = false;
    bool m_bShowMastery = false;
    bool m_bAutoScroll = true;
    int m_nDragTimer = 0;
    QPoint m_ptDrag;          // last mouse position outside a drop target (screen)
    bool m_bDragCursor = false; // the drag's cursor is shown over the saved one
    CListCells m_cells;
    CPrintFormat m_printFormat; // mode, frame, card size and unit of the layout
    RECT m_rcPageMargin;
    RECT m_rcCardMargin;
    int m_nPaperCX = 11906; // A4
    int m_nPaperCY = 16838;
    int m_nPaperDpi = 300;
    CPrintPreviewView* m_pPreview = nullptr;
};
