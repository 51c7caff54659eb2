/*
 * Stands in for the application around a deck. While a TestHost lives it is the registered deck
 * host, answering from public lists that a test can fill and inspect. NewBox creates the boxes,
 * and a deck reaches them through the project or through a box list read from its file. Links and
 * counters stay in the boxes for the test to check.
 */
#pragma once
// A pool and project for deck tests: boxes that record what the deck asks of
// them, and a project made of those boxes.
#include "cards/boxlinks.h"
#include "cards/kadrodoc.h"
#include "cards/vokdoc.h"
#include "cards/vwordlist.h"
#include "platform/archive.h"

#include <QList>
#include <memory>

namespace deckhost {

// A box document: holds links as plain pointers to deck cards.
class TestBox : public CKadroDoc, public CLinkingBox {
public:
    CVWordList* GetCardList() override { return &m_list; }
    LOGFONT GetLogFont(int) override { return {}; }
    CHARFORMAT GetCharFormat(int) override { return {}; }
    bool GetWordWrap(int) override { return true; }
    void PasteCards(CVWordList&, int) override {}
    CVWordClipPacket* CopyCards(int, int) override { return nullptr; }
    void MarkLinkedModified() override {}
    void ResetStatistics() override {}

    CKadroDoc* GetBoxDocument() override { return this; }
    bool LinksDeck(const CVokDoc* deck) const override
    {
        for (const auto& l : links)
            if (l.deck == deck)
                return true;
        return false;
    }
    // Drops every link to the card, whichever deck it names, and returns how many went. The
    // counter rises once per call that removed something: three links give a result of 3 and one
    // step.
    int RemoveCardLinks(const VWord* card) override
    {
        const qsizetype before = links.size();
        links.removeIf([card](const Link& l) { return l.card == card; });
        const int removed = int(before - links.size());
        if (removed)
            ++cardsChanged;
        return removed;
    }
    void InsertCardLink(VokVWord* card, CVokDoc* deck, int index, bool onlyIfInDeck) override
    {
        // With onlyIfInDeck set the deck is dereferenced, so it must not be null; a card missing
        // from its list is ignored.
        if (onlyIfInDeck && deck->GetCardList()->IndexOf(card) < 0)
            return;
        const Link l{card, deck};
        // With two links, index 1 inserts between them, while -1, 2 or more append. Duplicates are
        // kept.
        if (index < 0 || index >= links.size())
            links.append(l);
        else
            links.insert(index, l);
    }
    bool IsReleasable() override { return releasable; }
    bool SaveToOwnPath() override
    {
        // Counts attempts, so a save made to fail through saveSucceeds is included.
        ++saves;
        return saveSucceeds;
    }

    // Neither pointer is owned; a link does not keep its card or deck alive.
    struct Link {
        VokVWord* card;
        CVokDoc* deck;
    };
    QList<Link> links;
    int cardsChanged = 0;
    int saves = 0;
    bool saveSucceeds = true;
    bool releasable = true;

private:
    CVWordList m_list;
};

class TestHost : public CDeckHost {
public:
    TestHost() { SetDeckHost(this); }
    // Runs before the members are destroyed, so the host is unregistered while its boxes still
    // exist. It clears the registration whichever host is set, so two hosts should not overlap.
    ~TestHost() override { SetDeckHost(nullptr); }

    void AddLoadedDocument(CKadroDoc* doc) override { loaded.append(doc); }
    void RemoveLoadedDocument(CKadroDoc* doc) override { loaded.removeAll(doc); }
    bool IsShownDocument(const CKadroDoc* doc) const override { return shown.contains(doc); }
    bool IsVisited(const CKadroDoc* doc) const override { return visited.contains(doc); }
    bool IsVisitedEmpty() const override { return visited.isEmpty(); }
    void AppendVisited(CKadroDoc* doc) override { visited.append(doc); }
    void RemoveVisited(CKadroDoc* doc) override { visited.removeAll(doc); }
    void ClearVisited() override { visited.clear(); }
    // Only empties the list, like ClearVisited; no document is deleted here.
    void ReleaseVisited() override { visited.clear(); }

    int ProjectBoxCount() const override { return int(project.size()); }
    CLinkingBox* ProjectBox(int index) override { return index >= 0 && index < project.size() ? project[index] : nullptr; }
    int IndexOfBox(const CLinkingBox* box) const override
    {
        // The cast is needed because the list holds non-const pointers; the box is only compared,
        // and an absent one gives -1.
        return int(project.indexOf(const_cast<CLinkingBox*>(box)));
    }
    bool ProjectLinksCard(const VWord* card) override
    {
        for (CLinkingBox* b : project)
            for (const auto& l : static_cast<TestBox*>(b)->links)
                if (l.card == card)
                    return true;
        return false;
    }
    // Test form of the box list: a 16-bit count of boxes to link.
    void ReadDeckBoxList(CArchive& ar, CVokDoc*, QList<CLinkingBox*>& out) override
    {
        quint16 n;
        ar >> n;
        // Boxes are taken in the order NewBox made them, in the project or not: a count of 2
        // yields the first two. A count above the number made throws from at(), leaving
        // boxListsRead unchanged.
        for (quint16 i = 0; i < n; ++i)
            out.append(ownBoxes.at(i).get());
        ++boxListsRead;
    }

    // The host keeps ownership. The returned pointer stays valid as more boxes are added, since
    // the vector moves only the unique_ptrs.
    TestBox* NewBox(bool inProject)
    {
        ownBoxes.push_back(std::make_unique<TestBox>());
        if (inProject)
            project.append(ownBoxes.back().get());
        return ownBoxes.back().get();
    }

    QList<CKadroDoc*> loaded;
    // Nothing in this class fills it; a test puts in the documents that should count as shown.
    QList<const CKadroDoc*> shown;
    QList<CKadroDoc*> visited;
    QList<CLinkingBox*> project;
    std::vector<std::unique_ptr<TestBox>> ownBoxes;
    int boxListsRead = 0;
};

} // namespace deckhost
