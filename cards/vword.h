#pragma once
// The card model.
//
//  VWord       the card as windows, reviews and import/export see it: per side
//              (0 front, 1 back) a plain text, a rich text and a sound path, and
//              four review counters.
//  VokVWord    a card of a deck; owns all its data.
//  BoxVWord    an entry of a box: points to a deck card and its deck and forwards
//              the whole card interface to that card; adds the time stamp of the
//              moment the card entered its box.
//  VokVWordId  the identity of a deck card for its whole life.
//  VWordStat   the four review counters.
//  CRtfMemFile the memory file holding one side's RTF.
#include "platform/oblist.h"
#include "platform/ctime.h"
#include "platform/file.h"
#include "platform/object.h"

#include <QString>
#include <QUuid>

class CArchive;
class CBoxDoc;
class CVersionArchive;
class CVokDoc;

// Holds one side's RTF document. Grows in steps of 4096 bytes; throws
// CMemoryException when memory cannot be had.
class CRtfMemFile : public CMemFile {
public:
    static constexpr quint32 kGrowBytes = 4096;
    CRtfMemFile() : CMemFile(kGrowBytes) {}

    // Makes this file a copy of the bytes of `source` (its length and
    // contents) and rewinds both.
    void CopyFrom(CMemFile& source);
    // Makes this file the next `length` bytes of the archive and rewinds it.
    // The buffer holds exactly those bytes (a deck holds thousands of sides of
    // a few hundred bytes each); writing more later grows it in the usual
    // steps. The length is checked against what the archive holds before
    // anything is allocated; when reading fails the file is left empty.
    void ReadFrom(CArchive& ar, quint32 length);
    // Exchanges the contents of the two files; their buffers move, not their
    // bytes.
    void SwapWith(CRtfMemFile& other) noexcept { SwapContents(other); }
};

// The four review counters of a card. Written only in the clipboard form, as
// four 32-bit integers (reviews, right, highest box, current box).
class VWordStat : public CObject {
    DECLARE_SERIAL(VWordStat)
public:
    VWordStat() = default;
    VWordStat(const VWordStat&) = default;
    VWordStat& operator=(const VWordStat&) = default;

    void Serialize(CArchive& ar) override;

    int m_nReviews = 0;     // times the card was asked
    int m_nRight = 0;       // right answers
    int m_nHighestBox = -1; // highest box ever reached, -1 = never reviewed into a box
    int m_nCurrentBox = 0;  // the box the card is in (0 = the pool)
};

// A GUID in its usual parts.
struct GUID {
    quint32 Data1 = 0;
    quint16 Data2 = 0;
    quint16 Data3 = 0;
    quint8 Data4[8] = {};
    friend bool operator==(const GUID&, const GUID&) = default;
};

// Identifies a deck card; box files refer to deck cards by it. Record, 24 bytes:
// creation time, Data1, Data2, Data3, Data4[8], second time. Versions 0-8 have no
// id (a new one is made on reading), version 9 has no second time.
class VokVWordId : public CObject {
    DECLARE_SERIAL(VokVWordId)
public:
    VokVWordId() = default;
    VokVWordId(const VokVWordId&) = default;
    VokVWordId& operator=(const VokVWordId&) = default;

    // A new id, made now. The GUID comes from the system's generator; when that
    // leaves Data1, Data2 and Data3 zero they are filled from a process-wide
    // counter and the serial number of the program folder's file system.
    static VokVWordId NewId();

    // Empty when Data1, Data2 and Data3 are all zero (Data4 is not looked at).
    bool IsEmpty() const { return m_guid.Data1 == 0 && m_guid.Data2 == 0 && m_guid.Data3 == 0; }

    // Writing replaces an empty id by a new one first.
    void Serialize(CArchive& ar) override;

    // Same card: equal creation times and GUIDs. The second time does not count.
    friend bool operator==(const VokVWordId& a, const VokVWordId& b)
    {
        return a.m_tCreated == b.m_tCreated && a.m_guid == b.m_guid;
    }

    CTime m_tCreated;
    CTime m_tSecond; // set to the creation time when made; kept with the id
    GUID m_guid;

    // Where NewId takes its GUIDs from; tests replace it. Null restores the
    // system's generator.
    using UuidSource = QUuid (*)();
    static void SetUuidSource(UuidSource source);
};

size_t qHash(const VokVWordId& id, size_t seed = 0);

class VWord : public CObject {
    DECLARE_DYNAMIC(VWord)
public:
    // side: 0 front, 1 back (any other value counts as the back).

    // The side's plain text.
    virtual QString& GetText(int side) = 0;
    // The side's RTF, rewound to position 0; empty when the side has none yet.
    virtual CRtfMemFile& GetRtf(int side) = 0;
    // The side's sound-file path; empty means no sound.
    virtual QString& GetSoundPath(int side) = 0;
    // The review counters. Callers update them through the references.
    virtual int& GetReviewCount() = 0;
    virtual int& GetRightCount() = 0;
    virtual int& GetHighestBox() = 0; // -1 = never reviewed into a box
    virtual int& GetCurrentBox() = 0;
    // Reviews and right answers to 0, the highest box to -1; the current box stays.
    virtual void ResetStats() = 0;

protected:
    static int sideIndex(int side) { return side == 0 ? 0 : 1; }
};

class VokVWord : public VWord {
    DECLARE_SERIAL(VokVWord)
public:
    // Empty texts, sounds and rich text, one statistics record (0, 0, -1, 0), an
    // empty id.
    VokVWord();
    ~VokVWord() override;
    VokVWord(const VokVWord&) = delete;
    VokVWord& operator=(const VokVWord&) = delete;

    QString& GetText(int side) override { return m_strText[sideIndex(side)]; }
    CRtfMemFile& GetRtf(int side) override;
    QString& GetSoundPath(int side) override { return m_strSound[sideIndex(side)]; }
    int& GetReviewCount() override { return firstStat().m_nReviews; }
    int& GetRightCount() override { return firstStat().m_nRight; }
    int& GetHighestBox() override { return firstStat().m_nHighestBox; }
    int& GetCurrentBox() override { return firstStat().m_nCurrentBox; }
    void ResetStats() override;

    // The card record; see vword.cpp for its fields by version.
    void Serialize(CArchive& ar) override;

    // Copies texts, rich text and sounds of both sides and the statistics records
    // from `source` (from the deck card, when it is a box entry). The id stays.
    virtual void Assign(VWord* source);

    // Exchanges front and back of text, rich text and sound. Statistics and id
    // stay.
    void SwapSides();

    // The statistics records (VWordStat, owned). Always at least one; the
    // counters are those of the first.
    const CObList& GetStats() const { return m_stats; }

    VokVWordId m_id;

private:
    VWordStat& firstStat();
    void deleteStats();
    void readStatsList(CArchive& ar);

    QString m_strText[2];
    QString m_strSound[2];
    CObList m_stats;
    CRtfMemFile m_rtf[2];
};

class BoxVWord : public VWord {
    DECLARE_SERIAL(BoxVWord)
public:
    // No card; the stamp is now.
    BoxVWord();
    BoxVWord(CVokDoc* deck, VokVWord* card, CTime stamp);
    ~BoxVWord() override;
    BoxVWord(const BoxVWord&) = delete;
    BoxVWord& operator=(const BoxVWord&) = delete;

    // All of these are the deck card's. An entry without a card shows an empty
    // card of its own.
    QString& GetText(int side) override { return card().GetText(side); }
    CRtfMemFile& GetRtf(int side) override { return card().GetRtf(side); }
    QString& GetSoundPath(int side) override { return card().GetSoundPath(side); }
    int& GetReviewCount() override { return card().GetReviewCount(); }
    int& GetRightCount() override { return card().GetRightCount(); }
    int& GetHighestBox() override { return card().GetHighestBox(); }
    int& GetCurrentBox() override { return card().GetCurrentBox(); }
    // Resets the deck card through its counter operations.
    void ResetStats() override;

    // Takes card and deck of `other`; the stamp stays.
    virtual void Assign(const BoxVWord* other);

    // The entry's record in the file of `box` (written in cards/boxdoc.cpp).
    // Reading throws CUserException when the entry finds no card.
    void SerializeInBox(CVersionArchive& ar, CBoxDoc* box);

    VokVWord* m_pCard = nullptr; // not owned
    CVokDoc* m_pDeck = nullptr;  // the deck that owns m_pCard; not owned
    CTime m_stamp;               // when the card entered its box

private:
    VokVWord& card();
    VokVWord* m_pBlank = nullptr; // stands in while there is no card
};
