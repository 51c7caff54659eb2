#pragma once
// The feedback texts of a review with a number in them.
#include <QString>

// Replaces the first "%d" of the text by n in decimal; every other character,
// further "%d", "%s" and "%%" included, stays as it stands.
QString ReplaceFirstCount(const QString& text, int n);
