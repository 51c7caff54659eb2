/*
 * Turns bitmap files of the program folder into images whose magenta pixels carry a colour chosen
 * by the caller. An id becomes a decimal file name, the name is resolved to an existing file, and
 * the loaded picture is recoloured in place. Strips take the same path before they are cut up, and
 * a failed load comes out as a null image or an empty list.
 */
#include "shell/bitmaps.h"

#include "shell/paths.h"

#include <QFileInfo>

void ReplaceMagenta(QImage& image, COLORREF colour)
{
    if (image.isNull())
        return;
    // Both formats hold one QRgb per pixel, which the cast below and the strip copying need.
    if (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32)
        image.convertTo(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    const QRgb replacement = qRgb(GetRValue(colour), GetGValue(colour), GetBValue(colour));
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (line[x] == qRgb(255, 0, 255))
                line[x] = replacement;
    }
}

QString BitmapResourcePath(const QString& name)
{
    if (name.isEmpty())
        return QString();
    for (const QString& suffix : {QString(), QStringLiteral(".png"), QStringLiteral(".bmp")}) {
        const QString path = MakeProgramPath(QStringLiteral("bitmaps/") + name + suffix);
        if (QFileInfo(path).isFile())
            return path;
    }
    return QString();
}

QImage LoadTransparentBitmapByName(const QString& name, COLORREF colour)
{
    const QString path = BitmapResourcePath(name);
    QImage image;
    if (path.isEmpty() || !image.load(path))
        return QImage();
    ReplaceMagenta(image, colour);
    return image;
}

QImage LoadTransparentBitmap(unsigned id, COLORREF colour)
{
    return LoadTransparentBitmapByName(QString::number(id), colour);
}

QList<QImage> LoadTransparentImageList(unsigned id, int initialCount, COLORREF colour)
{
    constexpr int kWidth = 16;
    constexpr int kHeight = 15;
    QList<QImage> images;
    const QImage strip = LoadTransparentBitmap(id, colour);
    if (strip.isNull())
        return images;
    images.reserve(std::max(initialCount, strip.width() / kWidth));
    // A remainder narrower than 16 is dropped: a 40-pixel strip gives images at 0 and 16 only.
    for (int x = 0; x + kWidth <= strip.width(); x += kWidth) {
        QImage image(kWidth, kHeight, strip.format());
        // Rows below a strip lower than 15 pixels keep this colour.
        image.fill(qRgb(GetRValue(colour), GetGValue(colour), GetBValue(colour)));
        const QImage part = strip.copy(x, 0, kWidth, std::min(kHeight, strip.height()));
        for (int y = 0; y < part.height(); ++y)
            std::copy_n(reinterpret_cast<const QRgb*>(part.constScanLine(y)), kWidth,
                        reinterpret_cast<QRgb*>(image.scanLine(y)));
        images.append(image);
    }
    return images;
}
