#pragma once
// The response pane of a review window: the learner types the answer here. It
// turns keys into review commands, keeps the window's caption, attaches the
// virtual keyboard of the answer side and offers the review context menu.
#include "keyboard/ui/richeditkeytarget.h"
#include "richedit/ui/mrebarview.h"

class CQuestMDIC;

class CQuestView : public CMREBarView {
    Q_OBJECT
    DECLARE_DYNAMIC(CQuestView)
public:
    explicit CQuestView(QWidget* parent = nullptr);
    ~CQuestView() override;

    void SetOwner(CQuestMDIC* owner) { m_pOwner = owner; }
    CQuestMDIC* GetOwner() const { return m_pOwner; }
    // The answer side: 0 front, 1 back.
    void SetSide(int side);
    int GetSide() const { return m_nSide; }
    void SetWordWrap(bool wrap);
    // The review window's caption from the document.
    void SetCaption();
    // Attaches the main keyboard to the answer side of the top card's deck and
    // switches to that side's keyboard layout.
    void AttachKeyboard();

    void OnInitialUpdate() override;
    void OnUpdate(CView* sender, quintptr hint, CObject* hintObject) override;
    bool OnCmdMsg(unsigned id, CCmdUI* ui) override;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    void send(unsigned id);
    void showContextMenu(const QPoint& globalPos);

    CQuestMDIC* m_pOwner = nullptr;
    int m_nSide = 1;
    // What the virtual keyboard types into: this pane.
    CRichEditKeyTarget m_keyTarget{this};
};
