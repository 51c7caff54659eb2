#pragma once
// Which shortcut a key press of the physical keyboard is: the Windows virtual-key
// code that key sets store and the modifier code of the keys held (0 none,
// 1 Ctrl, 2 Shift, 3 Ctrl and Shift, 4 Ctrl and Alt or Alt Gr, 5 with Shift).
// The key-properties dialog's capture and the keyboard window's shortcut lookup
// both go through KeyEventToShortcut, so a key takes the shortcut it is found by.
#include <QtGlobal>

class QKeyEvent;

// The modifier code of the keys held down: Ctrl and Alt (Alt Gr) 4, with Shift 5;
// else Ctrl 1, with Shift 3; else Shift 2; else 0.
qint32 ModifierCodeFor(bool ctrl, bool alt, bool shift);

// What a key press tells about its key.
struct KeyFacts {
    int qtKey = 0;            // Qt::Key
    bool keypad = false;      // Qt::KeypadModifier
    quint32 scanCode = 0;     // the X keycode (evdev code + 8); 0 when unknown
    quint32 keysym = 0;       // the layout's unshifted keysym of the key; 0 when unknown
};

// The Windows virtual-key code of a key; never 0 for a key that is there
// (a key set matches virtual key 0 with every key that has no shortcut):
// - letters 0x41 to 0x5A by the layout's letter on the key (its unshifted keysym,
//   else the Qt key), and for a key without a Latin letter (a Cyrillic layout) by
//   the key's place on a US keyboard;
// - the digit row 0x30 to 0x39 and keypad digits 0x60 to 0x69 by the physical
//   key, whatever Shift, Num Lock or the layout puts on it;
// - F1 to F16 0x70 to 0x7F; Enter 0x0D, Space 0x20, Delete 0x2E, Shift, Ctrl and
//   Alt (Alt Gr) 0x10 to 0x12; the other named keys their Windows codes;
//   punctuation its OEM code (by its US place when the scan code is known);
//   any other key 0xFF.
// 0 only for Qt::Key_unknown without a scan code.
qint32 VirtualKeyOf(const KeyFacts& key);

// Whether Alt Gr is held: its press and release seen by the application (any
// window). Tests may set it.
bool IsAltGrHeld();
void SetAltGrHeld(bool held);
// Notes a press or release of Alt Gr; the mapping below calls it itself, and
// the first call installs a watcher on the application that sees every key.
void NoteAltGrEvent(const QKeyEvent& event);

// The shortcut a key press stands for. False for a press with Alt held but not
// Ctrl or Alt Gr (the system keys, Alt + digit, are the windows' own commands),
// and for a key that has no code. Alt Gr counts as Ctrl and Alt. A modifier key
// alone is a key too (0x10 to 0x12): callers that want a shortcut skip it.
bool KeyEventToShortcut(const QKeyEvent& event, qint32& virtualKey, qint32& modifierCode);
