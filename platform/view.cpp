#include "platform/view.h"

#include "platform/doctemplate.h"
#include "platform/document.h"

#include <QWidget>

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

CMDIChildWnd* CView::GetParentFrame() const
{
    const QWidget* w = GetWidget();
    for (QWidget* p = w ? w->parentWidget() : nullptr; p; p = p->parentWidget())
        if (auto* f = dynamic_cast<CMDIChildWnd*>(p))
            return f;
    return nullptr;
}

void CView::OnInitialUpdate()
{
    OnUpdate(nullptr, 0, nullptr);
}

void CView::OnUpdate(CView* sender, quintptr hint, CObject* hintObject)
{
    if (QWidget* w = GetWidget())
        w->update();
}

CView* ViewOfWidget(QWidget* widget)
{
    for (QWidget* w = widget; w; w = w->parentWidget())
        if (auto* v = dynamic_cast<CView*>(w))
            return v;
    return nullptr;
}
