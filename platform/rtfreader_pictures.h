#pragma once
// Decoding the pictures of RTF \pict groups. Internal to the RTF reader
// (rtfreader*.cpp).
#include <QByteArray>
#include <QImage>

namespace rtfread {

constexpr int kMaxImageMegabytes = 64; // decoded picture size limit
constexpr int kMaxPictureSide = 8000;  // pixels, shown size

enum class PictKind { Unknown, Png, Jpeg, Dib, Ddb, Other };

// A \pict group while it is read.
struct Picture {
    PictKind kind = PictKind::Unknown;
    QByteArray data;
    int nibble = -1; // pending high half of a hex byte
    int picw = 0, pich = 0, goalw = 0, goalh = 0, scalex = 100, scaley = 100;
    int bitsPixel = 1, widthBytes = 0;
    qsizetype groupStart = 0;
    int depth = 0;
};

// The image in the bytes (a format Qt reads), within the size limit; null when
// the bytes do not decode.
QImage DecodeWithLimit(const QByteArray& data, const char* format);
// A device-independent bitmap: a bitmap file without its 14-byte file header.
QImage DecodeDib(const QByteArray& dib);
// A device-dependent bitmap: raw rows, top first, described by the picture's
// control words.
QImage DecodeDdb(const Picture& pic);

} // namespace rtfread
