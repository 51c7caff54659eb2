#pragma once
// A child frame of the MDI area (a QMdiSubWindow). It remembers which of its
// views was active last (the one that had the focus) and routes commands to it
// first.
#include "platform/frame.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

class CDocument;
class CMultiDocTemplate;
class CView;

// What a frame needs to make its views.
struct CCreateContext {
    CDocument* m_pCurrentDoc = nullptr;
    CMultiDocTemplate* m_pNewDocTemplate = nullptr;
};

class CMDIChildWnd : public QMdiSubWindow, public CFrameWnd {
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

    bool HoldsView(const CView* view) const override;
    CView* GetActiveView() const override;
    void SetActiveView(CView* view) override;
    QList<CView*> Views() const override;
    void SetFrameTitle(const QString& title) override { setWindowTitle(title); }
    void DestroyFrame() override { delete this; }

    CMultiDocTemplate* GetDocTemplate() const { return m_pTemplate; }

    // Asks the document whether it may close; when the frame is the document's
    // last, the document is closed (and deleted) with it.
    void closeEvent(QCloseEvent* event) override;

private:
    friend class CMultiDocTemplate;
    void onFocusChanged(QWidget* old, QWidget* now);
    QPointer<QWidget> m_activeView;
    CMultiDocTemplate* m_pTemplate = nullptr;
};

// The view a widget belongs to: the widget itself or its nearest parent that
// is a view.
CView* ViewOfWidget(QWidget* widget);
// The MDI child frame a view lies in, or null.
CMDIChildWnd* ChildFrameOf(const CView* view);

// How many windows of type T other than `self` its MDI area holds: the rank
// under which a window of that kind keeps its stored placement.
template <class T>
int OtherChildrenOf(const QMdiSubWindow* self)
{
    int n = 0;
    if (QMdiArea* area = self->mdiArea())
        for (QMdiSubWindow* w : area->subWindowList())
            if (w != self && dynamic_cast<const T*>(w))
                ++n;
    return n;
}
