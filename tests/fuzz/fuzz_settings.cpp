// Fuzz target for the settings record's load: any bytes are the settings file
// "kadro.ini". Loading must never crash, hang or allocate without bound; the
// record saves, and what it saved loads again to the same values.
//
// The file may name any working directory: loading makes it current, so the
// current directory is put back after each input (run.sh gives libFuzzer an
// absolute artifact folder, since a crash may stop it elsewhere).
//
// Build and run: see tests/fuzz/run.sh and the README.
#include "platform/profile.h"
#include "shell/appsettings.h"
#include "shell/paths.h"
#include "tests/fuzz/fuzz_common.h"

#include <cstdint>

namespace {

// The one settings file of the run: each input overwrites it, and the first record's save is read
// back from the same path.
QString g_ini;

// EncodeBinary gives a QString; the Latin-1 bytes are needed so that a record can be joined to the
// byte literals of the seeds.
QByteArray Letters(const QByteArray& bytes) { return CIniFile::EncodeBinary(bytes).toLatin1(); }

kxfuzz::Seeds MakeSeeds()
{
    // Three unsigned and eight signed 32-bit values make 11 * 4 = 44 bytes, the length that the
    // first field states. The last four give a window of 600 by 400 (610 - 10, 420 - 20).
    const QByteArray main = kxtest::Bytes().u32(44).u32(0).u32(1).i32(-1).i32(-1).i32(-1).i32(-1)
                                .i32(10).i32(20).i32(610).i32(420);
    // A child record is the main record with two more values behind it, 44 + 8 = 52 bytes.
    const QByteArray child = kxtest::Bytes().raw(main).i32(120).i32(-5);
    // Four values, 16 bytes. CardMargin below takes the first 12 bytes, so it holds three.
    const QByteArray margin = kxtest::Bytes().i32(720).i32(720).i32(720).i32(720);
    kxfuzz::Seeds seeds;
    // The numbering has holes on purpose of the input: BoxMode 2 and placement "0 - 1" are absent,
    // so loading also meets entries that do not follow each other.
    seeds.append({QStringLiteral("every-section"),
                  "[Import/Export]\nSeperator Start=61\nWhitespaces=ab\nPort Filenames=1\n"
                  "[Question Behaviour]\nAuto up=0\nWrong after=15\nCommentString=\" x \"\nCommentColor=" +
                      Letters(kxtest::Bytes().u32(0x00C0C0C0)) +
                      "\n[Vokview]\nCellheight=200\nFadeout=1\nPageMargin=" + Letters(margin) +
                      "\nCardMargin=" + Letters(margin.left(12)) +
                      "\n[Through Behaviour]\nLoop=1\n[Question Strings]\nCompare OK=yes %d\n"
                      "[Boxstuff]\nAuto Add=0\nBoxname=Sample.bsy\nBoxMode - 0=1\nBoxMode - 1=2\nBoxMode - 3=1\n"
                      "MRUBox - 0=a.bsy\n[Background]\nRGB Red=1\nRGB Green=2\nRGB Blue=3\n"
                      "[KeyBar]\nKeyFilename1=Standard.key\n[KeyboardLanguage]\nLeft=00000407\n"
                      "[Extras]\nStdCharFormatLeft=" +
                      Letters(QByteArray(60, '\x01')) + "\nUseEnter=5\n[Help]\nClueCards=" +
                      Letters(QByteArray(40, '\0')) + "\n[WindowPlacement]\nMainframe=" + Letters(main) +
                      "\n0 - 0=" + Letters(child) + "\n0 - 2=" + Letters(child) + "\n2 - 0=" + Letters(child) +
                      "\n[StartCounter]\nStartCounter=8\n"});
    // Again 12 + 16 + 16 = 44 bytes, but with show state 3 (maximized) and a rectangle 59500 wide,
    // from 500 to 60000.
    seeds.append({QStringLiteral("maximized-beyond"),
                  "[WindowPlacement]\nMainframe=" +
                      Letters(kxtest::Bytes().u32(44).u32(0).u32(3).zeros(16).i32(500).i32(0).i32(60000).i32(30000)) +
                      "\n"});
    seeds.append({QStringLiteral("working-directory"), "[WorkingDirectory]\nWorkingDirectory=prog/old\n"});
    seeds.append({QStringLiteral("empty"), ""});
    return seeds;
}

} // namespace

// Runs once before the first input. Init comes first, then the folders are made, and only then are
// the program directory and the file path set for all inputs.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    kxfuzz::Init(argc, argv, "fuzz_settings", kxfuzz::App::Gui, MakeSeeds);
    // mkpath also creates the parent "prog", which becomes the program directory next; "prog/old"
    // is the folder the working-directory seed names.
    QDir(kxfuzz::TempFolder()).mkpath(QStringLiteral("prog/old"));
    SetProgramDirectory(kxfuzz::TempPath(QStringLiteral("prog")));
    g_ini = kxfuzz::TempPath(QStringLiteral("kadro.ini"));
    return 0;
}

// The input goes through a round trip: file, first record, save, second record. Damaged input is
// no reason to return early, since whatever was loaded has to save.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Declared before the records, so it is destroyed last and covers every directory change that
    // loading makes.
    kxfuzz::KeepCurrentDirectory keep;
    kxfuzz::WriteFile(g_ini, kxfuzz::ToBytes(data, size));
    SetProfileName(g_ini);
    CAppSettings first;
    first.LoadSettings();
    if (!first.SaveSettings())
        kxfuzz::Fail("loaded settings must save");
    SetProfileName(g_ini);
    // A fresh record shares no members with the first, so a loaded value can agree only by way of
    // the file or by being the default in both.
    CAppSettings second;
    second.LoadSettings();
    // Generic, because the compared members have different types; each needs only copying and !=.
    // The text tells which member differed.
    const auto same = [&](auto a, auto b, const char* what) {
        if (a != b)
            kxfuzz::Fail(what);
    };
    same(first.m_nSeperatorStart, second.m_nSeperatorStart, "Seperator Start changes on save");
    same(first.m_strWhitespaces, second.m_strWhitespaces, "Whitespaces change on save");
    same(first.m_strCommentString, second.m_strCommentString, "CommentString changes on save");
    same(first.m_crComment, second.m_crComment, "CommentColor changes on save");
    same(first.m_rcPageMargin, second.m_rcPageMargin, "PageMargin changes on save");
    same(first.m_strBoxname, second.m_strBoxname, "Boxname changes on save");
    same(first.GetBoxModeCount(), second.GetBoxModeCount(), "box ask modes change on save");
    same(first.m_MRUBoxes, second.m_MRUBoxes, "recent projects change on save");
    same(first.m_MainPlacement, second.m_MainPlacement, "the main placement changes on save");
    for (int kind = 0; kind < kPlacementKinds; ++kind)
        same(first.GetWindowPlacementCount(kind), second.GetWindowPlacementCount(kind),
             "child placements change on save");
    SetProfileName({});
    return 0;
}
