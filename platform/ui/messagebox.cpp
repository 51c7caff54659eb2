/*
 * Shows a message record as a modal QMessageBox and turns the pressed button back into its result
 * code; installing it makes it the message presenter. The buttons and their definitions run in
 * parallel, so one index serves both lists.
 */
#include "platform/ui/messagebox.h"

#include "platform/message.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace {

QMessageBox::ButtonRole roleOf(int result)
{
    switch (result) {
    case IDCANCEL:
    case IDABORT: return QMessageBox::RejectRole;
    case IDYES: return QMessageBox::YesRole;
    case IDNO: return QMessageBox::NoRole;
    default: return QMessageBox::AcceptRole;
    }
}

int interactive(const MessageRecord& m)
{
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(QStringLiteral("Kadrix"));
    box.setText(m.text);
    switch (m.type & MB_ICONMASK) {
    case MB_ICONHAND: box.setIcon(QMessageBox::Critical); break;
    case MB_ICONQUESTION: box.setIcon(QMessageBox::Question); break;
    case MB_ICONEXCLAMATION: box.setIcon(QMessageBox::Warning); break;
    case MB_ICONASTERISK: box.setIcon(QMessageBox::Information); break;
    default: break;
    }
    const QList<MessageButton> defs = MessageButtons(m.type);
    QList<QPushButton*> buttons;
    for (const MessageButton& d : defs)
        buttons << box.addButton(QCoreApplication::translate("Kadrix", d.label), roleOf(d.result));
    // The default button's index sits above the low eight bits: 0x100 gives index 1, the second
    // button. An index past the last button is ignored.
    const int def = int((m.type & MB_DEFMASK) >> 8);
    if (def < buttons.size())
        box.setDefaultButton(buttons[def]);
    // Escape answers Cancel where there is one, else the only button.
    for (int i = 0; i < defs.size(); ++i)
        if (defs[i].result == IDCANCEL || defs.size() == 1)
            box.setEscapeButton(buttons[i]);
    box.exec();
    for (int i = 0; i < buttons.size(); ++i)
        if (box.clickedButton() == buttons[i])
            return defs[i].result;
    // Reached when none of these buttons was clicked: a sole button's result, or else Cancel.
    return defs.size() == 1 ? defs[0].result : IDCANCEL;
}

} // namespace

void InstallInteractiveMessageBox()
{
    SetMessagePresenter(interactive);
}
