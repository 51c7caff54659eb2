#pragma once
// The editable pane that works with the format bar: it answers the bar's
// requests for the selection's format, applies what the bar sends, carries the
// Bold, Italic, Underline and colour commands and the insert/overwrite state.
#include "richedit/ui/multiricheditview.h"

class CMREBarView : public CMultiRichEditView {
    Q_OBJECT
    DECLARE_DYNAMIC(CMREBarView)
public:
    explicit CMREBarView(QWidget* parent = nullptr);

    bool m_bInsertMode = true;

    bool OnCmdMsg(unsigned id, CCmdUI* ui) override;
    bool OnNotify(unsigned controlId, int code, void* record, long* result) override;

    void OnCharBold() { OnCharEffect(CFM_BOLD, CFE_BOLD); }
    void OnCharItalic() { OnCharEffect(CFM_ITALIC, CFE_ITALIC); }
    void OnCharUnderline() { OnCharEffect(CFM_UNDERLINE, CFE_UNDERLINE); }
    void OnUpdateCharBold(CCmdUI* ui) { OnUpdateCharEffect(ui, CFM_BOLD, CFE_BOLD); }
    void OnUpdateCharItalic(CCmdUI* ui) { OnUpdateCharEffect(ui, CFM_ITALIC, CFE_ITALIC); }
    void OnUpdateCharUnderline(CCmdUI* ui) { OnUpdateCharEffect(ui, CFM_UNDERLINE, CFE_UNDERLINE); }
    void OnColorPick(unsigned id);
    void OnUpdateOvr(CCmdUI* ui) { ui->Enable(!m_bInsertMode); }

protected:
    // The print commands of a pane: Print and Print preview go to the
    // document's list window (the list command `listCommand` is sent to the
    // main frame first, the print command after it, once the list window is
    // there); Printer setup is disabled. False for any other command.
    static bool OnPrintCommand(unsigned id, CCmdUI* ui, unsigned listCommand);
    void keyPressEvent(QKeyEvent* e) override;
};
