#include "platform/keyevents.h"

#include "platform/layouts.h"

#include <QCoreApplication>
#include <QKeyEvent>

qint32 ModifierCodeFor(bool ctrl, bool alt, bool shift)
{
    if (ctrl && alt)
        return shift ? 5 : 4;
    if (ctrl)
        return shift ? 3 : 1;
    return shift ? 2 : 0;
}

namespace {

// Letters of the X keycodes 24 to 58 on a US keyboard; '.' for keys that are no letter.
constexpr char kLetterRows[] = "QWERTYUIOP....ASDFGHJKL.....ZXCVBNM";
constexpr quint32 kFirstLetterKeycode = 24;

qint32 usLetterAt(quint32 scanCode)
{
    if (scanCode >= kFirstLetterKeycode && scanCode < kFirstLetterKeycode + sizeof(kLetterRows) - 1) {
        const char c = kLetterRows[scanCode - kFirstLetterKeycode];
        if (c != '.')
            return qint32(c);
    }
    return 0;
}

// The keypad's digit keys: X keycodes 79 to 90 (7 8 9 - 4 5 6 + 1 2 3 0); -1 for the others.
constexpr int kKeypadDigits[] = {7, 8, 9, -1, 4, 5, 6, -1, 1, 2, 3, 0};

int keypadDigitAt(quint32 scanCode)
{
    if (scanCode >= 79 && scanCode <= 90)
        return kKeypadDigits[scanCode - 79];
    return -1;
}

// The keypad's keys without Num Lock (or with Shift) in digit order.
int keypadDigitOfQtKey(int key)
{
    switch (key) {
    case Qt::Key_Insert: return 0;
    case Qt::Key_End: return 1;
    case Qt::Key_Down: return 2;
    case Qt::Key_PageDown: return 3;
    case Qt::Key_Left: return 4;
    case Qt::Key_Clear: return 5;
    case Qt::Key_Right: return 6;
    case Qt::Key_Home: return 7;
    case Qt::Key_Up: return 8;
    case Qt::Key_PageUp: return 9;
    default: return key >= Qt::Key_0 && key <= Qt::Key_9 ? key - Qt::Key_0 : -1;
    }
}

struct Code {
    int key;
    qint32 vk;
};

// Punctuation on a US keyboard by X keycode.
constexpr Code kOemByScanCode[] = {
    {20, 0xBD}, {21, 0xBB}, {34, 0xDB}, {35, 0xDD}, {47, 0xBA}, {48, 0xDE},
    {49, 0xC0}, {51, 0xDC}, {59, 0xBC}, {60, 0xBE}, {61, 0xBF}, {94, 0xE2},
};

// Punctuation by the character on the key, shifted or not.
constexpr Code kOemByQtKey[] = {
    {Qt::Key_Minus, 0xBD},       {Qt::Key_Underscore, 0xBD}, {Qt::Key_Equal, 0xBB},     {Qt::Key_Plus, 0xBB},
    {Qt::Key_BracketLeft, 0xDB}, {Qt::Key_BraceLeft, 0xDB},  {Qt::Key_BracketRight, 0xDD},
    {Qt::Key_BraceRight, 0xDD},  {Qt::Key_Semicolon, 0xBA},  {Qt::Key_Colon, 0xBA},     {Qt::Key_Apostrophe, 0xDE},
    {Qt::Key_QuoteDbl, 0xDE},    {Qt::Key_QuoteLeft, 0xC0},  {Qt::Key_AsciiTilde, 0xC0}, {Qt::Key_Backslash, 0xDC},
    {Qt::Key_Bar, 0xDC},         {Qt::Key_Comma, 0xBC},      {Qt::Key_Less, 0xBC},      {Qt::Key_Period, 0xBE},
    {Qt::Key_Greater, 0xBE},     {Qt::Key_Slash, 0xBF},      {Qt::Key_Question, 0xBF},
};

// Named keys.
constexpr Code kNamedKeys[] = {
    {Qt::Key_Return, 0x0D},   {Qt::Key_Enter, 0x0D},    {Qt::Key_Space, 0x20},     {Qt::Key_Delete, 0x2E},
    {Qt::Key_Shift, 0x10},    {Qt::Key_Control, 0x11},  {Qt::Key_Alt, 0x12},       {Qt::Key_AltGr, 0x12},
    {Qt::Key_Backspace, 0x08}, {Qt::Key_Tab, 0x09},     {Qt::Key_Backtab, 0x09},   {Qt::Key_Clear, 0x0C},
    {Qt::Key_Pause, 0x13},    {Qt::Key_CapsLock, 0x14}, {Qt::Key_Escape, 0x1B},    {Qt::Key_PageUp, 0x21},
    {Qt::Key_PageDown, 0x22}, {Qt::Key_End, 0x23},      {Qt::Key_Home, 0x24},      {Qt::Key_Left, 0x25},
    {Qt::Key_Up, 0x26},       {Qt::Key_Right, 0x27},    {Qt::Key_Down, 0x28},      {Qt::Key_Print, 0x2C},
    {Qt::Key_Insert, 0x2D},   {Qt::Key_Meta, 0x5B},     {Qt::Key_Super_L, 0x5B},   {Qt::Key_Super_R, 0x5C},
    {Qt::Key_Menu, 0x5D},     {Qt::Key_NumLock, 0x90},  {Qt::Key_ScrollLock, 0x91},
};

// The keypad's other keys.
constexpr Code kKeypadOthers[] = {
    {Qt::Key_Asterisk, 0x6A}, {Qt::Key_Plus, 0x6B}, {Qt::Key_Minus, 0x6D}, {Qt::Key_Period, 0x6E},
    {Qt::Key_Comma, 0x6E},    {Qt::Key_Delete, 0x6E}, {Qt::Key_Slash, 0x6F}, {Qt::Key_Enter, 0x0D},
};

template <size_t N>
qint32 lookUp(const Code (&table)[N], int key)
{
    for (const Code& c : table)
        if (c.key == key)
            return c.vk;
    return 0;
}

bool isLatinLetterSym(quint32 sym) { return (sym >= 'a' && sym <= 'z') || (sym >= 'A' && sym <= 'Z'); }

bool g_altGrHeld = false;

// Watches every key event of the application for Alt Gr going down and up.
class AltGrWatcher : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress || e->type() == QEvent::KeyRelease)
            NoteAltGrEvent(*static_cast<QKeyEvent*>(e));
        else if (e->type() == QEvent::ApplicationDeactivate)
            g_altGrHeld = false; // its release goes to another program
        return QObject::eventFilter(watched, e);
    }
};

void installWatcher()
{
    static bool installed = false;
    if (installed || !QCoreApplication::instance())
        return;
    installed = true;
    QCoreApplication* app = QCoreApplication::instance();
    app->installEventFilter(new AltGrWatcher(app));
}

} // namespace

qint32 VirtualKeyOf(const KeyFacts& key)
{
    const int qtKey = key.qtKey;
    // The keypad's digits by the physical key.
    if (const int d = keypadDigitAt(key.scanCode); d >= 0)
        return 0x60 + d;
    if (key.keypad && key.scanCode == 0) {
        if (const int d = keypadDigitOfQtKey(qtKey); d >= 0)
            return 0x60 + d;
    }
    if (key.keypad) {
        if (const qint32 vk = lookUp(kKeypadOthers, qtKey))
            return vk;
    }
    // The digit row: keycodes 10 to 18 are 1 to 9, 19 is 0.
    if (key.scanCode >= 10 && key.scanCode <= 18)
        return 0x31 + qint32(key.scanCode - 10);
    if (key.scanCode == 19)
        return 0x30;
    if (key.scanCode == 0 && qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return 0x30 + (qtKey - Qt::Key_0);
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F16)
        return 0x70 + (qtKey - Qt::Key_F1);
    // Letters: the layout's letter on the key; a key of a non-Latin layout by its US place.
    if (isLatinLetterSym(key.keysym))
        return qint32(key.keysym & ~0x20u);
    if (key.keysym == 0 && qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        return qtKey;
    if (const qint32 vk = lookUp(kNamedKeys, qtKey))
        return vk;
    if (const qint32 letter = usLetterAt(key.scanCode))
        return letter;
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        return qtKey;
    if (const qint32 vk = lookUp(kOemByScanCode, int(key.scanCode)); key.scanCode != 0 && vk)
        return vk;
    if (const qint32 vk = lookUp(kOemByQtKey, qtKey))
        return vk;
    if (qtKey == Qt::Key_unknown && key.scanCode == 0)
        return 0;
    return 0xFF;
}

bool IsAltGrHeld() { return g_altGrHeld; }
void SetAltGrHeld(bool held) { g_altGrHeld = held; }

void NoteAltGrEvent(const QKeyEvent& event)
{
    installWatcher();
    if (event.key() != Qt::Key_AltGr || event.isAutoRepeat())
        return;
    if (event.type() == QEvent::KeyPress)
        g_altGrHeld = true;
    else if (event.type() == QEvent::KeyRelease)
        g_altGrHeld = false;
}

bool KeyEventToShortcut(const QKeyEvent& event, qint32& virtualKey, qint32& modifierCode)
{
    NoteAltGrEvent(event);
    // A modifier key counts as held in its own press, however the event was made.
    const Qt::KeyboardModifiers mods = event.modifiers();
    const int key = event.key();
    const bool altGr = g_altGrHeld || mods.testFlag(Qt::GroupSwitchModifier);
    const bool ctrl = mods.testFlag(Qt::ControlModifier) || key == Qt::Key_Control || altGr;
    const bool alt = mods.testFlag(Qt::AltModifier) || key == Qt::Key_Alt || altGr;
    const bool shift = mods.testFlag(Qt::ShiftModifier) || key == Qt::Key_Shift;
    if (alt && !ctrl)
        return false;
    KeyFacts facts;
    facts.qtKey = event.key();
    facts.keypad = mods.testFlag(Qt::KeypadModifier);
    facts.scanCode = event.nativeScanCode();
    // The layout's unshifted keysym where the layout service tells it (an X
    // server), else the event's own.
    facts.keysym = facts.scanCode ? GetKeyboardLayoutService().UnshiftedKeysym(facts.scanCode) : 0;
    if (facts.keysym == 0)
        facts.keysym = event.nativeVirtualKey();
    const qint32 vk = VirtualKeyOf(facts);
    if (vk == 0)
        return false;
    virtualKey = vk;
    modifierCode = ModifierCodeFor(ctrl, alt, shift);
    return true;
}
