#pragma once
// The compose window: writes and edits the cards of one deck, one card at a
// time. A splitter holds the front pane (left) and the back pane (right); the
// card bar sits at the bottom. Behind the last card lies the new-card
// position, whose text goes into a buffer card that joins the deck as soon as
// the window leaves that position with a text or a sound in it.
#include "platform/ui/mdichild.h"
#include "platform/ui/usrbuttons.h"
#include "shell/winlayoutfile.h"

#include <QString>
#include <memory>

class CArchive;
class CCmdUI;
class CComposeBar;
class CKadroView;
class CMultiDocTemplate;
class CVokDoc;
class QMdiArea;
class QSplitter;
class VWord;
class VokVWord;
struct CChildPlacement;

class CKadroMDIC : public CMDIChildWnd, public CChildFocusSink, public CLayoutChild {
    Q_OBJECT
public:
    CKadroMDIC();
    ~CKadroMDIC() override;

    // The splitter with its two panes and the card bar; posts the placement's
    // restoration.
    bool OnCreateClient(CCreateContext& context) override;
    // Takes stored compose placement n (n = the other compose windows) or makes
    // one, then shows and activates the window. Runs once.
    void RestorePlacement();
    void StorePlacement();

    // Shows the card at the current index (nothing when it is the one shown):
    // stores pending edits, commits a new card that holds something, fills the
    // panes.
    void ShowCard();
    // Stores pending edits and shows the current card again.
    void RedisplayCard();
    void GoToCard(int index);
    // The card went from the deck: when it is the one shown, the window goes to
    // the new-card position.
    void OnCardRemoved(VWord* card);
    // Pane edits into the current card; true when a side was stored.
    bool SaveCardEdits();
    // Appends the new-card buffer to the deck; false when the deck refused it
    // (the buffer then stays as it is).
    bool CommitNewCard();
    void InsertCardAt(int index);
    void UpdateStatusText();
    void CloseInPlaceItems() {}
    // After the deck swapped its sides: no pane's old text may reach a card.
    void OnSidesSwapped();

    CKadroView* GetPane(int side) const { return side == 0 ? m_pFront : m_pBack; }
    CVokDoc* GetDocument() const { return m_pDoc; }
    // 0 while the front pane is the active view, 1 the back pane, -1 otherwise.
    int ActiveSide() const;
    CComposeBar* Bar() const { return m_pBar; }
    int CurrentIndex() const { return m_nCurrent; }
    // Sets the card to show next without showing it.
    void SetCurrentIndex(int index) { m_nCurrent = index; }
    int ShownIndex() const { return m_nShown; }
    VWord* CurrentCard() const { return m_pCurrentCard; }
    VokVWord* NewCardBuffer() const { return m_pBuffer.get(); }
    bool IsAtDeckCard() const { return m_bDeckCard != 0; }
    bool AsksBeforeDelete() const { return m_bAskBeforeDelete != 0; }
    // The text the status bar was last given.
    const QString& StatusText() const { return m_strStatus; }

    bool OnCmdMsg(unsigned id, CCmdUI* ui) override;
    // Carries out a command of the window when its enable rule allows it,
    // reporting a failure.
    void SendCommand(unsigned id);

    // The window-layout file's entry: placement (44 bytes), then the splitter's
    // column-0 width and its minimum (32-bit each). A short entry throws the
    // archive's end-of-file exception.
    void SaveLayout(CArchive& ar);
    void LoadLayout(CArchive& ar);
    int SplitterWidth() const;
    void SetSplitterWidth(int width);
    // The application's layout entry: kind, placement and column 0's width.
    void StoreLayout(LayoutEntry& entry) override;
    void ApplyLayout(const LayoutEntry& entry) override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void showCardAt(int index);
    void focusFront();
    void focusActive();
    void showInList();
    void refreshBufferTexts();
    bool bufferHoldsSomething() const;
    void clearPanes();
    void loadSide(int side, VWord* card);
    bool writeProtected() const;
    VWord* lookUpCard();

    void onAppend();
    void onInsert();
    void onRemove();
    void onMove(unsigned id);
    void onPlay();
    void onStop();
    void onRecord();
    void onAttach();
    void onDetach();
    void onUpdateWritable(CCmdUI* ui);
    void onUpdateAlways(CCmdUI* ui);
    void onUpdatePlay(CCmdUI* ui);
    void onUpdateStop(CCmdUI* ui);
    void onUpdateRecord(CCmdUI* ui);
    void onUpdateAttach(CCmdUI* ui);
    void onUpdateDetach(CCmdUI* ui);

    CVokDoc* m_pDoc = nullptr;
    int m_nCurrent = 0;
    int m_nShown = -1;
    VWord* m_pCurrentCard = nullptr;
    std::unique_ptr<VokVWord> m_pBuffer;
    int m_bDeckCard = 0;
    int m_bAskBeforeDelete = 1;
    std::unique_ptr<CChildPlacement> m_pPlacement;
    QSplitter* m_pSplitter = nullptr;
    CKadroView* m_pFront = nullptr;
    CKadroView* m_pBack = nullptr;
    CComposeBar* m_pBar = nullptr;
    QString m_strStatus;
    bool m_bShowing = false;
    bool m_bPlacementRestored = false;
    bool m_bClosing = false;
};

// The compose template: decks in frames of CKadroMDIC, views made by the frame.
CMultiDocTemplate* NewComposeTemplate();
// Opens a compose window for the deck in the MDI area; null when it could not
// be made.
CKadroMDIC* OpenComposeWindow(CMultiDocTemplate& composeTemplate, CVokDoc* deck, QMdiArea* area);
// The open compose window of the deck in the area, or null.
CKadroMDIC* FindComposeWindow(CVokDoc* deck, QMdiArea* area);
