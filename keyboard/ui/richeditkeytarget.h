#pragma once
// A rich-text pane as the keyboard's target: the pane's selection format, its
// text limit and its focus. A pane that the keyboard types into can hold one and
// hand it to CKeyboard::Attach.
#include "keyboard/keyboardtarget.h"

class CMultiRichEditView;

class CRichEditKeyTarget : public CKeyTarget {
public:
    explicit CRichEditKeyTarget(CMultiRichEditView* pane) : m_pPane(pane) {}

    CHARFORMAT GetTargetCharFormat() override;
    void SetTargetCharFormat(const CHARFORMAT& format) override;
    // The text takes the format of the selection's first character, or the
    // format set for the text typed next; a read-only pane, or one without room
    // for the text, takes nothing (and beeps).
    void ReplaceTargetSelection(const QString& text) override;
    void FocusTarget() override;
    QObject* TargetObject() override;

    CMultiRichEditView* Pane() const { return m_pPane; }

private:
    CMultiRichEditView* m_pPane;
};
