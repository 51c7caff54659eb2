#pragma once
// The object list every list of objects in the program is built on (card lists,
// key sets, clipboard packets): an ordered list of object pointers. The list does
// not own its elements; ClearObList deletes them when asked.
#include "platform/object.h"

#include <QList>
#include <algorithm>

class CObList : public CObject {
    DECLARE_DYNAMIC(CObList)
public:
    CObList() = default;
    ~CObList() override = default;
    CObList(const CObList&) = delete;
    CObList& operator=(const CObList&) = delete;

    qsizetype GetCount() const { return m_list.size(); }
    bool IsEmpty() const { return m_list.isEmpty(); }

    void AddTail(CObject* o) { m_list.append(o); }
    void AddHead(CObject* o) { m_list.prepend(o); }
    CObject* GetHead() const { return m_list.isEmpty() ? nullptr : m_list.first(); }
    CObject* GetTail() const { return m_list.isEmpty() ? nullptr : m_list.last(); }
    CObject* RemoveHead() { return m_list.isEmpty() ? nullptr : m_list.takeFirst(); }
    CObject* RemoveTail() { return m_list.isEmpty() ? nullptr : m_list.takeLast(); }

    // Index-based access; an index outside the list gives null or does nothing.
    CObject* GetAt(qsizetype index) const { return index >= 0 && index < m_list.size() ? m_list[index] : nullptr; }
    void SetAt(qsizetype index, CObject* o)
    {
        if (index >= 0 && index < m_list.size())
            m_list[index] = o;
    }
    void InsertAt(qsizetype index, CObject* o) { m_list.insert(std::clamp<qsizetype>(index, 0, m_list.size()), o); }
    CObject* RemoveAt(qsizetype index)
    {
        return index >= 0 && index < m_list.size() ? m_list.takeAt(index) : nullptr;
    }
    // The index of the first element that is `o`, or -1.
    qsizetype Find(const CObject* o) const { return m_list.indexOf(const_cast<CObject*>(o)); }
    void RemoveAll() { m_list.clear(); }

    QList<CObject*>::const_iterator begin() const { return m_list.cbegin(); }
    QList<CObject*>::const_iterator end() const { return m_list.cend(); }

    // The framework's object-list form: the count, then each element as a tagged
    // object. Reading appends; any registered class is accepted.
    void Serialize(CArchive& ar) override;

protected:
    QList<CObject*> m_list;
};

// Deletes every element through its virtual destructor when `deleteElements` is
// true, then empties the list.
void ClearObList(CObList& list, bool deleteElements);
inline void ClearObList(CObList* list, bool deleteElements)
{
    if (list)
        ClearObList(*list, deleteElements);
}
