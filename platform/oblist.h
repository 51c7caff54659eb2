#pragma once
// The object list every list of objects in the program is built on (card lists,
// key sets, box lists, pool lists): a doubly linked list of object pointers.
// Positions are the list's nodes: they stay valid while their element is in the
// list, whatever else is inserted or removed, and walking code steps along them
// directly. The list never owns its elements; destroying or emptying it frees only
// its nodes.
#include "platform/object.h"

#include <QtGlobal>

struct CObListNode {
    CObListNode* pNext = nullptr;
    CObListNode* pPrev = nullptr;
    CObject* data = nullptr;
};
// A place in a list; null means "none" (before the start or past the end).
using POSITION = CObListNode*;

class CObList : public CObject {
    DECLARE_DYNAMIC(CObList)
public:
    CObList() = default;
    ~CObList() override;
    CObList(const CObList&) = delete;
    CObList& operator=(const CObList&) = delete;

    qsizetype GetCount() const { return m_nCount; }
    bool IsEmpty() const { return m_nCount == 0; }

    // Null for an empty list.
    CObject* GetHead() const { return m_pHead ? m_pHead->data : nullptr; }
    CObject* GetTail() const { return m_pTail ? m_pTail->data : nullptr; }
    POSITION GetHeadPosition() const { return m_pHead; }
    POSITION GetTailPosition() const { return m_pTail; }

    // The element at `pos`; then `pos` moves to the next (previous) node, or null.
    // A null `pos` gives null.
    static CObject* GetNext(POSITION& pos);
    static CObject* GetPrev(POSITION& pos);
    static CObject* GetAt(POSITION pos) { return pos ? pos->data : nullptr; }
    static void SetAt(POSITION pos, CObject* element)
    {
        if (pos)
            pos->data = element;
    }

    POSITION AddHead(CObject* element);
    POSITION AddTail(CObject* element);
    // Null `pos` inserts at the head (before) or the tail (after).
    POSITION InsertBefore(POSITION pos, CObject* element);
    POSITION InsertAfter(POSITION pos, CObject* element);

    // `pos` must be a node of this list.
    void RemoveAt(POSITION pos);
    CObject* RemoveHead();
    CObject* RemoveTail();
    void RemoveAll();

    // The first node after `startAfter` (from the head when null) holding `element`.
    POSITION Find(const CObject* element, POSITION startAfter = nullptr) const;
    // The node at 0-based `index`, or null. Walks the list.
    POSITION FindIndex(qsizetype index) const;

    // Range-for over the elements, head to tail.
    class const_iterator {
    public:
        explicit const_iterator(POSITION p) : m_pos(p) {}
        CObject* operator*() const { return m_pos->data; }
        const_iterator& operator++()
        {
            m_pos = m_pos->pNext;
            return *this;
        }
        bool operator!=(const const_iterator& o) const { return m_pos != o.m_pos; }
        bool operator==(const const_iterator& o) const { return m_pos == o.m_pos; }

    private:
        POSITION m_pos;
    };
    const_iterator begin() const { return const_iterator(m_pHead); }
    const_iterator end() const { return const_iterator(nullptr); }

protected:
    // Told of every change of the nodes, after the list is relinked and the
    // count and change counter are updated, so a derived list can keep a view
    // of its nodes in step. A removed node is still allocated during the call.
    // The list's own destructor calls none of them.
    virtual void NodeInserted(POSITION) {}
    virtual void NodeRemoved(POSITION) {}
    virtual void AllNodesRemoved() {}

    // Counts every insertion and removal, so cached views of the list can tell
    // when they are out of date.
    quint64 m_nChanges = 0;

private:
    CObListNode* m_pHead = nullptr;
    CObListNode* m_pTail = nullptr;
    qsizetype m_nCount = 0;
};

// Starting at `pos`, the first element that is of class `cls` or derived from it;
// null when there is none. Without a class, the element at `pos`. `pos` does not
// move.
CObject* FindNextOfKind(POSITION pos, const CRuntimeClass* cls);

// Steps `pos` past elements until one of class `cls` (or derived) was passed and
// returns it; when none is left, `pos` becomes null and so is the result. Without
// a class, the plain step to the next element.
CObject* GetNextOfKind(POSITION& pos, const CRuntimeClass* cls);

// The typed forms: T is the class looked for.
template <class T>
T* FindNextOfKind(POSITION pos)
{
    return static_cast<T*>(FindNextOfKind(pos, T::GetThisClass()));
}
template <class T>
T* GetNextOfKind(POSITION& pos)
{
    return static_cast<T*>(GetNextOfKind(pos, T::GetThisClass()));
}

// Deletes every element of a list that owns its elements (each once in it) and
// empties the list.
void DeleteElements(CObList& list);
