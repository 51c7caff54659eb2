/*
 * Translates a Qt key press into the pair of codes that key sets store. ShortcutOfKeyEvent reads
 * the modifiers, gets the key from ShortcutVirtualKey and combines the modifiers with
 * ModifierCodeFor.
 */
#include "keyboard/shortcutkeys.h"

#include "keyboard/keystorage.h"

#include <QKeyEvent>

// Alt without Ctrl has no code and is ignored here; ShortcutOfKeyEvent turns such presses away
// beforehand.
qint32 ModifierCodeFor(bool ctrl, bool alt, bool shift)
{
    if (ctrl && alt)
        return shift ? ModAltGrShift : ModAltGr;
    if (ctrl)
        return shift ? ModCtrlShift : ModCtrl;
    return shift ? ModShift : ModNone;
}

namespace {

// The letters of the X keycodes 24 to 58 in the QWERTY arrangement; '.' for keys
// that are no letter.
constexpr char kLetterRows[] = "QWERTYUIOP....ASDFGHJKL.....ZXCVBNM";
// The index is the keycode minus 24: keycode 38 gives index 14, 'A'. The dots keep the later rows
// in place.
constexpr quint32 kFirstLetterKeycode = 24;

} // namespace

qint32 ShortcutVirtualKey(int qtKey, bool keypad, quint32 nativeScanCode)
{
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return keypad ? 0x60 + (qtKey - Qt::Key_0) : 0x30 + (qtKey - Qt::Key_0);
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        return 0x41 + (qtKey - Qt::Key_A);
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F16)
        return 0x70 + (qtKey - Qt::Key_F1);
    if (keypad)
        return 0; // keypad symbols and the keypad without Num Lock
    // The digit row: keycodes 10 to 18 are 1 to 9, 19 is 0.
    if (nativeScanCode >= 10 && nativeScanCode <= 18)
        return 0x31 + qint32(nativeScanCode - 10);
    if (nativeScanCode == 19)
        return 0x30;
    // The array size includes the closing zero, hence the - 1: the last index is 34, keycode 58.
    if (nativeScanCode >= kFirstLetterKeycode && nativeScanCode < kFirstLetterKeycode + sizeof(kLetterRows) - 1) {
        const char c = kLetterRows[nativeScanCode - kFirstLetterKeycode];
        if (c != '.')
            return qint32(c);
    }
    return 0;
}

bool ShortcutOfKeyEvent(const QKeyEvent& event, qint32& virtualKey, qint32& modifierCode)
{
    const Qt::KeyboardModifiers mods = event.modifiers();
    const bool altGr = mods.testFlag(Qt::GroupSwitchModifier);
    const bool ctrl = mods.testFlag(Qt::ControlModifier) || altGr;
    const bool alt = mods.testFlag(Qt::AltModifier) || altGr;
    if (alt && !ctrl)
        return false;
    const qint32 vk =
        ShortcutVirtualKey(event.key(), mods.testFlag(Qt::KeypadModifier), event.nativeScanCode());
    if (vk == 0)
        return false;
    // Set only on success. Ctrl+Shift with keycode 12 and a symbol as Qt key gives 0x31 + 2 = 0x33
    // and code 3.
    virtualKey = vk;
    modifierCode = ModifierCodeFor(ctrl, alt, mods.testFlag(Qt::ShiftModifier));
    return true;
}
