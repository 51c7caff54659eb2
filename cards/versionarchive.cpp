/*
 * Answers what card records ask of an archive that they know only as a CArchive: its version, its
 * owner and whether it holds clipboard data. The questions fall back to defaults for a plain
 * archive, while Require throws.
 */
#include "cards/versionarchive.h"

#include "platform/exceptions.h"

#include <typeinfo>

namespace {

// Card records ask this several times each: the archive is nearly always a
// CVersionArchive itself, which its exact type tells faster than a full cast.
const CVersionArchive* asVersioned(const CArchive& ar)
{
    if (typeid(ar) == typeid(CVersionArchive))
        return static_cast<const CVersionArchive*>(&ar);
    return dynamic_cast<const CVersionArchive*>(&ar);
}

} // namespace

// The cast drops only the const that asVersioned added; the caller's archive was not const.
CVersionArchive& CVersionArchive::Require(CArchive& ar)
{
    const CVersionArchive* v = asVersioned(ar);
    if (!v)
        AfxThrowArchiveException(CArchiveException::genericException, ar.m_strFileName);
    return const_cast<CVersionArchive&>(*v);
}

int CVersionArchive::VersionOf(const CArchive& ar)
{
    const CVersionArchive* v = asVersioned(ar);
    return v ? v->m_nVersion : kCurrentVersion;
}

const CardOwner* CVersionArchive::CardOwnerOf(const CArchive& ar)
{
    const CVersionArchive* v = asVersioned(ar);
    return v ? v->m_pCardOwner : nullptr;
}

bool CVersionArchive::IsOwnClipboard(const CArchive& ar)
{
    const CVersionArchive* v = asVersioned(ar);
    return v && v->m_bOwnClipboard;
}

// Identity is by address, so an object must not be freed and its address reused while the archive
// lives.
bool CVersionArchive::ClaimObject(const CObject* object)
{
    if (m_claimed.contains(object))
        return false;
    m_claimed.insert(object);
    return true;
}

void WriteCount16(CArchive& ar, qsizetype count)
{
    // 65535 still fits; 65536 would be written as 0.
    if (count > 0xFFFF)
        AfxThrowArchiveException(CArchiveException::genericException, ar.m_strFileName);
    ar << quint16(count);
}
