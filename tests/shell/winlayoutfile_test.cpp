/*
 * Pins down the byte format of the window layout file and what its reader refuses. Write and Read
 * pass a LayoutFile through an archive over a memory file, so no test touches the disk. The tests
 * compare written bytes with sequences put together by hand, read them back, and feed in damaged
 * ones that must end in a CArchiveException. The last test leaves the format aside and checks
 * which entries count as usable.
 */
#include "platform/archive.h"
#include "platform/exceptions.h"
#include "platform/file.h"
#include "shell/winlayoutfile.h"
#include "tests/common/testing.h"

#include <gtest/gtest.h>

namespace {

using kxtest::Bytes;

// The numbers are edges, not sizes: Placement(10, 20, 810, 620) describes a window 800 wide and
// 600 high.
WINDOWPLACEMENT Placement(int left, int top, int right, int bottom, quint32 show = SW_SHOWNORMAL)
{
    WINDOWPLACEMENT wp;
    wp.showCmd = show;
    wp.rcNormalPosition = {left, top, right, bottom};
    return wp;
}

// The inner block ends the archive's life before the bytes are taken, so the result is complete.
QByteArray Write(const LayoutFile& layout)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        WriteLayout(ar, layout);
        ar.Close();
    }
    return file.Data();
}

// Exceptions from ReadLayout pass through to the caller; the tests with damaged bytes depend on
// that.
LayoutFile Read(const QByteArray& bytes)
{
    CMemFile file(bytes);
    CArchive ar(&file, CArchive::load);
    return ReadLayout(ar);
}

const WINDOWPLACEMENT kMain = Placement(10, 20, 810, 620, SW_SHOWMAXIMIZED);
const WINDOWPLACEMENT kChild = Placement(0, 0, 400, 300);

TEST(LayoutFile, EmptyLayoutIs52Bytes)
{
    LayoutFile layout;
    layout.main = kMain;
    const QByteArray bytes = Write(layout);
    // 44 bytes of placement, a project flag of 0 and an end mark of 0, each 4 bytes, make 52. No
    // project path is written when the flag is 0.
    EXPECT_EQ(bytes, Bytes().raw(kMain.ToBytes()).i32(0).i32(0).data());
    EXPECT_EQ(bytes.size(), 52);
}

TEST(LayoutFile, ProjectWithOneListWindowOnADeck)
{
    LayoutFile layout;
    layout.main = kMain;
    layout.hasProject = true;
    layout.project = "/w/Sample.bsy";
    layout.entries.push_back({"/w/German.vok", 0, LayoutList, kChild, {}});
    // Field order of the format: main placement, project flag, project path, then for each entry a
    // mark of 1, the path, the type, the kind and the placement. A mark of 0 ends the list. A list
    // window adds no sizes after its placement.
    const QByteArray expected = Bytes()
                                    .raw(kMain.ToBytes())
                                    .i32(1)
                                    .str("/w/Sample.bsy")
                                    .i32(1)
                                    .str("/w/German.vok")
                                    .i32(0)
                                    .i32(1)
                                    .raw(kChild.ToBytes())
                                    .i32(0);
    EXPECT_EQ(Write(layout), expected);
}

TEST(LayoutFile, WindowPartsOfEachKindRoundTrip)
{
    LayoutFile layout;
    layout.main = kMain;
    layout.entries.push_back({"/w/a.vok", 0, LayoutCompose, kChild, {120, 30, 0, 0}});
    layout.entries.push_back({"/w/S.b2", 1, LayoutReview, Placement(5, 5, 300, 200), {200, 40, 150, 25}});
    layout.entries.push_back({"/w/S.bar", 1, LayoutList, kChild, {}});
    const QByteArray bytes = Write(layout);
    // main, flag, 3 x (mark, string, type, kind), parts of 52, 60 and 44 bytes, end mark
    const int strings = (4 + 2 * 8) + (4 + 2 * 7) + (4 + 2 * 8);
    // A string takes 4 bytes plus 2 per character, so the three paths need 20 + 18 + 20 = 58. A
    // compose window stores two sizes after its 44 byte placement, a review window four, a list
    // window none. The sum is 302.
    EXPECT_EQ(bytes.size(), 44 + 4 + 3 * 12 + strings + 52 + 60 + 44 + 4);
    const LayoutFile back = Read(bytes);
    ASSERT_EQ(back.entries.size(), 3u);
    EXPECT_EQ(back.main, kMain);
    EXPECT_FALSE(back.hasProject);
    EXPECT_EQ(back.entries[0].kind, LayoutCompose);
    EXPECT_EQ(back.entries[0].sizes[0], 120);
    EXPECT_EQ(back.entries[0].sizes[1], 30);
    EXPECT_TRUE(back.entries[1].IsBox());
    EXPECT_EQ(back.entries[1].placement, Placement(5, 5, 300, 200));
    EXPECT_EQ(back.entries[1].sizes[3], 25);
    // Writing the result again also covers the fields not checked one by one above, such as those
    // of the third entry.
    EXPECT_EQ(Write(back), bytes);
}

TEST(LayoutFile, DamagedFilesGiveNothing)
{
    // A project and one whole entry, but nothing after it: the reader must insist on the end mark
    // and not take the end of the data for it.
    const Bytes good = Bytes().raw(kMain.ToBytes()).i32(1).str("/w/p.bsy").i32(1).str("/w/a.vok").i32(0).i32(1).raw(
        kChild.ToBytes());
    // Each case breaks the format in one place, and its text is printed when the expected
    // exception does not come.
    struct Case {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"short placement", kMain.ToBytes().left(30)},
        {"no end mark", good},
        {"ends inside an entry", Bytes().raw(kMain.ToBytes()).i32(0).i32(1).str("/w/a.vok").i32(0)},
        {"project flag 2", Bytes().raw(kMain.ToBytes()).i32(2).i32(0)},
        {"entry mark 7", Bytes().raw(kMain.ToBytes()).i32(0).i32(7)},
        {"window kind 3", Bytes().raw(kMain.ToBytes()).i32(0).i32(1).str("/w/a.vok").i32(0).i32(3).raw(
                              kChild.ToBytes()).i32(0)},
        {"string longer than the file", Bytes().raw(kMain.ToBytes()).i32(1).u8(0xFF).u16(0xFFFE).u8(0xFF).u16(
                                            0xFFFF).u32(0x7FFFFFFF)},
        {"path beyond the bound", Bytes().raw(kMain.ToBytes()).i32(1).str(QString(kMaxLayoutPath + 1, 'a')).i32(0)},
    };
    for (const Case& c : cases)
        EXPECT_THROW(Read(c.bytes), CArchiveException) << c.what;

    Bytes many = Bytes().raw(kMain.ToBytes()).i32(0);
    // The <= is meant: it writes kMaxLayoutEntries + 1 entries. Each is well formed and the end
    // mark follows, so the number of entries is the one thing left to refuse.
    for (int i = 0; i <= kMaxLayoutEntries; ++i)
        many.i32(1).str("/a.vok").i32(0).i32(1).raw(kChild.ToBytes());
    many.i32(0);
    EXPECT_THROW(Read(many), CArchiveException);
}

// Type 1 is a box and type 0 a deck. A box is accepted in a review window but not in a compose
// window, and an empty path is refused whatever the kind.
TEST(LayoutFile, BoxInComposeWindowIsNotUsable)
{
    EXPECT_FALSE(IsUsableLayoutEntry({"/w/S.bar", 1, LayoutCompose, kChild, {}}));
    EXPECT_TRUE(IsUsableLayoutEntry({"/w/a.vok", 0, LayoutCompose, kChild, {}}));
    EXPECT_TRUE(IsUsableLayoutEntry({"/w/S.bar", 1, LayoutReview, kChild, {}}));
    EXPECT_FALSE(IsUsableLayoutEntry({"", 0, LayoutList, kChild, {}}));
}

} // namespace
