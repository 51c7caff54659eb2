/*
 * Shows and reads whole numbers in line edits; ParseIntField judges the text, and a rejected entry
 * is reported before the edit is focused for retyping.
 */
#include "platform/ui/intfield.h"

#include "platform/intfield.h"
#include "platform/message.h"

#include <QLineEdit>

void SetIntField(QLineEdit* edit, int value) { edit->setText(QString::number(value)); }

bool GetIntField(QLineEdit* edit, int& value, int min, int max)
{
    const IntFieldResult r = ParseIntField(edit->text(), min, max);
    if (r.ok) {
        value = r.value;
        return true;
    }
    AfxMessageBox(r.messageId, MB_OK | MB_ICONEXCLAMATION, r.args);
    edit->setFocus();
    edit->selectAll();
    return false;
}
