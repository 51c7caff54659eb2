// The list view's clipboard, its drags and its drops. Every drop is a copy to
// the clipboard followed by a paste, so a drag leaves the cards on the
// clipboard.
#include "compose/ui/listview.h"

#include "cards/box.h"
#include "cards/boxdoc.h"
#include "cards/clippacket.h"
#include "cards/docpool.h"
#include "cards/kadrodoc.h"
#include "cards/vokdoc.h"
#include "cards/vwordlist.h"
#include "compose/listmime.h"
#include "port/portfilter.h"
#include "compose/ui/listframe.h"
#include "compose/ui/listhost.h"
#include "platform/exceptions.h"
#include "platform/message.h"
#include "platform/ui/mdichild.h"
#include "platform/ui/multidoctemplate.h"
#include "platform/waitcursor.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QMdiArea>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QTimerEvent>

namespace {

// What a release would do now: 0 nothing, 1 move, 2 copy. One value serves all list views;
// trackDrag() sets it and endDrag() reads it.
int s_nDragState = 0;

// The drag cursors: 248 copy, 249 move, 250 no drop. An arrow with a card
// under it, a plus for copying, and a barred circle where nothing can drop.
QCursor dragCursor(int id)
{
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath arrow;
    arrow.moveTo(1, 1);
    arrow.lineTo(1, 17);
    arrow.lineTo(5, 13);
    arrow.lineTo(8, 20);
    arrow.lineTo(10, 19);
    arrow.lineTo(7, 12);
    arrow.lineTo(12, 12);
    arrow.closeSubpath();
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    p.drawPath(arrow);
    if (id == 250) {
        p.setPen(QPen(QColor(200, 0, 0), 2.5));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(14, 14, 14, 14));
        p.drawLine(QPointF(16.5, 25.5), QPointF(25.5, 16.5));
    } else {
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(QColor(255, 255, 230));
        p.drawRect(QRectF(12.5, 18.5, 16, 11));
        p.drawLine(QPointF(14.5, 22.5), QPointF(26.5, 22.5));
        p.drawLine(QPointF(14.5, 25.5), QPointF(23.5, 25.5));
        if (id == 248) {
            p.setBrush(Qt::white);
            p.drawRect(QRectF(21.5, 8.5, 9, 9));
            p.drawLine(QPointF(26, 10.5), QPointF(26, 15.5));
            p.drawLine(QPointF(23.5, 13), QPointF(28.5, 13));
        }
    }
    p.end();
    // The hot spot (1, 1) is the tip of the arrow.
    return QCursor(pm, 1, 1);
}

// The list view a widget is or lies in.
CVokView* listViewAt(QWidget* w)
{
    // QApplication::widgetAt() gives the innermost widget, usually a view's viewport, so the
    // search climbs through the parents. A null widget gives null.
    for (; w; w = w->parentWidget())
        if (auto* v = qobject_cast<CVokView*>(w))
            return v;
    return nullptr;
}

} // namespace

int CVokView::DragState() { return s_nDragState; }

// ---- clipboard ------------------------------------------------------------------

void CVokView::CopyToClipboard()
{
    CKadroDoc* doc = GetKadroDoc();
    if (!doc)
        return;
    CVWordClipPacket* packet = doc->CopyCards(m_nSelFirst, m_nSelSecond);
    // The clipboard takes ownership of the mime data. Without a packet its old content stays.
    if (packet)
        QGuiApplication::clipboard()->setMimeData(new CListMimeData(packet));
}

void CVokView::PasteFromClipboard()
{
    CKadroDoc* doc = GetKadroDoc();
    if (!doc)
        return;
    // Orders the selection and limits it to 0..m_nCardCount, where m_nCardCount means after the
    // last card. With 5 cards a row of 6 becomes 5, and no selection (-1) becomes 0, the top.
    int first = qMin(m_nSelFirst, m_nSelSecond), second = qMax(m_nSelFirst, m_nSelSecond);
    first = qBound(0, first, m_nCardCount);
    second = qBound(0, second, m_nCardCount);
    m_nSelFirst = first;
    m_nSelSecond = second;
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (data && data->hasFormat(CListMimeData::Format())) {
        std::unique_ptr<CVWordClipPacket> packet(CListMimeData::ReadPacket(data->data(CListMimeData::Format())));
        if (!packet)
            return;
        // Counted before the packet is emptied below; the count sets the new selection, so 4 cards
        // pasted at row 3 select rows 3 to 6.
        const int copies = int(packet->m_cards.GetCount());
        try {
            // A deck receives the cards themselves, a box only the links to them.
            if (doc->IsDeck())
                doc->PasteCards(packet->m_cards, first);
            else
                doc->PasteCards(packet->m_links, first);
        } catch (const CException&) {
            // Reported where it happened (a full document, a lost card); the
            // cards pasted so far stay.
        }
        packet->DeleteContents();
        m_nSelSecond = first + copies - 1;
        SetSelection(GetSelection());
        return;
    }
    // A box never takes text, whatever the clipboard holds. A deck makes cards
    // of it as the text import does.
    if (doc->IsDeck() && data && data->hasText()) {
        const int before = int(doc->GetCardList()->GetCount());
        CPortFilter filter;
        filter.LoadSettings();
        filter.m_pDoc = doc;
        try {
            filter.ParseText(first, data->text());
        } catch (const CException&) {
            // A full deck (reported there): the cards made so far stay.
        }
        // Taken from the list's length before and after, so an import that broke off still selects
        // just the cards it made: 10 cards growing to 13 at row 4 selects rows 4 to 6.
        const int added = int(doc->GetCardList()->GetCount()) - before;
        doc->UpdateAllViews(nullptr, 2);
        if (added > 0) {
            m_nSelFirst = first;
            m_nSelSecond = first + added - 1;
            SetSelection(GetSelection());
        }
        return;
    }
    if (!doc->IsDeck())
        AfxMessageBoxText(QStringLiteral("The clipboard contains text, no entire cards.\nYou cannot paste text into a "
                                         "project, since project boxes contain only links to cards actually contained "
                                         "in decks.\nBut you can edit the cards in the corresponding decks. Open a deck "
                                         "and paste the text into a card.\nThen, you can drop the card into any box, "
                                         "using list windows."),
                          MB_OK | MB_ICONEXCLAMATION);
}

void CVokView::onCut()
{
    CWaitCursor wait;
    // The copy has to come first, while the selected cards are still in the list.
    CopyToClipboard();
    DeleteSelection();
    if (CDocument* doc = GetDocument())
        doc->UpdateAllViews(nullptr, 2);
}

void CVokView::onCopy()
{
    CWaitCursor wait;
    CopyToClipboard();
}

void CVokView::onPaste()
{
    CWaitCursor wait;
    PasteFromClipboard();
    if (CDocument* doc = GetDocument())
        doc->UpdateAllViews(nullptr, 2);
}

void CVokView::onUpdateCutCopy(CCmdUI* ui)
{
    CKadroDoc* doc = GetKadroDoc();
    const int count = doc ? doc->GetCardList()->GetCount() : 0;
    // Without a document the count is 0, which disables both commands.
    ui->Enable(m_nSelFirst >= 0 && m_nSelFirst < count);
}

// ---- dragging -------------------------------------------------------------------

void CVokView::trackDrag(const QPoint& global, Qt::KeyboardModifiers mods)
{
    // These conditions only keep a drag from starting: Shift extends a selection, and a selection
    // that is empty or reaches past the last card cannot be dragged. Once the state is 1 or 2 they
    // are no longer tested.
    if (s_nDragState == 0 &&
        ((mods & Qt::ShiftModifier) || m_nSelFirst < 0 || m_nSelSecond < 0 || m_nSelSecond >= m_nCardCount))
        return;
    QWidget* under = QApplication::widgetAt(global);
    // Override cursors form a stack. One is pushed per drag and afterwards only exchanged, so the
    // single restore in endDrag() is enough.
    if (!m_bDragCursor) {
        QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
        m_bDragCursor = true;
    }
    // Outside the program's windows the cursor and the state stay as they were.
    if (!under)
        return;
    if (!listViewAt(under) && GetListHost().BoxButtonAt(under) < 0) {
        QGuiApplication::changeOverrideCursor(dragCursor(250));
        // Over a place that takes no drop the state falls to 0, so a release there does nothing.
        // The timer meanwhile scrolls the list every 400 ms, using the point saved below.
        s_nDragState = 0;
        if (!m_nDragTimer)
            m_nDragTimer = startTimer(400);
        m_ptDrag = global;
        return;
    }
    stopDragTimer();
    const int state = (mods & Qt::ControlModifier) ? 2 : 1;
    // The cursor is drawn anew only when the state changes, not on each mouse move. Coming from a
    // forbidden place the state is 0, so the barred cursor is always replaced.
    if (state != s_nDragState) {
        s_nDragState = state;
        QGuiApplication::changeOverrideCursor(dragCursor(state == 2 ? 248 : 249));
    }
}

void CVokView::stopDragTimer()
{
    if (m_nDragTimer) {
        killTimer(m_nDragTimer);
        // Back to 0, because trackDrag() starts a new timer only when there is none.
        m_nDragTimer = 0;
    }
}

void CVokView::timerEvent(QTimerEvent* e)
{
    if (e->timerId() != m_nDragTimer || !m_nDragTimer) {
        QAbstractScrollArea::timerEvent(e);
        return;
    }
    AutoScrollStep();
}

void CVokView::AutoScrollStep()
{
    // In global coordinates like m_ptDrag. Each tick moves one row: with first row 7 and the
    // pointer above the view it scrolls to 6. A pointer level with the view, to its left or right,
    // scrolls nothing.
    const QRect frame(mapToGlobal(QPoint(0, 0)), size());
    const int pos = FirstVisibleRow();
    if (m_ptDrag.y() < frame.top() && pos > 0)
        ScrollTo(pos - 1);
    else if (m_ptDrag.y() > frame.bottom() && pos < m_nCardCount)
        ScrollTo(pos + 1);
}

void CVokView::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton) {
        QAbstractScrollArea::mouseReleaseEvent(e);
        return;
    }
    const QPoint global = e->globalPosition().toPoint();
    const Qt::KeyboardModifiers mods = e->modifiers();
    CCommandRouter::Guard([&] { endDrag(global, mods); });
    // Cleared only after endDrag(), which still needs the state to decide whether to drop.
    s_nDragState = 0;
}

void CVokView::endDrag(const QPoint& global, Qt::KeyboardModifiers mods)
{
    stopDragTimer();
    // Restored before the state is tested and before any drop, so the cursor also returns after a
    // release in a forbidden place and is normal while a drop shows messages.
    if (m_bDragCursor) {
        QGuiApplication::restoreOverrideCursor();
        m_bDragCursor = false;
    }
    if (s_nDragState == 0)
        return;
    // Ctrl counts as it is at the release, even if the last mouse move saw it otherwise.
    const bool move = !(mods & Qt::ControlModifier);
    QWidget* under = QApplication::widgetAt(global);
    if (CVokView* target = listViewAt(under)) {
        DropCards(target, global, move);
        return;
    }
    // Not over a list, so the target can only be a box button; its number must exist in the
    // current project.
    const int boxNumber = under ? GetListHost().BoxButtonAt(under) : -1;
    CBox* project = GetDocPool().GetCurrentProject();
    CBoxDoc* box = project && boxNumber >= 0 && boxNumber < project->GetBoxCount() ? project->GetBox(boxNumber) : nullptr;
    CMDIChildWnd* frame = ChildFrameOf(this);
    CMultiDocTemplate* tmpl = frame ? frame->GetDocTemplate() : nullptr;
    if (!box || !tmpl)
        return;
    // A list of the box that nobody sees takes the drop, then goes.
    auto* hidden = qobject_cast<CVokMDIC*>(tmpl->CreateNewFrame(box, frame->mdiArea()));
    if (!hidden)
        return;
    hidden->SetTransient();
    tmpl->InitialUpdateFrame(hidden, box, false);
    if (CVokView* target = hidden->ListView()) {
        try {
            DropCards(target, std::nullopt, move);
        } catch (...) {
            // Closes the unseen list before the exception goes on to the Guard in
            // mouseReleaseEvent().
            hidden->close();
            throw;
        }
    }
    hidden->close();
}

void CVokView::DropCards(CVokView* target, const std::optional<QPoint>& globalPoint, bool move)
{
    CKadroDoc* doc = GetKadroDoc();
    CKadroDoc* targetDoc = target ? target->GetKadroDoc() : nullptr;
    if (!doc || !targetDoc)
        return;
    auto rowIn = [&](CVokView* view) {
        // A drop on a box button has no point, so it gets a row past the end, which means
        // appending.
        return globalPoint ? view->RowFromPoint(view->viewport()->mapFromGlobal(*globalPoint))
                           : int(view->GetKadroDoc()->GetCardList()->GetCount()) + 1;
    };
    if (targetDoc == doc) {
        // Within one document, whichever of its windows takes the drop.
        const int c = rowIn(target);
        const int first = qMin(m_nSelFirst, m_nSelSecond), second = qMax(m_nSelFirst, m_nSelSecond);
        m_nSelFirst = first;
        m_nSelSecond = second;
        // Dropping the selection onto itself changes nothing, and returning here keeps the
        // clipboard as it was. It also ensures that the row looked up below is not one of the
        // cards taken out.
        if (first < 0 || (first <= c && c <= second))
            return;
        CopyToClipboard();
        CVWordList* list = doc->GetCardList();
        const int count = int(list->GetCount());
        if (move) {
            const int last = qMin(second, count - 1);
            const int n = last - first + 1;
            if (n <= 0)
                return;
            // The target node is looked up before the removal, which shifts the row numbers. Null
            // stands for the end of the list.
            POSITION before = c < count ? list->GetNodeAt(c) : nullptr;
            QList<CObject*> taken;
            for (int i = 0; i < n; ++i) {
                // The same row each time, since the following cards move up after every removal.
                POSITION at = list->GetNodeAt(first);
                taken << CObList::GetAt(at);
                list->RemoveAt(at);
            }
            for (CObject* o : taken) {
                if (before)
                    list->InsertBefore(before, o);
                else
                    list->AddTail(o);
            }
            // The list was changed directly, so the document's index and dirty flag must be
            // brought up to date here.
            doc->InvalidateIndex();
            doc->SetDirty(true);
            // The removed cards shift a target below them. With 6 cards, moving rows 1 and 2
            // before row 4 gives the order 0 3 1 2 4 5, so rows 2 and 3 are selected. A target
            // above them needs no shift.
            if (c >= count)
                SetSelection({count - n, count - 1});
            else if (c > first)
                SetSelection({c - n, c - 1});
            else
                SetSelection({c, c + n - 1});
        } else {
            // The paste inserts at the selection, so collapsing it to the drop row sets the place.
            // The copy above has already read the old selection.
            m_nSelFirst = m_nSelSecond = c;
            PasteFromClipboard();
        }
        doc->UpdateAllViews(nullptr, 2);
        return;
    }
    CopyToClipboard();
    // The number of cards DeleteSelection() would be asked to take, to be compared with the number
    // that arrived.
    const int dragged = CardsToDelete(GetSelection(), int(doc->GetCardList()->GetCount()));
    const int c = rowIn(target);
    target->m_nSelFirst = target->m_nSelSecond = c;
    const int before = int(targetDoc->GetCardList()->GetCount());
    target->PasteFromClipboard();
    const int pasted = int(targetDoc->GetCardList()->GetCount()) - before;
    targetDoc->UpdateAllViews(nullptr, 2);
    // A move takes the cards from the source only when all of them arrived.
    if (move && (targetDoc->IsDeck() || !doc->IsDeck()) && pasted == dragged) {
        try {
            DeleteSelection();
        } catch (const CUserException&) {
            s_nDragState = 0; // the warning was cancelled: the drop was a copy
        }
        SetSelection({-1, -1});
    }
    doc->UpdateAllViews(nullptr, 2);
}
