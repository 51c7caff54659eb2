// Fuzz target for the key-set file (".key"): any bytes are read as a key-set
// file. A damaged file must end in a reported load error, never in a crash, a
// hang or a huge allocation; a set that did load must save as version 24, and
// what it saved must load again to an equal set.
//
// Build and run: see tests/fuzz/run.sh and the README.
#include "keyboard/keystorage.h"
#include "platform/archive.h"
#include "platform/file.h"
#include "tests/cards/deck_fixture.h"
#include "tests/fuzz/fuzz_common.h"

#include <cstdint>

namespace {

QString g_path;

struct OwnedSet {
    CKeyStorage set;
    ~OwnedSet() { ClearObList(set, true); }
};

// A whole key-set file: the version, then the body in that version's form.
QByteArray KeyFile(const deckfix::KeySet& keys, int version)
{
    kxtest::Bytes b;
    b.i32(version);
    bool classSeen = false;
    deckfix::WriteKeySet(b, keys, version, classSeen);
    return b;
}

kxfuzz::Seeds MakeSeeds()
{
    deckfix::KeySet keys = deckfix::SomeKeys(QStringLiteral("\u00E9"));
    keys.keys.append(deckfix::Key{QStringLiteral("sch"), 0x7F, 3, 2, 2});
    kxfuzz::Seeds seeds;
    for (int version : {24, 22, 21, 20, 19, 18, 7, 6})
        seeds.append({QStringLiteral("v%1").arg(version), KeyFile(keys, version)});
    seeds.append({QStringLiteral("v24-empty"), KeyFile({}, 24)});

    // A key with a character format, as the program writes it.
    OwnedSet formatted;
    CHARFORMAT cf;
    cf.dwMask = CFM_FACE | CFM_SIZE | CFM_BOLD;
    cf.dwEffects = CFE_BOLD;
    cf.yHeight = 240;
    cf.SetFaceName(QStringLiteral("Times New Roman"));
    formatted.set.AddTail(new KeyContent(QStringLiteral("\u00E4"), 0x41, ModAltGr, &cf));
    const QString path = kxfuzz::TempPath(QStringLiteral("seed.key"));
    if (formatted.set.Save(path, false)) {
        QFile f(path);
        if (f.open(QIODevice::ReadOnly))
            seeds.append({QStringLiteral("v24-format"), f.readAll()});
    }
    return seeds;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    kxfuzz::Init(argc, argv, "fuzz_keyset", kxfuzz::App::Gui, MakeSeeds);
    g_path = kxfuzz::TempPath(QStringLiteral("input.key"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    kxfuzz::WriteFile(g_path, kxfuzz::ToBytes(data, size));
    OwnedSet in;
    if (!in.set.Load(g_path, false))
        return 0;
    const QString again = kxfuzz::TempPath(QStringLiteral("again.key"));
    if (!in.set.Save(again, false))
        kxfuzz::Fail("a loaded key set must save");
    OwnedSet back;
    if (!back.set.Load(again, false))
        kxfuzz::Fail("a saved key set must load again");
    if (!back.set.IsEqual(in.set) || back.set.m_nKeysPerRow != in.set.m_nKeysPerRow || back.set.m_x != in.set.m_x ||
        back.set.m_y != in.set.m_y)
        kxfuzz::Fail("a saved key set loads as another set");
    return 0;
}
