#pragma once
// Pictures inside rich text. A picture is one character of the document: a
// QTextImageFormat whose name points at an image in the document's resources.
// Pictures read from a legacy embedded-object group also carry the group's
// original bytes, so the writer can put the group back unchanged.
#include <QByteArray>
#include <QImage>
#include <QString>
#include <QTextFormat>
#include <QTextImageFormat>

class QTextCursor;
class QTextDocument;

enum : int {
    // QByteArray: the complete "{\object ...}" group (or a picture group we cannot
    // decode) exactly as it stood in the RTF; written back verbatim.
    kRtfRawGroupProperty = QTextFormat::UserProperty + 0x4b01,
    // QByteArray: the PNG bytes the picture was read from, so an unchanged picture
    // is written back without re-encoding.
    kRtfPngDataProperty = QTextFormat::UserProperty + 0x4b02,
    // QSizeF: the size a kept group was shown at when it was read. When the picture
    // has been scaled since, the writer puts the new scale into the group.
    kRtfRawShownSizeProperty = QTextFormat::UserProperty + 0x4b03,
};

// Adds the image to the document's resources under a fresh name and returns the
// name (usable as QTextImageFormat::name()).
QString AddDocumentImage(QTextDocument& doc, const QImage& image);
// The image a picture format refers to; a null image when the document has none.
QImage DocumentImage(const QTextDocument& doc, const QTextImageFormat& format);
// An image format for the image (added to the document's resources), shown at
// width x height pixels (0: the image's own size).
QTextImageFormat MakeImageFormat(QTextDocument& doc, const QImage& image, double width = 0, double height = 0);
// Inserts the image as one character at the cursor (replacing its selection).
void InsertImage(QTextCursor& at, const QImage& image, double width = 0, double height = 0);
// The grey framed box shown for an embedded object that has no usable picture.
QImage PlaceholderImage(int width, int height);
// True when the format is a picture kept from a legacy object group.
bool IsLegacyObject(const QTextFormat& format);
