/*
 * Keeps card lists with lookup by number, reads and writes their records, and sorts a range of
 * nodes in place. GetNodeAt builds a node index on demand; the insertion and removal hooks then
 * patch it, use the list's change counter to notice a missed change, and drop the index when in
 * doubt. Loading appends through AddTail and so feeds the same hooks. QuickSortList exchanges
 * elements, not nodes, which leaves the index valid.
 */
#include "cards/vwordlist.h"

#include "cards/versionarchive.h"
#include "cards/vword.h"

#include <algorithm>
#include <memory>

IMPLEMENT_DYNAMIC(CVWordList, CObList)
IMPLEMENT_DYNAMIC(CVokVWordList, CVWordList)

int CVWordList::IndexOf(const CObject* element) const
{
    int i = 0;
    for (POSITION p = GetHeadPosition(); p; p = p->pNext, ++i)
        if (p->data == element)
            return i;
    return -1;
}

void CVWordList::RemoveAt(POSITION pos, bool deleteElement)
{
    if (!pos)
        return;
    // The element goes first, while its node still exists to lead to it.
    if (deleteElement)
        delete pos->data;
    RemoveAt(pos);
}

void CVWordList::AddTailList(const CObList& other)
{
    if (&other == this) {
        // The count is fixed beforehand: AddTail lengthens the list being walked, so a loop until
        // null would not end. A list of 3 becomes one of 6.
        const qsizetype n = GetCount();
        POSITION p = GetHeadPosition();
        for (qsizetype i = 0; i < n; ++i)
            AddTail(GetNext(p));
        return;
    }
    for (POSITION p = other.GetHeadPosition(); p;)
        AddTail(GetNext(p));
}

POSITION CVWordList::GetNodeAt(int number) const
{
    if (!m_bIndexValid || m_indexChanges != m_nChanges) {
        dropIndex();
        for (POSITION p = GetHeadPosition(); p; p = p->pNext)
            m_index.push_back(p);
        m_bIndexValid = true;
        m_indexChanges = m_nChanges;
    }
    if (number < 0 || size_t(number) >= m_index.size())
        return nullptr;
    m_lastNumber = size_t(number);
    m_lastNode = m_index[m_lastNumber];
    return m_lastNode;
}

void CVWordList::dropIndex() const
{
    m_index.clear();
    m_bIndexValid = false;
    m_lastNode = nullptr;
}

size_t CVWordList::numberOf(POSITION node) const
{
    // Both ends and the last lookup are tried before the linear search. A miss yields the index's
    // size, also when the index is empty, and the callers then drop it.
    if (m_index.empty())
        return 0;
    if (node == m_index.front())
        return 0;
    if (node == m_index.back())
        return m_index.size() - 1;
    if (node == m_lastNode)
        return m_lastNumber;
    return size_t(std::find(m_index.begin(), m_index.end(), node) - m_index.begin());
}

void CVWordList::NodeInserted(POSITION node)
{
    // This change is already counted, so an index that was right before it is exactly one behind,
    // such as 7 against 8. With a larger gap, patching would give wrong numbers.
    if (!indexInStep()) {
        dropIndex();
        return;
    }
    try {
        // The node before which it went in was in the index already.
        const size_t at = node->pNext ? numberOf(node->pNext) : m_index.size();
        if (node->pNext && at >= m_index.size()) {
            dropIndex();
            return;
        }
        m_index.insert(m_index.begin() + qsizetype(at), node);
        m_lastNode = node;
        m_lastNumber = at;
        m_indexChanges = m_nChanges;
    } catch (...) {
        dropIndex(); // rebuilt on the next lookup
    }
}

void CVWordList::NodeRemoved(POSITION node)
{
    if (!indexInStep()) {
        dropIndex();
        return;
    }
    const size_t at = numberOf(node);
    if (at >= m_index.size()) {
        dropIndex();
        return;
    }
    m_index.erase(m_index.begin() + qsizetype(at));
    if (m_lastNode == node) {
        // The follower now has the freed number, so repeated removals at one place need no search:
        // after number 2 goes, the old number 3 is number 2.
        m_lastNode = at < m_index.size() ? m_index[at] : nullptr;
        m_lastNumber = at;
    } else if (m_lastNode && m_lastNumber > at) {
        --m_lastNumber;
    }
    m_indexChanges = m_nChanges;
}

void CVWordList::AllNodesRemoved()
{
    dropIndex();
    m_index.shrink_to_fit();
    // An empty index is right for an empty list; marked valid, it can follow a refill node by node
    // without a rebuild.
    m_bIndexValid = true;
    m_indexChanges = m_nChanges;
}

void CVWordList::SerializeWithBox(CVersionArchive& ar, const CRuntimeClass* elementClass, BoxListContext* box)
{
    if (box) {
        box->ResetDeckTable();
        if (ar.IsStoring()) {
            ar << box->GetBoxPath();
        } else if (ar.m_nVersion >= 16) {
            // Older files have no path here; reading one would take the count's bytes for a
            // string.
            QString path;
            ar >> path;
            box->SetStoredBoxPath(path);
        }
    }

    if (ar.IsStoring()) {
        WriteCount16(ar, GetCount());
        for (POSITION p = GetHeadPosition(); p;) {
            CObject* o = GetNext(p);
            if (box)
                box->SerializeEntry(ar, o);
            else
                o->Serialize(ar);
        }
        return;
    }

    RemoveAll();
    InvalidateIndex();
    quint16 count;
    ar >> count;
    if (!elementClass)
        AfxThrowArchiveException(CArchiveException::badClass, ar.m_strFileName);
    for (quint16 i = 0; i < count; ++i) {
        std::unique_ptr<CObject> o(elementClass->CreateObject());
        if (!o)
            AfxThrowArchiveException(CArchiveException::badClass, ar.m_strFileName);
        try {
            if (box)
                box->SerializeEntry(ar, o.get());
            else
                o->Serialize(ar);
        } catch (const CUserException&) {
            // The entry found no card: drop only this one.
            InvalidateIndex();
            continue;
        }
        AddTail(o.release());
    }
}

void CVokVWordList::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        WriteCount16(ar, GetCount());
        for (POSITION p = GetHeadPosition(); p;)
            GetNext(p)->Serialize(ar);
        return;
    }
    m_bReadWithoutRtf = false;
    quint16 count;
    ar >> count;
    for (quint16 i = 0; i < count; ++i) {
        auto card = std::make_unique<VokVWord>();
        // The card joins the list only once its record is read in full; a failure frees it and
        // keeps the cards before it.
        card->Serialize(ar);
        if (card->GetRtf(0).GetLength() == 0 || card->GetRtf(1).GetLength() == 0)
            m_bReadWithoutRtf = true;
        AddTail(card.release());
    }
}

// ---------------------------------------------------------------------------
// Sorting

void QuickSortList(const ListSortCallbacks& cb, POSITION first, POSITION last)
{
    if (!first || !last)
        return;
    // The parts left of a pivot wait here while the part right of it is sorted;
    // the parts are disjoint, so the order of work does not change the result,
    // and no input can exhaust the stack.
    struct Range {
        POSITION lo, hi;
    };
    std::vector<Range> pending{{first, last}};
    while (!pending.empty()) {
        POSITION lo = pending.back().lo;
        const POSITION hi = pending.back().hi;
        pending.pop_back();
        for (;;) {
            const POSITION p = cb.pivot(lo, hi);
            CObject* const v = cb.get(p);
            if (lo == hi)
                break;
            POSITION l = lo;
            POSITION h = hi;
            // The pivot element stays at l, at h or between them; nothing before l sorts after it,
            // nothing behind h sorts before it. With 3, 1, 2 and pivot 1, first 3 and 2 change
            // places, then 2 and 1, giving 1, 2, 3 with l on the first node.
            while (l != h) {
                CObject* const x = cb.get(l);
                if (x != v) {
                    if (cb.compare(x, v) == 1) {
                        cb.set(l, cb.get(h));
                        cb.set(h, x);
                        h = cb.previous(h);
                    } else {
                        l = cb.next(l);
                    }
                } else {
                    CObject* const y = cb.get(h);
                    if (cb.compare(v, y) == 1) {
                        cb.set(h, x);
                        cb.set(l, y);
                        l = cb.next(l);
                    } else {
                        h = cb.previous(h);
                    }
                }
            }
            // l is the pivot's final place.
            const POSITION before = cb.previous(l);
            // A part of one element is already sorted and left out. Testing l against lo keeps a
            // neighbour outside the range from being taken for a left part.
            if (before && l != lo && before != lo)
                pending.push_back({lo, before});
            const POSITION after = cb.next(l);
            if (hi != l && after && after != hi)
                lo = after;
            else
                break;
        }
    }
}

POSITION ListNodeMiddle(POSITION first, POSITION last)
{
    POSITION f = first;
    POSITION b = last;
    // f steps first, then b. With nodes 0 to 3 they reach 1 and 2, then f meets b at 2.
    while (f && b && f != b) {
        f = f->pNext;
        if (f == b)
            break;
        b = b->pPrev;
    }
    return f ? f : first;
}

POSITION ListNodeNext(POSITION pos) { return pos ? pos->pNext : nullptr; }
POSITION ListNodePrevious(POSITION pos) { return pos ? pos->pPrev : nullptr; }
void ListNodeSet(POSITION pos, CObject* element) { CObList::SetAt(pos, element); }
CObject* ListNodeGet(POSITION pos) { return CObList::GetAt(pos); }
