#pragma once
// The background image of the main window, read from the file named by the
// setting "Bitmap".
#include <QImage>
#include <QString>

// Images larger than this many megabytes once decoded are refused.
constexpr int kBackgroundAllocationLimitMB = 64;

// Reads the image file into `image`. Anything that cannot be read as an image
// (a missing file, a failed read, a damaged or oversized picture) shows 35264
// and leaves `image` unchanged; false then.
bool LoadBackgroundImageFile(const QString& path, QImage& image);

