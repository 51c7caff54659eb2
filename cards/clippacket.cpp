/*
 * Turns a packet of card copies and card links into its clipboard record and back. Writing stores
 * the cards' contents, but a link goes out as a pair of object handles. Reading builds new cards,
 * resolves the handles to live objects and appends the results behind what the lists already held.
 * Both directions run with the archive's clipboard flag set, and a failed read takes back just its
 * own additions.
 */
#include "cards/clippacket.h"

#include "cards/versionarchive.h"
#include "cards/vword.h"
#include "platform/handles.h"

#include <memory>

namespace {

// Deletes the elements after `mark` (everything when null) and unlinks them.
void deleteAfter(CObList& list, POSITION mark)
{
    POSITION p = mark ? mark->pNext : list.GetHeadPosition();
    while (p) {
        // GetNext moves p on, so the node kept in `here` can be removed without losing the way.
        POSITION here = p;
        delete CObList::GetNext(p);
        list.RemoveAt(here);
    }
}

// Sets the archive's clipboard flag while it lives.
class ClipboardForm {
public:
    explicit ClipboardForm(CVersionArchive& ar) : m_ar(ar), m_old(ar.m_bOwnClipboard) { ar.m_bOwnClipboard = true; }
    ~ClipboardForm() { m_ar.m_bOwnClipboard = m_old; }

private:
    CVersionArchive& m_ar;
    bool m_old;
};

} // namespace

void CVWordClipPacket::DeleteContents()
{
    DeleteElements(m_cards);
    DeleteElements(m_links);
}

void CVWordClipPacket::Serialize(CVersionArchive& ar)
{
    ClipboardForm form(ar);
    if (ar.IsStoring()) {
        WriteCount16(ar, m_cards.GetCount());
        for (POSITION p = m_cards.GetHeadPosition(); p;) {
            CObject* o = CObList::GetNext(p);
            if (auto* card = DynamicDowncast<VokVWord>(o)) {
                card->Serialize(ar);
            } else {
                // Anything else that is a card goes as a deck-card copy of it.
                VokVWord copy;
                copy.Assign(DynamicDowncast<VWord>(o));
                copy.Serialize(ar);
            }
        }
        WriteCount16(ar, m_links.GetCount());
        for (POSITION p = m_links.GetHeadPosition(); p;) {
            auto* link = DynamicDowncast<BoxVWord>(CObList::GetNext(p));
            // An element that is no BoxVWord is written as the pair 0, 0, so the number of pairs
            // still matches the count above.
            const quint32 deck = link ? ObjectHandles::Acquire(link->m_pDeck, kHandleKindDeck) : 0;
            const quint32 card = link ? ObjectHandles::Acquire(link->m_pCard, kHandleKindCard) : 0;
            ar << deck << card;
        }
        return;
    }

    // The old tails mark where this read begins. An empty list gives null, which makes the
    // rollback start at the head.
    const POSITION cardMark = m_cards.GetTailPosition();
    const POSITION linkMark = m_links.GetTailPosition();
    try {
        quint16 n;
        ar >> n;
        for (quint16 i = 0; i < n; ++i) {
            auto card = std::make_unique<VokVWord>();
            card->Serialize(ar);
            m_cards.AddTail(card.release());
        }
        quint16 m;
        ar >> m;
        // A link is two 32-bit handles, 8 bytes: 3 links need 24.
        ar.EnsureAvailable(quint64(m) * 8);
        for (quint16 i = 0; i < m; ++i) {
            quint32 deckHandle, cardHandle;
            ar >> deckHandle >> cardHandle;
            auto* deck = static_cast<CVokDoc*>(ObjectHandles::Resolve(deckHandle, kHandleKindDeck));
            auto* card = static_cast<VokVWord*>(ObjectHandles::Resolve(cardHandle, kHandleKindCard));
            if (deck && card)
                m_links.AddTail(new BoxVWord(deck, card, CTime::GetCurrentTime()));
        }
    } catch (...) {
        deleteAfter(m_cards, cardMark);
        deleteAfter(m_links, linkMark);
        throw;
    }
}
