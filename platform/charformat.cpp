/*
 * Packs the two font records into byte images with fixed little-endian offsets and unpacks them
 * again, so the layout depends on neither the host's byte order nor struct padding. ToBytes and
 * FromBytes are two halves that must agree on each offset. Write and Read pass the CHARFORMAT
 * image through an archive, and the equality operators compare images, so a change to ToBytes also
 * changes what counts as equal.
 */
#include "platform/charformat.h"

#include "platform/archive.h"
#include "platform/codepage.h"

#include <QtEndian>
#include <cstring>

namespace {
void put32(QByteArray& b, int at, quint32 v) { qToLittleEndian(v, b.data() + at); }
quint32 get32(const QByteArray& b, int at) { return qFromLittleEndian<quint32>(b.constData() + at); }
} // namespace

// The scan stops after 31 bytes, so even an array without a terminator is not read past its end.
QString CHARFORMAT::FaceName() const { return DecodeCp1252(szFaceName, qsizetype(strnlen(szFaceName, 31))); }

void CHARFORMAT::SetFaceName(const QString& face)
{
    // Equality looks at all 32 bytes, so the tail has to be cleared too. Without this, "Arial" set
    // over "Courier New" would read back as "Arialer New".
    std::memset(szFaceName, 0, sizeof szFaceName);
    const QByteArray b = EncodeCp1252(face.left(31));
    std::memcpy(szFaceName, b.constData(), size_t(std::min<qsizetype>(b.size(), 31)));
}

QByteArray CHARFORMAT::ToBytes() const
{
    // The name ends at 26 + 32 = 58, so the zero fill is what gives bytes 58 and 59 a fixed value.
    QByteArray b(kSize, '\0');
    put32(b, 0, cbSize);
    put32(b, 4, dwMask);
    put32(b, 8, dwEffects);
    put32(b, 12, quint32(yHeight));
    put32(b, 16, quint32(yOffset));
    put32(b, 20, crTextColor);
    b[24] = char(bCharSet);
    b[25] = char(bPitchAndFamily);
    std::memcpy(b.data() + 26, szFaceName, 32);
    return b;
}

CHARFORMAT CHARFORMAT::FromBytes(const QByteArray& bytes)
{
    // Longer input is cut and shorter input is padded with zeros, which keeps the fixed offsets
    // below in range. Empty input therefore yields cbSize 0, not the default 60.
    QByteArray b = bytes.left(kSize);
    if (b.size() < kSize)
        b.append(QByteArray(kSize - b.size(), '\0'));
    CHARFORMAT cf;
    cf.cbSize = get32(b, 0);
    cf.dwMask = get32(b, 4);
    cf.dwEffects = get32(b, 8);
    cf.yHeight = qint32(get32(b, 12));
    cf.yOffset = qint32(get32(b, 16));
    cf.crTextColor = get32(b, 20);
    cf.bCharSet = quint8(b[24]);
    cf.bPitchAndFamily = quint8(b[25]);
    std::memcpy(cf.szFaceName, b.constData() + 26, 32);
    cf.szFaceName[31] = '\0';
    return cf;
}

void CHARFORMAT::Write(CArchive& ar) const
{
    const QByteArray b = ToBytes();
    ar.Write(b.constData(), kSize);
}

void CHARFORMAT::Read(CArchive& ar) { *this = FromBytes(ar.ReadBytes(kSize)); }

QString LOGFONT::FaceName() const
{
    int n = 0;
    while (n < 31 && lfFaceName[n])
        ++n;
    return QString::fromUtf16(lfFaceName, n);
}

void LOGFONT::SetFaceName(const QString& face)
{
    std::memset(lfFaceName, 0, sizeof lfFaceName);
    const QString f = face.left(31);
    for (int i = 0; i < f.size(); ++i)
        lfFaceName[i] = f[i].unicode();
}

QByteArray LOGFONT::ToBytes() const
{
    QByteArray b(kSize, '\0');
    put32(b, 0, quint32(lfHeight));
    put32(b, 4, quint32(lfWidth));
    put32(b, 8, quint32(lfEscapement));
    put32(b, 12, quint32(lfOrientation));
    put32(b, 16, quint32(lfWeight));
    const quint8 bytes[8] = {lfItalic, lfUnderline, lfStrikeOut, lfCharSet,
                             lfOutPrecision, lfClipPrecision, lfQuality, lfPitchAndFamily};
    // The eight one-byte fields fill offsets 20 to 27 in this array's order. The name follows at
    // 28 and takes 32 * 2 bytes, ending at 92.
    std::memcpy(b.data() + 20, bytes, 8);
    for (int i = 0; i < 32; ++i)
        qToLittleEndian<quint16>(lfFaceName[i], b.data() + 28 + 2 * i);
    return b;
}

LOGFONT LOGFONT::FromBytes(const QByteArray& bytes)
{
    QByteArray b = bytes.left(kSize);
    if (b.size() < kSize)
        b.append(QByteArray(kSize - b.size(), '\0'));
    LOGFONT lf;
    lf.lfHeight = qint32(get32(b, 0));
    lf.lfWidth = qint32(get32(b, 4));
    lf.lfEscapement = qint32(get32(b, 8));
    lf.lfOrientation = qint32(get32(b, 12));
    lf.lfWeight = qint32(get32(b, 16));
    lf.lfItalic = quint8(b[20]);
    lf.lfUnderline = quint8(b[21]);
    lf.lfStrikeOut = quint8(b[22]);
    lf.lfCharSet = quint8(b[23]);
    lf.lfOutPrecision = quint8(b[24]);
    lf.lfClipPrecision = quint8(b[25]);
    lf.lfQuality = quint8(b[26]);
    lf.lfPitchAndFamily = quint8(b[27]);
    for (int i = 0; i < 32; ++i)
        lf.lfFaceName[i] = qFromLittleEndian<quint16>(b.constData() + 28 + 2 * i);
    lf.lfFaceName[31] = 0;
    return lf;
}
