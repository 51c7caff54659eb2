/*
 * Keeps the list of live frames, which constructors and destructors maintain, and finds the links
 * between frames and documents by going through their views.
 */
#include "platform/frame.h"

#include "platform/document.h"
#include "platform/view.h"

namespace {
QList<CFrameWnd*>& frames()
{
    static QList<CFrameWnd*> list;
    return list;
}
} // namespace

CFrameWnd::CFrameWnd()
{
    frames().append(this);
}

CFrameWnd::~CFrameWnd()
{
    frames().removeOne(this);
}

const QList<CFrameWnd*>& CFrameWnd::AllFrames()
{
    return frames();
}

CDocument* CFrameWnd::GetActiveDocument() const
{
    if (CView* v = GetActiveView())
        return v->GetDocument();
    for (CView* v : Views())
        if (v->GetDocument())
            return v->GetDocument();
    return nullptr;
}

QList<CFrameWnd*> FramesOfDocument(const CDocument* doc)
{
    QList<CFrameWnd*> list;
    if (!doc)
        return list;
    // Two views in one frame list it once, at the first view's place; views without a frame are
    // skipped.
    for (CView* v : doc->GetViews())
        if (CFrameWnd* f = v->GetParentFrame())
            if (!list.contains(f))
                list << f;
    return list;
}
