#pragma once
// The modifier keys and the key a pane must swallow.
// The current state of the modifier keys (false without a GUI application).
bool IsCtrlDown();
bool IsShiftDown();
bool IsAltDown();

// A key whose following character message a pane must swallow; 0 = none.
void SetPendingKey(int code);
int GetPendingKey();
