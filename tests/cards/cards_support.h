#pragma once
// Helpers for the card tests: storing and loading through versioned archives
// over memory files.
#include "cards/versionarchive.h"
#include "platform/file.h"

#include <QByteArray>
#include <QString>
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

} // namespace cardtest
