#pragma once
// The framework's object list: a doubly linked list of object pointers, walked by
// positions (its nodes). A position stays valid while its element is in the list.
// The list never owns its elements; emptying or destroying it frees only its nodes.
#include "platform/object.h"

#include <QtGlobal>

struct CObListNode {
    CObListNode* pNext = nullptr;
    CObListNode* pPrev = nullptr;
    CObject* data = nullptr;
};
// A place in a list; null means none.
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

    CObject* GetHead() const { return m_pHead ? m_pHead->data : nullptr; }
    CObject* GetTail() const { return m_pTail ? m_pTail->data : nullptr; }
    POSITION GetHeadPosition() const { return m_pHead; }
    POSITION GetTailPosition() const { return m_pTail; }

    // The element at `pos`, then `pos` moves on (null past the end); null for a null `pos`.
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
    // `pos` must be a node of this list.
    void RemoveAt(POSITION pos);
    CObject* RemoveHead();
    CObject* RemoveTail();
    void RemoveAll();

    // The first node holding `element`, or null.
    POSITION Find(const CObject* element) const;
    // The node at 0-based `index`, or null.
    POSITION FindIndex(qsizetype index) const;

private:
    CObListNode* m_pHead = nullptr;
    CObListNode* m_pTail = nullptr;
    qsizetype m_nCount = 0;
};
