#pragma once
// Number fields of dialogs: an edit that holds a whole number.
#include <climits>

class QLineEdit;

void SetIntField(QLineEdit* edit, int value);
// Takes the edit's number into value. Text that is no number, or a number
// outside min..max, is told to the user (61712 or 61713); the edit then gets
// the focus with its text selected, value is left alone and the result is false.
bool GetIntField(QLineEdit* edit, int& value, int min = INT_MIN, int max = INT_MAX);
