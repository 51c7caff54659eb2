#pragma once
// The record the format bar sends its owner: who sent it, and a character
// format to fill in (get the format) or to apply (set the format).
#include "platform/charformat.h"

class QObject;

struct CHARHDR {
    QObject* hwndFrom = nullptr;
    unsigned idFrom = 0;
    int code = 0;
    CHARFORMAT cf;
};
