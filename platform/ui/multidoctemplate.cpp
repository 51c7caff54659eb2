/*
 * Builds an MDI document together with its frame and views. OpenDocumentFile makes the document
 * object first, then its frame, then has the document start empty or read the path, and only after
 * that runs the views' first update, so that they start from filled data. A failed step deletes
 * what the earlier steps made and gives null.
 */
#include "platform/ui/multidoctemplate.h"

#include "platform/document.h"
#include "platform/ui/mdichild.h"
#include "platform/view.h"

#include <QMdiArea>

CMultiDocTemplate::CMultiDocTemplate(DocumentFactory document, FrameFactory frame, ViewFactory view)
    : CDocTemplate(std::move(document)), m_frame(std::move(frame)), m_view(std::move(view))
{
}

CMDIChildWnd* CMultiDocTemplate::CreateNewFrame(CDocument* doc, QMdiArea* area)
{
    CMDIChildWnd* frame = m_frame ? m_frame() : new CMDIChildWnd;
    if (!frame)
        return nullptr;
    frame->m_pTemplate = this;
    CCreateContext context;
    context.m_pCurrentDoc = doc;
    context.m_pNewDocTemplate = this;
    // The frame is not in the area yet, so a failure here needs no more than the delete.
    if (!frame->OnCreateClient(context)) {
        delete frame;
        return nullptr;
    }
    if (area)
        area->addSubWindow(frame);
    frame->setWindowTitle(doc ? doc->GetTitle() : QString());
    return frame;
}

void CMultiDocTemplate::InitialUpdateFrame(CMDIChildWnd* frame, CDocument* doc, bool makeVisible)
{
    for (CView* v : frame->Views())
        v->OnInitialUpdate();
    if (makeVisible) {
        frame->show();
        if (QMdiArea* area = frame->mdiArea())
            area->setActiveSubWindow(frame);
    }
}

CDocument* CMultiDocTemplate::OpenDocumentFile(const QString& path, QMdiArea* area, bool makeVisible)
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
        // A view's destructor calls RemoveView on its document, so the frame has to go while the
        // document still exists.
        frame->m_bClosingByDocument = true;
        delete frame;
        delete doc;
        return nullptr;
    }
    if (!path.isEmpty())
        doc->SetPathName(path);
    InitialUpdateFrame(frame, doc, makeVisible);
    return doc;
}
