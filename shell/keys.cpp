/*
 * Answers modifier-key queries live and keeps one pending key code for the whole process.
 */
#include "shell/keys.h"

#include <QGuiApplication>

namespace {

int g_pendingKey = 0;

bool modifierDown(Qt::KeyboardModifier m)
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return false;
    // Asks the window system now instead of using the state left by the last event.
    return QGuiApplication::queryKeyboardModifiers().testFlag(m);
}

} // namespace

bool IsCtrlDown() { return modifierDown(Qt::ControlModifier); }
bool IsShiftDown() { return modifierDown(Qt::ShiftModifier); }
bool IsAltDown() { return modifierDown(Qt::AltModifier); }

void SetPendingKey(int code) { g_pendingKey = code; }
int GetPendingKey() { return g_pendingKey; }
