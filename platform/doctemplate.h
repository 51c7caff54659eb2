#pragma once
// Document templates and child frames. A template knows how to make a document
// of its kind and a child frame (a QMdiSubWindow) with the document's views in
// it, inside the main window's QMdiArea.
#include "platform/commands.h"

#include <QList>
#include <QMdiSubWindow>
#include <QPointer>
#include <functional>

class CDocTemplate;
class CDocument;
class CView;
class QMdiArea;

// What a frame needs to make its views.
struct CCreateContext {
    CDocument* m_pCurrentDoc = nullptr;
    CDocTemplate* m_pNewDocTemplate = nullptr;
};

// A child frame of the MDI area. It remembers which of its views was active last
// (the one that had the focus) and routes commands to it first.
class CMDIChildWnd : public QMdiSubWindow, public CCmdTarget {
    Q_OBJECT
public:
    explicit CMDIChildWnd(QWidget* parent = nullptr);
    ~CMDIChildWnd() override;

    // Makes the frame's views (the default: one view of the template's kind as
    // the frame's widget). False when that fails.
    virtual bool OnCreateClient(CCreateContext& context);
    // Makes one view of the template's kind with `parent` and attaches it to the
    // context's document.
    CView* CreateView(CCreateContext& context, QWidget* parent);

    CView* GetActiveView() const;
    void SetActiveView(CView* view);
    // The document of the active view (or of the first view), or null.
    CDocument* GetActiveDocument() const;
    // Every view inside the frame, in the order of the widget tree.
    QList<CView*> Views() const;

    CDocTemplate* GetDocTemplate() const { return m_pTemplate; }

    // Asks the document whether it may close; when the frame is the document's
    // last, the document is closed (and deleted) with it.
    void closeEvent(QCloseEvent* event) override;

private:
    friend class CDocTemplate;
    void onFocusChanged(QWidget* old, QWidget* now);
    QPointer<QWidget> m_activeView;
    CDocTemplate* m_pTemplate = nullptr;
    bool m_closingByDocument = false;
    friend class CDocument;
};

class CDocTemplate {
public:
    using DocumentFactory = std::function<CDocument*()>;
    using FrameFactory = std::function<CMDIChildWnd*()>;
    // Makes a view widget with `parent`; the template attaches it to the document.
    using ViewFactory = std::function<CView*(QWidget* parent)>;

    CDocTemplate(DocumentFactory document, FrameFactory frame, ViewFactory view);
    virtual ~CDocTemplate();
    CDocTemplate(const CDocTemplate&) = delete;
    CDocTemplate& operator=(const CDocTemplate&) = delete;

    // A new document (empty path) or the document read from `path`, shown in a
    // new frame in `area`. Null when the document could not be made or read.
    CDocument* OpenDocumentFile(const QString& path, QMdiArea* area, bool makeVisible = true);
    // A new frame for `doc` in `area`, its views made and attached.
    CMDIChildWnd* CreateNewFrame(CDocument* doc, QMdiArea* area);
    // Runs the views' OnInitialUpdate and shows the frame.
    void InitialUpdateFrame(CMDIChildWnd* frame, CDocument* doc, bool makeVisible = true);

    CDocument* CreateNewDocument();
    CView* CreateView(QWidget* parent) const { return m_view ? m_view(parent) : nullptr; }
    void AddDocument(CDocument* doc);
    void RemoveDocument(CDocument* doc);
    const QList<CDocument*>& GetDocuments() const { return m_docs; }
    // Closes every document of the template.
    void CloseAllDocuments();

private:
    DocumentFactory m_document;
    FrameFactory m_frame;
    ViewFactory m_view;
    QList<CDocument*> m_docs;
};

// The frames in `area` that show `doc`.
QList<CMDIChildWnd*> FramesOfDocument(const CDocument* doc);
