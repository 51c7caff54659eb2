/*
 * Moves typed values between memory and a file through one buffer, in a direction fixed at
 * construction. On top of that it stores object graphs: each new class and object gets the next
 * number, and a later mention writes only that number. The writer keeps the numbers in m_storeMap
 * and the reader in m_loadArray, so both sides must number in exactly the same order. Writers call
 * Close to learn of a failed last write, since the destructor swallows it.
 */
#include "platform/archive.h"

#include "platform/codepage.h"
#include "platform/file.h"

#include <QtEndian>
#include <cstring>

namespace {
// A 16-bit tag is 0 for null, 0xFFFF for a class described in full, or a number, with the top bit
// set when it names a class. The value 0x7FFF is not a number but announces a 32-bit one, so short
// numbers end at 0x7FFE.
constexpr quint16 kNullTag = 0;
constexpr quint16 kNewClassTag = 0xFFFF;
constexpr quint16 kClassTag = 0x8000;
constexpr quint32 kBigClassTag = 0x80000000u;
constexpr quint16 kBigObjectTag = 0x7FFF;
// Keeps every number well below the class bit 0x80000000, so the two cannot mix.
constexpr quint32 kMaxMapCount = 0x3FFFFFFE;
constexpr quint32 kMaxClassNameLength = 64;
} // namespace

CArchive::CArchive(CFile* file, unsigned mode, int bufferSize, void*)
    : m_file(file),
      m_loading((mode & load) != 0),
      m_noFlushOnDelete((mode & bNoFlushOnDelete) != 0),
      m_buf(size_t(bufferSize > 0 ? bufferSize : 4096))
{
    // Fills slot 0 with a dead entry, because 0 is the null tag: the first class read lands in
    // slot 1, and the index in the array is the number.
    m_loadArray.append({nullptr, LoadEntry::Dead});
    if (file)
        m_strFileName = file->GetFilePath();
}

CArchive::~CArchive()
{
    if (m_detached || !m_file)
        return;
    // A loading archive is not flushed here, so its file stays wherever the last buffer fill left
    // it unless Close is called.
    if (!m_loading && !m_noFlushOnDelete) {
        try {
            Flush();
        } catch (...) {
            // A destructor must not throw; callers that care call Close() first.
        }
    }
}

void CArchive::ThrowArchive(int cause) const { AfxThrowArchiveException(cause, m_strFileName); }

void CArchive::Flush()
{
    if (m_detached || !m_file)
        return;
    if (m_loading) {
        // Give the unread buffered bytes back so the file position is exact.
        const size_t unread = m_bufEnd - m_bufPos;
        if (unread) {
            // If 4096 bytes were buffered and 100 consumed, the file is moved back 3996 bytes, to
            // just behind the last byte the caller read.
            m_file->Seek(-qint64(unread), CFile::current);
            m_bufPos = m_bufEnd = 0;
        }
    } else if (m_bufPos) {
        const size_t n = m_bufPos;
        // Emptied before the write, so that if Write throws, the destructor's Flush does not send
        // the same bytes a second time.
        m_bufPos = 0;
        m_file->Write(m_buf.data(), quint32(n));
    }
}

void CArchive::Close()
{
    // The flush has to come first, as Flush does nothing once the archive is detached.
    Flush();
    m_detached = true;
}

void CArchive::Abort()
{
    // Drops buffered output unwritten; being detached, the archive does not flush later either.
    m_bufPos = m_bufEnd = 0;
    m_detached = true;
}

void CArchive::fillBuffer()
{
    // Overwrites the buffer from its start, so it may run only when every buffered byte has been
    // consumed. An end of 0 tells Read that nothing is left.
    m_bufPos = 0;
    m_bufEnd = m_file ? m_file->Read(m_buf.data(), quint32(m_buf.size())) : 0;
}

quint32 CArchive::Read(void* buffer, quint32 count)
{
    if (!m_loading)
        ThrowArchive(CArchiveException::writeOnly);
    char* out = static_cast<char*>(buffer);
    quint32 done = 0;
    // Buffered bytes go out first. With a 4096-byte buffer holding 100 unread bytes, a request for
    // 10000 copies those 100 and then reads 9900 directly. The result can fall short at the end of
    // the file; ReadExact turns that into an exception.
    while (done < count) {
        if (m_bufPos == m_bufEnd) {
            const quint32 left = count - done;
            if (left >= m_buf.size()) {
                // Large reads go straight to the file.
                const quint32 n = m_file ? m_file->Read(out + done, left) : 0;
                done += n;
                break;
            }
            fillBuffer();
            if (m_bufEnd == 0)
                break;
        }
        const size_t n = std::min<size_t>(m_bufEnd - m_bufPos, count - done);
        std::memcpy(out + done, m_buf.data() + m_bufPos, n);
        m_bufPos += n;
        done += quint32(n);
    }
    return done;
}

void CArchive::ReadExact(void* buffer, quint32 count)
{
    if (Read(buffer, count) != count)
        ThrowArchive(CArchiveException::endOfFile);
}

void CArchive::writeSlow(const void* buffer, quint32 count)
{
    if (m_loading)
        ThrowArchive(CArchiveException::readOnly);
    const char* in = static_cast<const char*>(buffer);
    while (count) {
        if (m_bufPos == m_buf.size())
            Flush();
        // Large blocks bypass the buffer only while it is empty; otherwise they would reach the
        // file ahead of bytes written earlier.
        if (m_bufPos == 0 && count >= m_buf.size()) {
            m_file->Write(in, count);
            return;
        }
        const size_t n = std::min<size_t>(m_buf.size() - m_bufPos, count);
        std::memcpy(m_buf.data() + m_bufPos, in, n);
        m_bufPos += n;
        in += n;
        count -= quint32(n);
    }
}

quint64 CArchive::BytesRemaining() const
{
    if (!m_loading || !m_file)
        return 0;
    const quint64 len = m_file->GetLength();
    const quint64 pos = m_file->GetPosition();
    // The file position is already past the buffered bytes, so the unread ones are added back: in
    // a 5000-byte file, after a fill of 4096 with 100 consumed, 904 + 3996 = 4900 remain.
    return (len > pos ? len - pos : 0) + (m_bufEnd - m_bufPos);
}

void CArchive::EnsureAvailable(quint64 count) const
{
    if (count > BytesRemaining())
        ThrowArchive(CArchiveException::endOfFile);
}

QByteArray CArchive::ReadBytes(quint64 count)
{
    // Tests the count before allocating, so a damaged length ends in endOfFile rather than a huge
    // array.
    EnsureAvailable(count);
    QByteArray b;
    b.resize(qsizetype(count));
    ReadExact(b.data(), quint32(count));
    return b;
}

CArchive& CArchive::operator<<(float v)
{
    quint32 u;
    // Copies the bit pattern rather than converting the number, so the value reads back bit for
    // bit.
    std::memcpy(&u, &v, 4);
    return writeLE(u);
}
CArchive& CArchive::operator<<(double v)
{
    quint64 u;
    std::memcpy(&u, &v, 8);
    return writeLE(u);
}
CArchive& CArchive::operator<<(CTime t) { return writeLE(quint32(t.GetTime())); }

CArchive& CArchive::operator>>(qint8& v)
{
    quint8 u;
    readLE(u);
    v = qint8(u);
    return *this;
}
CArchive& CArchive::operator>>(qint16& v)
{
    quint16 u;
    readLE(u);
    v = qint16(u);
    return *this;
}
CArchive& CArchive::operator>>(qint32& v)
{
    quint32 u;
    readLE(u);
    v = qint32(u);
    return *this;
}
CArchive& CArchive::operator>>(qint64& v)
{
    quint64 u;
    readLE(u);
    v = qint64(u);
    return *this;
}
CArchive& CArchive::operator>>(float& v)
{
    quint32 u;
    readLE(u);
    std::memcpy(&v, &u, 4);
    return *this;
}
CArchive& CArchive::operator>>(double& v)
{
    quint64 u;
    readLE(u);
    std::memcpy(&v, &u, 8);
    return *this;
}
CArchive& CArchive::operator>>(CTime& t)
{
    quint32 u;
    readLE(u);
    // The 32 bits are taken as unsigned, so 0xFFFFFFFF becomes 4294967295 and not -1.
    t = CTime(qint64(u));
    return *this;
}

CArchive& CArchive::operator<<(const QString& s)
{
    // Counts UTF-16 units, not bytes or characters; a surrogate pair counts as two.
    const quint32 len = quint32(s.size());
    // The marker FF FE FF and the length, written at once.
    unsigned char head[10] = {0xFF, 0xFE, 0xFF};
    quint32 headLength = 4;
    // The length takes the shortest form: "ab" starts FF FE FF 02, and 300 units start FF FE FF FF
    // 2C 01. A length of 0xFFFE must use the 32-bit form, since the reader takes that word for the
    // wide marker.
    if (len < 255) {
        head[3] = quint8(len);
    } else if (len < 0xFFFE) {
        head[3] = 0xFF;
        qToLittleEndian(quint16(len), head + 4);
        headLength = 6;
    } else {
        head[3] = 0xFF;
        head[4] = head[5] = 0xFF;
        qToLittleEndian(len, head + 6);
        headLength = 10;
    }
    Write(head, headLength);
    if (len) {
        if constexpr (Q_BYTE_ORDER == Q_LITTLE_ENDIAN) {
            Write(s.utf16(), len * 2);
        } else {
            for (QChar c : s)
                *this << quint16(c.unicode());
        }
    }
    return *this;
}

quint32 CArchive::readStringLength(bool& wide)
{
    wide = false;
    // Each pass reads a length of growing width. The marker FF FE FF looks like the byte 0xFF
    // followed by the word 0xFFFE; it sets `wide`, and the second pass reads the real length.
    for (;;) {
        quint8 b;
        *this >> b;
        if (b < 0xFF)
            return b;
        quint16 w;
        *this >> w;
        if (w == 0xFFFE) {
            if (wide) // two markers in a row: not a string
                ThrowArchive(CArchiveException::badIndex);
            wide = true;
            continue;
        }
        if (w < 0xFFFF)
            return w;
        quint32 d;
        *this >> d;
        return d;
    }
}

CArchive& CArchive::operator>>(QString& s)
{
    bool wide = false;
    const quint32 len = readStringLength(wide);
    if (wide) {
        // Checked before the string is allocated. The product is formed in 64 bits because
        // 0x80000000 units would wrap to 0 bytes in 32.
        EnsureAvailable(quint64(len) * 2);
        QString r(qsizetype(len), Qt::Uninitialized);
        if (len) {
            ReadExact(r.data(), len * 2);
            if constexpr (Q_BYTE_ORDER != Q_LITTLE_ENDIAN) {
                for (QChar& c : r)
                    c = QChar(qFromLittleEndian(c.unicode()));
            }
        }
        s = r;
    } else {
        // Without the marker the text is one byte per character, so the length is also the byte
        // count.
        const QByteArray b = ReadBytes(len);
        s = DecodeCp1252(b);
    }
    return *this;
}

void CArchive::WriteCount(quint32 count)
{
    // 0xFFFF is the escape, so it cannot stand for itself: 65534 takes two bytes, 65535 takes six.
    if (count < 0xFFFF) {
        *this << quint16(count);
    } else {
        *this << quint16(0xFFFF) << count;
    }
}

quint32 CArchive::ReadCount()
{
    quint16 w;
    *this >> w;
    if (w != 0xFFFF)
        return w;
    quint32 d;
    *this >> d;
    return d;
}

// ---------------------------------------------------------------------------
// Tagged objects

void CArchive::WriteClass(const CRuntimeClass* cls)
{
    auto it = m_storeMap.constFind(cls);
    if (it != m_storeMap.constEnd()) {
        const quint32 n = it.value();
        // Class number 1 is written as 0x8001. Number 0x7FFF no longer fits and becomes the word
        // 0x7FFF followed by 0x80007FFF.
        if (n < kBigObjectTag) {
            *this << quint16(kClassTag | n);
        } else {
            *this << kBigObjectTag << quint32(kBigClassTag | n);
        }
        return;
    }
    const QByteArray name(cls->m_lpszClassName);
    *this << kNewClassTag << quint16(cls->m_wSchema) << quint16(name.size());
    Write(name.constData(), quint32(name.size()));
    m_storeMap.insert(cls, m_nextNumber++);
}

void CArchive::WriteObject(const CObject* object)
{
    if (!object) {
        *this << kNullTag;
        return;
    }
    // Objects are recognised by address, so one already written must stay alive until the archive
    // is finished; another object at a reused address would be stored as a reference to the first.
    auto it = m_storeMap.constFind(object);
    if (it != m_storeMap.constEnd()) {
        const quint32 n = it.value();
        if (n < kBigObjectTag) {
            *this << quint16(n);
        } else {
            *this << kBigObjectTag << n;
        }
        return;
    }
    WriteClass(object->GetRuntimeClass());
    // Numbered after its class and before its contents. An object that refers back to itself,
    // directly or through others, then finds its number and writes a reference instead of
    // recursing without end.
    m_storeMap.insert(object, m_nextNumber++);
    const_cast<CObject*>(object)->Serialize(*this);
}

void CArchive::mapLoaded(void* entry, int kind)
{
    if (quint32(m_loadArray.size()) >= kMaxMapCount)
        ThrowArchive(CArchiveException::badIndex);
    m_loadArray.append({entry, kind});
}

const CRuntimeClass* CArchive::classFromTag(quint16 tag, quint32 obTag)
{
    if (tag == kNewClassTag) {
        quint16 wSchema, nameLen;
        *this >> wSchema >> nameLen;
        // Bounds the name before any of it is read; a length of 0 or above 64 is refused as a bad
        // class.
        if (nameLen == 0 || nameLen > kMaxClassNameLength)
            ThrowArchive(CArchiveException::badClass);
        const QByteArray name = ReadBytes(nameLen);
        const CRuntimeClass* cls = CRuntimeClass::FromName(QString::fromLatin1(name));
        if (!cls)
            ThrowArchive(CArchiveException::badClass);
        if (cls->m_wSchema != wSchema)
            ThrowArchive(CArchiveException::badSchema);
        // Entered only after the class is known and its schema matches, in the same place in the
        // order where WriteClass numbers it.
        mapLoaded(const_cast<CRuntimeClass*>(cls), LoadEntry::Class);
        return cls;
    }
    if (!(obTag & kBigClassTag))
        ThrowArchive(CArchiveException::badIndex); // an object number where a class was expected
    const quint32 n = obTag & ~kBigClassTag;
    // The kind is tested as well as the range, because the slot holds an untyped pointer and an
    // object there would be cast to a class.
    if (n == 0 || n >= quint32(m_loadArray.size()) || m_loadArray[qsizetype(n)].kind != LoadEntry::Class)
        ThrowArchive(CArchiveException::badIndex);
    return static_cast<const CRuntimeClass*>(m_loadArray[qsizetype(n)].ptr);
}

void CArchive::readTag(quint16& tag, quint32& obTag)
{
    *this >> tag;
    if (tag == kBigObjectTag) {
        *this >> obTag;
    } else {
        // Moves the class bit from 0x8000 to 0x80000000, so short and long tags look alike
        // afterwards: 0x8001 becomes 0x80000001, and 2 stays 2. The new-class tag 0xFFFF comes out
        // as 0x80007FFF, which is why callers compare `tag` with it before using `obTag`.
        obTag = (quint32(tag & kClassTag) << 16) | (tag & 0x7FFF);
    }
}

const CRuntimeClass* CArchive::ReadClass(const CRuntimeClass* expected, unsigned* schema)
{
    quint16 tag;
    quint32 obTag;
    readTag(tag, obTag);
    const CRuntimeClass* cls = classFromTag(tag, obTag);
    if (expected && !cls->IsDerivedFrom(expected))
        ThrowArchive(CArchiveException::badClass);
    if (schema)
        *schema = cls->m_wSchema;
    return cls;
}

CObject* CArchive::ReadObject(const CRuntimeClass* expected)
{
    quint16 tag;
    quint32 obTag;
    readTag(tag, obTag);
    if (tag == kNullTag)
        return nullptr;
    // The new-class tag is excluded first, then a clear class bit means an object number.
    if (tag != kNewClassTag && !(obTag & kBigClassTag)) {
        // A reference to an object read before.
        const quint32 n = obTag;
        if (n == 0 || n >= quint32(m_loadArray.size()) || m_loadArray[qsizetype(n)].kind != LoadEntry::Object)
            ThrowArchive(CArchiveException::badIndex);
        CObject* o = static_cast<CObject*>(m_loadArray[qsizetype(n)].ptr);
        // The object was checked against the type expected at its first reading; this reader may
        // expect another, so it is checked again. The same pointer is returned for each reference,
        // so several holders can share one object.
        if (expected && !o->IsKindOf(expected))
            ThrowArchive(CArchiveException::badClass);
        return o;
    }
    const CRuntimeClass* cls = classFromTag(tag, obTag);
    // Refuses an unsuitable class before an object of it is created.
    if (expected && !cls->IsDerivedFrom(expected))
        ThrowArchive(CArchiveException::badClass);
    CObject* o = cls->CreateObject();
    if (!o)
        ThrowArchive(CArchiveException::badClass);
    // Entered before Serialize, matching WriteObject: in a fresh archive the first class is number
    // 1 and its object number 2, and references back to it from its own contents resolve.
    mapLoaded(o, LoadEntry::Object);
    // Keeps the index rather than a reference to the entry, because Serialize may read further
    // objects and make the array move.
    const qsizetype slot = m_loadArray.size() - 1;
    try {
        o->Serialize(*this);
    } catch (...) {
        // The number stays taken, but a later reference to it is a bad index.
        m_loadArray[slot] = {nullptr, LoadEntry::Dead};
        delete o;
        throw;
    }
    return o;
}
