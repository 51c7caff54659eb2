/*
 * Stores the keys of a key set and reads them back from each format version the loading code
 * distinguishes. Load takes the version from the start of the file and hands it to
 * CKeyStorage::Serialize, which reads the keys and, in newer versions, the window data. Up to
 * version 19 the archive creates the keys itself, so the version reaches them through a per-thread
 * context that Serialize sets up for the time of reading. The list holds plain pointers: whoever
 * discards a set must delete its keys too, as DeleteKeySet does.
 */
#include "keyboard/keystorage.h"

#include "keyboard/keyboardids.h"
#include "platform/archive.h"
#include "platform/file.h"
#include "platform/message.h"
#include "platform/safesave.h"
#include "platform/pathcase.h"

#include <QSet>
#include <algorithm>
#include <cstring>
#include <iterator>

IMPLEMENT_SERIAL(KeyContent, CObject, 0)
IMPLEMENT_SERIAL(CKeyStorage, CObList, 0)

namespace {

// The format version key records are being read with, set by the key set that
// reads them, and the number of records read under it. Keys of old files are
// tagged objects that the archive creates and reads on its own, so they find
// their version here.
struct ReadContext {
    int version = CKeyStorage::kFileVersion;
    quint64 recordsRead = 0;
};
thread_local ReadContext* t_readContext = nullptr;

// Makes its own context the current one and puts the previous one back when it ends, also when
// reading throws. Scopes can nest, but must end in reverse order. The thread's pointer refers to a
// member of this object, so a copy would leave it pointing at the wrong one.
class ReadScope {
public:
    explicit ReadScope(int version) : m_previous(t_readContext)
    {
        m_context.version = version;
        t_readContext = &m_context;
    }
    ~ReadScope() { t_readContext = m_previous; }
    ReadScope(const ReadScope&) = delete;
    ReadScope& operator=(const ReadScope&) = delete;
    quint64 RecordsRead() const { return m_context.recordsRead; }

private:
    ReadContext m_context;
    ReadContext* m_previous;
};

// Outside a ReadScope the current file version applies.
int currentReadVersion() { return t_readContext ? t_readContext->version : CKeyStorage::kFileVersion; }

bool inRange(qint32 v, qint32 lo, qint32 hi) { return v >= lo && v <= hi; }

template <size_t N>
bool contains(const qint32 (&keys)[N], qint32 vk)
{
    return std::find(std::begin(keys), std::end(keys), vk) != std::end(keys);
}

// The program's own accelerators and standard keys: with Ctrl, alone, with Ctrl+Shift.
constexpr qint32 kReservedCtrlKeys[] = {
    0x0D, 0x2E, 0x30, 'A', 0x20, 'K', 'C', 'D', 'E', 'F', 'H', 'L', 'N',
    'O',  'Q',  'S',  'V', 'X',  'Z', 'M', 0x73, 0x75, 0x79,
};
constexpr qint32 kReservedPlainKeys[] = {0x70, 0x75, 0x79};
constexpr qint32 kReservedCtrlShiftKeys[] = {'F', 'S', 'B', 'C', 'K', 'U'};

} // namespace

void DeleteKeySet(CKeyStorage* keys)
{
    if (!keys)
        return;
    // The set's destructor leaves the keys alone, so they have to go first.
    ClearObList(*keys, true);
    delete keys;
}

void ClearObList(CObList& list, bool deleteElements)
{
    if (deleteElements) {
        // Remembers the pointers already deleted, since a second delete of an element listed twice
        // would be undefined behaviour. The pointers are only compared, not followed.
        QSet<CObject*> deleted;
        for (POSITION pos = list.GetHeadPosition(); pos;) {
            CObject* o = CObList::GetNext(pos);
            if (o && !deleted.contains(o)) {
                deleted.insert(o);
                delete o;
            }
        }
    }
    list.RemoveAll();
}

// ---------------------------------------------------------------------------
// KeyContent

KeyContent::KeyContent() = default;

KeyContent::KeyContent(const QString& text, qint32 virtualKey, qint32 modifierCode, const CHARFORMAT* format)
    : m_strText(text), m_nVirtualKey(virtualKey), m_nModifierCode(modifierCode)
{
    SetCharFormat(format);
}

KeyContent::~KeyContent() = default;

void KeyContent::Serialize(CArchive& ar) { SerializeRecord(ar, ar.IsLoading() ? currentReadVersion() : CKeyStorage::kFileVersion); }

// Writes or reads one key. The order of the fields is the file format: text, virtual key, modifier
// code, paste-font flag (from version 18), diacritics flag (from 21), then a format flag (from 7)
// with the format behind it. A field the version lacks is not read and keeps its value: a new key
// read as version 19 gets its paste-font flag from the file but keeps m_bDiacritics false. A new
// field needs a version test here and a higher kFileVersion.
void KeyContent::SerializeRecord(CArchive& ar, int version)
{
    if (ar.IsStoring()) {
        ar << m_strText << m_nVirtualKey << m_nModifierCode;
        ar << qint32(m_bPasteFont ? 1 : 0) << qint32(m_bDiacritics ? 1 : 0);
        if (m_pCharFormat) {
            ar << qint32(1);
            m_pCharFormat->Write(ar);
        } else {
            ar << qint32(0);
        }
        return;
    }
    // Lets CKeyStorage::Serialize tell a key that was really read from a mere reference to an
    // earlier object.
    if (t_readContext)
        ++t_readContext->recordsRead;
    ar >> m_strText >> m_nVirtualKey >> m_nModifierCode;
    qint32 v = 0;
    if (version >= 18) {
        ar >> v;
        m_bPasteFont = v == 1;
    }
    if (version >= 21) {
        ar >> v;
        m_bDiacritics = v == 1;
    }
    if (version >= 7) {
        ar >> v;
        if (v != 0) {
            CHARFORMAT cf;
            cf.Read(ar);
            SetCharFormat(&cf);
        } else {
            SetCharFormat(nullptr);
        }
    }
}

bool KeyContent::SetShortcut(qint32 vk, qint32 code)
{
    // Without a key no modifier may remain, so only the pair (0, ModNone) clears the shortcut; (0,
    // ModCtrl) is refused.
    if (vk == 0) {
        if (code != ModNone)
            return false;
        m_nVirtualKey = 0;
        m_nModifierCode = ModNone;
        return true;
    }
    const bool accepted = inRange(vk, 0x30, 0x39) || inRange(vk, 0x41, 0x5A) || inRange(vk, 0x60, 0x69) ||
                          inRange(vk, 0x70, 0x7F);
    if (!accepted)
        return false;
    m_nVirtualKey = vk;
    m_nModifierCode = code;
    return true;
}

void KeyContent::SetCharFormat(const CHARFORMAT* format)
{
    if (!format) {
        m_pCharFormat.reset();
        return;
    }
    if (!m_pCharFormat)
        m_pCharFormat = std::make_unique<CHARFORMAT>();
    // The caller may pass this key's own record, which then needs no copying.
    if (m_pCharFormat.get() != format)
        *m_pCharFormat = *format;
    // A record read from a file may fill the whole array; the forced end keeps later uses of the
    // name as a C string within it.
    m_pCharFormat->szFaceName[sizeof m_pCharFormat->szFaceName - 1] = '\0';
}

void KeyContent::CopyFrom(const KeyContent& other)
{
    if (&other == this)
        return;
    m_strText = other.m_strText;
    m_nVirtualKey = other.m_nVirtualKey;
    m_nModifierCode = other.m_nModifierCode;
    m_bPasteFont = other.m_bPasteFont;
    m_bDiacritics = other.m_bDiacritics;
    // Copies the record itself, so the two keys never share a format.
    SetCharFormat(other.m_pCharFormat.get());
}

bool KeyContent::IsEqual(const KeyContent& other) const
{
    if (m_strText != other.m_strText || m_nVirtualKey != other.m_nVirtualKey ||
        m_nModifierCode != other.m_nModifierCode || m_bDiacritics != other.m_bDiacritics ||
        m_bPasteFont != other.m_bPasteFont)
        return false;
    // When at least one format is missing, the keys are equal only if both are.
    if (!m_pCharFormat || !other.m_pCharFormat)
        return !m_pCharFormat && !other.m_pCharFormat;
    return std::strncmp(m_pCharFormat->szFaceName, other.m_pCharFormat->szFaceName,
                        sizeof m_pCharFormat->szFaceName) == 0;
}

// ---------------------------------------------------------------------------
// CKeyStorage

CKeyStorage::CKeyStorage() = default;
CKeyStorage::~CKeyStorage() = default;

void CKeyStorage::Serialize(CArchive& ar) { Serialize(ar, currentReadVersion()); }

// Writes or reads the body of a set, without the version number, which Save and Load handle
// themselves. When writing, the version argument has no effect. When reading, each key joins the
// list as soon as it is complete, so an exception leaves the earlier keys in place.
void CKeyStorage::Serialize(CArchive& ar, int version)
{
    if (ar.IsStoring()) {
        ar << qint32(GetCount());
        for (POSITION pos = GetHeadPosition(); pos;)
            static_cast<KeyContent*>(GetNext(pos))->SerializeRecord(ar, kFileVersion);
        ar << m_nKeysPerRow << m_x << m_y;
        return;
    }

    // Must be in place before ReadObject, which calls KeyContent::Serialize without a version
    // argument.
    ReadScope scope(version);
    if (version < 20) {
        // Keys as tagged objects in the framework's list form. Each must be a new
        // key: a reference to an object read before would put one key in two places.
        const quint32 count = ar.ReadCount();
        for (quint32 i = 0; i < count; ++i) {
            ar.EnsureAvailable(2);
            const quint64 before = scope.RecordsRead();
            CObject* key = ar.ReadObject(RUNTIME_CLASS(KeyContent));
            // A reference to an earlier object comes back without a record being read, so the
            // counter stands still; such an entry is refused like a null one.
            if (!key || scope.RecordsRead() == before)
                AfxThrowArchiveException(CArchiveException::badIndex, ar.m_strFileName);
            AddTail(key);
        }
        return;
    }

    qint32 count = 0;
    ar >> count;
    for (qint32 i = 0; i < count; ++i) {
        // The pointer owns the key until it is complete, so a key whose reading throws is freed
        // and does not reach the list.
        auto key = std::make_unique<KeyContent>();
        key->SerializeRecord(ar, version);
        AddTail(key.release());
    }
    if (version >= 22) {
        qint32 perRow = 0, x = 0, y = 0;
        ar >> perRow >> x >> y;
        // A width outside 1 to 255 falls back to the default: 0 and 256 both become 3, while 255
        // stays.
        m_nKeysPerRow = inRange(perRow, 1, 255) ? perRow : kDefaultKeysPerRow;
        m_x = x;
        m_y = y;
    }
}

void CKeyStorage::Load(const QString& path)
{
    m_strPath = path;
    // A file made on Windows may be named in another letter case than it is stored.
    CDiskFile file;
    // Keeps the error of the first attempt, so that the exception concerns the path asked for and
    // not the one found by ignoring case.
    CFileException error;
    if (!file.Open(path, CFile::modeRead, &error) && !file.Open(FindPathIgnoringCase(path), CFile::modeRead))
        throw error;
    CArchive ar(&file, CArchive::load, 4096);
    qint32 version = 0;
    ar >> version;
    Serialize(ar, version);
    ar.Close();
    file.Close();
}

bool CKeyStorage::Save(const QString& path, bool rethrow)
{
    m_strPath = path;
    std::function<void(const CException&)> report;
    // With rethrow the function stays empty and no message is prepared here.
    if (!rethrow)
        report = [&](const CException&) { AfxMessageBox(IDS_KEYSET_SAVE_FAILED, MB_OK, {path}); };
    return SaveFileSafely(
        path,
        [&](CFile& file) {
            CArchive ar(&file, CArchive::store, 4096);
            // The version comes first because Load needs it before it can read anything else.
            ar << kFileVersion;
            Serialize(ar, kFileVersion);
            // Closing flushes the archive's buffer, so the data is in the file before this
            // function returns to SaveFileSafely.
            ar.Close();
        },
        report);
}

KeyContent* CKeyStorage::GetKey(qsizetype index) const { return static_cast<KeyContent*>(GetAt(FindIndex(index))); }

// Compares the stored pair as it is, so a search for (0, ModNone) finds the first key without a
// shortcut.
KeyContent* CKeyStorage::FindKey(qint32 vk, qint32 code) const
{
    for (POSITION pos = GetHeadPosition(); pos;) {
        auto* key = static_cast<KeyContent*>(GetNext(pos));
        if (key->m_nVirtualKey == vk && key->m_nModifierCode == code)
            return key;
    }
    return nullptr;
}

bool IsReservedShortcut(qint32 vk, qint32 code)
{
    switch (code) {
    case ModCtrl: return contains(kReservedCtrlKeys, vk);
    case ModNone: return contains(kReservedPlainKeys, vk);
    case ModCtrlShift: return contains(kReservedCtrlShiftKeys, vk);
    default: return false;
    }
}

// Looks for another key with the pair first and at the reserved lists second, so a refusal shows
// one message. Keys are compared by address with the exception, which must therefore be the key in
// this list and not a copy of it.
bool CKeyStorage::CheckShortcut(qint32 vk, qint32 code, const KeyContent* except) const
{
    bool taken = false;
    for (POSITION pos = GetHeadPosition(); pos && !taken;) {
        auto* key = static_cast<KeyContent*>(GetNext(pos));
        taken = key != except && key->m_nVirtualKey == vk && key->m_nModifierCode == code;
    }
    if (taken) {
        AfxMessageBox(IDS_SHORTCUT_TAKEN, MB_OK);
        return false;
    }
    if (IsReservedShortcut(vk, code)) {
        AfxMessageBox(IDS_SHORTCUT_RESERVED, MB_OK);
        return false;
    }
    return true;
}

// Compares the keys only; path, position and width do not count. The same keys in another order
// are not equal.
bool CKeyStorage::IsEqual(const CKeyStorage& other) const
{
    if (GetCount() != other.GetCount())
        return false;
    for (POSITION a = GetHeadPosition(), b = other.GetHeadPosition(); a && b;) {
        if (!static_cast<KeyContent*>(GetNext(a))->IsEqual(*static_cast<KeyContent*>(GetNext(b))))
            return false;
    }
    return true;
}

void CKeyStorage::CopyFrom(const CKeyStorage& other)
{
    // Appending to the list being walked would not end once it has two keys, because the walk
    // would reach the copies.
    if (&other == this)
        return;
    m_strPath = other.m_strPath;
    m_nKeysPerRow = other.m_nKeysPerRow;
    m_x = other.m_x;
    m_y = other.m_y;
    for (POSITION pos = other.GetHeadPosition(); pos;) {
        auto key = std::make_unique<KeyContent>();
        key->CopyFrom(*static_cast<KeyContent*>(GetNext(pos)));
        AddTail(key.release());
    }
}

CKeyStorage* CKeyStorage::Clone() const
{
    // The caller owns the copy and its keys; DeleteKeySet disposes of both.
    auto copy = std::make_unique<CKeyStorage>();
    copy->CopyFrom(*this);
    return copy.release();
}
