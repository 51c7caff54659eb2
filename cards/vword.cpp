#include "cards/vword.h"

#include "cards/soundpath.h"
#include "cards/versionarchive.h"
#include "platform/archive.h"
#include "platform/handles.h"
#include "shell/paths.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>

IMPLEMENT_SERIAL(VWordStat, CObject, 0)
IMPLEMENT_SERIAL(VokVWordId, CObject, 0)
IMPLEMENT_DYNAMIC(VWord, CObject)
IMPLEMENT_SERIAL(VokVWord, VWord, 0)
IMPLEMENT_SERIAL(BoxVWord, VWord, 0)

// ---------------------------------------------------------------------------
// CRtfMemFile

void CRtfMemFile::CopyFrom(CMemFile& source)
{
    if (&source == this) {
        SeekToBegin();
        return;
    }
    const quint64 n = source.GetLength();
    SetLength(n);
    SeekToBegin();
    if (n)
        Write(source.ConstData(), quint32(n));
    SeekToBegin();
    source.SeekToBegin();
}

void CRtfMemFile::ReadFrom(CArchive& ar, quint32 length)
{
    ar.EnsureAvailable(length);
    AdoptBuffer(QByteArray());
    if (!length)
        return;
    QByteArray bytes;
    try {
        bytes = QByteArray(qsizetype(length), Qt::Uninitialized);
    } catch (const std::bad_alloc&) {
        AfxThrowMemoryException();
    }
    ar.ReadExact(bytes.data(), length);
    AdoptBuffer(std::move(bytes));
}

// ---------------------------------------------------------------------------
// VWordStat

void VWordStat::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        ar << qint32(m_nReviews) << qint32(m_nRight) << qint32(m_nHighestBox) << qint32(m_nCurrentBox);
    else
        ar >> m_nReviews >> m_nRight >> m_nHighestBox >> m_nCurrentBox;
}

// ---------------------------------------------------------------------------
// VokVWordId

namespace {

QUuid systemUuid() { return QUuid::createUuid(); }

VokVWordId::UuidSource g_uuidSource = systemUuid;

} // namespace

void VokVWordId::SetUuidSource(UuidSource source) { g_uuidSource = source ? source : systemUuid; }

VokVWordId VokVWordId::NewId()
{
    static quint32 counter = 0;

    VokVWordId id;
    id.m_tCreated = CTime::GetCurrentTime();
    id.m_tSecond = id.m_tCreated;
    const QUuid u = g_uuidSource();
    id.m_guid.Data1 = u.data1;
    id.m_guid.Data2 = u.data2;
    id.m_guid.Data3 = u.data3;
    for (int i = 0; i < 8; ++i)
        id.m_guid.Data4[i] = u.data4[i];
    if (id.IsEmpty()) {
        if (counter == 0)
            counter = quint32(std::rand());
        else
            ++counter;
        // A counter at 0 would leave the id empty when the serial is 0 too.
        if (counter == 0)
            counter = 1;
        id.m_guid.Data1 = counter;
        const quint32 serial = GetVolumeSerial(GetProgramDirectory());
        id.m_guid.Data2 = quint16(serial & 0xFFFF);
        id.m_guid.Data3 = quint16(serial >> 16);
    }
    return id;
}

void VokVWordId::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        if (IsEmpty())
            *this = NewId();
        ar << m_tCreated << m_guid.Data1 << m_guid.Data2 << m_guid.Data3;
        ar.Write(m_guid.Data4, 8);
        ar << m_tSecond;
        return;
    }
    const int version = CVersionArchive::VersionOf(ar);
    if (version <= 8) {
        *this = NewId();
        return;
    }
    ar >> m_tCreated >> m_guid.Data1 >> m_guid.Data2 >> m_guid.Data3;
    ar.ReadExact(m_guid.Data4, 8);
    if (version >= 10)
        ar >> m_tSecond;
    else
        m_tSecond = m_tCreated;
}

size_t qHash(const VokVWordId& id, size_t seed)
{
    const GUID& g = id.m_guid;
    quint64 data4;
    std::memcpy(&data4, g.Data4, sizeof data4);
    return qHashMulti(seed, id.m_tCreated.GetTime(), g.Data1, g.Data2, g.Data3, data4);
}

// ---------------------------------------------------------------------------
// VokVWord

VokVWord::VokVWord() { m_stats.AddTail(new VWordStat); }

VokVWord::~VokVWord()
{
    ObjectHandles::Release(this);
    deleteStats();
}

void VokVWord::deleteStats()
{
    DeleteElements(m_stats);
}

VWordStat& VokVWord::firstStat()
{
    if (m_stats.IsEmpty())
        m_stats.AddTail(new VWordStat);
    return *static_cast<VWordStat*>(m_stats.GetHead());
}

CRtfMemFile& VokVWord::GetRtf(int side)
{
    CRtfMemFile& f = m_rtf[sideIndex(side)];
    f.SeekToBegin();
    return f;
}

void VokVWord::ResetStats()
{
    VWordStat& s = firstStat();
    s.m_nReviews = 0;
    s.m_nRight = 0;
    s.m_nHighestBox = -1;
}

void VokVWord::Assign(VWord* source)
{
    if (!source)
        return;
    VokVWord* deckCard = DynamicDowncast<VokVWord>(source);
    if (auto* entry = DynamicDowncast<BoxVWord>(source))
        deckCard = entry->m_pCard;
    if (source == this || deckCard == this)
        return;

    for (int side = 0; side < 2; ++side) {
        m_strText[side] = source->GetText(side);
        m_rtf[side].CopyFrom(source->GetRtf(side));
        m_strSound[side] = source->GetSoundPath(side);
    }

    // Copy first, so a failed allocation leaves the old records in place.
    QList<VWordStat*> copies;
    try {
        if (deckCard) {
            for (POSITION p = deckCard->m_stats.GetHeadPosition(); p;)
                copies.append(new VWordStat(*static_cast<VWordStat*>(CObList::GetNext(p))));
        } else {
            auto* s = new VWordStat;
            copies.append(s);
            s->m_nReviews = source->GetReviewCount();
            s->m_nRight = source->GetRightCount();
            s->m_nHighestBox = source->GetHighestBox();
            s->m_nCurrentBox = source->GetCurrentBox();
        }
    } catch (...) {
        qDeleteAll(copies);
        throw;
    }
    deleteStats();
    for (VWordStat* s : copies)
        m_stats.AddTail(s);
    firstStat();
}

void VokVWord::SwapSides()
{
    std::swap(m_strText[0], m_strText[1]);
    m_rtf[0].SwapWith(m_rtf[1]);
    m_rtf[0].SeekToBegin();
    m_rtf[1].SeekToBegin();
    std::swap(m_strSound[0], m_strSound[1]);
}

// The card record:
//   id record (version 9 on; see VokVWordId)
//   front text, [version 6 on: 32-bit RTF length n, n bytes of RTF]
//   back text, [the same for the back]
//   front sound path, back sound path
//   statistics: in files four 16-bit words (reviews, right, highest box with
//   -1 as FFFF, current box from version 1 on); in the own clipboard format the
//   statistics list as tagged objects.
void VokVWord::Serialize(CArchive& ar)
{
    const bool clipboard = CVersionArchive::IsOwnClipboard(ar);
    if (ar.IsStoring()) {
        m_id.Serialize(ar);
        for (int side = 0; side < 2; ++side) {
            ar << m_strText[side];
            const quint64 n = m_rtf[side].GetLength();
            if (n > 0xFFFFFFFFu)
                AfxThrowArchiveException(CArchiveException::genericException, ar.m_strFileName);
            ar << quint32(n);
            if (n)
                ar.Write(m_rtf[side].ConstData(), quint32(n));
        }
        ar << m_strSound[0] << m_strSound[1];
        if (clipboard) {
            ar.WriteCount(quint32(m_stats.GetCount()));
            for (POSITION p = m_stats.GetHeadPosition(); p;)
                ar.WriteObject(CObList::GetNext(p));
        } else {
            VWordStat& s = firstStat();
            ar << quint16(s.m_nReviews) << quint16(s.m_nRight) << quint16(s.m_nHighestBox)
               << quint16(s.m_nCurrentBox);
        }
        return;
    }

    const int version = CVersionArchive::VersionOf(ar);
    m_id.Serialize(ar);
    for (int side = 0; side < 2; ++side) {
        ar >> m_strText[side];
        if (version >= 6) {
            quint32 n;
            ar >> n;
            m_rtf[side].ReadFrom(ar, n);
        }
    }
    const CardOwner* owner = CVersionArchive::CardOwnerOf(ar);
    for (QString& sound : m_strSound) {
        QString stored;
        ar >> stored;
        sound = ReadSoundPath(stored, version, owner);
    }
    if (clipboard) {
        readStatsList(ar);
    } else {
        quint16 reviews, right, highest, current = 0;
        ar >> reviews >> right >> highest;
        if (version >= 1)
            ar >> current;
        VWordStat& s = firstStat();
        s.m_nReviews = reviews;
        s.m_nRight = right;
        s.m_nHighestBox = highest == 0xFFFF ? -1 : int(highest);
        s.m_nCurrentBox = current;
    }
}

void VokVWord::readStatsList(CArchive& ar)
{
    deleteStats();
    auto* va = dynamic_cast<CVersionArchive*>(&ar);
    const quint32 count = ar.ReadCount();
    // Every record takes at least its 2-byte tag.
    ar.EnsureAvailable(quint64(count) * 2);
    for (quint32 i = 0; i < count; ++i) {
        CObject* o = ar.ReadObject(RUNTIME_CLASS(VWordStat));
        if (!o)
            continue;
        // A record seen before belongs to another card already.
        if (va && !va->ClaimObject(o))
            AfxThrowArchiveException(CArchiveException::badIndex, ar.m_strFileName);
        m_stats.AddTail(o);
    }
    firstStat();
}

// ---------------------------------------------------------------------------
// BoxVWord

BoxVWord::BoxVWord() : m_stamp(CTime::GetCurrentTime()) {}

BoxVWord::BoxVWord(CVokDoc* deck, VokVWord* card, CTime stamp) : m_pCard(card), m_pDeck(deck), m_stamp(stamp) {}

BoxVWord::~BoxVWord()
{
    ObjectHandles::Release(this);
    delete m_pBlank;
}

VokVWord& BoxVWord::card()
{
    if (m_pCard)
        return *m_pCard;
    if (!m_pBlank)
        m_pBlank = new VokVWord;
    return *m_pBlank;
}

void BoxVWord::ResetStats()
{
    VokVWord& c = card();
    c.GetReviewCount() = 0;
    c.GetRightCount() = 0;
    c.GetHighestBox() = -1;
}

void BoxVWord::Assign(const BoxVWord* other)
{
    if (!other)
        return;
    m_pCard = other->m_pCard;
    m_pDeck = other->m_pDeck;
}
