/*
 * Ties the MDI list windows to their documents, to the pool's list of shown documents and to the
 * stored placements. ShowListWindow reuses a window of the document or has the template make one;
 * OnCreateClient then takes the document and enters it in the pool, and a queued call places and
 * shows the frame. Closing asks the document, stores the placement, leaves the pool's list,
 * detaches the views and releases the document. A null m_pDoc means this is done, and the
 * destructor then leaves it alone.
 */
#include "compose/ui/listframe.h"

#include "cards/docpool.h"
#include "cards/kadrodoc.h"
#include "compose/listrules.h"
#include "compose/ui/listview.h"
#include "platform/ui/multidoctemplate.h"
#include "platform/ui/windowplacement.h"
#include "shell/appsettings.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <memory>

CVokMDIC::CVokMDIC()
{
    // The placement is restored once the frame has been made and shown its
    // document: a posted event, so it comes before the first paint.
    QMetaObject::invokeMethod(this, &CVokMDIC::RestorePlacement, Qt::QueuedConnection);
}

// The pool lists a shown document once, however many windows show it: it
// leaves the list only with the last of its frames.
static void leaveShown(CKadroDoc* doc, const CFrameWnd* leaving)
{
    for (CFrameWnd* f : FramesOfDocument(doc))
        if (f != leaving)
            return;
    GetDocPool().RemoveShown(doc);
}

CVokMDIC::~CVokMDIC()
{
    // Still set only when the frame goes without having passed through closeEvent's own steps. The
    // placement is not stored on this path.
    if (m_pDoc) {
        leaveShown(m_pDoc, this);
        for (CView* v : Views())
            m_pDoc->RemoveView(v);
        m_pDoc = nullptr;
    }
}

bool CVokMDIC::OnCreateClient(CCreateContext& context)
{
    m_pDoc = dynamic_cast<CKadroDoc*>(context.m_pCurrentDoc);
    if (!m_pDoc || !CMDIChildWnd::OnCreateClient(context))
        return false;
    // Entered only after the client was created, so a failed creation adds nothing to the pool.
    GetDocPool().AddShown(m_pDoc);
    return true;
}

CVokView* CVokMDIC::ListView() const { return qobject_cast<CVokView*>(widget()); }

int CVokMDIC::rank() const { return OtherChildrenOf<CVokMDIC>(this); }

void CVokMDIC::RestorePlacement()
{
    if (!m_pDoc || m_bTransient)
        return; // closed, or never to be seen
    QMdiArea* area = mdiArea();
    const int i = rank();
    // Declared outside the branch because rec may point to it until the placement is applied.
    CChildPlacement made;
    const CChildPlacement* rec = GetAppSettings().GetWindowPlacement(PlacementList, i);
    if (!rec) {
        const ListRect r = DefaultListRect(i);
        made.wp.rcNormalPosition = {r.left, r.top, r.right, r.bottom};
        rec = &made;
    }
    const QSize client = area ? area->viewport()->size() : QSize();
    // ApplyLayout may have run before this queued call; its placement then stands, but the frame
    // is still shown and activated here.
    if (!m_bPlaced && PlacementFitsClient(rec->wp.rcNormalPosition.ToQRect(), client.width(), client.height()))
        ApplyWindowPlacement(*this, rec->wp);
    show();
    if (area)
        area->setActiveSubWindow(this);
}

void CVokMDIC::StorePlacement()
{
    // The rank is the number of other list windows: with three open, the first to close writes
    // entry 2, the next entry 1 and the last entry 0.
    GetAppSettings().StoreWindowPlacement(PlacementList, rank(),
                                          [this](CChildPlacement& rec) { rec.wp = ReadWindowPlacement(*this); });
}

void CVokMDIC::StoreLayout(LayoutEntry& entry)
{
    entry.kind = LayoutList;
    entry.placement = ReadWindowPlacement(*this);
}

void CVokMDIC::ApplyLayout(const LayoutEntry& entry)
{
    ApplyWindowPlacement(*this, entry.placement);
    m_bPlaced = true;
}

void CVokMDIC::closeEvent(QCloseEvent* event)
{
    if (m_bClosingByDocument || !m_pDoc) {
        CMDIChildWnd::closeEvent(event);
        return;
    }
    CKadroDoc* doc = m_pDoc;
    // Starts as false, so the window closes only if CanCloseFrame has really said yes.
    bool allowed = false;
    CCommandRouter::Guard([&] { allowed = doc->CanCloseFrame(this); });
    if (!allowed) {
        event->ignore();
        return;
    }
    if (!m_bTransient)
        StorePlacement();
    leaveShown(doc, this);
    for (CView* v : Views())
        doc->RemoveView(v);
    // Cleared, and the flag set, before the base handler runs, so neither a second close event nor
    // the destructor repeats these steps. The local doc keeps the pointer for the release, which
    // comes last, after the views are detached.
    m_pDoc = nullptr;
    m_bClosingByDocument = true;
    QMdiSubWindow::closeEvent(event);
    CCommandRouter::Guard([&] { GetDocPool().ReleaseDocument(doc); });
}

CMultiDocTemplate* NewListTemplate()
{
    return new CMultiDocTemplate(nullptr, [] { return new CVokMDIC; },
                                 [](QWidget* parent) -> CView* { return new CVokView(parent); });
}

int CountListFrames(QMdiArea* area)
{
    int n = 0;
    if (area)
        for (QMdiSubWindow* w : area->subWindowList())
            if (qobject_cast<CVokMDIC*>(w))
                ++n;
    return n;
}

CVokView* ShowListWindow(CMultiDocTemplate& listTemplate, CKadroDoc* doc, QMdiArea* area)
{
    if (!doc)
        return nullptr;
    // A document can have views of other kinds; those fail the cast and are passed over.
    for (CView* v : doc->GetViews()) {
        auto* view = dynamic_cast<CVokView*>(v);
        CMDIChildWnd* frame = view ? ChildFrameOf(view) : nullptr;
        if (!frame)
            continue;
        // A minimized window is restored this way, while a maximized one stays maximized.
        if (frame->isMaximized())
            frame->showMaximized();
        else
            frame->showNormal();
        if (QMdiArea* a = frame->mdiArea())
            a->setActiveSubWindow(frame);
        return view;
    }
    CMDIChildWnd* frame = listTemplate.CreateNewFrame(doc, area);
    if (!frame)
        return nullptr;
    listTemplate.InitialUpdateFrame(frame, doc, true);
    return dynamic_cast<CVokView*>(frame->GetActiveView());
}
