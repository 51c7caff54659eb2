#pragma once
// A buffered little-endian reader or writer over a CFile, in load or store mode,
// with the byte forms every file of the program is made of:
//  - integers of 1, 2, 4 and 8 bytes, two's complement;
//  - times as 32-bit seconds since 1970 (read as unsigned);
//  - strings behind the marker FF FE FF (16-bit characters) with a 1-, 3- or
//    7-byte length, or, on reading only, the same length without the marker
//    followed by Windows-1252 bytes;
//  - counts of object lists as a word, or FFFF and a 32-bit count;
//  - tagged objects, classes and objects numbered together per archive from 1.
// Every length or count read is checked against the bytes that remain: damaged
// data throws CArchiveException (endOfFile, badIndex, badClass, badSchema) and
// never allocates more than the data could hold.
#include "platform/ctime.h"
#include "platform/exceptions.h"
#include "platform/object.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QtEndian>
#include <cstring>
#include <vector>

class CFile;

// The buffer of an archive written straight into a large file on disk: big
// enough that the file sees few writes, small enough to stay in the cache.
constexpr int kLargeFileArchiveBuffer = 1 << 18;

class CArchive {
public:
    enum Mode : unsigned { store = 0, load = 1, bNoFlushOnDelete = 2 };

    CArchive(CFile* file, unsigned mode, int bufferSize = 4096, void* buffer = nullptr);
    virtual ~CArchive();
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    bool IsLoading() const { return m_loading; }
    bool IsStoring() const { return !m_loading; }
    CFile* GetFile() const { return m_file; }

    // Writes out what is buffered (store) or gives unread buffered bytes back to the file (load).
    void Flush();
    // Flushes and detaches from the file; the file stays open.
    void Close();
    // Detaches without writing the buffer.
    void Abort();

    // Raw bytes.
    quint32 Read(void* buffer, quint32 count);
    void ReadExact(void* buffer, quint32 count); // throws endOfFile when short
    void Write(const void* buffer, quint32 count)
    {
        // Most writes are a few bytes that fit the buffer.
        if (!m_loading && count <= m_buf.size() - m_bufPos) {
            std::memcpy(m_buf.data() + m_bufPos, buffer, count);
            m_bufPos += count;
            return;
        }
        writeSlow(buffer, count);
    }
    QByteArray ReadBytes(quint64 count); // checked against what remains

    // Bytes left to read: the file's remaining bytes plus what is buffered.
    quint64 BytesRemaining() const;
    // Throws endOfFile unless at least `count` bytes remain.
    void EnsureAvailable(quint64 count) const;

    CArchive& operator<<(quint8 v) { return writeLE(v); }
    CArchive& operator<<(qint8 v) { return writeLE(quint8(v)); }
    CArchive& operator<<(quint16 v) { return writeLE(v); }
    CArchive& operator<<(qint16 v) { return writeLE(quint16(v)); }
    CArchive& operator<<(quint32 v) { return writeLE(v); }
    CArchive& operator<<(qint32 v) { return writeLE(quint32(v)); }
    CArchive& operator<<(quint64 v) { return writeLE(v); }
    CArchive& operator<<(qint64 v) { return writeLE(quint64(v)); }
    CArchive& operator<<(float v);
    CArchive& operator<<(double v);
    CArchive& operator<<(CTime t);
    CArchive& operator<<(const QString& s);
    CArchive& operator<<(const char*) = delete;

    CArchive& operator>>(quint8& v) { return readLE(v); }
    CArchive& operator>>(qint8& v);
    CArchive& operator>>(quint16& v) { return readLE(v); }
    CArchive& operator>>(qint16& v);
    CArchive& operator>>(quint32& v) { return readLE(v); }
    CArchive& operator>>(qint32& v);
    CArchive& operator>>(quint64& v) { return readLE(v); }
    CArchive& operator>>(qint64& v);
    CArchive& operator>>(float& v);
    CArchive& operator>>(double& v);
    CArchive& operator>>(CTime& t);
    CArchive& operator>>(QString& s);

    // Object-list counts.
    void WriteCount(quint32 count);
    quint32 ReadCount();

    // Tagged objects. ReadObject checks that what it reads is of `expected` (or a
    // class derived from it); null `expected` accepts any registered class.
    void WriteObject(const CObject* object);
    CObject* ReadObject(const CRuntimeClass* expected);
    void WriteClass(const CRuntimeClass* cls);
    const CRuntimeClass* ReadClass(const CRuntimeClass* expected = nullptr, unsigned* schema = nullptr);

    template <class T>
    T* ReadObjectOf()
    {
        return static_cast<T*>(ReadObject(T::GetThisClass()));
    }

    // The name reported with archive exceptions.
    QString m_strFileName;

protected:
    [[noreturn]] void ThrowArchive(int cause) const;

private:
    template <class T>
    CArchive& writeLE(T v)
    {
        const T le = qToLittleEndian(v);
        Write(&le, sizeof(T));
        return *this;
    }
    template <class T>
    CArchive& readLE(T& v)
    {
        unsigned char b[sizeof(T)];
        ReadExact(b, sizeof(T));
        quint64 r = 0;
        for (size_t i = 0; i < sizeof(T); ++i)
            r |= static_cast<quint64>(b[i]) << (8 * i);
        v = static_cast<T>(r);
        return *this;
    }
    void writeSlow(const void* buffer, quint32 count);
    void fillBuffer();
    quint32 readStringLength(bool& wide);
    void mapLoaded(void* entry, int kind);
    void readTag(quint16& tag, quint32& obTag);
    const CRuntimeClass* classFromTag(quint16 tag, quint32 obTag);

    CFile* m_file;
    bool m_loading;
    bool m_noFlushOnDelete;
    bool m_detached = false;
    std::vector<char> m_buf;
    size_t m_bufPos = 0; // load: next byte to hand out; store: bytes waiting
    size_t m_bufEnd = 0; // load: bytes in the buffer

    // Tagged-object numbering: on store, object or class address -> number; on
    // load, number -> entry (a class record or an object).
    QHash<const void*, quint32> m_storeMap;
    struct LoadEntry {
        enum Kind { Dead, Class, Object };
        void* ptr;
        int kind;
    };
    QList<LoadEntry> m_loadArray; // index 0 is the null object
    quint32 m_nextNumber = 1;
};
