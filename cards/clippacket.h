#pragma once
// The unit of the own clipboard format: copies of cards and links to the cards
// they were copied from.
//
// Record: a 16-bit count N and N card records in the clipboard form (whole
// statistics), then a 16-bit count M and M links, each a 32-bit deck handle and
// a 32-bit card handle (see platform/handles.h). A link is read back only while
// both its deck and its card are alive in this process; other links are dropped.
#include "cards/vwordlist.h"

class CVersionArchive;
class CVokDoc;
class VokVWord;

// The handle kinds of packet links.
enum : int { kHandleKindDeck = 1, kHandleKindCard = 2 };

class CVWordClipPacket {
public:
    CVWordClipPacket() = default;
    virtual ~CVWordClipPacket() = default;
    CVWordClipPacket(const CVWordClipPacket&) = delete;
    CVWordClipPacket& operator=(const CVWordClipPacket&) = delete;

    // Writes or reads the packet record. Reading appends to the lists; when it
    // fails, what it had read is deleted again and the exception passes on.
    virtual void Serialize(CVersionArchive& ar);

    // Deletes every card and link the lists hold and empties them. The lists
    // do not own their elements: whoever takes elements out of a packet owns
    // them; this is for the rest.
    void DeleteContents();

    CVWordList m_cards; // VokVWord copies
    CVWordList m_links; // BoxVWord entries pointing to the source cards
};
