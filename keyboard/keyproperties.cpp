/*
 * Holds the rules behind the key dialogs as free functions that keep no state between calls. A
 * captured key press goes through TryShortcut, which asks the key set first and then lets the key
 * itself take or refuse the code. CharFieldText, ToggleDiacriticsBlank and KeyTextFromField must
 * agree on one leading blank, and LayoutEntryFor and LayoutIdAfterOk on one numbering of combo
 * entries.
 */
#include "keyboard/keyproperties.h"

#include "keyboard/keyboardids.h"
#include "keyboard/keystorage.h"
#include "platform/message.h"
#include "platform/strings.h"

namespace {

bool isFunctionKey(qint32 vk) { return vk >= 0x70 && vk <= 0x7F; }
bool isModifierKey(qint32 vk) { return vk >= 0x10 && vk <= 0x12; }
bool withCtrl(qint32 code) { return code == ModCtrl || code == ModCtrlShift || code == ModAltGr || code == ModAltGrShift; }

} // namespace

QString FormatShortcut(qint32 vk, qint32 code)
{
    const QString ctrl = LoadString(IDS_KEY_CTRL) + '+';
    const QString altGr = LoadString(IDS_KEY_ALTGR) + '+';
    const QString shift = QStringLiteral("Shift+");
    QString text;
    switch (code) {
    case ModCtrl: text = ctrl; break;
    case ModShift: text = shift; break;
    case ModCtrlShift: text = shift + ctrl; break;
    case ModAltGr: text = altGr; break;
    case ModAltGrShift: text = shift + altGr; break;
    default: break;
    }
    // F1 is 0x70, so 0x7B - 0x6F = 12 gives "F12"; likewise 0x63 - 0x60 = 3 gives "KeyPad:3".
    if (isFunctionKey(vk))
        text += QStringLiteral("F%1").arg(vk - 0x6F);
    else if (vk >= 0x60 && vk <= 0x69)
        text += QStringLiteral("KeyPad:%1").arg(vk - 0x60);
    else if (vk > 0 && vk <= 0xFFFF)
        text += QChar(char16_t(vk));
    return text;
}

bool TryShortcut(KeyContent& key, const CKeyStorage* keys, qint32 vk, qint32 code, const KeyContent* except)
{
    // The set is asked before the key changes, so a taken or reserved shortcut leaves the key as
    // it was; CheckShortcut has then already shown the reason.
    if (keys && !keys->CheckShortcut(vk, code, except))
        return false;
    if (withCtrl(code)) {
        if (key.SetShortcut(vk, code))
            return true;
        if (!isModifierKey(vk))
            AfxMessageBox(IDS_SHORTCUT_UNSUPPORTED, MB_OK);
        return false;
    }
    if (vk == 0x10 || vk == 0x11 || isFunctionKey(vk))
        return false;
    // Code 0 needs its own test: SetShortcut(0, ModNone) succeeds by removing the shortcut.
    if (vk == 0 || !key.SetShortcut(vk, code)) {
        AfxMessageBox(IDS_SHORTCUT_UNSUPPORTED, MB_OK);
        return false;
    }
    AfxMessageBox(IDS_SHORTCUT_NOT_COMBINATION, MB_OK);
    return true;
}

QString CharFieldText(const QString& keyText, bool diacritics)
{
    if (keyText.isEmpty())
        return QString();
    return diacritics ? QLatin1Char(' ') + keyText : keyText;
}

QString ToggleDiacriticsBlank(const QString& fieldText, bool diacritics)
{
    if (fieldText.isEmpty())
        return fieldText;
    // A text that already starts with a blank gets no second one.
    if (diacritics && !fieldText.startsWith(' '))
        return QLatin1Char(' ') + fieldText;
    if (!diacritics && fieldText.startsWith(' '))
        return fieldText.mid(1);
    return fieldText;
}

QString KeyTextFromField(const QString& fieldText, bool diacritics)
{
    return diacritics && fieldText.startsWith(' ') ? fieldText.mid(1) : fieldText;
}

void SetPastesSize(CHARFORMAT& format, bool pasteSize)
{
    // Only the mask bit goes; the height stays in the record for when the size is pasted again.
    if (!pasteSize) {
        format.dwMask &= ~quint32(CFM_SIZE);
        return;
    }
    format.dwMask |= CFM_SIZE;
    if (format.yHeight == 0 || format.yHeight > kLargestPastedHeight)
        format.yHeight = kPastedKeyHeight;
}

IntFieldResult ParseIntField(const QString& text, int low, int high, int& value)
{
    const QString t = text.trimmed();
    qsizetype i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-'))
        ++i;
    if (i == t.size())
        return IntFieldResult::NotAnInteger;
    // Only the digits 0 to 9 pass, so "1.5" and "1 000" are refused before the conversion.
    for (qsizetype j = i; j < t.size(); ++j)
        if (t[j] < '0' || t[j] > '9')
            return IntFieldResult::NotAnInteger;
    bool ok = false;
    const int v = t.toInt(&ok);
    if (!ok)
        return IntFieldResult::NotAnInteger; // beyond what a whole number field holds
    if (v < low || v > high)
        return IntFieldResult::OutOfRange;
    // Written on success only; after the other results the caller's value is unchanged.
    value = v;
    return IntFieldResult::Ok;
}

int LayoutEntryFor(const QStringList& ids, const QString& id)
{
    if (id.isEmpty())
        return 0;
    // With the ids "a" and "b", "b" is at index 1 and gives entry 2, while "c" gives -1.
    const qsizetype k = ids.indexOf(id);
    return k < 0 ? -1 : int(k) + 1;
}

QString LayoutIdAfterOk(const QStringList& ids, int entry, const QString& openedId, bool unchanged)
{
    if (unchanged)
        return openedId;
    if (entry > 0 && entry <= ids.size())
        return ids[entry - 1];
    return QString();
}
