/*
 * Pins the shared helpers for fonts, units, clue cards, bitmaps and load errors. The font tests
 * feed CHARFORMAT values through LOGFONT and back, where the mask decides what is carried and the
 * resolution decides the rounding. Clue cards and bitmaps work on state outside the tests, namely
 * the registered flags and the program folder, so those tests put it back when they finish. Load
 * errors are checked through the messages they raise.
 */
#include "platform/exceptions.h"
#include "platform/strings.h"
#include "shell/fonts.h"
#include "shell/cluecards.h"
#include "shell/bitmaps.h"
#include "shell/loaderrors.h"
#include "shell/paths.h"
#include "tests/common/fake_services.h"
#include "tests/common/testing.h"

#include <QDir>
#include <QTemporaryDir>
#include <array>
#include <gtest/gtest.h>
#include <limits>

namespace {

// Charset 0 and pitch 34 are fixed here, so that a test can tell a value that was carried over
// from a default.
CHARFORMAT format(const QString& face, qint32 twips, quint32 mask, quint32 effects)
{
    CHARFORMAT cf;
    cf.dwMask = mask;
    cf.dwEffects = effects;
    cf.yHeight = twips;
    cf.bCharSet = 0;
    cf.bPitchAndFamily = 34;
    cf.SetFaceName(face);
    return cf;
}

constexpr quint32 kAllMask = CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT | CFM_CHARSET | CFM_FACE |
                             CFM_COLOR | CFM_SIZE;
constexpr quint32 kAllEffects = CFE_BOLD | CFE_ITALIC | CFE_UNDERLINE | CFE_STRIKEOUT;

} // namespace

// The height is twips x dpi / 1440, cut and negated, since a negative LOGFONT height means the
// character height: 240 at 96 dpi gives -16, 230 gives 15.33 and so -15, and 240 at 120 dpi gives
// -20. Weight and italic are taken only if both of their mask bits are set, the two line styles
// only if the colour bit is there too. Without the face bit the pitch is dropped as well, and
// without the charset bit the charset becomes 1.
TEST(CharFormatTest, ToLogFontTakesOnlyWhatTheMaskCarries)
{
    struct C {
        quint32 mask;
        qint32 twips;
        int dpi;
        qint32 height;
        qint32 weight;
        int italic, underline, strike, charset, pitch;
        const char* face;
    };
    const C cases[] = {
        {kAllMask, 240, 96, -16, 700, 1, 1, 1, 0, 34, "Café"},
        {kAllMask, 230, 96, -15, 700, 1, 1, 1, 0, 34, "Café"},  // truncated toward zero
        {kAllMask, 240, 120, -20, 700, 1, 1, 1, 0, 34, "Café"},
        {kAllMask & ~CFM_SIZE, 240, 96, 0, 700, 1, 1, 1, 0, 34, "Café"},
        {kAllMask & ~CFM_ITALIC, 240, 96, -16, 0, 0, 1, 1, 0, 34, "Café"},     // weight needs both bits
        {kAllMask & ~CFM_COLOR, 240, 96, -16, 700, 1, 0, 0, 0, 34, "Café"},    // lines need all three
        {kAllMask & ~CFM_FACE, 240, 96, -16, 700, 1, 1, 1, 0, 0, ""},
        {kAllMask & ~CFM_CHARSET, 240, 96, -16, 700, 1, 1, 1, 1, 34, "Café"},
    };
    for (const C& c : cases) {
        // The loop shares its expectations among the rows, so the trace names the mask, size and
        // resolution of the row that failed.
        SCOPED_TRACE(testing::Message() << std::hex << c.mask << std::dec << " " << c.twips << "@" << c.dpi);
        const LOGFONT lf = CharFormatToLogFont(format("Café", c.twips, c.mask, kAllEffects), c.dpi);
        EXPECT_EQ(lf.lfHeight, c.height);
        EXPECT_EQ(lf.lfWidth, 0);
        EXPECT_EQ(lf.lfWeight, c.weight);
        EXPECT_EQ(lf.lfItalic, c.italic);
        EXPECT_EQ(lf.lfUnderline, c.underline);
        EXPECT_EQ(lf.lfStrikeOut, c.strike);
        EXPECT_EQ(lf.lfCharSet, c.charset);
        EXPECT_EQ(lf.lfPitchAndFamily, c.pitch);
        EXPECT_EQ(lf.FaceName(), QString(c.face));
    }
    // Regular (not bold, not italic) with both bits in the mask is weight 400.
    EXPECT_EQ(CharFormatToLogFont(format("Arial", 240, kAllMask, 0), 96).lfWeight, 400);
    // A damaged height does not overflow.
    EXPECT_EQ(CharFormatToLogFont(format("Arial", std::numeric_limits<qint32>::min(), kAllMask, 0), 96).lfHeight,
              143165576);
}

TEST(CharFormatTest, FromLogFont)
{
    LOGFONT lf;
    lf.lfHeight = -16;
    // 401 is the lowest weight that counts as bold; 400, tested below, is regular.
    lf.lfWeight = 401;
    lf.lfItalic = 1;
    lf.lfUnderline = 1;
    lf.lfStrikeOut = 1;
    lf.lfCharSet = 238;
    lf.lfPitchAndFamily = 18;
    lf.SetFaceName(QStringLiteral("Times New Roman"));
    CHARFORMAT cf = LogFontToCharFormat(lf, 96);
    // Underline and strike-out are set in the LOGFONT but appear neither in the mask nor in the
    // effects: this direction does not carry them. The colour bit is set with colour 0 and no
    // automatic colour, which makes the text black.
    EXPECT_EQ(cf.dwMask, CFM_BOLD | CFM_ITALIC | CFM_FACE | CFM_CHARSET | CFM_COLOR | CFM_SIZE);
    EXPECT_EQ(cf.dwEffects, quint32(CFE_BOLD | CFE_ITALIC));
    // 16 pixels x 1440 / 96 = 240 twips.
    EXPECT_EQ(cf.yHeight, 240);
    EXPECT_EQ(cf.yOffset, 0);
    EXPECT_EQ(cf.crTextColor, 0u);
    EXPECT_EQ(cf.bCharSet, 238);
    EXPECT_EQ(cf.bPitchAndFamily, 18);
    EXPECT_EQ(cf.FaceName(), QString("Times New Roman"));
    EXPECT_EQ(cf.ToBytes().size(), CHARFORMAT::kSize);

    lf.lfWeight = 400;
    lf.lfItalic = 0;
    // A height of 0 means no particular size, so the size bit is left out of the mask.
    lf.lfHeight = 0;
    cf = LogFontToCharFormat(lf, 96);
    EXPECT_EQ(cf.dwEffects, 0u);
    EXPECT_FALSE(cf.dwMask & CFM_SIZE);
    EXPECT_EQ(cf.yHeight, 0);

    lf.lfHeight = -15;
    EXPECT_EQ(LogFontToCharFormat(lf, 96).yHeight, 225);
    // The same 15 pixels are smaller at 120 dpi: 15 x 1440 / 120 = 180 twips, against 225 at 96.
    EXPECT_EQ(LogFontToCharFormat(lf, 120).yHeight, 180);
}

TEST(CharFormatTest, RoundTripThroughLogFontAtTheDisplayResolution)
{
    // The tolerance below divides by this value, so it is checked first.
    EXPECT_GT(DisplayLogPixelsY(), 0);
    const CHARFORMAT cf = format("Arial", 240, kAllMask, CFE_BOLD | CFE_ITALIC);
    const CHARFORMAT back = LogFontToCharFormat(CharFormatToLogFont(cf));
    EXPECT_EQ(back.FaceName(), QString("Arial"));
    EXPECT_EQ(back.dwEffects, quint32(CFE_BOLD | CFE_ITALIC));
    // Going through whole pixels may lose up to one pixel, which is 1440 / dpi twips, or 15 at 96
    // dpi.
    EXPECT_NEAR(back.yHeight, 240, 1440 / DisplayLogPixelsY());
}

// Valid units are 0 to 2. An unknown unit on either side gives 0, and equal units return the value
// unchanged.
TEST(UnitsTest, ConvertLength)
{
    EXPECT_EQ(ConvertLength(1, kUnitInch, kUnitTwips), 1440);
    EXPECT_NEAR(ConvertLength(2.54, kUnitCm, kUnitInch), 1, 1e-12);
    EXPECT_NEAR(ConvertLength(1440, kUnitTwips, kUnitInch), 1, 1e-12);
    EXPECT_NEAR(ConvertLength(1, kUnitCm, kUnitTwips), 566.9291338582676, 1e-9);
    EXPECT_EQ(ConvertLength(7.5, kUnitCm, kUnitCm), 7.5);
    EXPECT_EQ(ConvertLength(1, 3, kUnitCm), 0);
    EXPECT_EQ(ConvertLength(1, kUnitInch, 3), 0);
    EXPECT_EQ(ConvertLength(1, -1, kUnitInch), 0);
    // Converts there and back for all nine pairs of units. The tolerance grows with the value,
    // since the error of floating-point arithmetic does too; for 1234.5 it is about 0.0000012.
    for (int from = 0; from < 3; ++from)
        for (int to = 0; to < 3; ++to)
            for (double v : {0.0, 1.0, 2.5, 21.0, 1234.5})
                EXPECT_NEAR(ConvertLength(ConvertLength(v, from, to), to, from), v, 1e-9 * (1 + v))
                    << from << "->" << to << " " << v;

    EXPECT_EQ(GetUnitName(kUnitCm), QString("cm"));
    EXPECT_EQ(GetUnitName(kUnitInch), QString("inch"));
    EXPECT_EQ(GetUnitName(7), QString());
}

// The size is shown in whole points of 20 twips, but not rounded at the half: 214 reads as 10,
// while 215, which is 10.75 points, up to 230, which is 11.5, read as 11. The effects come in a
// fixed order, with strike-out before underline.
TEST(CharFormatTest, Describe)
{
    struct C {
        quint32 mask;
        qint32 twips;
        quint32 effects;
        const char* text;
    };
    const C cases[] = {
        {kAllMask, 240, CFE_BOLD, "Arial; 12; Bold"},
        {kAllMask, 240, CFE_BOLD | CFE_UNDERLINE, "Arial; 12; Bold; Underline"},
        {kAllMask, 230, 0, "Arial; 11"},
        {kAllMask, 229, 0, "Arial; 11"},
        {kAllMask, 224, 0, "Arial; 11"},
        {kAllMask, 225, 0, "Arial; 11"},
        {kAllMask, 215, 0, "Arial; 11"},
        {kAllMask, 214, 0, "Arial; 10"},
        {kAllMask, 240, kAllEffects, "Arial; 12; Bold; Italic; Strike out; Underline"},
        // The size needs its mask bit; the effects are listed whatever the mask says.
        {CFM_FACE, 240, CFE_ITALIC | CFE_STRIKEOUT, "Arial; Var. size; Italic; Strike out"},
    };
    for (const C& c : cases)
        EXPECT_EQ(DescribeCharFormat(format("Arial", c.twips, c.mask, c.effects)), QString(c.text)) << c.text;
}

// The fixture's flags array is registered with the clue card code, which reads and writes it in
// place: tests change an element and the next call sees it. The window callback records the text,
// or refuses while busy is set.
class ClueCardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        flags.fill(0);
        SetClueCardFlags(flags);
        services.clueCardWindow = [this](const QString& text) {
            if (busy)
                return false;
            shown << text;
            return true;
        };
    }
    void TearDown() override
    {
        // The registered array dies with the fixture, so it has to be unregistered here.
        SetClueCardFlags({});
    }
    kxtest::FakeWindowServices services;
    std::array<qint32, kClueCardFlagCount> flags{};
    QStringList shown;
    bool busy = false;
};

TEST_F(ClueCardTest, EachNoteIsShownOnce)
{
    // The flag index is the id minus 35490, so 35491 uses flags[1] and 35501 uses flags[11].
    ShowClueCard(35491);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0], QString("Now a 'Slideshow' will start.\n\nThe Slideshow mode allows you to get acquainted "
                                "with new learning materials."));
    EXPECT_EQ(flags[1], 1);
    ShowClueCard(35491);
    EXPECT_EQ(shown.size(), 1);

    // Stored flags from an earlier run count too.
    flags[11] = 5;
    // The stored 5 counts as shown: what matters is that the flag is not zero.
    ShowClueCard(35501);
    EXPECT_EQ(shown.size(), 1);

    for (unsigned id = kFirstClueCard; id <= kLastClueCard; ++id)
        EXPECT_FALSE(LoadString(id).isEmpty()) << id;
}

TEST_F(ClueCardTest, ANoteSkippedWhileAnotherIsOnScreenComesAgain)
{
    busy = true;
    ShowClueCard(35499);
    EXPECT_TRUE(shown.isEmpty());
    // The flag is set only after the window has accepted the text; setting it earlier would lose
    // the note for good.
    EXPECT_EQ(flags[9], 0);
    busy = false;
    ShowClueCard(35499);
    EXPECT_EQ(shown.size(), 1);
    EXPECT_EQ(flags[9], 1);
}

TEST_F(ClueCardTest, NothingWithoutFlagsOrWindowOrForOtherIds)
{
    // The ids just outside the range 35490 to 35501 and both ends of the unsigned range. The last
    // ones would index far beyond the flags if the range were not checked first.
    for (unsigned id : {0u, 35489u, 35502u, 35503u, 35504u, 0xFFFFFFFFu})
        ShowClueCard(id);
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_EQ(flags, (std::array<qint32, kClueCardFlagCount>{}));

    // With no window to show it, the note must stay pending.
    services.clueCardWindow = nullptr;
    ShowClueCard(35490);
    EXPECT_EQ(flags[0], 0);

    // Puts the window callback back and registers cleared flags, so that the empty flags set next
    // are the one thing that can stop the note.
    SetUp();
    SetClueCardFlags({});
    ShowClueCard(35490);
    EXPECT_TRUE(shown.isEmpty());

    // A shorter array than the notes need is never written past its end.
    std::array<qint32, 2> few{};
    SetClueCardFlags(few);
    // Id 35492 needs index 2, one past the end of the two flags.
    ShowClueCard(35492);
    EXPECT_TRUE(shown.isEmpty());
}

// One step off in a single channel is enough to keep a pixel. A null image is accepted and stays
// null.
TEST(BitmapTest, OnlyExactMagentaIsReplaced)
{
    QImage image(4, 1, QImage::Format_RGB888);
    image.setPixel(0, 0, qRgb(255, 0, 255));
    image.setPixel(1, 0, qRgb(254, 0, 255));
    image.setPixel(2, 0, qRgb(255, 1, 255));
    image.setPixel(3, 0, qRgb(255, 0, 255));
    ReplaceMagenta(image, RGB(192, 193, 194));
    EXPECT_EQ(image.pixel(0, 0), qRgb(192, 193, 194));
    EXPECT_EQ(image.pixel(1, 0), qRgb(254, 0, 255));
    EXPECT_EQ(image.pixel(2, 0), qRgb(255, 1, 255));
    EXPECT_EQ(image.pixel(3, 0), qRgb(192, 193, 194));

    QImage null;
    ReplaceMagenta(null, RGB(1, 2, 3));
    EXPECT_TRUE(null.isNull());
}

TEST(BitmapTest, LoadsBitmapResourcesFromTheProgramFolder)
{
    QTemporaryDir dir;
    // The program folder is global to the process; it is saved here and put back at the end, so
    // that later tests do not look in the temporary folder.
    const QString old = GetProgramDirectory();
    SetProgramDirectory(dir.path());
    QDir(dir.path()).mkpath("bitmaps");

    // Three tiles of 16 x 15 side by side, filled with magenta. The marked pixel at x = 20 lies in
    // the second tile, at 20 - 16 = 4.
    QImage strip(48, 15, QImage::Format_RGB32);
    strip.fill(qRgb(255, 0, 255));
    strip.setPixel(20, 3, qRgb(10, 20, 30));
    ASSERT_TRUE(strip.save(dir.path() + "/bitmaps/KEYBARU.png"));
    // Saved under a name and under a number, in two formats, to cover both ways of looking up a
    // bitmap.
    ASSERT_TRUE(strip.save(dir.path() + "/bitmaps/349.bmp"));

    const QImage byName = LoadTransparentBitmapByName("KEYBARU", RGB(200, 100, 50));
    ASSERT_FALSE(byName.isNull());
    EXPECT_EQ(byName.size(), QSize(48, 15));
    EXPECT_EQ(byName.pixel(0, 0), qRgb(200, 100, 50));
    EXPECT_EQ(byName.pixel(20, 3), qRgb(10, 20, 30));
    EXPECT_EQ(LoadTransparentBitmap(349, RGB(1, 2, 3)).pixel(47, 14), qRgb(1, 2, 3));
    EXPECT_TRUE(LoadTransparentBitmapByName("missing", 0).isNull());

    const QList<QImage> list = LoadTransparentImageList(349, 3, RGB(9, 9, 9));
    ASSERT_EQ(list.size(), 3);
    EXPECT_EQ(list[1].size(), QSize(16, 15));
    EXPECT_EQ(list[1].pixel(4, 3), qRgb(10, 20, 30));
    // The same place in the third tile held magenta, so the marked pixel has not leaked into a
    // neighbour.
    EXPECT_EQ(list[2].pixel(4, 3), qRgb(9, 9, 9));
    // No file exists for this id, and the result is an empty list and not a list of null images.
    EXPECT_TRUE(LoadTransparentImageList(1, 3, 0).isEmpty());

    SetProgramDirectory(old);
}

// Returns whether a message was shown. A missing file and a bad path are passed over in silence;
// other file causes choose between messages by kind, and archive errors share one. What is
// neither, even a thrown int, is reported like a lack of memory.
TEST(LoadExceptionTest, MessagesByKindAndCause)
{
    struct C {
        std::exception_ptr e;
        bool shown;
        unsigned id;
        const char* code;
    };
    // exception_ptr lets a single table hold unrelated exception types.
    const C cases[] = {
        {std::make_exception_ptr(CArchiveException(CArchiveException::endOfFile)), true, 35255, "Code:3"},
        {std::make_exception_ptr(CArchiveException(CArchiveException::badClass)), true, 35255, "Code:6"},
        {std::make_exception_ptr(CFileException(CFileException::fileNotFound)), false, 0, ""},
        {std::make_exception_ptr(CFileException(CFileException::badPath)), false, 0, ""},
        {std::make_exception_ptr(CFileException(CFileException::accessDenied)), true, 35256, "Code:5"},
        {std::make_exception_ptr(CFileException(CFileException::sharingViolation)), true, 35257, "Code:11"},
        {std::make_exception_ptr(CFileException(CFileException::diskFull)), true, 35258, "Code:13"},
        {std::make_exception_ptr(CFileException(CFileException::genericException)), true, 35258, "Code:1"},
        {std::make_exception_ptr(CMemoryException()), true, 35259, "Error type: 0\n"},
        {std::make_exception_ptr(42), true, 35259, "Error type: 0\n"},
    };
    for (const C& c : cases) {
        // A new recorder for each case, so the count of one below is not mixed with earlier
        // messages.
        kxtest::MessageRecorder messages;
        EXPECT_EQ(ReportLoadException("/home/u/Decks/a.vok", c.e), c.shown) << c.id << c.code;
        if (!c.shown) {
            EXPECT_TRUE(messages.Messages().isEmpty());
            continue;
        }
        ASSERT_EQ(messages.Messages().size(), 1);
        const MessageRecord& m = messages.Messages()[0];
        EXPECT_EQ(m.id, c.id);
        EXPECT_EQ(m.type, unsigned(MB_OK));
        EXPECT_TRUE(m.text.startsWith("Error while reading /home/u/Decks/a.vok\nError type: ")) << m.text.toStdString();
        EXPECT_TRUE(m.text.contains(c.code)) << m.text.toStdString();
    }

    kxtest::MessageRecorder messages;
    // Here the exception object is passed directly instead of through an exception_ptr, and the
    // whole message is compared, not just its parts.
    EXPECT_TRUE(ReportLoadException("x.key", CFileException(CFileException::sharingViolation)));
    EXPECT_EQ(messages.Messages()[0].text,
              QString("Error while reading x.key\nError type: file error. Code:11\nFile sharing error.\nCheck if the "
                      "file is being used by another program.\nExit Kadrix without saving changes.\nIf you choose to "
                      "save, data loss will occur."));
}
