#include "platform/oblist.h"

IMPLEMENT_DYNAMIC(CObList, CObject)

CObList::~CObList() { RemoveAll(); }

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

POSITION CObList::AddHead(CObject* element)
{
    auto* node = new CObListNode{m_pHead, nullptr, element};
    if (m_pHead)
        m_pHead->pPrev = node;
    else
        m_pTail = node;
    m_pHead = node;
    ++m_nCount;
    return node;
}

POSITION CObList::AddTail(CObject* element)
{
    auto* node = new CObListNode{nullptr, m_pTail, element};
    if (m_pTail)
        m_pTail->pNext = node;
    else
        m_pHead = node;
    m_pTail = node;
    ++m_nCount;
    return node;
}

void CObList::RemoveAt(POSITION pos)
{
    if (!pos)
        return;
    (pos->pPrev ? pos->pPrev->pNext : m_pHead) = pos->pNext;
    (pos->pNext ? pos->pNext->pPrev : m_pTail) = pos->pPrev;
    delete pos;
    --m_nCount;
}

CObject* CObList::RemoveHead()
{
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
}

POSITION CObList::Find(const CObject* element) const
{
    for (CObListNode* n = m_pHead; n; n = n->pNext) {
        if (n->data == element)
            return n;
    }
    return nullptr;
}

POSITION CObList::FindIndex(qsizetype index) const
{
    if (index < 0 || index >= m_nCount)
        return nullptr;
    CObListNode* n = m_pHead;
    while (index-- > 0)
        n = n->pNext;
    return n;
}
