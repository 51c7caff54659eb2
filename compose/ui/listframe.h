#pragma once
// The list window: an MDI child frame with one list view of a deck or box.
// Several list windows may show one document. The frame enters its document
// in the pool's list of shown documents while it lives, and restores and
// stores its placement (kind 1) by its rank among the open list windows.
#include "platform/ui/mdichild.h"
#include "shell/winlayoutfile.h"

class CKadroDoc;
class CMultiDocTemplate;
class CVokView;
class QMdiArea;

class CVokMDIC : public CMDIChildWnd, public CLayoutChild {
    Q_OBJECT
public:
    CVokMDIC();
    ~CVokMDIC() override;

    bool OnCreateClient(CCreateContext& context) override;
    CVokView* ListView() const;
    CKadroDoc* GetDocument() const { return m_pDoc; }

    // The placement of entry i (i = the other list windows) or the default
    // one, applied when it fits the MDI area; then shown and activated.
    void RestorePlacement();
    void StorePlacement();
    // The window-layout file's entry: kind 1 and the placement (44 bytes).
    // A placement applied from it is kept over the stored one.
    void StoreLayout(LayoutEntry& entry) override;
    void ApplyLayout(const LayoutEntry& entry) override;
    // A frame made only to take a drop: never shown, its placement not stored.
    void SetTransient() { m_bTransient = true; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    int rank() const;
    CKadroDoc* m_pDoc = nullptr;
    bool m_bTransient = false;
    bool m_bPlaced = false; // placed from the layout file
};

// The list template: frames of CVokMDIC with one CVokView.
CMultiDocTemplate* NewListTemplate();
// The number of list windows in the area.
int CountListFrames(QMdiArea* area);
// Activates the first list window of the document or opens one in the area;
// its view, or null when none could be made.
CVokView* ShowListWindow(CMultiDocTemplate& listTemplate, CKadroDoc* doc, QMdiArea* area);
