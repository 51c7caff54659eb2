#pragma once
// What documents and the command router know of a frame that shows views: its
// views, the active one, its title, and how it goes away. The MDI child window
// implements it; every live frame is listed here, so a view finds its frame and
// a document its frames without knowing about widgets.
#include "platform/commands.h"

#include <QList>
#include <QString>

class CDocument;
class CView;

class CFrameWnd : public CCmdTarget {
public:
    ~CFrameWnd() override;
    CFrameWnd(const CFrameWnd&) = delete;
    CFrameWnd& operator=(const CFrameWnd&) = delete;

    // Whether the view lies in this frame (and in no frame inside it).
    virtual bool HoldsView(const CView* view) const = 0;
    virtual CView* GetActiveView() const = 0;
    virtual void SetActiveView(CView* view) = 0;
    // Every view inside the frame, in the order of its layout.
    virtual QList<CView*> Views() const = 0;
    virtual void SetFrameTitle(const QString& title) = 0;
    // Takes the frame away at once, without asking anything.
    virtual void DestroyFrame() = 0;

    // The document of the active view (or of the first view that has one), or null.
    CDocument* GetActiveDocument() const;
    // Set while the frame closes because its document closes.
    bool IsClosingByDocument() const { return m_bClosingByDocument; }

    // Every frame alive, in the order they were made.
    static const QList<CFrameWnd*>& AllFrames();

protected:
    CFrameWnd();
    bool m_bClosingByDocument = false;
};

// The frames that show `doc`, in the order of its views.
QList<CFrameWnd*> FramesOfDocument(const CDocument* doc);
