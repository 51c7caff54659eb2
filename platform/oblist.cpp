/*
 * Links, walks and frees the nodes of a doubly linked list of object pointers. AddHead and AddTail
 * go through the two insert methods, RemoveHead and RemoveTail through RemoveAt, so links, ends,
 * count, change counter and hook calls are kept in step there; RemoveAll does the same for the
 * whole chain at once.
 */
#include "platform/oblist.h"


IMPLEMENT_DYNAMIC(CObList, CObject)

CObList::~CObList()
{
    // `next` is read before its node is freed. No hook is called, since a virtual call from here
    // would no longer reach a derived class.
    for (CObListNode* n = m_pHead; n;) {
        CObListNode* next = n->pNext;
        delete n;
        n = next;
    }
}

CObject* CObList::GetNext(POSITION& pos)
{
    if (!pos)
        return nullptr;
    CObject* o = pos->data;
    pos = pos->pNext;
    return o;
}

CObject* CObList::GetPrev(POSITION& pos)
{
    if (!pos)
        return nullptr;
    CObject* o = pos->data;
    pos = pos->pPrev;
    return o;
}

POSITION CObList::AddHead(CObject* element) { return InsertBefore(m_pHead, element); }
POSITION CObList::AddTail(CObject* element) { return InsertAfter(m_pTail, element); }

POSITION CObList::InsertBefore(POSITION pos, CObject* element)
{
    if (!pos)
        pos = m_pHead;
    auto* n = new CObListNode;
    n->data = element;
    // Still null after taking the head means that the list is empty, so the new node becomes both
    // ends.
    if (!pos) {
        m_pHead = m_pTail = n;
    } else {
        n->pNext = pos;
        n->pPrev = pos->pPrev;
        if (pos->pPrev)
            pos->pPrev->pNext = n;
        else
            m_pHead = n;
        // Comes last, because the lines above still need the old pos->pPrev.
        pos->pPrev = n;
    }
    ++m_nCount;
    ++m_nChanges;
    NodeInserted(n);
    return n;
}

POSITION CObList::InsertAfter(POSITION pos, CObject* element)
{
    if (!pos)
        pos = m_pTail;
    auto* n = new CObListNode;
    n->data = element;
    if (!pos) {
        m_pHead = m_pTail = n;
    } else {
        n->pPrev = pos;
        n->pNext = pos->pNext;
        if (pos->pNext)
            pos->pNext->pPrev = n;
        else
            m_pTail = n;
        pos->pNext = n;
    }
    ++m_nCount;
    ++m_nChanges;
    NodeInserted(n);
    return n;
}

void CObList::RemoveAt(POSITION pos)
{
    if (!pos)
        return;
    if (pos->pPrev)
        pos->pPrev->pNext = pos->pNext;
    else
        m_pHead = pos->pNext;
    if (pos->pNext)
        pos->pNext->pPrev = pos->pPrev;
    else
        m_pTail = pos->pPrev;
    --m_nCount;
    ++m_nChanges;
    NodeRemoved(pos);
    delete pos;
}

CObject* CObList::RemoveHead()
{
    // Read before RemoveAt frees the node. On an empty list this is null and RemoveAt does
    // nothing; a stored null element looks the same to the caller.
    CObject* o = GetHead();
    RemoveAt(m_pHead);
    return o;
}

CObject* CObList::RemoveTail()
{
    CObject* o = GetTail();
    RemoveAt(m_pTail);
    return o;
}

void CObList::RemoveAll()
{
    for (CObListNode* n = m_pHead; n;) {
        CObListNode* next = n->pNext;
        delete n;
        n = next;
    }
    m_pHead = m_pTail = nullptr;
    m_nCount = 0;
    ++m_nChanges;
    AllNodesRemoved();
}

POSITION CObList::Find(const CObject* element, POSITION startAfter) const
{
    // Passing the last result as `startAfter` finds the next place of a repeated element.
    for (POSITION p = startAfter ? startAfter->pNext : m_pHead; p; p = p->pNext)
        if (p->data == element)
            return p;
    return nullptr;
}

POSITION CObList::FindIndex(qsizetype index) const
{
    if (index < 0 || index >= m_nCount)
        return nullptr;
    POSITION p = m_pHead;
    while (index-- > 0)
        p = p->pNext;
    return p;
}

CObject* FindNextOfKind(POSITION pos, const CRuntimeClass* cls)
{
    if (!cls)
        return CObList::GetAt(pos);
    for (; pos; pos = pos->pNext)
        if (pos->data && pos->data->IsKindOf(cls))
            return pos->data;
    return nullptr;
}

CObject* GetNextOfKind(POSITION& pos, const CRuntimeClass* cls)
{
    if (!cls)
        return CObList::GetNext(pos);
    while (pos) {
        CObject* o = CObList::GetNext(pos);
        if (o && o->IsKindOf(cls))
            return o;
    }
    return nullptr;
}

void DeleteElements(CObList& list)
{
    // GetNext moves `p` on before the delete. The nodes point to deleted elements until RemoveAll,
    // so an element's destructor must not look into this list.
    for (POSITION p = list.GetHeadPosition(); p;)
        delete CObList::GetNext(p);
    list.RemoveAll();
}
