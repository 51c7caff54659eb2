#pragma once
// The template of documents shown in MDI child frames: it makes the document,
// its frame in the main window's MDI area and the frame's views.
#include "platform/doctemplate.h"

#include <functional>

class CMDIChildWnd;
class CView;
class QMdiArea;
class QString;
class QWidget;

class CMultiDocTemplate : public CDocTemplate {
public:
    using FrameFactory = std::function<CMDIChildWnd*()>;
    // Makes a view widget with `parent`; the template attaches it to the document.
    using ViewFactory = std::function<CView*(QWidget* parent)>;

    CMultiDocTemplate(DocumentFactory document, FrameFactory frame, ViewFactory view);

    // A new document (empty path) or the document read from `path`, shown in a
    // new frame in `area`. Null when the document could not be made or read.
    CDocument* OpenDocumentFile(const QString& path, QMdiArea* area, bool makeVisible = true);
    // A new frame for `doc` in `area`, its views made and attached.
    CMDIChildWnd* CreateNewFrame(CDocument* doc, QMdiArea* area);
    // Runs the views' OnInitialUpdate and shows the frame.
    void InitialUpdateFrame(CMDIChildWnd* frame, CDocument* doc, bool makeVisible = true);

    CView* CreateView(QWidget* parent) const { return m_view ? m_view(parent) : nullptr; }

private:
    FrameFactory m_frame;
    ViewFactory m_view;
};
