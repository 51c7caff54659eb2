#pragma once
// Which shortcut a key press of the physical keyboard is: the Windows virtual-key
// code that key sets store and the modifier code (ModifierCode) of the keys held.
#include <QtGlobal>

class QKeyEvent;

// The modifier code of the keys held down: Ctrl and Alt (Alt Gr) 4, with Shift 5;
// else Ctrl 1, with Shift 3; else Shift 2; else 0.
qint32 ModifierCodeFor(bool ctrl, bool alt, bool shift);

// The Windows virtual-key code of a key that can carry a shortcut: digits 0x30 to
// 0x39, letters 0x41 to 0x5A, keypad digits 0x60 to 0x69, F1 to F16 0x70 to 0x7F.
// `qtKey` is a Qt::Key; `keypad` tells a key of the numeric keypad. When the Qt
// key is none of those (a shifted digit gives its symbol, Alt Gr a third-level
// character), the key's position decides: `nativeScanCode` is an X keycode (evdev
// code + 8) of the digit row or, in the QWERTY arrangement, of a letter; 0 when
// unknown. 0 for every other key.
qint32 ShortcutVirtualKey(int qtKey, bool keypad, quint32 nativeScanCode);

// The shortcut a key press stands for. False for a press that never reaches the
// panes' shortcut lookup: a modifier key alone, a key without a virtual-key code
// above, or one with Alt held but not Ctrl (the system keys, Alt + digit, are the
// panes' own commands). Alt Gr counts as Ctrl and Alt.
bool ShortcutOfKeyEvent(const QKeyEvent& event, qint32& virtualKey, qint32& modifierCode);
