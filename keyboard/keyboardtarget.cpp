/*
 * Keeps the main keyboard's pointer, without owning it, and maps Qt keys to Windows virtual-key
 * codes.
 */
#include "keyboard/keyboardtarget.h"

#include <Qt>

namespace {
CKeyboardTarget* g_keyboard = nullptr;
}

CKeyboardTarget* GetMainKeyboard()
{
    return g_keyboard;
}

CKeyboardTarget* SetMainKeyboard(CKeyboardTarget* keyboard)
{
    CKeyboardTarget* previous = g_keyboard;
    g_keyboard = keyboard;
    return previous;
}

// Digits and letters have equal codes in both sets. Keypad 5 gives 0x65, F24 0x87.
int VirtualKeyFromQtKey(int qtKey, bool keypad)
{
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return keypad ? 0x60 + (qtKey - Qt::Key_0) : qtKey;
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)
        return qtKey;
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return 0x70 + (qtKey - Qt::Key_F1);
    return 0;
}
