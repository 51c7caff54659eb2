#pragma once
// A view shows a document. It is a mixin of a widget class: the concrete view
// derives from its widget (first) and from CView, and hands out the widget with
// GetWidget(). A view attaches itself to its document with CDocument::AddView
// and leaves it when it is destroyed.
#include "platform/commands.h"

#include <QtGlobal>

class CDocument;
class CFrameWnd;
class QWidget;

class CView : public CCmdTarget {
    DECLARE_DYNAMIC(CView)
public:
    ~CView() override;

    CDocument* GetDocument() const { return m_pDocument; }
    virtual QWidget* GetWidget() = 0;
    const QWidget* GetWidget() const { return const_cast<CView*>(this)->GetWidget(); }

    // The frame the view lies in, or null.
    CFrameWnd* GetParentFrame() const;

    // Called once after the frame and its views are made: OnUpdate with hint 0.
    virtual void OnInitialUpdate();
    // The document changed; `sender` is the view that caused it (or null).
    // The default does nothing.
    virtual void OnUpdate(CView* sender, quintptr hint, CObject* hintObject) {}

protected:
    CView() = default;
    // Views leave their document before the widget part of the object goes.
    // A concrete view whose destructor needs the document still calls this early.
    void DetachFromDocument();

private:
    friend class CDocument;
    CDocument* m_pDocument = nullptr;
};
