#pragma once
// A key's logical font as a QFont.
#include "platform/charformat.h"

#include <QFont>

// A font with the face (when named), weight, slant and lines of a logical font,
// at the size of `base`.
QFont FontWithLogFontStyle(const LOGFONT& lf, const QFont& base);
