#pragma once
// Process-wide helpers every subsystem uses: paths and file tests (paths.h),
// modifier keys and the pending key, character-format conversions, length units,
// quick-help notes, magenta bitmaps and the load-error messages.
#include "shell/paths.h"
