#pragma once
// Helpers for the card tests: storing and loading through versioned archives
// over memory files.
#include "cards/versionarchive.h"
#include "platform/file.h"

#include <QByteArray>
#include <QString>
#include <cerrno>
#include <functional>

namespace cardtest {

// The bytes `write` puts into a store archive (clipboard form when asked).
inline QByteArray Store(const std::function<void(CVersionArchive&)>& write, bool clipboard = false)
{
    CMemFile f;
    CVersionArchive ar(&f, CArchive::store);
    ar.m_bOwnClipboard = clipboard;
    write(ar);
    ar.Close();
    return f.Data();
}

// Runs `read` on a load archive over `bytes` with the version given; returns the
// number of bytes left unread.
inline quint64 Load(const QByteArray& bytes, int version, const std::function<void(CVersionArchive&)>& read,
                    bool clipboard = false)
{
    CMemFile f(bytes);
    CVersionArchive ar(&f, CArchive::load);
    ar.m_nVersion = version;
    ar.m_bOwnClipboard = clipboard;
    read(ar);
    return ar.BytesRemaining();
}

// While it lives, the file layer refuses with EACCES every opening for
// writing of a path the rule names, as for a write-protected file or folder
// (whose permissions would not bind a super-user running the tests).
class RefuseWriting : public CFileAccessChecker {
public:
    explicit RefuseWriting(std::function<bool(const QString&)> rule) : m_rule(std::move(rule))
    {
        m_previous = SetFileAccessChecker(this);
    }
    ~RefuseWriting() override { SetFileAccessChecker(m_previous); }
    RefuseWriting(const RefuseWriting&) = delete;
    RefuseWriting& operator=(const RefuseWriting&) = delete;

    int CheckOpen(const QString& path, unsigned flags) override
    {
        const bool writing = (flags & (CFile::modeWrite | CFile::modeReadWrite)) != 0;
        return writing && m_rule(path) ? EACCES : 0;
    }

private:
    std::function<bool(const QString&)> m_rule;
    CFileAccessChecker* m_previous = nullptr;
};

} // namespace cardtest
