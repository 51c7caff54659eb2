// Fuzz target for the settings file's byte records (two letters per byte: 'A'
// plus the low four bits, then 'A' plus the high four bits). The input is read
// both as the letters of a record and as the bytes to encode. Decoding must
// refuse every text that is not a record, encode and decode must be inverse,
// and a record of each size the settings file keeps must read into its
// structure and write back (the character format keeps its face NUL-terminated).
//
// Build and run: see tests/fuzz/run.sh and the README.
#include "platform/charformat.h"
#include "platform/placement.h"
#include "platform/profile.h"
#include "shell/appsettings.h"
#include "tests/fuzz/fuzz_common.h"

#include <cstdint>

namespace {

QByteArray Letters(const QByteArray& bytes) { return CIniFile::EncodeBinary(bytes).toLatin1(); }

kxfuzz::Seeds MakeSeeds()
{
    CHARFORMAT cf;
    cf.dwMask = CFM_FACE | CFM_SIZE;
    cf.yHeight = 240;
    cf.SetFaceName(QStringLiteral("Arial"));
    WINDOWPLACEMENT wp;
    wp.rcNormalPosition = {10, 20, 610, 420};
    CChildPlacement child;
    child.wp = wp;
    child.split[0] = 120;
    child.split[1] = -5;
    kxfuzz::Seeds seeds;
    seeds.append({QStringLiteral("charformat"), Letters(cf.ToBytes())});
    seeds.append({QStringLiteral("mainframe"), Letters(wp.ToBytes())});
    seeds.append({QStringLiteral("child"), Letters(child.ToBytes())});
    seeds.append({QStringLiteral("margin"), Letters(RECT{720, 720, 720, 720}.ToBytes())});
    seeds.append({QStringLiteral("clue-cards"), Letters(QByteArray(56, '\0'))});
    seeds.append({QStringLiteral("colour"), Letters(kxtest::Bytes().u32(0x00C0C0C0))});
    seeds.append({QStringLiteral("letters-3c"), QByteArray("MD")});
    return seeds;
}

void ReadRecord(const QByteArray& bytes)
{
    switch (bytes.size()) {
    case CHARFORMAT::kSize: {
        const CHARFORMAT cf = CHARFORMAT::FromBytes(bytes);
        if (CHARFORMAT::FromBytes(cf.ToBytes()).ToBytes() != cf.ToBytes())
            kxfuzz::Fail("a character format does not write back as read");
        cf.FaceName();
        break;
    }
    case CChildPlacement::kSize:
        if (CChildPlacement::FromBytes(bytes)->ToBytes() != bytes)
            kxfuzz::Fail("a child placement does not write back as read");
        break;
    case WINDOWPLACEMENT::kSize:
        if (WINDOWPLACEMENT::FromBytes(bytes)->ToBytes() != bytes)
            kxfuzz::Fail("a main placement does not write back as read");
        break;
    case 16:
        if (RECT::FromBytes(bytes)->ToBytes() != bytes)
            kxfuzz::Fail("a margin does not write back as read");
        RECT::FromBytes(bytes)->ToQRect();
        break;
    default: break;
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    kxfuzz::Init(argc, argv, "fuzz_byterecord", kxfuzz::App::Gui, MakeSeeds);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input = kxfuzz::ToBytes(data, size);

    // The input as the letters of a record.
    const QString text = QString::fromLatin1(input);
    const auto decoded = CIniFile::DecodeBinary(text);
    if (decoded) {
        if (CIniFile::EncodeBinary(*decoded) != text)
            kxfuzz::Fail("a decoded record does not encode to its letters");
        ReadRecord(*decoded);
    }
    // Through the profile, as the settings record reads it.
    CIniFile ini;
    ini.FromText("[S]\nk=" + input.left(input.indexOf('\n') < 0 ? input.size() : input.indexOf('\n')) + "\n");
    for (int recordSize : {-1, 4, 16, 44, 52, 56, 60}) {
        const auto bytes = ini.GetBinary(QStringLiteral("S"), QStringLiteral("k"), recordSize);
        if (bytes && recordSize >= 0 && bytes->size() != recordSize)
            kxfuzz::Fail("a record of another size is taken");
    }

    // The input as the bytes of a record.
    const QString letters = CIniFile::EncodeBinary(input);
    if (letters.size() != input.size() * 2)
        kxfuzz::Fail("an encoded record has not two letters per byte");
    if (CIniFile::DecodeBinary(letters) != input)
        kxfuzz::Fail("an encoded record decodes to other bytes");
    ini.SetBinary(QStringLiteral("S"), QStringLiteral("k"), input);
    if (ini.GetBinary(QStringLiteral("S"), QStringLiteral("k"), int(input.size())) != input)
        kxfuzz::Fail("a written record reads back otherwise");
    ReadRecord(input);
    return 0;
}
