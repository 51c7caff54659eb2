// Key presses of the physical keyboard as shortcuts: hand-built events as an X
// server delivers them on German, French and Russian layouts.
#include "platform/keyevents.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <gtest/gtest.h>

namespace {

// One press and its expected shortcut: virtual key and modifier code. The last two fields matter
// only where taken is true. A scan of 0 stands for an event without a physical key, as the
// offscreen rows use it.
struct Press {
    const char* what;
    int key;
    Qt::KeyboardModifiers mods;
    quint32 scan;   // X keycode
    quint32 keysym; // the layout's unshifted keysym
    // Held state set apart from the event, since Qt's modifiers in these rows do not show it.
    bool altGr;
    bool taken;
    qint32 vk;
    qint32 code;
};

constexpr Qt::KeyboardModifiers kNone = Qt::NoModifier;
constexpr Qt::KeyboardModifiers kCtrl = Qt::ControlModifier;
constexpr Qt::KeyboardModifiers kShift = Qt::ShiftModifier;
constexpr Qt::KeyboardModifiers kCtrlShift = Qt::ControlModifier | Qt::ShiftModifier;
constexpr Qt::KeyboardModifiers kKeypad = Qt::KeypadModifier;

} // namespace

// Each row feeds one event through KeyEventToShortcut. The rows fix which source wins: on the
// German layout Ctrl+Shift+7 arrives as Key_Slash, yet keycode 16 gives 0x37. French Q sits at
// keycode 38, the US place of A, but its keysym 'q' gives 0x51, so a Latin letter beats the place.
// Russian keysym 0x6D1 is no Latin letter, so keycode 52 gives 0x5A, the US place of Z.
TEST(KeyEvents, PressesMapToVirtualKeysAndModifierCodes)
{
    const Press presses[] = {
        // German: the digit row by the physical key, Y and Z where the layout has them.
        {"de Ctrl+Shift+7", Qt::Key_Slash, kCtrlShift, 16, '7', false, true, 0x37, 3},
        {"de Ctrl+Shift+0", Qt::Key_Equal, kCtrlShift, 19, '0', false, true, 0x30, 3},
        {"de Ctrl+Z", Qt::Key_Z, kCtrl, 29, 'z', false, true, 0x5A, 1},
        {"de Ctrl+Y", Qt::Key_Y, kCtrl, 52, 'y', false, true, 0x59, 1},
        {"de Alt Gr+Q (@)", Qt::Key_At, kNone, 24, 'q', true, true, 0x51, 4},
        {"de Alt Gr+E (euro)", Qt::Key_currency, kNone, 26, 'e', true, true, 0x45, 4},
        {"de Ctrl+o-umlaut", Qt::Key_Odiaeresis, kCtrl, 47, 0xF6, false, true, 0xBA, 1},
        // French: unshifted digits are symbols, shifted ones digits.
        {"fr Ctrl+1 (&)", Qt::Key_Ampersand, kCtrl, 10, '&', false, true, 0x31, 1},
        {"fr Ctrl+Shift+1", Qt::Key_1, kCtrlShift, 10, '&', false, true, 0x31, 3},
        {"fr Ctrl+2 (e-acute)", Qt::Key_Eacute, kCtrl, 11, 0xE9, false, true, 0x32, 1},
        {"fr Ctrl+A", Qt::Key_A, kCtrl, 24, 'a', false, true, 0x41, 1},
        {"fr Ctrl+Q", Qt::Key_Q, kCtrl, 38, 'q', false, true, 0x51, 1},
        // Russian: keys without a Latin letter by their US place.
        {"ru Ctrl+ya", 0x42F, kCtrl, 52, 0x6D1, false, true, 0x5A, 1},
        {"ru Ctrl+Shift+ef", 0x424, kCtrlShift, 38, 0x6C6, false, true, 0x41, 3},
        {"ru Ctrl+5", Qt::Key_5, kCtrl, 14, '5', false, true, 0x35, 1},
        // The keypad by the physical key, also with Shift or without Num Lock.
        {"keypad 2", Qt::Key_2, kKeypad, 88, 0xFFB2, false, true, 0x62, 0},
        {"Alt Gr+Shift+keypad 3", Qt::Key_PageDown, kShift | kKeypad, 89, 0xFFB3, true, true, 0x63, 5},
        {"keypad 0 offscreen", Qt::Key_Insert, kKeypad, 0, 0, false, true, 0x60, 0},
        {"keypad Enter", Qt::Key_Enter, kKeypad, 104, 0, false, true, 0x0D, 0},
        // Named keys and punctuation: never 0.
        {"F5", Qt::Key_F5, kNone, 71, 0, false, true, 0x74, 0},
        {"F16", Qt::Key_F16, kNone, 0, 0, false, true, 0x7F, 0},
        {"Enter", Qt::Key_Return, kNone, 36, 0, false, true, 0x0D, 0},
        {"Space", Qt::Key_Space, kNone, 65, ' ', false, true, 0x20, 0},
        {"Delete", Qt::Key_Delete, kCtrl, 119, 0, false, true, 0x2E, 1},
        {"Shift alone", Qt::Key_Shift, kShift, 50, 0, false, true, 0x10, 2},
        {"Ctrl alone", Qt::Key_Control, kCtrl, 37, 0, false, true, 0x11, 1},
        {"Ctrl alone as X reports it", Qt::Key_Control, kNone, 37, 0, false, true, 0x11, 1},
        {"Alt Gr alone", Qt::Key_AltGr, kNone, 108, 0, true, true, 0x12, 4},
        {"Escape", Qt::Key_Escape, kNone, 9, 0, false, true, 0x1B, 0},
        {"us comma", Qt::Key_Comma, kCtrl, 59, ',', false, true, 0xBC, 1},
        {"comma offscreen", Qt::Key_Comma, kNone, 0, 0, false, true, 0xBC, 0},
        {"an odd key", Qt::Key_unknown, kNone, 201, 0, false, true, 0xFF, 0},
        {"Q offscreen", Qt::Key_Q, kNone, 0, 0, false, true, 0x51, 0},
        {"7 offscreen", Qt::Key_7, kCtrl, 0, 0, false, true, 0x37, 1},
        // Alt without Ctrl or Alt Gr is no shortcut, alone or with a key.
        {"Alt+Q", Qt::Key_Q, Qt::AltModifier, 24, 'q', false, false, 0, 0},
        {"Alt alone", Qt::Key_Alt, Qt::AltModifier, 64, 0, false, false, 0, 0},
        {"Alt alone as X reports it", Qt::Key_Alt, kNone, 64, 0, false, false, 0, 0},
        {"Ctrl+Alt+E", Qt::Key_E, kCtrl | Qt::AltModifier, 26, 'e', false, true, 0x45, 4},
        {"unknown and no scan code", Qt::Key_unknown, kNone, 0, 0, false, false, 0, 0},
    };
    for (const Press& p : presses) {
        SCOPED_TRACE(p.what);
        // Set for every row, because the held state outlives a single event and would leak from
        // one row into the next.
        SetAltGrHeld(p.altGr);
        const QKeyEvent e(QEvent::KeyPress, p.key, p.mods, p.scan, p.keysym, 0);
        // Values no row expects, so a taken press that leaves either one unset fails.
        qint32 vk = -1, code = -1;
        // An unknown key is still taken as 0xFF when it has a scan code, as with 201; with scan
        // code 0 there is nothing to tell it by and it is refused.
        ASSERT_EQ(KeyEventToShortcut(e, vk, code), p.taken);
        if (p.taken) {
            EXPECT_EQ(vk, p.vk);
            EXPECT_EQ(code, p.code);
        }
    }
    // Leaves no held Alt Gr behind for the tests that run after this one.
    SetAltGrHeld(false);
}

// Follows the held state through real events: the press sets it inside KeyEventToShortcut, the
// release clears it through NoteAltGrEvent or by way of the application.
TEST(KeyEvents, AltGrIsHeldFromItsPressToItsRelease)
{
    // Starts from a known state, whatever ran before.
    SetAltGrHeld(false);
    qint32 vk = 0, code = 0;
    ASSERT_TRUE(KeyEventToShortcut(QKeyEvent(QEvent::KeyPress, Qt::Key_AltGr, Qt::NoModifier), vk, code));
    EXPECT_TRUE(IsAltGrHeld());
    ASSERT_TRUE(KeyEventToShortcut(QKeyEvent(QEvent::KeyPress, Qt::Key_E, Qt::ShiftModifier, 26, 'e', 0), vk, code));
    // Alt Gr counts 4 and Shift adds 1, though the event itself reports only Shift.
    EXPECT_EQ(code, 5);
    NoteAltGrEvent(QKeyEvent(QEvent::KeyRelease, Qt::Key_AltGr, Qt::NoModifier));
    EXPECT_FALSE(IsAltGrHeld());
    ASSERT_TRUE(KeyEventToShortcut(QKeyEvent(QEvent::KeyPress, Qt::Key_E, Qt::ShiftModifier, 26, 'e', 0), vk, code));
    // The same E press as before now gives plain Shift, so the difference comes from the held
    // state alone.
    EXPECT_EQ(code, 2);
    // A release seen by the application anywhere ends it too.
    SetAltGrHeld(true);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_AltGr, Qt::NoModifier);
    // A bare object that knows nothing of keys: the test never calls NoteAltGrEvent here, so the
    // state can only be cleared on the event's way through the application. This needs a
    // QCoreApplication to exist.
    QObject somewhere;
    QCoreApplication::sendEvent(&somewhere, &release);
    EXPECT_FALSE(IsAltGrHeld());
}

TEST(KeyEvents, ModifierCodesOfTheKeysHeld)
{
    // Ctrl gives 1, Shift 2 and both 3; Ctrl with Alt gives 4, and 5 with Shift. Alt without Ctrl
    // adds nothing, so Alt+Shift is still 2.
    struct Case {
        bool ctrl, alt, shift;
        qint32 code;
    } cases[] = {
        {false, false, false, 0}, {true, false, false, 1}, {false, false, true, 2}, {true, false, true, 3},
        {true, true, false, 4},   {true, true, true, 5},   {false, true, false, 0}, {false, true, true, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ModifierCodeFor(c.ctrl, c.alt, c.shift), c.code) << c.ctrl << c.alt << c.shift;
}
