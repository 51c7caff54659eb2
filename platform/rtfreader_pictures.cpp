/*
 * Decodes the picture data of RTF groups into QImage. Formats that Qt reads go through
 * DecodeWithLimit; DecodeDib puts a file header in front of its data and then takes the same path,
 * while DecodeDdb converts the raw pixels itself. Both bitmap functions check sizes against the
 * data before they build anything, and a null image reports failure throughout.
 */
#include "platform/rtfreader_pictures.h"

#include <QBuffer>
#include <QImageReader>
#include <QtEndian>

#include <cstdlib>

namespace rtfread {

QImage DecodeWithLimit(const QByteArray& data, const char* format)
{
    QBuffer buf;
    buf.setData(data);
    buf.open(QIODevice::ReadOnly);
    QImageReader reader(&buf, format);
    // The limit is in megabytes; a picture that needs more fails to read and comes back null.
    reader.setAllocationLimit(kMaxImageMegabytes);
    reader.setAutoTransform(false);
    return reader.read();
}

QImage DecodeDib(const QByteArray& dib)
{
    // The fields read below end at byte 36, so 40 bytes cover them for either kind of header.
    if (dib.size() < 40)
        return QImage();
    const auto* p = reinterpret_cast<const uchar*>(dib.constData());
    const quint32 headerSize = qFromLittleEndian<quint32>(p);
    if (headerSize < 12 || headerSize > quint32(dib.size()))
        return QImage();
    qint64 width, height;
    int bitCount;
    quint32 compression = 0, colorsUsed = 0;
    if (headerSize == 12) {
        width = qFromLittleEndian<quint16>(p + 4);
        height = qFromLittleEndian<qint16>(p + 6);
        bitCount = qFromLittleEndian<quint16>(p + 10);
    } else {
        width = qFromLittleEndian<qint32>(p + 4);
        height = qFromLittleEndian<qint32>(p + 8);
        bitCount = qFromLittleEndian<quint16>(p + 14);
        compression = qFromLittleEndian<quint32>(p + 16);
        colorsUsed = qFromLittleEndian<quint32>(p + 32);
    }
    // A negative height means rows stored top first. The sign is dropped for the checks only: the
    // header is copied unchanged, so the BMP reader still sees it.
    height = std::llabs(height);
    if (width <= 0 || height <= 0 || bitCount <= 0 || bitCount > 32)
        return QImage();
    // Counted at 4 bytes a pixel, 64 MB allow 16777216 pixels: 4096 x 4096 just passes.
    if (width * height > qint64(kMaxImageMegabytes) * 1024 * 1024 / 4)
        return QImage();
    // Uncompressed bits must be there; this keeps a damaged header from asking
    // for a huge image.
    const qint64 stride = ((width * bitCount + 31) / 32) * 4;
    // Rows are padded to 4 bytes: 5 pixels of 24 bits are 120 bits and take 16 bytes.
    if (compression == 0 && stride * height > dib.size())
        return QImage();
    // With 8 bits or fewer a count of 0 means the full palette: 8 bits give 256 entries of 4
    // bytes, so after a 40-byte header the pixels start at 14 + 40 + 1024 = 1078.
    qint64 paletteEntries = 0;
    if (bitCount <= 8)
        paletteEntries = colorsUsed ? colorsUsed : (1 << bitCount);
    else if (colorsUsed)
        paletteEntries = colorsUsed;
    qint64 palette = paletteEntries * (headerSize == 12 ? 3 : 4);
    // Only the 40-byte header has its colour masks behind it, three or four of 4 bytes each;
    // longer headers hold them inside.
    if (headerSize == 40 && (compression == 3 || compression == 6))
        palette += compression == 3 ? 12 : 16;
    const qint64 offset = 14 + headerSize + palette;
    if (offset > 14 + dib.size())
        return QImage();
    // The 14 bytes in front are the mark "BM", the file size, four zero bytes and the offset of
    // the pixels from the start of the file.
    QByteArray file;
    file.reserve(dib.size() + 14);
    file.append("BM", 2);
    char word[4];
    qToLittleEndian<quint32>(quint32(dib.size() + 14), word);
    file.append(word, 4);
    file.append(4, '\0');
    qToLittleEndian<quint32>(quint32(offset), word);
    file.append(word, 4);
    file.append(dib);
    return DecodeWithLimit(file, "BMP");
}

QImage DecodeDdb(const Picture& pic)
{
    const int w = pic.picw, h = pic.pich;
    if (w <= 0 || h <= 0 || qint64(w) * h > qint64(kMaxImageMegabytes) * 1024 * 1024 / 4)
        return QImage();
    const int bpp = pic.bitsPixel;
    if (bpp != 1 && bpp != 24 && bpp != 32)
        return QImage();
    const qint64 minStride = (qint64(w) * bpp + 7) / 8;
    // Without a stated row width, rows are padded to an even number of bytes: 17 pixels of 1 bit
    // need 3 bytes and take 4.
    const qint64 stride = pic.widthBytes > 0 ? pic.widthBytes : ((minStride + 1) / 2) * 2;
    // Guarantees that the loops below stay inside the data, in each row and over all h rows.
    if (stride < minStride || stride * h > pic.data.size())
        return QImage();
    QImage img(w, h, QImage::Format_RGB32);
    const auto* bits = reinterpret_cast<const uchar*>(pic.data.constData());
    for (int y = 0; y < h; ++y) {
        const uchar* row = bits + y * stride;
        auto* out = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < w; ++x) {
            if (bpp == 1) {
                // The leftmost pixel is the highest bit: x = 10 tests 0x20 in byte 1.
                const bool set = row[x / 8] & (0x80 >> (x % 8));
                out[x] = set ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
            } else {
                const uchar* px = row + x * (bpp / 8);
                // Pixels are stored blue, green, red; the fourth byte of a 32-bit pixel is
                // ignored.
                out[x] = qRgb(px[2], px[1], px[0]);
            }
        }
    }
    return img;
}

} // namespace rtfread
