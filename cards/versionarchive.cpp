#include "cards/versionarchive.h"

int CVersionArchive::VersionOf(const CArchive& ar)
{
    const auto* v = dynamic_cast<const CVersionArchive*>(&ar);
    return v ? v->m_nVersion : kCurrentVersion;
}

const CardOwner* CVersionArchive::CardOwnerOf(const CArchive& ar)
{
    const auto* v = dynamic_cast<const CVersionArchive*>(&ar);
    return v ? v->m_pCardOwner : nullptr;
}

bool CVersionArchive::IsOwnClipboard(const CArchive& ar)
{
    const auto* v = dynamic_cast<const CVersionArchive*>(&ar);
    return v && v->m_bOwnClipboard;
}

bool CVersionArchive::ClaimObject(const CObject* object)
{
    if (m_claimed.contains(object))
        return false;
    m_claimed.insert(object);
    return true;
}
