/*
 * Checks the archive's byte format and failure causes against memory files. A typical test stores
 * values through one archive, compares the file's bytes with a literal, rewinds the file and loads
 * it through a second archive. The storing archive sits in an inner block, because its buffered
 * bytes must reach the file before the test looks at them. Damaged input is built by hand, and the
 * cause carried by the exception is compared. The last test covers the memory file's growth.
 */
#include "platform/archive.h"
#include "platform/file.h"
#include "tests/common/testing.h"

#include <gtest/gtest.h>

using kxtest::Bytes;

namespace {

// The file is declared outside the block so that it outlives the archive, and Close comes before
// Data so that no buffered text is missing.
QByteArray storeString(const QString& s)
{
    CMemFile f;
    {
        CArchive ar(&f, CArchive::store);
        ar << s;
        ar.Close();
    }
    return f.Data();
}

QString loadString(const QByteArray& b)
{
    CMemFile f(b);
    CArchive ar(&f, CArchive::load);
    QString s;
    ar >> s;
    return s;
}

// Serialize does not call the base class, so a record's body is just the four bytes of value.
class Probe : public CObject {
    DECLARE_SERIAL(Probe)
public:
    qint32 value = 0;
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring())
            ar << value;
        else
            ar >> value;
    }
};
IMPLEMENT_SERIAL(Probe, CObject, 0)

class Other : public CObject {
    DECLARE_SERIAL(Other)
};
IMPLEMENT_SERIAL(Other, CObject, 0)

} // namespace

TEST(Archive, StringLengthForms)
{
    struct Case {
        int length;
        QByteArray prefix;
    };
    // After the marker FF FE FF, the length takes one byte up to 254, then FF and 16 bits, then FF
    // FF FF and 32 bits. So 255 is written FF, FF 00. 0xFFFE fits 16 bits but needs the long form,
    // since that value in the 16-bit place is the marker itself.
    const Case cases[] = {
        {0, QByteArray::fromHex("fffeff00")},
        {254, QByteArray::fromHex("fffefffe")},
        {255, QByteArray::fromHex("fffeffffff00")},
        {0xFFFD, QByteArray::fromHex("fffeffff fdff")},
        {0xFFFE, QByteArray::fromHex("fffeffffffff feff0000")},
    };
    for (const Case& c : cases) {
        const QString s(c.length, QChar(u'a' + c.length % 20));
        const QByteArray bytes = storeString(s);
        EXPECT_EQ(bytes.left(c.prefix.size()).toHex(), c.prefix.toHex()) << c.length;
        EXPECT_EQ(bytes.size(), c.prefix.size() + 2 * c.length) << c.length;
        EXPECT_EQ(loadString(bytes), s) << c.length;
    }
}

TEST(Archive, EightBitStringReadsAsWindows1252)
{
    // Byte 0x80 tells the code pages apart: Windows-1252 has the euro sign there, Latin-1 a
    // control character.
    const QByteArray b = Bytes().str8("K\xe4se \x80").data();
    EXPECT_EQ(loadString(b), QString::fromUtf8("Käse €"));
    EXPECT_EQ(loadString(Bytes().u8(0xFF).u16(300).raw(QByteArray(300, 'x'))), QString(300, u'x'));
}

TEST(Archive, DamagedLengthsThrowEndOfFile)
{
    // The first input announces 10 UTF-16 characters, 20 bytes, and holds 2. The huge length must
    // end the same way, as endOfFile and not as a failed allocation.
    const QByteArray cases[] = {
        Bytes().u8(0xFF).u16(0xFFFE).u8(10).u16('a'),                       // short text
        Bytes().u8(0xFF).u16(0xFFFE).u8(0xFF).u16(0xFFFF).u32(0x7FFFFFFF), // huge length
        Bytes().u8(5).raw("ab", 2),                                          // short 8-bit text
        Bytes().u8(0xFF),                                                    // cut length
        QByteArray(),
    };
    for (const QByteArray& b : cases) {
        try {
            loadString(b);
            ADD_FAILURE() << b.toHex().constData();
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.m_cause, CArchiveException::endOfFile) << b.toHex().constData();
        }
    }
}

TEST(Archive, IntegersAreLittleEndianAndTimesUnsigned)
{
    CMemFile f;
    {
        CArchive ar(&f, CArchive::store);
        ar << quint8(1) << quint16(0x0203) << qint32(-2) << CTime(0xF0000000u);
    }
    EXPECT_EQ(f.Data().toHex(), QByteArray("010302feffffff000000f0"));
    f.SeekToBegin();
    CArchive ar(&f, CArchive::load);
    quint8 a;
    quint16 b;
    qint32 c;
    CTime t;
    ar >> a >> b >> c >> t;
    EXPECT_EQ(c, -2);
    // The top bit is set, so a value read as signed 32-bit would come out negative.
    EXPECT_EQ(t.GetTime(), qint64(0xF0000000u));
    EXPECT_THROW(ar >> a, CArchiveException);
}

TEST(Archive, CountForms)
{
    CMemFile f;
    {
        CArchive ar(&f, CArchive::store);
        ar.WriteCount(0xFFFE);
        ar.WriteCount(0xFFFF);
    }
    // Unlike in a string length, 0xFFFE is a plain 16-bit count here. 0xFFFF is the escape to 32
    // bits, so it must itself be written in the long form.
    EXPECT_EQ(f.Data().toHex(), QByteArray("feffffffffff0000"));
    f.SeekToBegin();
    CArchive ar(&f, CArchive::load);
    EXPECT_EQ(ar.ReadCount(), 0xFFFEu);
    EXPECT_EQ(ar.ReadCount(), 0xFFFFu);
}

TEST(Archive, TaggedObjectsShareOneCounter)
{
    Probe a, b;
    a.value = 7;
    b.value = 9;
    CMemFile f;
    {
        CArchive ar(&f, CArchive::store);
        ar.WriteObject(&a);
        ar.WriteObject(&b);
        ar.WriteObject(&a);
        ar.WriteObject(nullptr);
    }
    // class 1, object 2, object 3 (class tag 0x8001), reference to 2, null
    const QByteArray expected = Bytes()
                                    .u16(0xFFFF).u16(0).u16(5).raw("Probe", 5).u32(7)
                                    .u16(0x8001).u32(9)
                                    .u16(2)
                                    .u16(0);
    EXPECT_EQ(f.Data().toHex(), expected.toHex());

    f.SeekToBegin();
    CArchive ar(&f, CArchive::load);
    auto* ra = ar.ReadObjectOf<Probe>();
    auto* rb = ar.ReadObjectOf<Probe>();
    // Tag 2 yields the object already built, not a copy, so these three reads leave two objects
    // for the test to delete.
    EXPECT_EQ(ar.ReadObjectOf<Probe>(), ra);
    EXPECT_EQ(ar.ReadObject(nullptr), nullptr);
    EXPECT_EQ(ra->value, 7);
    EXPECT_EQ(rb->value, 9);
    delete ra;
    delete rb;
}

TEST(Archive, BadTaggedObjects)
{
    struct Case {
        const char* what;
        QByteArray bytes;
        int cause;
    };
    // In the class-number case the first read makes Probe number 1 and its object number 2; the
    // next tag, 1, then names a class where an object is due. The cut record holds two of value's
    // four bytes.
    const Case cases[] = {
        {"unknown class", Bytes().u16(0xFFFF).u16(0).u16(4).raw("Nope", 4), CArchiveException::badClass},
        {"wrong schema", Bytes().u16(0xFFFF).u16(3).u16(5).raw("Probe", 5).u32(1), CArchiveException::badSchema},
        {"other class", Bytes().u16(0xFFFF).u16(0).u16(5).raw("Other", 5), CArchiveException::badClass},
        {"object not yet read", Bytes().u16(4), CArchiveException::badIndex},
        {"class not yet read", Bytes().u16(0x8003), CArchiveException::badIndex},
        {"class number used as object", Bytes().u16(0xFFFF).u16(0).u16(5).raw("Probe", 5).u32(1).u16(1),
         CArchiveException::badIndex},
        {"cut record", Bytes().u16(0xFFFF).u16(0).u16(5).raw("Probe", 5).u16(1), CArchiveException::endOfFile},
        {"huge name", Bytes().u16(0xFFFF).u16(0).u16(0xFFF0), CArchiveException::badClass},
    };
    for (const Case& c : cases) {
        CMemFile f(c.bytes);
        CArchive ar(&f, CArchive::load);
        // Declared outside the try block so that objects read before the throw can still be
        // deleted.
        std::vector<CObject*> read;
        try {
            for (int i = 0; i < 4; ++i)
                read.push_back(ar.ReadObject(RUNTIME_CLASS(Probe)));
            ADD_FAILURE() << c.what;
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.m_cause, c.cause) << c.what;
        }
        for (CObject* o : read)
            delete o;
    }
}

TEST(Archive, WritesAroundTheBufferEdgeKeepEveryByteInOrder)
{
    // Pieces that fit, that fill the buffer exactly, that cross its edge, and
    // that are larger than it, through a buffer of 16 bytes.
    QByteArray expected;
    CMemFile f;
    {
        CArchive ar(&f, CArchive::store, 16);
        int next = 0;
        // 1+2+4+9 fills the 16 bytes exactly, and 40 and 64 exceed the buffer. The byte values run
        // on from piece to piece, 0 to 192, so a lost or swapped byte shows.
        for (int size : {1, 2, 4, 9, 16, 3, 15, 40, 0, 16, 17, 5, 64, 1}) {
            QByteArray piece(size, Qt::Uninitialized);
            for (char& c : piece)
                c = char(next++);
            ar.Write(piece.constData(), quint32(piece.size()));
            expected += piece;
        }
        ar << quint32(0x04030201) << quint16(0x0605) << quint8(7) << quint64(0x0F0E0D0C0B0A0908ull);
        expected += QByteArray::fromHex("0102030405060708090a0b0c0d0e0f");
        ar.Close();
    }
    EXPECT_EQ(f.Data(), expected);

    // A loading archive refuses to write, whatever room its buffer has.
    CMemFile in(QByteArray(8, 'x'));
    CArchive load(&in, CArchive::load);
    quint8 b;
    // Reading first puts the buffer in use, so the refusal has to come from the archive's mode.
    load >> b;
    try {
        load << quint8(1);
        ADD_FAILURE() << "a loading archive wrote";
    } catch (const CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::readOnly);
    }
}

TEST(MemFile, GrowsInSteps)
{
    CMemFile f(4096);
    f.Write("abc", 3);
    EXPECT_EQ(f.GetBufferSize(), 4096u);
    f.SetLength(4097);
    EXPECT_EQ(f.GetBufferSize(), 8192u);
    EXPECT_EQ(f.GetLength(), 4097u);

    // Room made ahead keeps length, position and bytes; writes then fill it.
    CMemFile r(4096);
    r.Write("abc", 3);
    // Two steps of 4096 hold 8192, too few for 9000, so the buffer grows to three.
    r.Reserve(9000);
    EXPECT_EQ(r.GetBufferSize(), 12288u);
    EXPECT_EQ(r.GetLength(), 3u);
    EXPECT_EQ(r.GetPosition(), 3u);
    r.Write("de", 2);
    EXPECT_EQ(r.Data(), QByteArray("abcde"));
    EXPECT_EQ(r.GetBufferSize(), 12288u);
}
