/*
 * Keeps pictures as image resources of a QTextDocument and ties them to the text by name. An image
 * gets a fresh name from a process-wide counter and is stored under it, and the format carrying
 * that name is what the cursor inserts. Lookup goes the other way, from the format's name to the
 * resource.
 */
#include "platform/rtfimages.h"

#include <QAtomicInt>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>
#include <QVariant>

namespace {
QAtomicInt g_nextImage{0};
}

QString AddDocumentImage(QTextDocument& doc, const QImage& image)
{
    // The counter returns its old value, so the first picture is number 1. Only uniqueness
    // matters, so relaxed ordering is enough.
    const QString name = QStringLiteral("kadrix-image:%1").arg(g_nextImage.fetchAndAddRelaxed(1) + 1);
    doc.addResource(QTextDocument::ImageResource, QUrl(name), QVariant(image));
    return name;
}

QImage DocumentImage(const QTextDocument& doc, const QTextImageFormat& format)
{
    const QVariant v = doc.resource(QTextDocument::ImageResource, QUrl(format.name()));
    if (v.canConvert<QImage>())
        return v.value<QImage>();
    // A resource may also hold the encoded bytes of a picture; they are decoded on each call.
    if (v.typeId() == QMetaType::QByteArray)
        return QImage::fromData(v.toByteArray());
    return QImage();
}

QTextImageFormat MakeImageFormat(QTextDocument& doc, const QImage& image, double width, double height)
{
    QTextImageFormat f;
    f.setName(AddDocumentImage(doc, image));
    f.setWidth(width > 0 ? width : image.width());
    f.setHeight(height > 0 ? height : image.height());
    return f;
}

void InsertImage(QTextCursor& at, const QImage& image, double width, double height)
{
    at.insertImage(MakeImageFormat(*at.document(), image, width, height));
}

QImage PlaceholderImage(int width, int height)
{
    // At least 8 pixels a side keeps the divisors of the cross below from reaching zero.
    width = qBound(8, width, 2000);
    height = qBound(8, height, 2000);
    QImage img(width, height, QImage::Format_RGB32);
    img.fill(QColor(0xE0, 0xE0, 0xE0));
    const QRgb frame = qRgb(0x80, 0x80, 0x80);
    for (int x = 0; x < width; ++x) {
        img.setPixel(x, 0, frame);
        img.setPixel(x, height - 1, frame);
    }
    for (int y = 0; y < height; ++y) {
        img.setPixel(0, y, frame);
        img.setPixel(width - 1, y, frame);
    }
    // A diagonal cross says "nothing to show here".
    const QRgb cross = qRgb(0xB0, 0xB0, 0xB0);
    for (int i = 1; i < std::min(width, height) - 1; ++i) {
        // In a 20 x 10 box, i = 4 gives x = 4 * 19 / 9 = 8 and y = 4, mirrored at x = 11.
        const int x = i * (width - 1) / (std::min(width, height) - 1);
        const int y = i * (height - 1) / (std::min(width, height) - 1);
        if (x > 0 && x < width - 1 && y > 0 && y < height - 1) {
            img.setPixel(x, y, cross);
            img.setPixel(width - 1 - x, y, cross);
        }
    }
    return img;
}

bool IsLegacyObject(const QTextFormat& format) { return format.hasProperty(kRtfRawGroupProperty); }
