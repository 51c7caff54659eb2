/*
 * Feeds hand-built byte images to CKeyStorage and checks the keys, layout and errors that come
 * out. KeyFixture describes a key; keyRecord, taggedKey and body24 turn it into the bytes of a
 * version, and normalized tells what loading that version must yield. The bytes go in through Load
 * from a file, or through readBody, which takes the version beside the bytes because a body holds
 * none. The last tests leave files aside and check shortcuts, comparison and copying on keys made
 * with new.
 */
#include "keyboard/keystorage.h"
#include "platform/archive.h"
#include "platform/file.h"
#include "tests/common/testing.h"

#include <QDir>
#include <QFile>
#include <QtEndian>
#include <gtest/gtest.h>
#include <memory>

using kxtest::Bytes;

namespace {

// A key as a test describes it; `format` is a face name and height, or none.
struct KeyFixture {
    QString text;
    qint32 vk = 0;
    qint32 code = 0;
    qint32 paste = 1;
    qint32 diacritics = 0;
    qint32 hasFormat = 0;
    QByteArray face;
    qint32 height = 0;
};

// Builds a record of 60 bytes, the size its first field states: six 32-bit fields make 24, two
// single bytes bring it to 26, the face takes 32 and two zeros fill it up. The face thus starts at
// offset 26, which FaceNameIsAlwaysTerminated uses.
QByteArray formatBytes(const KeyFixture& k)
{
    Bytes b;
    b.u32(60).u32(CFM_FACE | CFM_SIZE | CFM_BOLD).u32(CFE_BOLD).i32(k.height).i32(0).u32(RGB(1, 2, 3));
    b.u8(0).u8(0x22);
    // The cut comes first so that the padding length below cannot turn negative. A name of 32
    // bytes or more leaves no zero at its end.
    QByteArray face = k.face.left(32);
    face.append(QByteArray(32 - face.size(), '\0'));
    b.raw(face).zeros(2);
    return b;
}

// The key record as a file of `version` holds it.
QByteArray keyRecord(const KeyFixture& k, int version)
{
    Bytes b;
    b.str(k.text).i32(k.vk).i32(k.code);
    // The flags stand before the format although the format is there from an earlier version on. A
    // version-6 record stops after the code, one of version 17 goes straight on to the format
    // flag, and one of version 21 has all fields.
    if (version >= 18)
        b.i32(k.paste);
    if (version >= 21)
        b.i32(k.diacritics);
    if (version >= 7) {
        b.i32(k.hasFormat);
        if (k.hasFormat)
            b.raw(formatBytes(k));
    }
    return b;
}

// A tagged key object: the first carries the class name, later ones the class tag.
QByteArray taggedKey(const KeyFixture& k, int version, quint16 classNumber)
{
    // Follows the tagging of MFC archives: 0xFFFF announces a new class with schema number, name
    // length and name, while a known class is given by its number with the top bit set, 0x8001 for
    // class 1. Classes and objects share one count, so the first key takes 1 for its class and 2
    // for itself.
    Bytes b;
    if (classNumber == 0)
        b.u16(0xFFFF).u16(0).u16(10).raw("KeyContent", 10);
    else
        b.u16(0x8000 | classNumber);
    b.raw(keyRecord(k, version));
    return b;
}

QByteArray body24(const QList<KeyFixture>& keys, qint32 perRow, qint32 x, qint32 y)
{
    Bytes b;
    b.i32(qint32(keys.size()));
    for (const KeyFixture& k : keys)
        b.raw(keyRecord(k, 24));
    b.i32(perRow).i32(x).i32(y);
    return b;
}

// The same keys as a version-24 file stores them: flags written as 0 or 1.
QList<KeyFixture> normalized(QList<KeyFixture> keys, int version)
{
    for (KeyFixture& k : keys) {
        // Paste and diacritics hold for exactly 1, the format flag for any non-zero value, so the
        // 2, 2 and 5 of the third sample key become 0, 0 and 1. Fields that the version lacks get
        // the defaults: paste on, diacritics off, no format.
        k.paste = version >= 18 ? (k.paste == 1) : 1;
        k.diacritics = version >= 21 ? (k.diacritics == 1) : 0;
        k.hasFormat = version >= 7 ? (k.hasFormat != 0) : 0;
    }
    return keys;
}

// Clears its set on leaving the scope, also when a failed ASSERT returns early or an exception
// passes.
struct OwnedSet {
    CKeyStorage set;
    ~OwnedSet() { ClearObList(set, true); }
};

void readBody(CKeyStorage& set, const QByteArray& bytes, int version)
{
    CMemFile f(bytes);
    CArchive ar(&f, CArchive::load);
    set.Serialize(ar, version);
}

// Saves with the flag that makes a failure throw instead of showing a message. The name is fixed,
// and the version test loads the file again by it.
QByteArray writeFile(CKeyStorage& set)
{
    const QString path = kxtest::TempDir() + "/write.key";
    EXPECT_TRUE(set.Save(path, true));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

QString writeBytes(const QString& name, const QByteArray& bytes)
{
    const QString path = kxtest::TempDir() + "/" + name;
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
    return path;
}

// A failed ASSERT leaves this helper, not the test that called it. The count is asserted so that
// GetKey stays in range, the format so that no null is dereferenced.
void expectKeys(const CKeyStorage& set, const QList<KeyFixture>& keys)
{
    ASSERT_EQ(set.GetCount(), keys.size());
    for (qsizetype i = 0; i < keys.size(); ++i) {
        SCOPED_TRACE(i);
        const KeyContent* key = set.GetKey(i);
        EXPECT_EQ(key->GetText(), keys[i].text);
        EXPECT_EQ(key->m_nVirtualKey, keys[i].vk);
        EXPECT_EQ(key->m_nModifierCode, keys[i].code);
        EXPECT_EQ(key->m_bPasteFont, keys[i].paste == 1);
        EXPECT_EQ(key->m_bDiacritics, keys[i].diacritics == 1);
        ASSERT_EQ(key->GetCharFormat() != nullptr, keys[i].hasFormat != 0);
        if (keys[i].hasFormat) {
            EXPECT_EQ(key->GetCharFormat()->FaceName(), QString::fromLatin1(keys[i].face.left(31)));
            EXPECT_EQ(key->GetCharFormat()->yHeight, keys[i].height);
            EXPECT_EQ(key->GetCharFormat()->crTextColor, RGB(1, 2, 3));
        }
    }
}

// The first key has paste and a format, the second has diacritics and neither of these, and the
// third holds flags that are neither 0 nor 1. The texts go beyond ASCII and beyond one character.
const QList<KeyFixture> kSampleKeys = {
    {QStringLiteral("\u00E9"), 0x45, ModAltGr, 1, 0, 1, "Times New Roman", 240},
    {QStringLiteral("\u0302"), 0, ModNone, 0, 1, 0, {}, 0},
    {QStringLiteral("sch"), 0x7F, ModCtrlShift, 2, 2, 5, "Arial", 180},
};

} // namespace

TEST(KeySetFile, OldAndCurrentVersionsLoadAndSaveAsVersion24)
{
    struct Case {
        int version;
        QByteArray file;
    };
    QList<Case> cases;
    {
        Bytes v19;
        v19.i32(19).u16(3);
        v19.raw(taggedKey(kSampleKeys[0], 19, 0)); // class 1, object 2
        // The class keeps number 1 while the objects go on to 3 and 4, so both later keys carry
        // the same tag.
        v19.raw(taggedKey(kSampleKeys[1], 19, 1));
        v19.raw(taggedKey(kSampleKeys[2], 19, 1));
        cases.append({19, v19});
    }
    {
        Bytes v21;
        v21.i32(21).i32(3);
        for (const KeyFixture& k : kSampleKeys)
            v21.raw(keyRecord(k, 21));
        cases.append({21, v21});
    }
    // Normalized beforehand, since a save writes the flags as 0 or 1 and the saved bytes must
    // match this image. The layout values differ from the defaults 3, -1 and -1, so a layout that
    // was not read shows.
    cases.append({24, Bytes().i32(24).raw(body24(normalized(kSampleKeys, 24), 7, 120, -40))});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        OwnedSet s;
        const QString path = writeBytes(QString("v%1.key").arg(c.version), c.file);
        ASSERT_NO_THROW(s.set.Load(path));
        EXPECT_EQ(s.set.GetPathName(), path);
        const QList<KeyFixture> expected = normalized(kSampleKeys, c.version);
        expectKeys(s.set, expected);
        const bool hasLayout = c.version >= 22;
        EXPECT_EQ(s.set.m_nKeysPerRow, hasLayout ? 7 : 3);
        EXPECT_EQ(s.set.m_x, hasLayout ? 120 : -1);
        EXPECT_EQ(s.set.m_y, hasLayout ? -40 : -1);

        const QByteArray saved = writeFile(s.set);
        EXPECT_EQ(saved, Bytes().i32(24).raw(body24(expected, s.set.m_nKeysPerRow, s.set.m_x, s.set.m_y)).data());
        if (c.version == 24) {
            EXPECT_EQ(saved, c.file);
        }

        OwnedSet back;
        ASSERT_NO_THROW(back.set.Load(kxtest::TempDir() + "/write.key"));
        EXPECT_TRUE(back.set.IsEqual(s.set));
        EXPECT_EQ(back.set.m_nKeysPerRow, s.set.m_nKeysPerRow);
        EXPECT_EQ(back.set.m_x, s.set.m_x);
        EXPECT_EQ(back.set.m_y, s.set.m_y);
    }
}

TEST(KeySetBody, FieldsMissingFromOldRecordsKeepTheirDefaults)
{
    // Each of the three optional fields is the opposite of its default: paste off, diacritics on,
    // a format present. A field that was not read can thus be told from one that was.
    const KeyFixture k{"x", 0x41, ModCtrl, 0, 1, 1, "Arial", 200};
    struct Case {
        int version;
        bool paste, diacritics, format;
    };
    // The versions lie around the limits 7, 18 and 21: 6 has none of the three fields, 17 has the
    // format, 18 adds the paste flag and 21 the diacritics.
    for (const Case& c : {Case{6, true, false, false}, Case{17, true, false, true}, Case{18, false, false, true},
                          Case{21, false, true, true}}) {
        SCOPED_TRACE(c.version);
        OwnedSet s;
        Bytes b;
        if (c.version < 20)
            b.u16(1).raw(taggedKey(k, c.version, 0));
        else
            b.i32(1).raw(keyRecord(k, c.version));
        readBody(s.set, b, c.version);
        ASSERT_EQ(s.set.GetCount(), 1);
        EXPECT_EQ(s.set.GetKey(0)->m_bPasteFont, c.paste);
        EXPECT_EQ(s.set.GetKey(0)->m_bDiacritics, c.diacritics);
        EXPECT_EQ(s.set.GetKey(0)->GetCharFormat() != nullptr, c.format);
    }
}

TEST(KeySetBody, KeysPerRowOutsideOneTo255ReadAsThree)
{
    // Three values out of range, then both ends of the range. The value after it must still be
    // read from its place, so 5 is expected even when 3 replaces the count per row.
    for (qint32 perRow : {0, -1, 256, 1, 255}) {
        SCOPED_TRACE(perRow);
        OwnedSet s;
        readBody(s.set, body24({}, perRow, 5, 6), 24);
        EXPECT_EQ(s.set.m_nKeysPerRow, perRow >= 1 && perRow <= 255 ? perRow : 3);
        EXPECT_EQ(s.set.m_x, 5);
    }
}

TEST(KeySetBody, ANonPositiveCountGivesNoKeys)
{
    OwnedSet s;
    // No record follows the count of -5; the layout comes next. Reading 4 keys per row shows that
    // the loader took the count as zero and went on at the right byte.
    readBody(s.set, Bytes().i32(-5).i32(4).i32(-1).i32(-1), 24);
    EXPECT_EQ(s.set.GetCount(), 0);
    EXPECT_EQ(s.set.m_nKeysPerRow, 4);
}

TEST(KeySetBody, FaceNameIsAlwaysTerminated)
{
    KeyFixture k{"a", 0, 0, 1, 0, 1, QByteArray(32, 'W'), 100};
    OwnedSet s;
    readBody(s.set, body24({k}, 3, -1, -1), 24);
    ASSERT_NE(s.set.GetKey(0)->GetCharFormat(), nullptr);
    EXPECT_EQ(s.set.GetKey(0)->GetCharFormat()->FaceName(), QString(31, 'W'));
    const QByteArray saved = writeFile(s.set);
    // version, count, text (4 + 2), vk, code, paste, diacritics, has format, then the face at 26.
    const int face = 4 + 4 + 6 + 4 * 5 + 26;
    // The sum is 4 + 4 + 6 + 20 + 26 = 60, so the letters fill bytes 60 to 90, and byte 91 must be
    // zero in the file too.
    EXPECT_EQ(saved.mid(face, 31), QByteArray(31, 'W'));
    EXPECT_EQ(saved.at(face + 31), '\0');
}

TEST(KeySetBody, TaggedKeysAreNumberedAcrossTheWholeArchive)
{
    // Inside a deck the archive has already seen the key class: the body's keys
    // refer to it by its number and take the numbers after it.
    const KeyFixture first{"q", 0, 0, 1, 0, 0, {}, 0};
    Bytes b;
    b.raw(taggedKey(first, 24, 0)); // class 1, object 2, read outside the key set
    b.u16(2);
    b.raw(taggedKey(kSampleKeys[0], 19, 1)); // object 3
    b.raw(taggedKey(kSampleKeys[1], 19, 1)); // object 4
    b.u16(3);                                // a reference to object 3

    CMemFile f(b.data());
    CArchive ar(&f, CArchive::load);
    std::unique_ptr<KeyContent> before(ar.ReadObjectOf<KeyContent>());
    OwnedSet s;
    s.set.Serialize(ar, 19);
    expectKeys(s.set, normalized(kSampleKeys.mid(0, 2), 19));
    // Index 3 must give the very key that the set holds first, which works only if the set reads
    // through the archive's own numbering. It also shows that Serialize stopped right after its
    // last key. The pointer stays owned by the set.
    EXPECT_EQ(ar.ReadObject(nullptr), s.set.GetKey(0));
}

TEST(KeySetBody, DamagedTaggedKeysAreArchiveErrors)
{
    const KeyFixture k{"q", 0, 0, 1, 0, 0, {}, 0};
    struct Case {
        const char* what;
        QByteArray body;
        int cause;
    };
    // A class that is unknown or not a key is badClass. A reference to an object already read, or
    // a null tag, is badIndex, as either would put a doubled or missing key in the list. In the
    // last case 0xFFFF announces a 32-bit count, and the bytes end after one key of 0x7FFFFFFF.
    const QList<Case> cases = {
        {"another class", Bytes().u16(1).u16(0xFFFF).u16(0).u16(11).raw("CKeyStorage", 11).i32(0).i32(3).i32(-1).i32(-1),
         CArchiveException::badClass},
        {"unknown class", Bytes().u16(1).u16(0xFFFF).u16(0).u16(7).raw("Nothing", 7), CArchiveException::badClass},
        {"a key read before", Bytes().u16(2).raw(taggedKey(k, 19, 0)).u16(2), CArchiveException::badIndex},
        {"a null key", Bytes().u16(1).u16(0), CArchiveException::badIndex},
        {"more keys than bytes", Bytes().u16(0xFFFF).u32(0x7FFFFFFF).raw(taggedKey(k, 19, 0)),
         CArchiveException::endOfFile},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OwnedSet s;
        try {
            readBody(s.set, c.body, 19);
            ADD_FAILURE() << "no error";
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.m_cause, c.cause);
        }
    }
}

TEST(KeySetFile, EveryTruncationIsAnArchiveErrorAndKeepsTheKeysRead)
{
    const QByteArray full = Bytes().i32(24).raw(body24(normalized(kSampleKeys, 24), 4, 1, 2));
    for (int n = 0; n < full.size(); ++n) {
        SCOPED_TRACE(n);
        OwnedSet s;
        const QString path = writeBytes("cut.key", full.left(n));
        EXPECT_THROW(s.set.Load(path), CArchiveException);
        EXPECT_EQ(s.set.GetPathName(), path);
        EXPECT_LE(s.set.GetCount(), kSampleKeys.size());
        // The file holds 4, and the last eight cuts contain that value whole, yet 3 must remain:
        // the layout is taken over only once x and y have been read as well.
        EXPECT_EQ(s.set.m_nKeysPerRow, 3);
    }
}

TEST(KeySetFile, OverwrittenBytesNeverCrash)
{
    Bytes v19;
    v19.i32(19).u16(2).raw(taggedKey(kSampleKeys[0], 19, 0)).raw(taggedKey(kSampleKeys[2], 19, 1));
    const QList<QByteArray> files = {v19, Bytes().i32(24).raw(body24(normalized(kSampleKeys, 24), 4, 1, 2))};
    for (const QByteArray& file : files) {
        for (int at = 0; at < file.size(); ++at) {
            for (char value : {'\xFF', '\x7F', '\0'}) {
                QByteArray damaged = file;
                damaged[at] = value;
                OwnedSet s;
                try {
                    // The version comes from the damaged bytes themselves, so a hit in the first
                    // four can make the rest be read under another version.
                    readBody(s.set, damaged.mid(4), qFromLittleEndian<qint32>(damaged.constData()));
                } catch (const CArchiveException&) {
                }
                EXPECT_GE(s.set.m_nKeysPerRow, 1) << at;
                EXPECT_LE(s.set.m_nKeysPerRow, 255);
            }
        }
    }
}

TEST(KeySetFile, ADamagedFileIsAnErrorThatKeepsItsPathAndSaysNothing)
{
    const QString path = writeBytes("bad.key", Bytes().i32(24).i32(1).str("a").i32(0));
    kxtest::MessageRecorder messages;
    OwnedSet s;
    EXPECT_THROW(s.set.Load(path), CArchiveException);
    EXPECT_TRUE(messages.Ids().isEmpty());
    EXPECT_EQ(s.set.GetPathName(), path);
}

TEST(KeySetFile, AMissingFileIsAFileError)
{
    OwnedSet s;
    try {
        s.set.Load(kxtest::TempDir() + "/none.key");
        ADD_FAILURE() << "no error";
    } catch (const CFileException& e) {
        EXPECT_EQ(e.m_cause, CFileException::fileNotFound);
    }
}

TEST(KeySetFile, AFailedSaveIsReportedOrThrownAndLeavesNoFile)
{
    const QString path = kxtest::TempDir() + "/no/such/folder/k.key";
    OwnedSet s;
    s.set.AddTail(new KeyContent("a", 0, 0));
    {
        // The recorder's scope ends before the second Save. With false a failure gives a message
        // and a false result, with true an exception.
        kxtest::MessageRecorder messages;
        EXPECT_FALSE(s.set.Save(path, false));
        ASSERT_EQ(messages.Ids(), QList<unsigned>{35268});
        EXPECT_TRUE(messages.Messages()[0].text.contains(path));
    }
    EXPECT_THROW(s.set.Save(path, true), CFileException);
    EXPECT_FALSE(QFile::exists(path));
}

TEST(KeyContent, SetShortcutTakesOnlyDigitsLettersKeypadAndFunctionKeys)
{
    struct Case {
        qint32 vk, code;
        bool accepted;
    };
    // The pairs probe both sides of the limits: 0x2F and 0x30, 0x39 and 0x3A, 0x5A and 0x5B, 0x69
    // and 0x6A, 0x7F and 0x80. A virtual key of 0 is taken without a modifier and refused with
    // one.
    const Case cases[] = {
        {0, 1, false},       {0, 0, true},     {0x7F, ModAltGr, true}, {0x20, ModCtrl, false},
        {0x30, 2, true},     {0x39, 0, true},  {0x3A, 0, false},       {0x41, 1, true},
        {0x5A, 3, true},     {0x5B, 0, false}, {0x60, 0, true},        {0x69, 5, true},
        {0x6A, 0, false},    {0x70, 0, true},  {0x80, 0, false},       {0x2F, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.vk << "/" << c.code);
        // Starts with a shortcut, so that a refusal can be seen to leave both fields as they were.
        KeyContent key("k", 0x42, ModShift);
        EXPECT_EQ(key.SetShortcut(c.vk, c.code), c.accepted);
        EXPECT_EQ(key.m_nVirtualKey, c.accepted ? c.vk : 0x42);
        EXPECT_EQ(key.m_nModifierCode, c.accepted ? c.code : ModShift);
    }
}

TEST(KeyStorage, CheckShortcutRefusesKeysInUseThenReservedOnes)
{
    OwnedSet s;
    s.set.AddTail(new KeyContent("a", 0x4B, ModShift));
    s.set.AddTail(new KeyContent("b", 0x4B, ModCtrl));
    struct Case {
        qint32 vk, code;
        unsigned message; // 0: allowed
    };
    // Key and modifiers count as a pair: 0x4C is refused with Ctrl but free with Shift, and 0x55
    // is free with Ctrl but refused with Ctrl+Shift.
    const Case cases[] = {
        {0x4B, ModCtrl, 35242},      // Ctrl+K is reserved, but a key has it: that is said first
        {0x4B, ModShift, 35242},     {0x4C, ModCtrl, 35241},   {0x0D, ModCtrl, 35241},
        {0x79, ModNone, 35241},      {0x75, ModNone, 35241},   {0x55, ModCtrlShift, 35241},
        {0x4B, ModCtrlShift, 35241}, {0x4C, ModShift, 0},      {0x55, ModCtrl, 0},
        {0x73, ModAltGr, 0},         {0x46, ModAltGrShift, 0}, {0x71, ModNone, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.vk << "/" << c.code);
        kxtest::MessageRecorder messages;
        EXPECT_EQ(s.set.CheckShortcut(c.vk, c.code), c.message == 0);
        EXPECT_EQ(messages.Ids(), c.message ? QList<unsigned>{c.message} : QList<unsigned>{});
    }

    OwnedSet empty;
    kxtest::MessageRecorder messages;
    EXPECT_FALSE(empty.set.CheckShortcut(0x4B, ModCtrl));
    EXPECT_EQ(messages.Ids(), QList<unsigned>{35241});
}

TEST(KeyStorage, EqualityComparesKeysButNotLayoutOrPath)
{
    CHARFORMAT arial;
    arial.SetFaceName("Arial");
    arial.yHeight = 200;
    CHARFORMAT bigArial = arial;
    bigArial.yHeight = 480;
    CHARFORMAT courier = arial;
    courier.SetFaceName("Courier");

    auto make = [](std::initializer_list<KeyContent*> keys) {
        auto s = std::make_unique<OwnedSet>();
        for (KeyContent* k : keys)
            s->set.AddTail(k);
        return s;
    };
    auto a = make({new KeyContent("x", 0x41, 1, &arial), new KeyContent("y", 0, 0)});
    a->set.m_nKeysPerRow = 9;
    a->set.m_x = 10;
    a->set.SetPathName("/a.key");

    // Equal despite the heights 200 and 480 and despite the layout and path set on one side only.
    // The comparisons after it change one thing each: face, format, letter case, modifier, number
    // of keys, then each flag.
    EXPECT_TRUE(a->set.IsEqual(make({new KeyContent("x", 0x41, 1, &bigArial), new KeyContent("y", 0, 0)})->set));
    EXPECT_FALSE(a->set.IsEqual(make({new KeyContent("x", 0x41, 1, &courier), new KeyContent("y", 0, 0)})->set));
    EXPECT_FALSE(a->set.IsEqual(make({new KeyContent("x", 0x41, 1), new KeyContent("y", 0, 0)})->set));
    EXPECT_FALSE(a->set.IsEqual(make({new KeyContent("X", 0x41, 1, &arial), new KeyContent("y", 0, 0)})->set));
    EXPECT_FALSE(a->set.IsEqual(make({new KeyContent("x", 0x41, 2, &arial), new KeyContent("y", 0, 0)})->set));
    EXPECT_FALSE(a->set.IsEqual(make({new KeyContent("x", 0x41, 1, &arial)})->set));
    auto flags = make({new KeyContent("x", 0x41, 1, &arial), new KeyContent("y", 0, 0)});
    flags->set.GetKey(1)->m_bDiacritics = true;
    EXPECT_FALSE(a->set.IsEqual(flags->set));
    flags->set.GetKey(1)->m_bDiacritics = false;
    flags->set.GetKey(1)->m_bPasteFont = false;
    EXPECT_FALSE(a->set.IsEqual(flags->set));
}

TEST(KeyStorage, CloneCopiesEverythingDeeply)
{
    CHARFORMAT cf;
    cf.SetFaceName("Arial");
    cf.yHeight = 300;
    OwnedSet s;
    s.set.AddTail(new KeyContent("x", 0x41, 1, &cf));
    s.set.AddTail(new KeyContent("y", 0, 0));
    s.set.GetKey(1)->m_bDiacritics = true;
    s.set.m_nKeysPerRow = 5;
    s.set.m_x = 3;
    s.set.m_y = 4;
    s.set.SetPathName("/p.key");

    OwnedSet copy;
    std::unique_ptr<CKeyStorage> clone(s.set.Clone());
    copy.set.CopyFrom(*clone);
    // The clone's keys go before the comparison, so the copy must have keys of its own.
    ClearObList(*clone, true);
    EXPECT_TRUE(copy.set.IsEqual(s.set));
    EXPECT_EQ(copy.set.GetPathName(), "/p.key");
    EXPECT_EQ(copy.set.m_nKeysPerRow, 5);
    EXPECT_EQ(copy.set.m_x, 3);
    EXPECT_EQ(copy.set.m_y, 4);
    ASSERT_NE(copy.set.GetKey(0)->GetCharFormat(), s.set.GetKey(0)->GetCharFormat());
    EXPECT_EQ(*copy.set.GetKey(0)->GetCharFormat(), cf);

    // Copying a key without a format removes the target's format.
    KeyContent target("t", 0, 0, &cf);
    target.CopyFrom(*s.set.GetKey(1));
    EXPECT_EQ(target.GetCharFormat(), nullptr);
    EXPECT_TRUE(target.m_bDiacritics);
    EXPECT_TRUE(target.IsEqual(*s.set.GetKey(1)));
}
