/*
 * Connects an editable pane to the format bar, the colour menu and the print commands. Commands
 * enter through OnCmdMsg and notifications through OnNotify, which reads or applies the
 * selection's format; whatever this class does not recognise goes on to the base class. Printing
 * is passed to the main frame in two steps, the second one delayed.
 */
#include "richedit/ui/mrebarview.h"

#include "richedit/ui/colormenu.h"
#include "richedit/ui/formatnotify.h"
#include "richedit/richeditids.h"

#include "platform/commands.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QTimer>

IMPLEMENT_DYNAMIC(CMREBarView, CMultiRichEditView)

CMREBarView::CMREBarView(QWidget* parent) : CMultiRichEditView(parent) {}

bool CMREBarView::OnCmdMsg(unsigned id, CCmdUI* ui)
{
    using V = CMREBarView;
    // Built once and shared by all panes, so it holds member pointers and no pane state.
    static const CommandMap<V> map =
        CommandMap<V>()
            .On(ID_CHAR_BOLD, &V::OnCharBold, &V::OnUpdateCharBold)
            .On(ID_CHAR_ITALIC, &V::OnCharItalic, &V::OnUpdateCharItalic)
            .On(ID_CHAR_UNDERLINE, &V::OnCharUnderline, &V::OnUpdateCharUnderline)
            // The main frame opens the colour menu; here the button is only enabled.
            .OnUpdate(ID_CHAR_COLOR, &V::OnUpdateAlwaysOn)
            .OnRange(ID_COLOR_FIRST, ID_COLOR_AUTOMATIC, &V::OnColorPick)
            .OnUpdate(ID_INDICATOR_OVR, &V::OnUpdateOvr);
    return map.Dispatch(*this, id, ui) || CMultiRichEditView::OnCmdMsg(id, ui);
}

void CMREBarView::OnColorPick(unsigned id)
{
    SetTextColor(CColorMenu::GetColor(id));
}

bool CMREBarView::OnNotify(unsigned controlId, int code, void* record, long* result)
{
    if (controlId != IDC_FORMATBAR)
        return CMultiRichEditView::OnNotify(controlId, code, record, result);
    auto* hdr = static_cast<CHARHDR*>(record);
    switch (code) {
    case FN_GETFORMAT:
        // The record is optional, but the answer is 1 either way: the format bar takes 0 as a sign
        // to disable its boxes.
        if (hdr)
            hdr->cf = GetCharFormatSelection();
        *result = 1;
        return true;
    case FN_SETFORMAT:
        if (hdr)
            SetCharFormat(hdr->cf);
        *result = 1;
        return true;
    case NM_RETURN:
        // Gives the keyboard back to the text after Enter or Escape in a box.
        setFocus(Qt::OtherFocusReason);
        *result = 1;
        return true;
    default: return false;
    }
}

void CMREBarView::keyPressEvent(QKeyEvent* e)
{
    // Shift+Insert and Ctrl+Insert are left to the base class, since they are the usual paste and
    // copy keys.
    if (e->key() == Qt::Key_Insert && !(e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier))) {
        m_bInsertMode = !m_bInsertMode;
        setOverwriteMode(!m_bInsertMode);
        e->accept();
        return;
    }
    if (e->key() == Qt::Key_F10 && (e->modifiers() & Qt::ShiftModifier)) {
        const QPoint centre = viewport()->rect().center();
        // The keyboard gives no mouse position, so the menu is requested at the centre of the
        // visible text. The event may live on the stack because sendEvent finishes before it
        // returns.
        QContextMenuEvent request(QContextMenuEvent::Keyboard, centre, viewport()->mapToGlobal(centre));
        QApplication::sendEvent(viewport(), &request);
        e->accept();
        return;
    }
    CMultiRichEditView::keyPressEvent(e);
}

namespace {

constexpr unsigned kPrintSetup = 57606, kPrint = 57607, kPrintPreview = 57609;

void ForwardPrint(unsigned listCommand, unsigned printCommand)
{
    CCmdTarget* main = CCommandRouter::Instance().GetMainFrame();
    if (!main)
        return;
    main->OnCmdMsg(listCommand, nullptr);
    // Waits for the event loop, so the list command has returned before printing starts. The main
    // frame is looked up again because it may have closed in between.
    QTimer::singleShot(0, [printCommand] {
        if (CCmdTarget* m = CCommandRouter::Instance().GetMainFrame())
            CCommandRouter::Guard([&] { m->OnCmdMsg(printCommand, nullptr); });
    });
}

} // namespace

bool CMREBarView::OnPrintCommand(unsigned id, CCmdUI* ui, unsigned listCommand)
{
    switch (id) {
    case kPrint:
    case kPrintPreview:
        // With a ui object this is just a question about the command's state, and nothing may be
        // printed.
        if (ui)
            ui->Enable(true);
        else
            ForwardPrint(listCommand, id);
        return true;
    case kPrintSetup:
        if (ui)
            ui->Enable(false);
        return true;
    default:
        return false;
    }
}
