/*
 * Keeps a child frame, its views and their document in step. CreateView attaches a new view to the
 * document and makes the first one active; from then on focus changes move the active view, which
 * is held as a widget pointer that clears itself on deletion. Closing asks the document first and,
 * for its last frame, closes the document before the window goes.
 */
#include "platform/ui/mdichild.h"

#include "platform/document.h"
#include "platform/ui/multidoctemplate.h"
#include "platform/view.h"

#include <QApplication>
#include <QCloseEvent>

CMDIChildWnd::CMDIChildWnd(QWidget* parent) : QMdiSubWindow(parent)
{
    // A closed frame is gone, as are its views.
    setAttribute(Qt::WA_DeleteOnClose);
    connect(qApp, &QApplication::focusChanged, this, &CMDIChildWnd::onFocusChanged);
}

CMDIChildWnd::~CMDIChildWnd()
{
    // Focus moves while the widget part goes; this part must not hear of it.
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
}

bool CMDIChildWnd::OnCreateClient(CCreateContext& context)
{
    CView* view = CreateView(context, this);
    if (!view)
        return false;
    setWidget(view->GetWidget());
    return true;
}

CView* CMDIChildWnd::CreateView(CCreateContext& context, QWidget* parent)
{
    if (!context.m_pNewDocTemplate)
        return nullptr;
    CView* view = context.m_pNewDocTemplate->CreateView(parent);
    if (!view)
        return nullptr;
    if (context.m_pCurrentDoc)
        context.m_pCurrentDoc->AddView(view);
    if (!m_activeView)
        SetActiveView(view);
    return view;
}

bool CMDIChildWnd::HoldsView(const CView* view) const
{
    const QWidget* w = view ? view->GetWidget() : nullptr;
    // The nearest frame above the view decides, so a view in a frame nested inside this one does
    // not count.
    for (QWidget* p = w ? w->parentWidget() : nullptr; p; p = p->parentWidget())
        if (auto* f = dynamic_cast<CMDIChildWnd*>(p))
            return f == this;
    return false;
}

CView* CMDIChildWnd::GetActiveView() const
{
    if (m_activeView) {
        CView* v = ViewOfWidget(m_activeView);
        if (v && HoldsView(v))
            return v;
    }
    return nullptr;
}

void CMDIChildWnd::SetActiveView(CView* view)
{
    m_activeView = view ? view->GetWidget() : nullptr;
}

QList<CView*> CMDIChildWnd::Views() const
{
    QList<CView*> views;
    const QList<QWidget*> widgets = findChildren<QWidget*>();
    for (QWidget* w : widgets)
        if (auto* v = dynamic_cast<CView*>(w))
            if (HoldsView(v))
                views << v;
    return views;
}

void CMDIChildWnd::onFocusChanged(QWidget* old, QWidget* now)
{
    // Focus outside this frame, or none at all, leaves the remembered view as it is.
    if (!now || !isAncestorOf(now))
        return;
    if (CView* v = ViewOfWidget(now))
        if (HoldsView(v))
            SetActiveView(v);
}

void CMDIChildWnd::closeEvent(QCloseEvent* event)
{
    if (m_bClosingByDocument) {
        QMdiSubWindow::closeEvent(event);
        return;
    }
    CDocument* doc = GetActiveDocument();
    if (!doc) {
        QMdiSubWindow::closeEvent(event);
        return;
    }
    // Starts as false, so the close is refused unless CanCloseFrame runs through and answers true.
    bool allowed = false;
    CCommandRouter::Guard([&] { allowed = doc->CanCloseFrame(this); });
    if (!allowed) {
        event->ignore();
        return;
    }
    // With two frames on a document, closing one finds the other and keeps the document; closing
    // the second leaves last true.
    bool last = true;
    for (CFrameWnd* f : FramesOfDocument(doc))
        if (f != this)
            last = false;
    if (last) {
        // Set first, so that a close event reaching this frame while the document closes takes the
        // short path above instead of asking again.
        m_bClosingByDocument = true;
        CCommandRouter::Guard([&] {
            doc->PreCloseFrame(this);
            doc->OnCloseDocument();
        });
    }
    QMdiSubWindow::closeEvent(event);
}

CView* ViewOfWidget(QWidget* widget)
{
    for (QWidget* w = widget; w; w = w->parentWidget())
        if (auto* v = dynamic_cast<CView*>(w))
            return v;
    return nullptr;
}

CMDIChildWnd* ChildFrameOf(const CView* view)
{
    return dynamic_cast<CMDIChildWnd*>(view ? view->GetParentFrame() : nullptr);
}
