/*
 * Keeps a scrolled list of a document's cards on screen, taking positions in rows rather than
 * pixels and turning them into pixels only when painting or hit-testing. Keys, mouse presses and
 * menu choices change the selection or become command ids, which run through the view's own
 * command map first and then the program's router. Changes to the document come back as update
 * hints, which decide whether the cell cache, the card count, the scroll range or the position is
 * renewed before a repaint. The cached card count must be refreshed before the scroll range is set
 * from it. Painting reads the card list itself, so it does not depend on that cached count.
 */
#include "compose/ui/listview.h"
#include "compose/ui/printpreview.h"

#include "cards/box.h"
#include "cards/cardids.h"
#include "cards/boxdoc.h"
#include "cards/docpool.h"
#include "cards/sound.h"
#include "cards/vokdoc.h"
#include "cards/vword.h"
#include "cards/vwordlist.h"
#include "compose/listids.h"
#include "compose/ui/listdialogs.h"
#include "compose/ui/listfind.h"
#include "compose/ui/listhost.h"
#include "platform/charformatbridge.h"
#include "platform/exceptions.h"
#include "platform/frame.h"
#include "platform/message.h"
#include "platform/strings.h"
#include "platform/ui/mdichild.h"
#include "platform/ui/multidoctemplate.h"
#include "shell/appsettings.h"

#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPaintEvent>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>

IMPLEMENT_DYNAMIC(CVokView, CView)

CVokView::CVokView(QWidget* parent) : QAbstractScrollArea(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setFrameShape(QFrame::NoFrame);
    // Qt will not erase the background with this attribute set, so PaintRows has to fill the whole
    // clip area before it draws or returns.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    // One step of the bar is one card, because its value is a row index.
    verticalScrollBar()->setSingleStep(1);
    verticalScrollBar()->setPageStep(3);
    setScrollRange();
}

CVokView::~CVokView()
{
    // The preview is ended while the view still has its document, so anything that looks the
    // document up during this step can still find it.
    EndPrintPreview();
    DetachFromDocument();
}

// Gives null both when no document is attached and when the document is of another kind, which is
// why the callers test the result.
CKadroDoc* CVokView::GetKadroDoc() const { return dynamic_cast<CKadroDoc*>(GetDocument()); }

// ---- counts, scrolling ----------------------------------------------------------

void CVokView::setScrollRange()
{
    QScrollBar* bar = verticalScrollBar();
    // Shrinking the range can pull the bar's value back to the new maximum. With the signals
    // blocked this does not reach scrollContentsBy, so a caller that needs a repaint asks for it
    // itself.
    const QSignalBlocker block(bar);
    // The maximum is the count itself, so the last card can be scrolled off the top: with 10 cards
    // the positions run from 0 to 10, and at 10 no row is drawn.
    bar->setRange(0, qMax(m_nCardCount, 0));
}

// The cached count feeds the scroll range, Select all and the centring of a row. It is a copy, so
// it stays as it was until this runs again.
void CVokView::refreshCount()
{
    CKadroDoc* doc = GetKadroDoc();
    m_nCardCount = doc ? doc->GetCardList()->GetCount() : 0;
}

int CVokView::FirstVisibleRow() const { return verticalScrollBar()->value(); }

// Only whole rows count: a viewport 600 pixels high with rows of 190 gives 3. The inner limit
// prevents a division by zero, and the outer one keeps the result at 1 when the viewport is lower
// than a single row.
int CVokView::VisibleRows() const { return qMax(viewport()->height() / qMax(m_nCellHeight, 1), 1); }

void CVokView::ScrollTo(int row)
{
    verticalScrollBar()->setValue(row); // clamped to the range; repaints through scrollContentsBy
    // The bar sends no signal when it already stands at this row, so this repaint is what shows a
    // changed selection in that case.
    repaintAll();
}

// The two distances are in scroll bar units, here rows, so they cannot be used to shift pixels;
// the viewport is painted anew instead.
void CVokView::scrollContentsBy(int, int) { repaintAll(); }

int CVokView::RowFromPoint(const QPoint& point) const
{
    return RowFromY(point.y(), FirstVisibleRow(), m_nCellHeight);
}

void CVokView::invalidateRows(int a, int b)
{
    // The rows may come in either order. With position 1 and a height of 190, rows 4 and 2 give
    // the band from y = 190 to y = 760, the top of row 2 to the bottom of row 4. Parts outside the
    // viewport do no harm, as Qt clips the update.
    const int lo = qMin(a, b), hi = qMax(a, b);
    const int pos = FirstVisibleRow();
    viewport()->update(QRect(QPoint(0, (lo - pos) * m_nCellHeight),
                             QPoint(viewport()->width(), (hi - pos + 1) * m_nCellHeight)));
}

void CVokView::SetCellHeight(int pixels)
{
    // The scroll range needs no change here because it counts rows, whatever their height.
    m_nCellHeight = ClampCellHeight(pixels);
    repaintAll();
}

int CVokView::DefaultCellHeight(int lines) const
{
    CKadroDoc* doc = GetKadroDoc();
    ListFontMetrics m[2];
    for (int side = 0; side < 2; ++side) {
        // Both sides are measured because each has its own character format and the two share one
        // row height. Without a document the widget's font stands in for both.
        const QFont font = doc ? ToTextCharFormat(doc->GetCharFormat(side)).font() : this->font();
        const QFontMetrics fm(font, const_cast<CVokView*>(this));
        m[side] = {fm.height(), fm.leading()};
    }
    // The leading colons select the free function; without them the name would find this method,
    // which takes only the line count.
    return ::DefaultCellHeight(lines, m[0], m[1]);
}

void CVokView::SetHiddenSide(int side)
{
    m_nHiddenSide = CheckedHiddenSide(side);
    repaintAll();
}

void CVokView::SetSelection(ListSelection sel)
{
    // A negative end clears the selection here, and Ctrl+click and Select all on an empty list
    // rely on that. The ends need not be in ascending order, so code that wants a range uses Low
    // and High.
    sel = NormalizeSelection(sel);
    m_nSelFirst = sel.first;
    m_nSelSecond = sel.second;
    repaintAll();
}

// ---- updates --------------------------------------------------------------------

void CVokView::OnInitialUpdate()
{
    CView::OnInitialUpdate();
    // This must come before setScrollRange below, which takes its maximum from the count read
    // here.
    refreshCount();
    const CAppSettings& s = GetAppSettings();
    // A stored height of 0 means that none was chosen, and the height for one line of the
    // document's fonts is used. That needs the document to be attached already.
    SetCellHeight(s.m_nCellHeight != 0 ? s.m_nCellHeight : DefaultCellHeight(1));
    m_nHiddenSide = CheckedHiddenSide(s.m_nFadeout);
    SetPrintLayout(PrintLayoutFromSettings(s));
    setScrollRange();
    m_nSelFirst = m_nSelSecond = -1;
    UpdateTitle();
}

void CVokView::OnUpdate(CView* sender, quintptr hint, CObject* hintObject)
{
    // The cache is emptied before the hint is acted on, so that the repaints below lay the
    // affected cells out again instead of showing old ones.
    if (HintEmptiesCellCache(hint))
        m_cells.Clear();
    if (m_pPreview)
        m_pPreview->LayoutChanged();
    const int vis = VisibleRows();
    switch (hint) {
    case 1:
        setScrollRange();
        repaintAll();
        break;
    case 2:
    case 10: // a card was removed: the count, End and Select all follow it
        refreshCount();
        setScrollRange();
        repaintAll();
        break;
    case 4:
        UpdateTitle();
        setScrollRange();
        repaintAll();
        break;
    // An appended card moves the list only while automatic scrolling is on; otherwise the reader's
    // position is left alone.
    case 5:
        if (m_bAutoScroll)
            ScrollTo(ScrollAfterAppend(FirstVisibleRow(), m_nCardCount, vis));
        break;
    case 6:
        if (m_bAutoScroll)
            ScrollTo(ScrollAfterTopRemoved(FirstVisibleRow(), m_nCardCount, vis));
        break;
    // Brings the selected row to the middle without changing the selection.
    case 7:
        ScrollTo(ScrollToCenter(m_nSelFirst, vis));
        break;
    default:
        repaintAll();
        break;
    }
    UpdateStatusText();
}

void CVokView::UpdateStatusText()
{
    CKadroDoc* doc = GetKadroDoc();
    const int count = doc ? doc->GetCardList()->GetCount() : 0;
    GetListHost().SetStatusPaneText(
        1, FormatString(IDS_LIST_CARD_OF,
                        {QString::number(StatusCardNumber(m_nSelFirst, count)), QString::number(count)}));
}

void CVokView::UpdateTitle()
{
    CKadroDoc* doc = GetKadroDoc();
    CFrameWnd* frame = GetParentFrame();
    if (!doc || !frame)
        return;
    QString prefix;
    if (auto* box = dynamic_cast<CBoxDoc*>(doc)) {
        // There may be no current project, in which case the box index passed on is -1. A deck
        // never gets here and keeps an empty prefix.
        CBox* project = GetDocPool().GetCurrentProject();
        prefix = ListTitlePrefix(true, project != nullptr, project ? project->IndexOfBox(box) : -1);
    }
    frame->SetFrameTitle(prefix + QStringLiteral("List window for ") + doc->GetTitle());
}

void CVokView::sendShowCard(int index)
{
    if (CDocument* doc = GetDocument())
        doc->UpdateAllViews(this, HintToShowCard(index));
}

// ---- the operations -------------------------------------------------------------

void CVokView::ComposeCard(int index)
{
    CKadroDoc* doc = GetKadroDoc();
    if (!doc)
        return;
    if (doc->IsDeck()) {
        // The command goes first and the hint second, so that a compose window opened by the
        // command is there to receive the card index.
        doc->OnCmdMsg(ID_COMPOSE_IN_DECK, nullptr);
        doc->UpdateAllViews(this, HintToShowCard(index));
    } else if (auto* entry = dynamic_cast<BoxVWord*>(doc->GetCard(index))) {
        // A row of a box is not an index into the deck: row 3 of the box may be card 40 of its
        // deck. The entry's card is therefore looked up in the deck, and nothing is sent when the
        // entry lacks a deck or card or the deck no longer holds it.
        CVokDoc* deck = entry->m_pDeck;
        const int at = deck && entry->m_pCard ? deck->GetCardList()->IndexOf(entry->m_pCard) : -1;
        if (at >= 0) {
            deck->OnCmdMsg(ID_COMPOSE_IN_DECK, nullptr);
            deck->UpdateAllViews(this, HintToShowCard(at));
        }
    }
    UpdateStatusText();
}

void CVokView::DeleteSelection()
{
    CKadroDoc* doc = GetKadroDoc();
    const ListSelection sel = NormalizeSelection(GetSelection());
    if (!doc || sel.IsEmpty())
        return;
    const int count = doc->GetCardList()->GetCount();
    const int n = CardsToDelete(sel, count);
    // Only a deck asks first, and only when there is something to remove; entries of a box go
    // without a question.
    if (doc->IsDeck() && !m_bNoDeleteWarning && n > 0) {
        bool doNotShow = false;
        // Cancel leaves by exception before the first removal, so callers must be ready for it;
        // the key handler runs this inside Guard.
        if (GetListHost().AskDeleteCards(doNotShow) != IDOK)
            AfxThrowUserException();
        // Stored only after OK, so ticking the box and then cancelling does not silence the
        // warning. It holds for this view alone.
        m_bNoDeleteWarning = doNotShow;
    }
    const int lo = sel.Low();
    // The same index is removed each time because the following cards move up: for rows 2 to 4,
    // index 2 is removed three times. The number was fixed beforehand, so the shrinking list does
    // not affect the loop.
    for (int i = 0; i < n; ++i)
        doc->RemoveCard(lo, true);
}

void CVokView::SelectAndCenter(int index, bool keep)
{
    m_nSelFirst = m_nSelSecond = index;
    ScrollTo(ScrollForSelectAndCenter(index, m_nCardCount, VisibleRows()));
    // Clearing comes after the scroll, so the row stays in the middle even though nothing is
    // selected any more.
    if (!keep)
        m_nSelFirst = m_nSelSecond = -1;
    SetSelection(GetSelection());
}

void CVokView::ShowCardInList(int index, CKadroDoc* deck)
{
    CKadroDoc* doc = GetKadroDoc();
    auto* vok = dynamic_cast<CVokDoc*>(deck);
    // Without a usable deck the list goes back to its start with nothing selected.
    if (!doc || !vok) {
        SelectAndCenter(0, false);
        return;
    }
    if (doc->IsDeck()) {
        SelectAndCenter(index, true);
        return;
    }
    // The index belongs to the deck, so for a box the card is fetched there first and then
    // searched for among the box's entries. If the box has no entry for it, selection and position
    // stay as they are.
    auto* box = dynamic_cast<CBoxDoc*>(doc);
    auto* card = dynamic_cast<VokVWord*>(vok->GetCard(index));
    if (!box || !card)
        return;
    POSITION pos = nullptr;
    int at = -1;
    if (box->FindCard(card, pos, at))
        SelectAndCenter(at, true);
}

void CVokView::PostShowCardInList(CVokView* view, int index, CKadroDoc* deck)
{
    // The guard becomes null when the view is destroyed, so the delayed call can tell that the
    // view has gone.
    QPointer<CVokView> guard(view);
    QTimer::singleShot(0, view, [guard, index, deck] {
        if (!guard)
            return;
        // The deck may have gone while the event waited: only one the pool
        // still holds is looked at.
        CKadroDoc* live = GetDocPool().IsLoaded(deck) ? deck : nullptr;
        // A deck that has gone arrives as null, so the call still runs and clears the selection.
        // The pointer's type matters: as a CKadroDoc it picks the overload that acts at once,
        // while a CVokDoc pointer would pick the one that posts again.
        CCommandRouter::Guard([&] { guard->ShowCardInList(index, live); });
    });
}

// ---- painting -------------------------------------------------------------------

ListCellStyle CVokView::styleOf(int side) const
{
    ListCellStyle style;
    CKadroDoc* doc = GetKadroDoc();
    if (doc) {
        style.format = doc->GetCharFormat(side);
        style.rtf = doc->m_bRTF;
    }
    style.highlight = palette().color(QPalette::Highlight);
    style.highlightText = palette().color(QPalette::HighlightedText);
    return style;
}

void CVokView::DrawCell(QPainter& painter, const QRect& rect, VWord* card, const CHARFORMAT& format, int side,
                        bool printing, bool selected)
{
    ListCellStyle style = styleOf(side);
    // The caller's format replaces the document's own, while the rich-text flag and the highlight
    // colours still come from the view.
    style.format = format;
    m_cells.DrawCell(painter, rect, card, style, side, printing, selected);
}

void CVokView::paintEvent(QPaintEvent* e)
{
    QPainter painter(viewport());
    PaintRows(painter, e->rect());
}

void CVokView::PaintRows(QPainter& painter, const QRect& clip)
{
    const QPalette pal = palette();
    const QColor window = pal.color(QPalette::Base), text = pal.color(QPalette::Text);
    const QColor highlight = pal.color(QPalette::Highlight), highlightText = pal.color(QPalette::HighlightedText);
    // Done before the document is tested, so a view without one shows a plain background instead
    // of leftover pixels.
    painter.fillRect(clip, window);
    CKadroDoc* doc = GetKadroDoc();
    if (!doc)
        return;
    const int count = doc->GetCardList()->GetCount();
    const int width = viewport()->width();
    const int half = width / 2;
    const int pos = FirstVisibleRow();
    const int h = m_nCellHeight;
    // The rows come from the clip, not the viewport, so a small update walks only the rows it
    // touches. Both ends may lie beyond the last card, which the loop's tests handle.
    const int firstRow = RowFromPoint(clip.topLeft());
    const int lastRow = RowFromPoint(clip.bottomRight());
    const ListSelection sel = NormalizeSelection(GetSelection());
    const int lo = sel.Low(), hi = sel.High();
    const QBrush hatch(text, Qt::FDiagPattern);
    const ListCellStyle styles[2] = {styleOf(0), styleOf(1)};
    CVWordList* list = doc->GetCardList();
    // Walk the list from the first row's node: no index lookup per row.
    POSITION node = firstRow < count ? list->GetNodeAt(firstRow) : nullptr;
    for (int i = firstRow; i <= lastRow && i < count && node; ++i) {
        auto* card = static_cast<VWord*>(CObList::GetNext(node));
        // With position 3 and a height of 190, row 5 runs from y = 380 to y = 570.
        const int top = (i - pos) * h, bottom = top + h;
        const bool selected = !sel.IsEmpty() && lo <= i && i <= hi;
        painter.setPen(text);
        const QBrush fill = selected ? QBrush(highlight) : QBrush(Qt::NoBrush);
        for (int side = 0; side < 2; ++side) {
            // The halves share no pixel column, and an odd width gives the right side the extra
            // one: at 801 pixels the front takes 0 to 399 and the back 400 to 800.
            const int left = side == 0 ? 0 : half, right = side == 0 ? half : width;
            // Selecting a row uncovers its hidden side, so a card can be checked without changing
            // the setting.
            const bool hidden = m_nHiddenSide == side && !selected;
            if (selected)
                painter.fillRect(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)), fill);
            painter.setBrush(hidden ? hatch : QBrush(Qt::NoBrush));
            painter.drawRect(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)));
            painter.setBrush(Qt::NoBrush);
            if (hidden)
                continue;
            painter.setPen(selected ? highlightText : text);
            // The text is inset by 5 pixels at the sides and 6 at top and bottom to stay clear of
            // the frame, so a row of 190 leaves 178 for it.
            m_cells.DrawCell(painter, QRect(QPoint(left + 5, top + 6), QPoint(right - 5 - 1, bottom - 6 - 1)), card,
                             styles[side], side, false, selected);
            // The highlight pen was only for the text; the other side's frame is drawn next and
            // needs the normal colour.
            painter.setPen(text);
        }
    }
    // The tabs come last because their strip lies over the right edge of the back cells.
    if (m_bShowReviews || m_bShowMastery)
        paintTabs(painter, firstRow, lastRow, count);
}

void CVokView::paintTabs(QPainter& painter, int firstRow, int lastRow, int count)
{
    const QPalette pal = palette();
    const int width = viewport()->width();
    const int h = m_nCellHeight;
    const int pos = FirstVisibleRow();
    // A tenth of the row is left free above and below each tab, so a row of 190 has an inset of 19
    // and a tab of 152.
    const int inset = int(h * 0.1);
    painter.setPen(QPen(pal.color(QPalette::Text), 1));
    painter.setBrush(pal.color(QPalette::Base));
    // Starting at -1 puts the strip's upper line outside the viewport, so only its side line shows
    // at the top.
    painter.drawRect(QRect(QPoint(width - 15, -1), QPoint(width - 1, viewport()->height())));
    painter.setBrush(m_bShowReviews ? QColor(255, 0, 0) : QColor(0, 255, 0));
    CKadroDoc* doc = GetKadroDoc();
    for (int i = qMax(firstRow, 0); i <= lastRow && i < count; ++i) {
        VWord* card = doc->GetCard(i);
        if (!card)
            continue;
        // The two displays exclude each other, since switching one on switches the other off; the
        // colour above and the value here follow the same flag.
        const int v = m_bShowReviews ? card->GetReviewCount() : card->GetCurrentBox();
        const int length = StatsTabLength(v);
        const int top = (i - pos) * h;
        if (length > 0)
            painter.drawRect(QRect(QPoint(width - 15, top + inset), QPoint(width - 15 + length - 1, top + h - inset - 1)));
    }
    painter.setBrush(Qt::NoBrush);
}

void CVokView::resizeEvent(QResizeEvent* e)
{
    QAbstractScrollArea::resizeEvent(e);
    refreshCount();
    setScrollRange();
}

// ---- keys -----------------------------------------------------------------------

bool CVokView::handleAccelerator(QKeyEvent* e)
{
    // Other modifier bits, such as the one Qt sets for the numeric keypad, are dropped so that the
    // exact comparisons below still match. Ctrl+Shift with a letter matches neither branch.
    const Qt::KeyboardModifiers mods = e->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    const int key = e->key();
    unsigned id = 0;
    if (mods == Qt::ControlModifier) {
        switch (key) {
        case Qt::Key_C:
        case Qt::Key_Insert: id = ID_EDIT_COPY; break;
        case Qt::Key_X: id = ID_EDIT_CUT; break;
        case Qt::Key_V: id = ID_EDIT_PASTE; break;
        case Qt::Key_E: id = ID_EDIT_SELECT_ALL; break;
        case Qt::Key_P: id = ID_FILE_PRINT; break;
        case Qt::Key_F: id = ID_LIST_FIND; break;
        case Qt::Key_L: id = ID_LIST_FOR_DOCUMENT; break;
        default: break;
        }
    } else if (mods == Qt::ShiftModifier) {
        if (key == Qt::Key_Delete)
            id = ID_EDIT_CUT;
        else if (key == Qt::Key_Insert)
            id = ID_EDIT_PASTE;
    }
    if (!id)
        return false;
    sendCommand(id);
    return true;
}

void CVokView::sendCommand(unsigned id)
{
    CCommandRouter::Guard([&] {
        // The view gets the first chance, and only a command it does not take goes to the
        // program-wide router.
        if (!OnCmdMsg(id, nullptr))
            CCommandRouter::Instance().Execute(id);
    });
}

void CVokView::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_Meta:
        // Without this, pressing Shift to begin a range would run through the movement code and
        // send the selected card to the other views again.
        return; // a modifier alone is no key of the list
    default:
        break;
    }
    // Accelerators come before the plain keys, so Shift+Delete cuts and does not reach the
    // deletion below.
    if (handleAccelerator(e))
        return;
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    const bool shift = e->modifiers() & Qt::ShiftModifier;
    if (e->key() == Qt::Key_Delete && !ctrl && !shift) {
        CCommandRouter::Guard([&] { DeleteSelection(); });
        return;
    }
    if (e->key() == Qt::Key_F3 && !ctrl && !shift) {
        CCommandRouter::Guard([&] { FindInLists(GetKadroDoc(), true); });
        return;
    }
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !ctrl && m_nSelFirst >= 0) {
        CCommandRouter::Guard([&] { ComposeCard(m_nSelFirst); });
        return;
    }
    // A key without a meaning here still goes on as Other, so the current card is announced and
    // the status text renewed after it too.
    ListKey key = ListKey::Other;
    switch (e->key()) {
    case Qt::Key_Up: key = ListKey::Up; break;
    case Qt::Key_Down: key = ListKey::Down; break;
    case Qt::Key_PageUp: key = ListKey::PageUp; break;
    case Qt::Key_PageDown: key = ListKey::PageDown; break;
    case Qt::Key_Home: key = ListKey::Home; break;
    case Qt::Key_End: key = ListKey::End; break;
    default: break;
    }
    CKadroDoc* doc = GetKadroDoc();
    ListKeyState state;
    state.sel = GetSelection();
    state.count = doc ? doc->GetCardList()->GetCount() : 0;
    state.cachedCount = m_nCardCount;
    state.pos = FirstVisibleRow();
    state.visible = VisibleRows();
    const ListKeyResult r = MoveSelectionByKey(state, key, shift, ctrl);
    if (r.moved) {
        SetSelection(r.sel);
        // A negative target means that the selection moved without any need to scroll.
        if (r.scrollTo >= 0)
            ScrollTo(r.scrollTo);
    }
    if (m_nSelFirst >= 0)
        sendShowCard(m_nSelFirst);
    UpdateStatusText();
}

// ---- the mouse ------------------------------------------------------------------

void CVokView::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(e);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    const int r = RowFromPoint(e->position().toPoint());
    if (m_nSelFirst >= 0)
        invalidateRows(m_nSelFirst, m_nSelSecond >= 0 ? m_nSelSecond : m_nSelFirst);
    sendShowCard(r);
    const bool shift = e->modifiers() & Qt::ShiftModifier;
    const bool ctrl = e->modifiers() & Qt::ControlModifier;
    ListSelection sel = GetSelection();
    if (!shift) {
        // A plain press inside a range of several rows keeps it, so that a drag begun there can
        // take all of them. With rows 2 to 5 selected, pressing row 3 changes nothing, while
        // pressing row 7 selects just that row.
        if (sel.first < 0 || sel.second <= sel.first || r < sel.first || r > sel.second)
            sel = {r, r};
    }
    // A negative first end makes SetSelection clear the whole selection.
    if (ctrl)
        sel.first = -1;
    // The first end stays as the anchor: with row 4 selected, Shift and a press on row 9 give 4 to
    // 9. Without an anchor the result is still an empty selection.
    if (shift)
        sel.second = r;
    SetSelection(sel);
    UpdateStatusText();
}

void CVokView::mouseMoveEvent(QMouseEvent* e)
{
    if (!(e->buttons() & Qt::LeftButton))
        return;
    const bool shift = e->modifiers() & Qt::ShiftModifier;
    // Moving with Shift held extends the selection, but a drag already under way goes on being
    // tracked even if Shift is pressed during it.
    if (!shift || DragState() != 0 || m_bDragCursor) {
        CCommandRouter::Guard([&] { trackDrag(e->globalPosition().toPoint(), e->modifiers()); });
        return;
    }
    const int r = RowFromPoint(e->position().toPoint());
    if (r != m_nSelSecond && m_nSelFirst >= 0) {
        // Only the rows between the old and the new end can change, so moving the end from 5 to 8
        // repaints 5 to 8. The field is set directly because SetSelection would repaint
        // everything.
        invalidateRows(m_nSelSecond, r);
        m_nSelSecond = r;
    }
}

void CVokView::mouseDoubleClickEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton)
        return;
    const int r = RowFromPoint(e->position().toPoint());
    CCommandRouter::Guard([&] { ComposeCard(r); });
}

void CVokView::contextMenuEvent(QContextMenuEvent* e)
{
    QMenu menu(this);
    // An id of 0 stands for a separator.
    const QList<QPair<unsigned, QString>> items = {
        {ID_EDIT_CUT, QStringLiteral("Cu&t")},
        {ID_EDIT_COPY, QStringLiteral("&Copy")},
        {ID_EDIT_PASTE, QStringLiteral("&Paste")},
        {0, QString()},
        {ID_EDIT_SELECT_ALL, QStringLiteral("Select &all")},
        {ID_COMPOSE_IN_DECK, QStringLiteral("C&ompose this card")},
        {0, QString()},
        {ID_LIST_CELL_SIZE, QStringLiteral("Cell &size...")},
        {ID_LIST_HIDE_SIDE, QStringLiteral("&Hide one side...")},
        {ID_LIST_SHOW_REVIEWS, QStringLiteral("Display number of &reviews")},
        {ID_LIST_SHOW_MASTERY, QStringLiteral("Display &mastery")},
        {ID_LIST_AUTO_SCROLL, QStringLiteral("A&utomatic scrolling")},
    };
    for (const auto& [id, text] : items) {
        if (!id) {
            menu.addSeparator();
            continue;
        }
        QAction* a = menu.addAction(text);
        CCmdUI ui(id);
        // The state is asked for along the same path a chosen command takes, so an item is enabled
        // by whoever would carry it out.
        if (!OnCmdMsg(id, &ui))
            CCommandRouter::Instance().Update(ui);
        a->setEnabled(ui.m_bEnabled);
        // Only commands whose handler reports a check state become checkable; the others stay
        // plain items.
        if (ui.m_bCheckSet) {
            a->setCheckable(true);
            a->setChecked(ui.m_nCheck == 1);
        }
        // A structured binding cannot be captured portably by a lambda, so the id is copied into
        // an ordinary variable.
        const unsigned cmd = id;
        connect(a, &QAction::triggered, this, [this, cmd] { sendCommand(cmd); });
    }
    menu.exec(e->globalPos());
}

void CVokView::focusInEvent(QFocusEvent* e)
{
    // The status pane belongs to the list host, so the list that gains the focus writes its own
    // numbers there.
    UpdateStatusText();
    QAbstractScrollArea::focusInEvent(e);
}

// ---- commands -------------------------------------------------------------------

bool CVokView::OnCmdMsg(unsigned id, CCmdUI* ui)
{
    // Built on the first call and shared by all views of this class; it holds only method
    // pointers, and Dispatch receives the view to call them on.
    static const CommandMap<CVokView> map =
        CommandMap<CVokView>()
            .On(ID_EDIT_CUT, &CVokView::onCut, &CVokView::onUpdateCutCopy)
            .On(ID_EDIT_COPY, &CVokView::onCopy, &CVokView::onUpdateCutCopy)
            .On(ID_EDIT_PASTE, &CVokView::onPaste)
            .On(ID_EDIT_SELECT_ALL, &CVokView::onSelectAll, &CVokView::onUpdateSelectAll)
            .On(ID_LIST_CELL_SIZE, &CVokView::onCellSize)
            .On(ID_LIST_HIDE_SIDE, &CVokView::onHideSide)
            .On(ID_LIST_SHOW_REVIEWS, &CVokView::onShowReviews, &CVokView::onUpdateShowReviews)
            .On(ID_LIST_SHOW_MASTERY, &CVokView::onShowMastery, &CVokView::onUpdateShowMastery)
            .On(ID_LIST_AUTO_SCROLL, &CVokView::onAutoScroll, &CVokView::onUpdateAutoScroll)
            .On(ID_COMPOSE_IN_DECK, &CVokView::onCompose)
            .On(ID_LIST_ADD_TO_PROJECT, &CVokView::onAddToProject, &CVokView::onUpdateAddToProject)
            .On(ID_LIST_ANOTHER, &CVokView::onAnotherList)
            .On(ID_FILE_PRINT, &CVokView::onPrint)
            .On(ID_FILE_PRINT_PREVIEW, &CVokView::StartPrintPreview)
            .On(ID_PRINT_FORMAT, &CVokView::onPrintFormat)
            .On(ID_PRINT_MARGINS, &CVokView::onPrintMargins)
            .On(ID_PRINT_UNIT, &CVokView::onPrintUnit);
    return map.Dispatch(*this, id, ui) || CView::OnCmdMsg(id, ui);
}

// On an empty list this asks for 0 to -1, which SetSelection turns into no selection.
void CVokView::onSelectAll() { SetSelection({0, m_nCardCount - 1}); }
void CVokView::onUpdateSelectAll(CCmdUI* ui) { ui->Enable(m_nCardCount != 0); }
void CVokView::onCellSize() { RunCellHeightDialog(this); }
void CVokView::onHideSide() { RunHideSideDialog(this); }

void CVokView::onShowReviews()
{
    m_bShowReviews = !m_bShowReviews;
    // The two displays use the same strip at the right edge, so turning one on must turn the other
    // off.
    m_bShowMastery = false;
    repaintAll();
}
void CVokView::onUpdateShowReviews(CCmdUI* ui)
{
    ui->Enable(true);
    ui->SetCheck(m_bShowReviews ? 1 : 0);
}
void CVokView::onShowMastery()
{
    m_bShowMastery = !m_bShowMastery;
    m_bShowReviews = false;
    repaintAll();
}
void CVokView::onUpdateShowMastery(CCmdUI* ui)
{
    CKadroDoc* doc = GetKadroDoc();
    ui->Enable(doc && doc->IsDeck());
    ui->SetCheck(m_bShowMastery ? 1 : 0);
}
void CVokView::onAutoScroll() { m_bAutoScroll = !m_bAutoScroll; }
void CVokView::onUpdateAutoScroll(CCmdUI* ui)
{
    ui->Enable(true);
    ui->SetCheck(m_bAutoScroll ? 1 : 0);
}

void CVokView::onCompose()
{
    CKadroDoc* doc = GetKadroDoc();
    const int count = doc ? doc->GetCardList()->GetCount() : 0;
    // Without a selected row inside the list, the first card is used.
    ComposeCard(m_nSelFirst >= 0 && m_nSelFirst < count ? m_nSelFirst : 0);
}

void CVokView::onAddToProject()
{
    auto* deck = dynamic_cast<CVokDoc*>(GetKadroDoc());
    if (!deck || !GetDocPool().GetCurrentProject())
        return;
    // The answer only decides about duplicates: the deck is added after No as well.
    const int answer = AfxMessageBox(IDS_LIST_OMIT_DUPLICATES, MB_YESNO);
    deck->AddToProject(answer == IDYES);
    PlayFeedbackWave(QStringLiteral("fill.wav"));
}

void CVokView::onUpdateAddToProject(CCmdUI* ui)
{
    CKadroDoc* doc = GetKadroDoc();
    ui->Enable(doc && doc->IsDeck() && GetDocPool().GetCurrentProject());
}

void CVokView::onAnotherList()
{
    CMDIChildWnd* frame = ChildFrameOf(this);
    CMultiDocTemplate* tmpl = frame ? frame->GetDocTemplate() : nullptr;
    if (!tmpl)
        return;
    // The new window is opened on the same document, not on a copy, so both lists show the same
    // cards. The initial update needs the finished frame and is skipped when none was made.
    if (CMDIChildWnd* made = tmpl->CreateNewFrame(GetDocument(), frame->mdiArea()))
        tmpl->InitialUpdateFrame(made, GetDocument(), false);
}
