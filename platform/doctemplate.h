#pragma once
// Document templates: a template knows how to make a document of its kind and
// keeps the documents it made. The MDI template (platform/ui) also makes the
// child frames and views that show them.
#include <QList>
#include <functional>

class CDocument;

class CDocTemplate {
public:
    using DocumentFactory = std::function<CDocument*()>;

    explicit CDocTemplate(DocumentFactory document);
    virtual ~CDocTemplate();
    CDocTemplate(const CDocTemplate&) = delete;
    CDocTemplate& operator=(const CDocTemplate&) = delete;

    // A new document of the template's kind, entered in its list; null when it
    // could not be made.
    CDocument* CreateNewDocument();
    void AddDocument(CDocument* doc);
    void RemoveDocument(CDocument* doc);
    const QList<CDocument*>& GetDocuments() const { return m_docs; }
    // Closes every document of the template.
    void CloseAllDocuments();

private:
    DocumentFactory m_document;
    QList<CDocument*> m_docs;
};
