#pragma once
// The box document: one box of a project, its entries and its file.
#include "platform/ctime.h"

#include <QtGlobal>

// The due rule. An entry of a box with a review interval of `interval` seconds
// is due when it has been in the box for longer than the adjusted interval: an
// interval of a day or more counts twelve hours less, so a card put in a box
// in the evening is due the next morning.
qint64 AdjustedInterval(qint32 interval);
// Strictly older: an entry whose age equals the adjusted interval is not due.
bool IsEntryDue(CTime reference, CTime stamp, qint32 interval);
