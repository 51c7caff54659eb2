/*
 * Converts between Windows-1252 bytes and UTF-16 one unit at a time, so input and output have the
 * same length. Decoding indexes kHigh and encoding searches it.
 */
#include "platform/codepage.h"

namespace {
// 0x80..0x9F; the five bytes Windows leaves undefined map to the same code point.
const char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};
} // namespace

QString DecodeCp1252(const char* bytes, qsizetype len)
{
    QString out(len, Qt::Uninitialized);
    QChar* d = out.data();
    for (qsizetype i = 0; i < len; ++i) {
        // Where char is signed, a byte such as 0xE9 would be negative and miss the range test.
        const unsigned char b = static_cast<unsigned char>(bytes[i]);
        d[i] = (b >= 0x80 && b <= 0x9F) ? QChar(kHigh[b - 0x80]) : QChar(b);
    }
    return out;
}

QByteArray EncodeCp1252(const QString& s)
{
    QByteArray out;
    out.reserve(s.size());
    for (QChar c : s) {
        const char16_t u = c.unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            out += char(u);
            continue;
        }
        // U+2019 is found at index 18 and becomes 0x92. A character stored as a surrogate pair
        // gives two question marks.
        char r = '?';
        for (int k = 0; k < 32; ++k)
            if (kHigh[k] == u) {
                r = char(0x80 + k);
                break;
            }
        out += r;
    }
    return out;
}
