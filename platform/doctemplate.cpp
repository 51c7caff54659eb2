#include "platform/doctemplate.h"

#include "platform/document.h"
#include "platform/view.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMdiArea>
#include <QSet>

CMDIChildWnd::CMDIChildWnd(QWidget* parent) : QMdiSubWindow(parent)
{
    // A closed frame is gone, as are its views.
    setAttribute(Qt::WA_DeleteOnClose);
    connect(qApp, &QApplication::focusChanged, this, &CMDIChildWnd::onFocusChanged);
}

CMDIChildWnd::~CMDIChildWnd() = default;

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

CView* CMDIChildWnd::GetActiveView() const
{
    if (m_activeView) {
        CView* v = ViewOfWidget(m_activeView);
        if (v && v->GetParentFrame() == this)
            return v;
    }
    return nullptr;
}

void CMDIChildWnd::SetActiveView(CView* view)
{
    m_activeView = view ? view->GetWidget() : nullptr;
}

CDocument* CMDIChildWnd::GetActiveDocument() const
{
    if (CView* v = GetActiveView())
        return v->GetDocument();
    for (CView* v : Views())
        if (v->GetDocument())
            return v->GetDocument();
    return nullptr;
}

QList<CView*> CMDIChildWnd::Views() const
{
    QList<CView*> views;
    const QList<QWidget*> widgets = findChildren<QWidget*>();
    for (QWidget* w : widgets)
        if (auto* v = dynamic_cast<CView*>(w))
            if (v->GetParentFrame() == this)
                views << v;
    return views;
}

void CMDIChildWnd::onFocusChanged(QWidget* old, QWidget* now)
{
    if (!now || !isAncestorOf(now))
        return;
    if (CView* v = ViewOfWidget(now))
        if (v->GetParentFrame() == this)
            SetActiveView(v);
}

void CMDIChildWnd::closeEvent(QCloseEvent* event)
{
    if (m_closingByDocument) {
        QMdiSubWindow::closeEvent(event);
        return;
    }
    CDocument* doc = GetActiveDocument();
    if (!doc) {
        QMdiSubWindow::closeEvent(event);
        return;
    }
    bool allowed = false;
    CCommandRouter::Guard([&] { allowed = doc->CanCloseFrame(this); });
    if (!allowed) {
        event->ignore();
        return;
    }
    bool last = true;
    for (CMDIChildWnd* f : FramesOfDocument(doc))
        if (f != this)
            last = false;
    if (last) {
        m_closingByDocument = true;
        CCommandRouter::Guard([&] {
            doc->PreCloseFrame(this);
            doc->OnCloseDocument();
        });
    }
    QMdiSubWindow::closeEvent(event);
}

CDocTemplate::CDocTemplate(DocumentFactory document, FrameFactory frame, ViewFactory view)
    : m_document(std::move(document)), m_frame(std::move(frame)), m_view(std::move(view))
{
}

CDocTemplate::~CDocTemplate()
{
    for (CDocument* d : std::as_const(m_docs))
        d->m_pDocTemplate = nullptr;
}

CDocument* CDocTemplate::CreateNewDocument()
{
    CDocument* doc = m_document ? m_document() : nullptr;
    if (doc)
        AddDocument(doc);
    return doc;
}

void CDocTemplate::AddDocument(CDocument* doc)
{
    if (!m_docs.contains(doc)) {
        m_docs.append(doc);
        doc->m_pDocTemplate = this;
    }
}

void CDocTemplate::RemoveDocument(CDocument* doc)
{
    if (m_docs.removeOne(doc))
        doc->m_pDocTemplate = nullptr;
}

CMDIChildWnd* CDocTemplate::CreateNewFrame(CDocument* doc, QMdiArea* area)
{
    CMDIChildWnd* frame = m_frame ? m_frame() : new CMDIChildWnd;
    if (!frame)
        return nullptr;
    frame->m_pTemplate = this;
    CCreateContext context;
    context.m_pCurrentDoc = doc;
    context.m_pNewDocTemplate = this;
    if (!frame->OnCreateClient(context)) {
        delete frame;
        return nullptr;
    }
    if (area)
        area->addSubWindow(frame);
    frame->setWindowTitle(doc ? doc->GetTitle() : QString());
    return frame;
}

void CDocTemplate::InitialUpdateFrame(CMDIChildWnd* frame, CDocument* doc, bool makeVisible)
{
    for (CView* v : frame->Views())
        v->OnInitialUpdate();
    if (makeVisible) {
        frame->show();
        if (QMdiArea* area = frame->mdiArea())
            area->setActiveSubWindow(frame);
    }
}

CDocument* CDocTemplate::OpenDocumentFile(const QString& path, QMdiArea* area, bool makeVisible)
{
    CDocument* doc = CreateNewDocument();
    if (!doc)
        return nullptr;
    CMDIChildWnd* frame = CreateNewFrame(doc, area);
    if (!frame) {
        delete doc;
        return nullptr;
    }
    const bool ok = path.isEmpty() ? doc->OnNewDocument() : doc->OnOpenDocument(path);
    if (!ok) {
        frame->m_closingByDocument = true;
        delete frame;
        delete doc;
        return nullptr;
    }
    if (!path.isEmpty())
        doc->SetPathName(path);
    InitialUpdateFrame(frame, doc, makeVisible);
    return doc;
}

void CDocTemplate::CloseAllDocuments()
{
    const QList<CDocument*> docs = m_docs;
    for (CDocument* d : docs)
        d->OnCloseDocument();
}

QList<CMDIChildWnd*> FramesOfDocument(const CDocument* doc)
{
    QList<CMDIChildWnd*> frames;
    if (!doc)
        return frames;
    for (CView* v : doc->GetViews())
        if (CMDIChildWnd* f = v->GetParentFrame())
            if (!frames.contains(f))
                frames << f;
    return frames;
}
