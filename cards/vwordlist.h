#pragma once
// The card lists of decks and boxes, and the list sort.
#include "platform/oblist.h"

#include <QString>
#include <deque>
#include <vector>

class CArchive;
class CVersionArchive;

// What the list record needs of a box document when a box file is read or
// written through CVWordList::SerializeWithBox. The box document implements it.
class BoxListContext {
public:
    // Empties the box's table of deck paths and its map from path to index.
    virtual void ResetDeckTable() = 0;
    // The box's own path, written before the entries.
    virtual QString GetBoxPath() const = 0;
    // Takes the box path read from a file (version 16 on).
    virtual void SetStoredBoxPath(const QString& path) = 0;
    // Writes or reads one entry in the box-file form. Reading throws
    // CUserException when the entry found no card: it is then dropped.
    virtual void SerializeEntry(CVersionArchive& ar, CObject* entry) = 0;

protected:
    ~BoxListContext() = default;
};

// An ordered list of cards with numbered access. The list does not own its
// cards. Numbered access goes through an index of the nodes, built on the first
// lookup and then kept in step with every insertion and removal: adding or
// removing at either end costs the same however long the list is, in the middle
// it moves the shorter part of the index.
class CVWordList : public CObList {
    DECLARE_DYNAMIC(CVWordList)
public:
    CVWordList() = default;

    // 0-based position of the element (by identity), -1 when it is not here.
    int IndexOf(const CObject* element) const;
    using CObList::RemoveAt;
    // Removes the node; deletes its element first when `deleteElement` is set.
    void RemoveAt(POSITION pos, bool deleteElement);
    // Appends every element of `other`, in order; they are then in both lists.
    void AddTailList(const CObList& other);
    // The node at 0-based `number`, or null.
    POSITION GetNodeAt(int number) const;
    // The documents call this after every change of their list. The index
    // follows every insertion and removal as it happens, and a sort or swap
    // moves elements between nodes, not the nodes: the index stays right, and
    // nothing has to be rebuilt.
    void InvalidateIndex() {}

    // The list record:
    //  - with a box: the box's deck table is emptied; then the box's own path as
    //    a string (on reading only from version 16 on);
    //  - a 16-bit count, then each element's record: with a box the entry's
    //    box-file form, without the element's Serialize.
    // Reading empties the list first (without deleting) and creates each element
    // by `elementClass`. An entry that throws CUserException is deleted and
    // skipped; any other failure deletes the element being read and ends the
    // load, the elements read before stay in the list.
    virtual void SerializeWithBox(CVersionArchive& ar, const CRuntimeClass* elementClass, BoxListContext* box);

protected:
    void NodeInserted(POSITION node) override;
    void NodeRemoved(POSITION node) override;
    void AllNodesRemoved() override;

private:
    bool indexInStep() const { return m_bIndexValid && m_indexChanges + 1 == m_nChanges; }
    // The number of a node in the index; the index's size when it is not there.
    size_t numberOf(POSITION node) const;
    void dropIndex() const;

    // m_index[i] is the node at number i while m_bIndexValid is set and
    // m_indexChanges equals the list's change counter.
    mutable std::deque<POSITION> m_index;
    mutable bool m_bIndexValid = false;
    mutable quint64 m_indexChanges = 0;
    // The node of the last lookup and its number: a lookup followed by an
    // insertion or removal there finds its place without a search.
    mutable POSITION m_lastNode = nullptr;
    mutable size_t m_lastNumber = 0;
};

// The deck's card list of VokVWord cards. Its record is a 16-bit count and each
// card's record; reading appends to what is in the list.
class CVokVWordList : public CVWordList {
    DECLARE_DYNAMIC(CVokVWordList)
public:
    void Serialize(CArchive& ar) override;
    // Whether the last reading took in a card with a side that has no rich text.
    bool ReadCardWithoutRtf() const { return m_bReadWithoutRtf; }

private:
    bool m_bReadWithoutRtf = false;
};

// The callbacks of QuickSortList. Positions are list nodes, elements the
// pointers held there.
struct ListSortCallbacks {
    POSITION (*pivot)(POSITION first, POSITION last); // where the pivot element is
    POSITION (*next)(POSITION pos);                   // null at the end
    POSITION (*previous)(POSITION pos);               // null at the start
    void (*set)(POSITION pos, CObject* element);
    CObject* (*get)(POSITION pos);
    int (*compare)(CObject* a, CObject* b); // 1 when a sorts after b
};

// Sorts the elements from `first` to `last` in place (a partition sort around a
// pivot element, not stable). Null positions sort nothing.
void QuickSortList(const ListSortCallbacks& callbacks, POSITION first, POSITION last);

// Callbacks for lists of CObListNode: the node's links and data, and a pivot
// in the middle of the range (the later of the two middle nodes for an even
// count).
POSITION ListNodeMiddle(POSITION first, POSITION last);
POSITION ListNodeNext(POSITION pos);
POSITION ListNodePrevious(POSITION pos);
void ListNodeSet(POSITION pos, CObject* element);
CObject* ListNodeGet(POSITION pos);
