#pragma once
// Files an archive reads or writes: a disk file and a growing memory file.
#include "platform/exceptions.h"

#include <QByteArray>
#include <QString>
#include <memory>

class QSaveFile;

class CFile {
public:
    enum OpenFlags : unsigned {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        modeCreate = 0x1000,
        modeNoTruncate = 0x2000,
    };
    enum SeekPosition { begin = 0, current = 1, end = 2 };

    virtual ~CFile() = default;

    virtual quint64 GetPosition() const = 0;
    virtual quint64 GetLength() const = 0;
    virtual quint64 Seek(qint64 offset, SeekPosition from) = 0;
    void SeekToBegin() { Seek(0, begin); }
    quint64 SeekToEnd() { return Seek(0, end); }
    virtual void SetLength(quint64 length) = 0;
    // Reads up to `count` bytes; returns how many were read (0 at the end).
    virtual quint32 Read(void* buffer, quint32 count) = 0;
    virtual void Write(const void* buffer, quint32 count) = 0;
    virtual void Flush() {}
    virtual void Close() {}

    virtual QString GetFilePath() const { return m_strFileName; }
    virtual void SetFilePath(const QString& path) { m_strFileName = path; }

protected:
    QString m_strFileName;
};

// Whether a path read from a file can name a file at all. A path holding a
// NUL character cannot: the system would take the part before it and open
// another file or a folder. Such a path counts as missing.
bool IsUsablePath(const QString& path);

// The file layer's seam for tests: an object asked before every disk file is
// opened, which may refuse the opening as the system would (for example with
// EACCES for a write-protected file, which binds no super-user). The program
// installs none.
class CFileAccessChecker {
public:
    virtual ~CFileAccessChecker() = default;
    // 0 lets the opening go on; otherwise the errno it fails with.
    virtual int CheckOpen(const QString& path, unsigned flags) = 0;
};
// Installs the checker (not owned; null removes it); returns the previous one.
CFileAccessChecker* SetFileAccessChecker(CFileAccessChecker* checker);

// A file on disk. Opening for writing with modeCreate goes through a temporary
// file beside the target that replaces it on Commit() (the "safe save"); without
// Commit() the target is left untouched. Failures throw CFileException with the
// cause of the operating system's error.
class CDiskFile : public CFile {
public:
    CDiskFile();
    CDiskFile(const QString& path, unsigned flags);
    ~CDiskFile() override;

    // Returns false (and fills `error` when given) instead of throwing.
    bool Open(const QString& path, unsigned flags, CFileException* error = nullptr);
    bool IsOpen() const { return m_fd >= 0 || m_save; }

    quint64 GetPosition() const override;
    quint64 GetLength() const override;
    quint64 Seek(qint64 offset, SeekPosition from) override;
    void SetLength(quint64 length) override;
    quint32 Read(void* buffer, quint32 count) override;
    void Write(const void* buffer, quint32 count) override;
    void Flush() override;
    // Closes a file opened for reading, or commits one opened for writing.
    void Close() override;
    // Writes the temporary file over the target; throws on failure.
    void Commit();
    // Drops what was written; the target stays as it was.
    void Abort();

private:
    int m_fd = -1;
    std::unique_ptr<QSaveFile> m_save;
};

// Every byte from the file's position to its end; a file too large for memory
// throws the memory exception.
QByteArray ReadAllBytes(CFile& file);
// Every byte of the file at `path`; failures throw the file exception of their
// cause (or the memory exception).
QByteArray ReadWholeFile(const QString& path);

// A file in memory whose buffer grows in steps of `growBytes`.
class CMemFile : public CFile {
public:
    explicit CMemFile(quint32 growBytes = 1024);
    CMemFile(const QByteArray& data, quint32 growBytes = 1024);

    quint64 GetPosition() const override { return m_pos; }
    quint64 GetLength() const override { return m_length; }
    quint64 Seek(qint64 offset, SeekPosition from) override;
    void SetLength(quint64 length) override;
    quint32 Read(void* buffer, quint32 count) override;
    void Write(const void* buffer, quint32 count) override;

    // The bytes held, from the start to the length.
    QByteArray Data() const { return QByteArray(m_buffer.constData(), qsizetype(m_length)); }
    const char* ConstData() const { return m_buffer.constData(); }
    void SetData(const QByteArray& data);
    // Makes room for `length` bytes, in the file's steps, without changing the
    // length or clearing anything: for a file about to be written that long.
    void Reserve(quint64 length) { GrowFile(length); }
    quint64 GetBufferSize() const { return quint64(m_buffer.size()); }
    // The bytes allocated for the buffer (at least its size).
    quint64 GetBufferCapacity() const { return quint64(m_buffer.capacity()); }
    quint32 GetGrowBytes() const { return m_growBytes; }

protected:
    void GrowFile(quint64 newLength);
    // Takes `bytes` as the whole buffer, exactly as allocated, and as the
    // file's contents; the position goes to 0.
    void AdoptBuffer(QByteArray&& bytes);
    // Exchanges buffer, length and position with `other`.
    void SwapContents(CMemFile& other) noexcept;

    QByteArray m_buffer;
    quint64 m_length = 0;
    quint64 m_pos = 0;
    quint32 m_growBytes;
};
