#pragma once
// The review bar: the command buttons and the ask-mode radio buttons at the
// bottom of a review window. Its buttons send their commands to the window.
#include <QWidget>

class CQuestMDIC;
class CUsrBitmapButton;
class CUsrButton;
class QAbstractButton;
class QButtonGroup;

class CQuestBar : public QWidget {
    Q_OBJECT
public:
    explicit CQuestBar(CQuestMDIC* owner);

    // Makes the thirteen buttons; false when the bar could not be built.
    bool Create();
    // The hint button's picture for comments shown or hidden.
    void SetCommentButton(bool shown);
    bool CommentButtonShown() const { return m_bCommentShown; }
    // Checks the radio button of the ask mode.
    void ShowAskMode(int mode);
    // The ask mode the radio buttons show.
    int AskModeShown() const;
    // The tooltip of a button (the check button's names its key).
    QString ToolTipOf(unsigned id) const;
    // Enables or disables the buttons by the window's command rules.
    void UpdateButtons();
    QAbstractButton* Button(unsigned id) const;

protected:
    bool event(QEvent* e) override;

private:
    CQuestMDIC* m_pOwner;
    QList<QAbstractButton*> m_buttons;
    QButtonGroup* m_pModes = nullptr;
    bool m_bCommentShown = false;
};
