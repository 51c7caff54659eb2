#pragma once
// Bitmap resources of the program folder, with their magenta made transparent.
#include "platform/charformat.h"

#include <QImage>
#include <QList>
#include <QString>

// Replaces every opaque pixel of red 255, green 0, blue 255 by the colour.
void ReplaceMagenta(QImage& image, COLORREF colour);
// The file of a bitmap resource: "bitmaps/<name>" in the program folder, as
// given or with ".png" or ".bmp" added. "" when there is none.
QString BitmapResourcePath(const QString& name);
// Loads a bitmap resource (by id: the file named after the number) with its
// magenta pixels replaced by the colour; a null image when it cannot be loaded.
QImage LoadTransparentBitmap(unsigned id, COLORREF colour);
QImage LoadTransparentBitmapByName(const QString& name, COLORREF colour);
// The images of 16 x 15 pixels laid side by side in a bitmap resource, magenta
// replaced by the colour. `initialCount` is the number of images expected.
QList<QImage> LoadTransparentImageList(unsigned id, int initialCount, COLORREF colour);
