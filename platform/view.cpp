/*
 * Links a view to its document and frame: destruction removes it from the document, and its frame
 * is found by asking each frame whether it holds the view.
 */
#include "platform/view.h"

#include "platform/document.h"
#include "platform/frame.h"

IMPLEMENT_DYNAMIC(CView, CObject)

CView::~CView()
{
    DetachFromDocument();
}

void CView::DetachFromDocument()
{
    if (m_pDocument)
        m_pDocument->RemoveView(this);
}

CFrameWnd* CView::GetParentFrame() const
{
    for (CFrameWnd* f : CFrameWnd::AllFrames())
        if (f->HoldsView(this))
            return f;
    return nullptr;
}

void CView::OnInitialUpdate()
{
    OnUpdate(nullptr, 0, nullptr);
}
