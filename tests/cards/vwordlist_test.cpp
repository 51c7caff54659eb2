/*
 * Checks the card lists: sorting in place, access by number, search by class, and the list records
 * of decks and boxes. The lists hold plain pointers and leave their elements alive unless told to
 * delete them, so elements made with new are owned by a vector of unique_ptr or end in an explicit
 * delete. The index tests make the same changes to a list and to a vector and compare the two. The
 * record tests send lists through Store and Load; when a box is given, the list leaves reading and
 * writing an entry to it and reacts to its exceptions.
 */
#include "cards/versionarchive.h"
#include "cards/vword.h"
#include "cards/vwordlist.h"
#include "tests/cards/cards_support.h"
#include "tests/common/testing.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

using cardtest::Load;
using cardtest::Store;
using kxtest::Bytes;

namespace {

// A sortable element: sorts by key; the name tells equal keys apart.
class Item : public CObject {
public:
    Item(char k, QString n) : key(k), name(std::move(n)) {}
    char key;
    QString name;
};

// Returns 1, 0 or -1. Names play no part, so "2a" and "2b" count as equal and their final order is
// left to the sort.
int compareItems(CObject* a, CObject* b)
{
    const char ka = static_cast<Item*>(a)->key;
    const char kb = static_cast<Item*>(b)->key;
    return ka > kb ? 1 : ka < kb ? -1 : 0;
}

// The sort works on the list through these functions. Set and get let it move elements between
// nodes, so the links between the nodes can stay as they are.
const ListSortCallbacks kItemSort = {ListNodeMiddle, ListNodeNext, ListNodePrevious,
                                     ListNodeSet,    ListNodeGet,  compareItems};

// A list of items named by "key[tag]" words, e.g. "2a 1 2b".
struct ItemList {
    explicit ItemList(const QString& words)
    {
        // Skipping empty parts turns "" into an empty list; otherwise w.at(0) would be called on
        // an empty word. The whole word is the name, so "2a" gives the key '2' and the name "2a".
        for (const QString& w : words.split(' ', Qt::SkipEmptyParts)) {
            items.push_back(std::make_unique<Item>(w.at(0).toLatin1(), w));
            list.AddTail(items.back().get());
        }
    }
    QString Names() const
    {
        QStringList out;
        for (POSITION p = list.GetHeadPosition(); p;)
            out << static_cast<Item*>(CObList::GetNext(p))->name;
        return out.join(' ');
    }
    // Owns the elements, to which the list holds bare pointers. Being declared first, it is
    // destroyed after the list.
    std::vector<std::unique_ptr<Item>> items;
    CVWordList list;
};

} // namespace

TEST(QuickSortList, SortsInPlaceInItsOwnOrderForEqualKeys)
{
    struct Case {
        const char* input;
        const char* sorted;
    };
    // The sort is not stable, and the table fixes its exact result: "2a 1 2b" swaps the equal 2s,
    // while "2a 2b 1" keeps their order. A different sorting method could put the keys in order
    // and still fail here. The empty list passes null for both positions.
    const Case cases[] = {
        {"", ""},
        {"x", "x"},
        {"3 1 2", "1 2 3"},
        {"2a 1 2b", "1 2b 2a"},
        {"2a 2b 1", "1 2a 2b"},
        {"1a 1b 1c 1d", "1a 1b 1c 1d"},
        {"1a 2 1b 0", "0 1a 1b 2"},
        {"B1 A1 B2 A2 B3 A3", "A3 A1 A2 B3 B2 B1"},
    };
    for (const Case& c : cases) {
        ItemList l(c.input);
        QuickSortList(kItemSort, l.list.GetHeadPosition(), l.list.GetTailPosition());
        EXPECT_EQ(l.Names(), c.sorted) << c.input;
    }

    // Only the range given is sorted.
    ItemList part("9 3 1 2 0");
    // Nodes 1 to 3 hold 3, 1 and 2, and both ends belong to the range. The 9 before it and the 0
    // after it stay in place although they are out of order.
    QuickSortList(kItemSort, part.list.GetNodeAt(1), part.list.GetNodeAt(3));
    EXPECT_EQ(part.Names(), "9 1 2 3 0");
}

TEST(QuickSortList, LongListsEndSortedWithEveryElement)
{
    QRandomGenerator rng(7);
    // The fixed seed repeats the same lists in each run. The short lists use three keys and the
    // long ones 26, so among 20000 elements each key turns up around 770 times.
    for (int n : {2, 17, 1000, 20000}) {
        QStringList words;
        for (int i = 0; i < n; ++i)
            words << QString(QChar('a' + rng.bounded(n < 100 ? 3 : 26))) + QString::number(i);
        // Sorting the words as text orders them by their first letter, which is the key. Sorted
        // input is the classic bad case for a quick sort that takes its pivot from an end.
        if (n == 20000)
            words.sort(); // an already sorted list
        ItemList l(words.join(' '));
        QuickSortList(kItemSort, l.list.GetHeadPosition(), l.list.GetTailPosition());
        ASSERT_EQ(l.list.GetCount(), n);
        // A count of n alone would not show that one element is held twice and another lost; n
        // distinct pointers do.
        QSet<CObject*> seen;
        CObject* prev = nullptr;
        for (POSITION p = l.list.GetHeadPosition(); p;) {
            CObject* o = CObList::GetNext(p);
            seen.insert(o);
            if (prev) {
                // Equal neighbours are allowed, so only a result of 1, a larger key ahead of a
                // smaller one, is an error.
                ASSERT_NE(compareItems(prev, o), 1) << n;
            }
            prev = o;
        }
        EXPECT_EQ(seen.size(), n);
    }
}

TEST(CardList, NumberedAccessFollowsChanges)
{
    ItemList l("a b c d");
    CVWordList& list = l.list;
    EXPECT_EQ(list.GetAt(list.GetNodeAt(2)), l.items[2].get());
    EXPECT_EQ(list.GetNodeAt(4), nullptr);
    EXPECT_EQ(list.GetNodeAt(-1), nullptr);
    EXPECT_EQ(list.IndexOf(l.items[3].get()), 3);
    Item stranger('z', "z");
    EXPECT_EQ(list.IndexOf(&stranger), -1);

    // Changes made without InvalidateIndex still give the right node.
    list.RemoveAt(list.GetNodeAt(0));
    list.AddHead(&stranger);
    list.InsertAfter(list.GetNodeAt(1), l.items[0].get());
    EXPECT_EQ(l.Names(), "z b a c d");
    EXPECT_EQ(list.GetAt(list.GetNodeAt(2)), l.items[0].get());
    EXPECT_EQ(list.GetAt(list.GetNodeAt(4)), l.items[3].get());

    CVWordList other;
    other.AddTailList(list);
    // Appending a list to itself must stop after the elements it had at the start, so five become
    // ten. The element d then stands at 4 and at 9, and IndexOf gives the first.
    other.AddTailList(other);
    EXPECT_EQ(other.GetCount(), 10);
    EXPECT_EQ(other.IndexOf(l.items[3].get()), 4);
    // Clears the nodes of other alone. The elements are shared with list, so they must not be
    // deleted here.
    other.RemoveAll();
    EXPECT_EQ(list.GetCount(), 5);

    // Removing with delete deletes the element (sanitizer builds see a leak otherwise).
    list.AddTail(new Item('q', "q"));
    list.RemoveAt(list.GetTailPosition(), true);
    EXPECT_EQ(l.Names(), "z b a c d");
}

namespace {

// Every number of the list gives the node a walk from the head finds, holding
// the element the model has there.
void expectIndexMatches(const CVWordList& list, const std::vector<CObject*>& model, const char* what)
{
    ASSERT_EQ(list.GetCount(), qsizetype(model.size())) << what;
    POSITION walk = list.GetHeadPosition();
    for (size_t i = 0; i < model.size(); ++i, walk = walk->pNext) {
        const POSITION p = list.GetNodeAt(int(i));
        ASSERT_EQ(p, walk) << what << " at " << i;
        ASSERT_EQ(CObList::GetAt(p), model[i]) << what << " at " << i;
    }
    EXPECT_EQ(list.GetNodeAt(int(model.size())), nullptr) << what;
}

} // namespace

// The index is kept in step with the list instead of being rebuilt: insertions
// and removals at the ends, in the middle, next to the last lookup and far from
// it, by positions from lookups and from walks.
TEST(CardList, IndexStaysInStepWithInsertionsAndRemovals)
{
    // op: 'b' insert before the node at n, 'a' after it, 'h' add head, 't' add
    // tail, 'r' remove the node at n, 'w' remove the node a walk from the
    // head reaches at n, 'H' remove head, 'T' remove tail, 'x' remove all.
    struct Op {
        char op;
        int n;
    };
    struct Case {
        const char* what;
        std::vector<Op> ops;
    };
    // Each case starts with five elements, and n must be a valid number at the moment its
    // operation runs. In "ends removed" the count goes from 5 to 4, 3 and 2, so {'r', 1} removes
    // the last of two, and {'w', 0} then empties the list.
    const Case cases[] = {
        {"front inserts", {{'b', 0}, {'b', 0}, {'b', 0}, {'h', 0}}},
        {"tail inserts", {{'t', 0}, {'a', 4}, {'t', 0}, {'a', 0}}},
        {"middle", {{'b', 2}, {'a', 2}, {'r', 3}, {'b', 3}, {'w', 1}}},
        {"ends removed", {{'H', 0}, {'T', 0}, {'r', 0}, {'r', 1}, {'w', 0}}},
        {"down to empty and back", {{'x', 0}, {'t', 0}, {'h', 0}, {'b', 1}, {'r', 0}, {'r', 0}, {'r', 0}, {'t', 0}}},
    };
    std::vector<std::unique_ptr<Item>> items;
    // Ownership stays in items, so removing an element from a list does not free it and the model
    // can go on comparing pointers. The keys step by 7 letters, a, h, o, v, c (4 * 7 % 26 = 2),
    // which leaves the sort at the end something to do.
    auto fresh = [&] {
        items.push_back(std::make_unique<Item>(char('a' + items.size() * 7 % 26), QString::number(items.size())));
        return items.back().get();
    };
    for (const Case& c : cases) {
        CVWordList list;
        std::vector<CObject*> model;
        for (int i = 0; i < 5; ++i) {
            model.push_back(fresh());
            list.AddTail(model.back());
        }
        // Looks up every number before the first change, so the operations below meet a list whose
        // index has already been used.
        expectIndexMatches(list, model, c.what);
        for (const Op& o : c.ops) {
            CObject* e = fresh();
            switch (o.op) {
            // Inserting before the node at n puts the new element at n itself, inserting after it
            // at n + 1. The node is looked up before the model changes, while both still agree on
            // the numbers.
            case 'b': list.InsertBefore(list.GetNodeAt(o.n), e); model.insert(model.begin() + o.n, e); break;
            case 'a': list.InsertAfter(list.GetNodeAt(o.n), e); model.insert(model.begin() + o.n + 1, e); break;
            case 'h': list.AddHead(e); model.insert(model.begin(), e); break;
            case 't': list.AddTail(e); model.push_back(e); break;
            case 'r': list.RemoveAt(list.GetNodeAt(o.n)); model.erase(model.begin() + o.n); break;
            case 'w': list.RemoveAt(list.FindIndex(o.n)); model.erase(model.begin() + o.n); break;
            case 'H': list.RemoveHead(); model.erase(model.begin()); break;
            case 'T': list.RemoveTail(); model.pop_back(); break;
            case 'x': list.RemoveAll(); model.clear(); break;
            }
            expectIndexMatches(list, model, c.what);
        }
    }

    // A long random run, with lookups only now and then, so some changes meet
    // an index in step and others one to be built.
    QRandomGenerator rng(11);
    CVWordList list;
    std::vector<CObject*> model;
    for (int step = 0; step < 3000; ++step) {
        const int size = int(model.size());
        const int at = size ? int(rng.bounded(size)) : 0;
        // Below 50 elements kind is 0 to 3, and those values insert, so the list does not run
        // empty again. From 50 on, four of six values insert and two remove, a gain of about one
        // element in three steps, so the run ends near 1000.
        const int kind = int(rng.bounded(size < 50 ? 4 : 6));
        if (kind <= 1 || size == 0) {
            CObject* e = fresh();
            // In the first step the list is empty and p is null; InsertBefore then adds the
            // element at the head, as the model does. The random choice takes the position either
            // from a numbered lookup or from a walk.
            const POSITION p = rng.bounded(2) ? list.GetNodeAt(at) : list.FindIndex(at);
            list.InsertBefore(p, e);
            model.insert(size ? model.begin() + at : model.begin(), e);
        } else if (kind <= 3) {
            CObject* e = fresh();
            list.InsertAfter(list.GetNodeAt(at), e);
            model.insert(model.begin() + at + 1, e);
        } else {
            list.RemoveAt(rng.bounded(2) ? list.GetNodeAt(at) : list.FindIndex(at));
            model.erase(model.begin() + at);
        }
        // The full check goes through the whole list, so it runs just at steps 0, 97, 194 and so
        // on, 31 times.
        if (step % 97 == 0)
            expectIndexMatches(list, model, "random run");
        ASSERT_EQ(CObList::GetAt(list.GetNodeAt(int(model.size()) - 1)), model.empty() ? nullptr : model.back());
    }
    expectIndexMatches(list, model, "random run");

    // A sort moves elements, not nodes: numbered access gives the sorted order.
    QuickSortList(kItemSort, list.GetHeadPosition(), list.GetTailPosition());
    std::vector<CObject*> walked;
    // The expected order is read from the list itself, so this part checks that numbers and nodes
    // still agree; whether the order is right is tested further up.
    for (CObject* o : list)
        walked.push_back(o);
    expectIndexMatches(list, walked, "after sorting");
}

TEST(ObjectLists, FindAndGetNextOfKind)
{
    VokVWord card1, card2;
    BoxVWord entry;
    CObList list;
    list.AddTail(&entry);
    list.AddTail(&card1);
    // A search by class must step over the null element, not ask it for its class.
    list.AddTail(nullptr);
    list.AddTail(&card2);

    POSITION head = list.GetHeadPosition();
    // The search begins with the given node itself, not the one after it: from the head, both
    // VWord and a null class find the entry there. The position is left where it was, unlike with
    // GetNextOfKind.
    EXPECT_EQ(FindNextOfKind(head, RUNTIME_CLASS(VokVWord)), &card1);
    EXPECT_EQ(FindNextOfKind(head, RUNTIME_CLASS(VWord)), &entry);
    EXPECT_EQ(FindNextOfKind(head, nullptr), &entry);
    EXPECT_EQ(FindNextOfKind(list.GetTailPosition(), RUNTIME_CLASS(BoxVWord)), nullptr);
    EXPECT_EQ(head, list.GetHeadPosition());

    POSITION pos = list.GetHeadPosition();
    EXPECT_EQ(GetNextOfKind<VokVWord>(pos), &card1);
    EXPECT_EQ(CObList::GetAt(pos), nullptr); // just past card1
    // Passes over the null element and finds card2 at the tail, so the position ends as null. A
    // search without a match also ends at null, so a caller must test the result, not the
    // position.
    EXPECT_EQ(GetNextOfKind<VokVWord>(pos), &card2);
    EXPECT_EQ(pos, nullptr);
    pos = list.GetHeadPosition();
    EXPECT_EQ(GetNextOfKind<CVWordList>(pos), nullptr);
    EXPECT_EQ(pos, nullptr);
    pos = list.GetHeadPosition();
    EXPECT_EQ(GetNextOfKind(pos, nullptr), &entry);
    EXPECT_EQ(CObList::GetAt(pos), &card1);
}

namespace {

void deleteAll(CObList& list)
{
    // GetNext moves p on before the element is deleted. Nodes and elements are separate, so the
    // nodes remain usable until RemoveAll.
    for (POSITION p = list.GetHeadPosition(); p;)
        delete CObList::GetNext(p);
    list.RemoveAll();
}

} // namespace

TEST(DeckList, RecordIsCountAndCardsAndLoadingAppends)
{
    CVokVWordList deck;
    for (const char* t : {"eins", "zwei"}) {
        auto* c = new VokVWord;
        c->GetText(0) = t;
        deck.AddTail(c);
    }
    const QByteArray bytes = Store([&](CVersionArchive& ar) { deck.Serialize(ar); });
    // The record begins with the number of cards in 16 bits, and the cards follow.
    EXPECT_EQ(bytes.left(2), Bytes().u16(2).data());

    CVokVWordList loaded;
    auto* first = new VokVWord;
    loaded.AddTail(first);
    EXPECT_EQ(Load(bytes, 24, [&](CVersionArchive& ar) { loaded.Serialize(ar); }), 0u);
    ASSERT_EQ(loaded.GetCount(), 3);
    EXPECT_EQ(loaded.GetHead(), first);
    EXPECT_EQ(static_cast<VokVWord*>(loaded.GetAt(loaded.GetNodeAt(2)))->GetText(0), "zwei");

    // A cut record fails without leaving a half-read card behind.
    CVokVWordList cut;
    // Without its last byte the second card cannot be completed. The first is already in the list
    // and stays there, hence the count of 1.
    EXPECT_THROW(Load(bytes.left(bytes.size() - 1), 24, [&](CVersionArchive& ar) { cut.Serialize(ar); }),
                 CArchiveException);
    EXPECT_EQ(cut.GetCount(), 1);

    deleteAll(deck);
    deleteAll(loaded);
    deleteAll(cut);
}

namespace {

// A box as the list record sees it: entries are 32-bit card numbers; number 0
// is a card that no longer exists.
class FakeBox : public BoxListContext {
public:
    QString path = "/boxes/Sample.b1";
    QString storedPath;
    int resets = 0;
    void ResetDeckTable() override { ++resets; }
    QString GetBoxPath() const override { return path; }
    void SetStoredBoxPath(const QString& p) override { storedPath = p; }
    // Number 0 raises a user exception, at which the list drops this entry and goes on with the
    // next. The number is read before the throw, so the archive already stands at the following
    // entry.
    void SerializeEntry(CVersionArchive& ar, CObject* entry) override
    {
        auto* e = static_cast<BoxVWord*>(entry);
        if (ar.IsStoring()) {
            ar << quint32(e->m_stamp.GetTime());
            return;
        }
        quint32 n;
        ar >> n;
        if (n == 0)
            AfxThrowUserException();
        e->m_stamp = CTime(n);
    }
};

QString stamps(const CObList& list)
{
    QStringList out;
    for (POSITION p = list.GetHeadPosition(); p;)
        out << QString::number(static_cast<BoxVWord*>(CObList::GetNext(p))->m_stamp.GetTime());
    return out.join(' ');
}

} // namespace

TEST(BoxList, RecordWithBoxDropsEntriesWithoutCard)
{
    FakeBox box;
    CVWordList list;
    for (int s : {11, 22, 33})
        list.AddTail(new BoxVWord(nullptr, nullptr, CTime(s)));
    const QByteArray bytes = Store([&](CVersionArchive& ar) { list.SerializeWithBox(ar, RUNTIME_CLASS(BoxVWord), &box); });
    EXPECT_EQ(bytes.toHex(), Bytes().str(box.path).u16(3).u32(11).u32(22).u32(33).data().toHex());
    EXPECT_EQ(box.resets, 1);

    // The count of 4 includes the entry without a card. Its 0 is consumed and dropped, so three
    // entries remain, no bytes are left over, and 6 moves up to number 1.
    const QByteArray damaged = Bytes().str("/old/Sample.b1").u16(4).u32(5).u32(0).u32(6).u32(7);
    CVWordList loaded;
    // The element is then in both lists. As the load merely takes it out of loaded,
    // deleteAll(list) deletes it just once.
    loaded.AddTail(list.GetHead()); // emptied (not deleted) by the load
    EXPECT_EQ(Load(damaged, 16, [&](CVersionArchive& ar) { loaded.SerializeWithBox(ar, RUNTIME_CLASS(BoxVWord), &box); }), 0u);
    EXPECT_EQ(stamps(loaded), "5 6 7");
    // The path found in the record is handed to the box as it stands, although it differs from the
    // box's own path.
    EXPECT_EQ(box.storedPath, "/old/Sample.b1");
    EXPECT_EQ(static_cast<BoxVWord*>(loaded.GetAt(loaded.GetNodeAt(1)))->m_stamp, CTime(6));

    // Before version 16 there is no box path; other failures end the load.
    CVWordList old;
    // The count says 2, but the data ends after one entry. The archive exception passes through,
    // unlike the user exception for a lost card, and the entry already read stays in the list.
    EXPECT_THROW(Load(Bytes().u16(2).u32(8), 15, [&](CVersionArchive& ar) { old.SerializeWithBox(ar, RUNTIME_CLASS(BoxVWord), &box); }),
                 CArchiveException);
    EXPECT_EQ(stamps(old), "8");

    deleteAll(list);
    deleteAll(loaded);
    deleteAll(old);
}

TEST(BoxList, RecordWithoutBoxUsesTheElementsOwnRecord)
{
    CVWordList list;
    auto* c = new VokVWord;
    c->GetText(1) = "back";
    list.AddTail(c);
    // With a null box the elements read and write their own record, and the class argument tells
    // the load which objects to create.
    const QByteArray bytes = Store([&](CVersionArchive& ar) { list.SerializeWithBox(ar, RUNTIME_CLASS(VokVWord), nullptr); });
    CVWordList loaded;
    EXPECT_EQ(Load(bytes, 24, [&](CVersionArchive& ar) { loaded.SerializeWithBox(ar, RUNTIME_CLASS(VokVWord), nullptr); }), 0u);
    ASSERT_EQ(loaded.GetCount(), 1);
    EXPECT_EQ(static_cast<VokVWord*>(loaded.GetHead())->GetText(1), "back");
    deleteAll(list);
    deleteAll(loaded);
}
