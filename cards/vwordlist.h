#pragma once
// The card lists of decks and boxes, and the list sort.
#include "platform/oblist.h"

#include <QString>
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
// cards. Numbered access goes through an index of the nodes, rebuilt on the
// next lookup after any change of the list.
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
    // Marks the index out of date. Insertions and removals through the list do
    // that themselves; callers that reorder nodes otherwise call it.
    void InvalidateIndex() { m_bIndexValid = false; }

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

private:
    mutable std::vector<POSITION> m_index;
    mutable bool m_bIndexValid = false;
    mutable quint64 m_indexChanges = 0;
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
