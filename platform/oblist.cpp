#include "platform/oblist.h"

#include "platform/archive.h"

#include <QSet>

IMPLEMENT_DYNAMIC(CObList, CObject)

void CObList::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar.WriteCount(quint32(m_list.size()));
        for (CObject* o : std::as_const(m_list))
            ar.WriteObject(o);
        return;
    }
    const quint32 count = ar.ReadCount();
    for (quint32 i = 0; i < count; ++i) {
        // Each element takes at least its two-byte tag.
        ar.EnsureAvailable(2);
        m_list.append(ar.ReadObject(nullptr));
    }
}

void ClearObList(CObList& list, bool deleteElements)
{
    if (deleteElements) {
        // An element may stand in the list more than once (an archive can refer to
        // an object read before): delete each one once.
        QSet<CObject*> seen;
        for (CObject* o : list) {
            if (o && !seen.contains(o)) {
                seen.insert(o);
                delete o;
            }
        }
    }
    list.RemoveAll();
}
