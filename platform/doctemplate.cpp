/*
 * Keeps the document list and each document's pointer back to its template in step.
 */
#include "platform/doctemplate.h"

#include "platform/document.h"

CDocTemplate::CDocTemplate(DocumentFactory document) : m_document(std::move(document)) {}

CDocTemplate::~CDocTemplate()
{
    // Documents may outlive the template; their destructors would otherwise call RemoveDocument on
    // a dead object.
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

void CDocTemplate::CloseAllDocuments()
{
    // Closing can delete a document, whose destructor removes it from m_docs, so the loop needs a
    // copy.
    const QList<CDocument*> docs = m_docs;
    for (CDocument* d : docs)
        d->OnCloseDocument();
}
