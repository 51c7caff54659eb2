#pragma once
// A compose pane: edits one side of the compose window's card. It turns keys
// into card-bar commands, moves between the two panes with Tab, attaches the
// virtual keyboard and the keyboard layout of its side, keeps the window's
// title, follows the deck's update hints and carries the Compose menu's
// commands (comment, OR tag, adding the deck to the project, one font for all
// cards).
#include "keyboard/ui/richeditkeytarget.h"
#include "richedit/ui/mrebarview.h"

class CKadroMDIC;
class CVokDoc;
struct PaneEdit;

class CKadroView : public CMREBarView {
    Q_OBJECT
    DECLARE_DYNAMIC(CKadroView)
public:
    explicit CKadroView(QWidget* parent = nullptr);
    ~CKadroView() override;

    void SetOwner(CKadroMDIC* owner) { m_pOwner = owner; }
    CKadroMDIC* GetOwner() const { return m_pOwner; }
    void SetSide(int side) { m_nSide = side == 0 ? 0 : 1; }
    int GetSide() const { return m_nSide; }
    CVokDoc* GetDeck() const;

    // Both panes of the window take the deck's word wrap of their side.
    void ApplyWordWrap();
    // The front pane writes the window's title.
    void SetCaption();
    void AttachKeyboard();

    void OnInitialUpdate() override;
    void OnUpdate(CView* sender, quintptr hint, CObject* hintObject) override;
    bool OnCmdMsg(unsigned id, CCmdUI* ui) override;

    // The Compose menu's commands.
    void OnComment();
    void OnOrTag();
    void OnAddToProject();
    void OnFontAllCards();
    void OnDeckProperties();

protected:
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    void send(unsigned id);
    void applyEdit(const PaneEdit& edit);
    void onUpdateAddToProject(CCmdUI* ui);

    CKadroMDIC* m_pOwner = nullptr;
    int m_nSide = 0;
    CRichEditKeyTarget m_keyTarget{this};
};
