/*
 * Implements the disk file, the memory file and whole-file reading that archives use. A disk file
 * works in one of two modes chosen by Open: a QSaveFile in m_save for writing a file anew, or a
 * plain descriptor in m_fd for everything else, and the other methods test m_save first. Data
 * written through m_save needs Close or Commit to complete the save, while descriptor writes go
 * straight to the file. The memory file keeps its length apart from its buffer size, so bytes
 * beyond the length carry no meaning.
 */
#include "platform/file.h"

#include <QFile>
#include <QSaveFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <new>
#include <utility>

namespace {
// QSaveFile reports its own error categories, so this turns them into errno values that
// OsErrorToCause can classify; a ResourceError becomes ENOSPC and then diskFull. The fallbacks
// keep the result nonzero, since 0 would map to the cause none.
int saveFileErrno(const QSaveFile& f)
{
    switch (f.error()) {
    case QFileDevice::PermissionsError: return EACCES;
    case QFileDevice::ResourceError: return ENOSPC;
    case QFileDevice::OpenError: return errno ? errno : EACCES;
    default: return errno ? errno : EIO;
    }
}
CFileAccessChecker* g_accessChecker = nullptr;
} // namespace

bool IsUsablePath(const QString& path) { return !path.contains(QChar(u'\0')); }

CFileAccessChecker* SetFileAccessChecker(CFileAccessChecker* checker)
{
    // Handing back the previous checker lets a caller restore it afterwards.
    return std::exchange(g_accessChecker, checker);
}

CDiskFile::CDiskFile() = default;

CDiskFile::CDiskFile(const QString& path, unsigned flags)
{
    CFileException e;
    if (!Open(path, flags, &e))
        throw e;
}

// A pending save is cancelled here, not committed, so an exception that unwinds past the file does
// not complete a half-written save.
CDiskFile::~CDiskFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
    if (m_save)
        m_save->cancelWriting();
}

bool CDiskFile::Open(const QString& path, unsigned flags, CFileException* error)
{
    // Stored before any check, because later exceptions from this object take their file name from
    // it.
    m_strFileName = path;
    auto fail = [&](int cause, int err) {
        if (error)
            *error = CFileException(cause, err, path);
        return false;
    };
    if (!IsUsablePath(path))
        return fail(CFileException::badPath, EINVAL);
    if (g_accessChecker)
        if (const int err = g_accessChecker->CheckOpen(path, flags))
            return fail(CFileException::OsErrorToCause(err), err);
    const bool write = (flags & (modeWrite | modeReadWrite)) != 0;
    // Chooses the mode: modeWrite with modeCreate (0x1001) goes through QSaveFile, while adding
    // modeNoTruncate (0x3001) opens the existing file in place through the descriptor path below.
    if (write && (flags & modeCreate) && !(flags & modeNoTruncate)) {
        m_save = std::make_unique<QSaveFile>(path);
        // Also writes where the folder forbids new files but the file itself is writable.
        m_save->setDirectWriteFallback(true);
        // Cleared so that saveFileErrno cannot pick up a number left by an earlier, unrelated
        // call.
        errno = 0;
        if (!m_save->open(QIODevice::WriteOnly)) {
            const int err = saveFileErrno(*m_save);
            // IsOpen and the other methods take a non-null m_save as an open file, so it must go
            // when opening fails.
            m_save.reset();
            if (error)
                *error = CFileException(CFileException::OsErrorToCause(err), err, path);
            return false;
        }
        return true;
    }
    int oflags = write ? ((flags & modeReadWrite) ? O_RDWR : O_WRONLY) : O_RDONLY;
    if (flags & modeCreate)
        oflags |= O_CREAT;
    oflags |= O_CLOEXEC;
    const QByteArray native = QFile::encodeName(path);
    m_fd = ::open(native.constData(), oflags, 0666);
    if (m_fd < 0) {
        const int err = errno;
        if (error)
            *error = CFileException(CFileException::OsErrorToCause(err), err, path);
        return false;
    }
    struct stat st {};
    // The system lets a directory be opened for reading, so success alone does not prove a file.
    // The cause is given directly because OsErrorToCause would turn EISDIR into genericException.
    if (::fstat(m_fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(m_fd);
        m_fd = -1;
        if (error)
            *error = CFileException(CFileException::accessDenied, EISDIR, path);
        return false;
    }
    return true;
}

quint64 CDiskFile::GetPosition() const
{
    if (m_save)
        return quint64(m_save->pos());
    const off_t p = ::lseek(m_fd, 0, SEEK_CUR);
    return p < 0 ? 0 : quint64(p);
}

quint64 CDiskFile::GetLength() const
{
    if (m_save)
        return quint64(m_save->size());
    struct stat st {};
    if (::fstat(m_fd, &st) != 0)
        return 0;
    return quint64(st.st_size);
}

quint64 CDiskFile::Seek(qint64 offset, SeekPosition from)
{
    if (m_save) {
        // QSaveFile seeks to absolute positions only, so the offset is added to its base: -10 from
        // the end of 100 bytes gives 90.
        qint64 base = from == begin ? 0 : from == current ? m_save->pos() : m_save->size();
        if (!m_save->seek(base + offset))
            AfxThrowFileException(CFileException::badSeek, EINVAL, m_strFileName);
        return quint64(m_save->pos());
    }
    const int whence = from == begin ? SEEK_SET : from == current ? SEEK_CUR : SEEK_END;
    const off_t p = ::lseek(m_fd, off_t(offset), whence);
    if (p < 0)
        AfxThrowFileException(CFileException::badSeek, errno, m_strFileName);
    return quint64(p);
}

void CDiskFile::SetLength(quint64 length)
{
    if (m_save) {
        if (!m_save->resize(qint64(length)))
            CFileException::ThrowOsError(saveFileErrno(*m_save), m_strFileName);
        return;
    }
    if (::ftruncate(m_fd, off_t(length)) != 0)
        CFileException::ThrowOsError(errno, m_strFileName);
}

quint32 CDiskFile::Read(void* buffer, quint32 count)
{
    // The save file is opened write-only, so reading from it is refused as an access error.
    if (m_save)
        AfxThrowFileException(CFileException::accessDenied, EBADF, m_strFileName);
    quint32 done = 0;
    // One system call may deliver fewer bytes than asked for, or be interrupted by a signal, so
    // the loop goes on until the count is met or the file ends. A short result therefore means end
    // of file.
    while (done < count) {
        const ssize_t n = ::read(m_fd, static_cast<char*>(buffer) + done, count - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            CFileException::ThrowOsError(errno, m_strFileName);
        }
        if (n == 0)
            break;
        done += quint32(n);
    }
    return done;
}

void CDiskFile::Write(const void* buffer, quint32 count)
{
    if (m_save) {
        if (m_save->write(static_cast<const char*>(buffer), count) != qint64(count))
            CFileException::ThrowOsError(saveFileErrno(*m_save), m_strFileName);
        return;
    }
    quint32 done = 0;
    // Partial writes continue from where they stopped; returning normally means all `count` bytes
    // were accepted.
    while (done < count) {
        const ssize_t n = ::write(m_fd, static_cast<const char*>(buffer) + done, count - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            CFileException::ThrowOsError(errno, m_strFileName);
        }
        done += quint32(n);
    }
}

void CDiskFile::Flush()
{
    if (m_save && !m_save->flush())
        CFileException::ThrowOsError(saveFileErrno(*m_save), m_strFileName);
}

void CDiskFile::Commit()
{
    if (!m_save)
        return;
    // Taken out of the member first, so the object is closed even when the commit throws, and a
    // second Commit or Close does nothing.
    std::unique_ptr<QSaveFile> f = std::move(m_save);
    errno = 0;
    if (!f->commit())
        CFileException::ThrowOsError(saveFileErrno(*f), m_strFileName);
}

void CDiskFile::Abort()
{
    if (m_save) {
        m_save->cancelWriting();
        m_save.reset();
    }
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

void CDiskFile::Close()
{
    // Closing a save can throw, since this is where the target gets replaced; callers must not
    // take the data as saved before it returns.
    if (m_save) {
        Commit();
        return;
    }
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

QByteArray ReadWholeFile(const QString& path)
{
    CDiskFile disk(path, CFile::modeRead);
    QByteArray bytes = ReadAllBytes(disk);
    disk.Close();
    return bytes;
}

// ---------------------------------------------------------------------------

QByteArray ReadAllBytes(CFile& file)
{
    const quint64 length = file.GetLength();
    const quint64 pos = file.GetPosition();
    // A position beyond the end counts as nothing left; the unsigned subtraction would otherwise
    // wrap to a huge size.
    const quint64 left = length > pos ? length - pos : 0;
    if (left > quint64(std::numeric_limits<qsizetype>::max() / 2))
        AfxThrowMemoryException();
    QByteArray bytes;
    try {
        bytes.resize(qsizetype(left));
    } catch (const std::bad_alloc&) {
        AfxThrowMemoryException();
    }
    quint64 done = 0;
    while (done < left) {
        // Read takes a 32-bit count, so large files go in pieces of at most 1 GiB: 2.5 GiB takes
        // reads of 1, 1 and 0.5.
        const quint32 chunk = quint32(qMin<quint64>(left - done, 1u << 30));
        const quint32 n = file.Read(bytes.data() + done, chunk);
        if (n == 0)
            break;
        done += n;
    }
    // Drops the unfilled tail when the file ended before its reported length.
    bytes.truncate(qsizetype(done));
    return bytes;
}

// ---------------------------------------------------------------------------

CMemFile::CMemFile(quint32 growBytes) : m_growBytes(growBytes ? growBytes : 1024) {}

// A step of 0 is replaced by 1024, because GrowFile's loop would never advance with it.
CMemFile::CMemFile(const QByteArray& data, quint32 growBytes) : m_growBytes(growBytes ? growBytes : 1024)
{
    SetData(data);
}

void CMemFile::SetData(const QByteArray& data)
{
    m_buffer = data;
    m_length = quint64(data.size());
    m_pos = 0;
}

void CMemFile::AdoptBuffer(QByteArray&& bytes)
{
    m_buffer = std::move(bytes);
    m_length = quint64(m_buffer.size());
    m_pos = 0;
}

void CMemFile::SwapContents(CMemFile& other) noexcept
{
    m_buffer.swap(other.m_buffer);
    std::swap(m_length, other.m_length);
    std::swap(m_pos, other.m_pos);
}

void CMemFile::GrowFile(quint64 newLength)
{
    if (newLength <= quint64(m_buffer.size()))
        return;
    // Steps count from the current size: with steps of 1024, a request for 1500 bytes grows an
    // empty buffer to 2048, but a 100-byte one to 2148.
    quint64 size = quint64(m_buffer.size());
    while (size < newLength)
        size += m_growBytes;
    if (size > quint64(std::numeric_limits<qsizetype>::max() / 2))
        AfxThrowMemoryException();
    try {
        // Room for exactly the new size: the steps are the file's own growth,
        // and the byte array's growth on top of them would double the memory a
        // file of one step takes.
        m_buffer.reserve(qsizetype(size));
        m_buffer.resize(qsizetype(size));
    } catch (const std::bad_alloc&) {
        AfxThrowMemoryException();
    }
}

quint64 CMemFile::Seek(qint64 offset, SeekPosition from)
{
    const qint64 base = from == begin ? 0 : from == current ? qint64(m_pos) : qint64(m_length);
    // Positions past the length are allowed and change nothing yet; a later Write fills the gap,
    // and Read returns 0 there.
    const qint64 p = base + offset;
    if (p < 0)
        AfxThrowFileException(CFileException::badSeek, EINVAL, m_strFileName);
    m_pos = quint64(p);
    return m_pos;
}

void CMemFile::SetLength(quint64 length)
{
    GrowFile(length);
    // The buffer may still hold old bytes from before a shrink or unset ones from Reserve, so the
    // newly exposed range is zeroed.
    if (length > m_length)
        std::memset(m_buffer.data() + m_length, 0, size_t(length - m_length));
    m_length = length;
    if (m_pos > m_length)
        m_pos = m_length;
}

quint32 CMemFile::Read(void* buffer, quint32 count)
{
    // Also keeps the subtraction below from wrapping when the position lies past the length.
    if (m_pos >= m_length)
        return 0;
    const quint64 n = std::min<quint64>(count, m_length - m_pos);
    std::memcpy(buffer, m_buffer.constData() + m_pos, size_t(n));
    m_pos += n;
    return quint32(n);
}

void CMemFile::Write(const void* buffer, quint32 count)
{
    if (count == 0)
        return;
    const quint64 end = m_pos + count;
    // Growing comes before any change to length or position, so a memory exception leaves both as
    // they were.
    GrowFile(end);
    // Zeroes the gap left by a seek: with length 10 and position 20, writing 4 bytes clears 10 to
    // 19 and makes the length 24.
    if (m_pos > m_length)
        std::memset(m_buffer.data() + m_length, 0, size_t(m_pos - m_length));
    std::memcpy(m_buffer.data() + m_pos, buffer, count);
    m_pos = end;
    if (end > m_length)
        m_length = end;
}
