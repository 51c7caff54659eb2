// Import of files, paste of clipboard text and export, as tables of small
// inputs and the cards or bytes they give.
#include "platform/charformatbridge.h"
#include "platform/rtfreader.h"
#include "platform/rtfwriter.h"
#include "platform/strings.h"
#include "port/portids.h"
#include "port/portoptions.h"
#include "tests/port/port_fixture.h"

#include <QFontDatabase>
#include <QTextCursor>
#include <QTextDocument>

namespace {

using porttest::Card;
using porttest::Side;

// Takes UTF-16 literals, so characters beyond ASCII don't hang on the encoding of narrow literals.
QString U(const char16_t* text)
{
    return QString::fromUtf16(text);
}

// The sounds come last, front before back: C("a", "b", "", "x.wav") puts the sound on the back.
Card C(const QString& front, const QString& back, const QString& frontSound = {}, const QString& backSound = {})
{
    return {{front, frontSound}, {back, backSound}};
}

// One file to import: the end of the name decides whether the bytes are read as RTF, and trim and
// links are copied to the filter's switches. Rows that leave both out run with trimming on and
// links cut away.
struct ImportCase {
    const char* what;
    const char* name;
    QByteArray bytes;
    QList<Card> cards;
    bool trim = true;
    bool links = false;
};

class Import : public porttest::PortTest {};

TEST_F(Import, FilesGiveTheirCards)
{
    // The lengths are given because UTF-16 text holds zero bytes, at which a plain literal would
    // end: 2 bytes of mark, then 4 units of 2 bytes each. The mark is little-endian while the
    // units are in the machine's own order, so the input is right on a little-endian machine.
    const QByteArray utf16 = QByteArray("\xFF\xFE", 2) +
                             QByteArray(reinterpret_cast<const char*>(u"\u044F=b|"), 8);
    // A card counts once its end of back is read, so "c=" at the end of a file gives none; a paste
    // does keep such a rest. Text after the last | without a separator vanishes too: the line
    // break in "c=d|\r\n", or the closing brace of an RTF body read as plain. Without trimming,
    // the break after the first | becomes the start of the next front, "\r\nc". The byte E4
    // followed by = is not valid UTF-8, which is how the Windows-1252 row differs from the one
    // before it.
    const QList<ImportCase> cases = {
        {"two cards", "a.txt", "a=b|c=d|", {C("a", "b"), C("c", "d")}},
        {"line feeds trimmed", "a.txt", "a=b|\nc=d|\n", {C("a", "b"), C("c", "d")}},
        {"line feeds kept", "a.txt", "a=b|\r\nc=d|\r\n", {C("a", "b"), C("\r\nc", "d")}, false},
        {"a front without its end of back is dropped", "a.txt", "a=b|c=", {C("a", "b")}},
        {"two empty sides", "a.txt", "=|", {C("", "")}},
        {"UTF-8 without a mark", "a.txt", "\xC3\xA4=\xC3\xB6|", {C(U(u"\u00E4"), U(u"\u00F6"))}},
        {"Windows-1252", "a.txt", "\xE4=b|", {C(U(u"\u00E4"), "b")}},
        {"a UTF-16 mark", "a.txt", utf16, {C(U(u"\u044F"), "b")}},
        {"sound link taken", "a.txt", "cat{cat.wav}=x|", {C("cat", "x", "cat.wav")}, true, true},
        {"sound link cut without the switch", "a.txt", "cat{cat.wav}=x|", {C("cat", "x")}},
        {"link name as written", "a.txt", "cat{ c.wav }=x|", {C("cat", "x", " c.wav ")}, true, true},
        {"start tag without end tag", "a.txt", "cat{cat.wav=x|", {C("cat{cat.wav", "x")}, true, true},
        {"blanks trimmed", "a.txt", " x =y|", {C("x", "y")}},
        {"only the first link", "a.txt", "{a.wav}b{c.wav}=x|", {C("b{c.wav}", "x", "a.wav")}, true, true},
        {"LIST.RTF is RTF", "LIST.RTF", "{\\rtf1\\ansi a=b|}", {C("a", "b")}},
        {"list.txt is plain", "list.txt", "{\\rtf1\\ansi a=b|}", {C("{\\rtf1\\ansi a", "b")}},
        {"no extension is plain", "list", "{\\rtf1 a=b|}", {C("{\\rtf1 a", "b")}},
        {"paragraphs inside a side", "a.rtf", "{\\rtf1 a\\par b=c|}", {C("a\r\nb", "c")}},
    };
    for (const ImportCase& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = Path(QString::fromLatin1(c.name));
        WriteFile(path, c.bytes);
        CVokDoc deck;
        CPortFilter filter;
        Prepare(filter, deck, path);
        filter.m_bTrim = c.trim;
        filter.m_bPortFilenames = c.links;
        EXPECT_TRUE(filter.Import());
        EXPECT_EQ(Cards(deck), c.cards);
        // The recorder isn't cleared between rows, so a message from one row also fails those
        // after it.
        EXPECT_TRUE(rec.Messages().isEmpty());
        // Every imported side has rich text with its text.
        for (POSITION p = deck.GetCardList()->GetHeadPosition(); p;) {
            auto* card = static_cast<VWord*>(CObList::GetNext(p));
            for (int side = 0; side < 2; ++side) {
                QTextDocument doc;
                ReadRtf(card->GetRtf(side).Data(), doc);
                // Cards store a paragraph break as \r\n, the document gives \n. The copy matters:
                // GetText hands out a reference, and replace would otherwise change the card.
                EXPECT_EQ(doc.toPlainText(), QString(card->GetText(side)).replace("\r\n", "\n"));
            }
        }
    }
}

TEST_F(Import, PlainSidesTakeTheDecksFormat)
{
    CVokDoc deck;
    LOGFONT font;
    font.SetFaceName(QStringLiteral("Courier"));
    font.lfHeight = -32;
    font.lfWeight = 700;
    // Only the back gets the font, and the back is the side examined below.
    deck.SetSideFont(1, font);
    WriteFile(Path("a.txt"), "a=b|");
    CPortFilter filter;
    Prepare(filter, deck, Path("a.txt"));
    ASSERT_TRUE(filter.Import());
    VWord* card = deck.GetCard(0);
    ASSERT_NE(card, nullptr);
    QTextDocument back;
    ReadRtf(card->GetRtf(1).Data(), back);
    QTextCursor at(&back);
    // charFormat describes the character before the cursor, so position 1 is the first letter.
    at.setPosition(1);
    EXPECT_EQ(FormatFaceName(at.charFormat()), QStringLiteral("Courier"));
    EXPECT_EQ(at.charFormat().fontWeight(), QFont::Bold);
}

TEST_F(Import, TheEntryPointTakesTheSettings)
{
    // These are the global settings; the fixture's TearDown puts them back.
    CAppSettings& s = GetAppSettings();
    s.m_nSeperatorStart = ';';
    s.m_nSeperatorEnd = '\n';
    s.m_bPortFilenames = 1;
    s.m_nVoiceSeperatorStart = '<';
    s.m_nVoiceSeperatorEnd = '>';
    WriteFile(Path("a.txt"), "a<s.wav>;b\r\nc;d\r\n");
    CVokDoc deck;
    EXPECT_TRUE(ImportCardsFromFile(&deck, Path("a.txt")));
    // The expected sides hold neither the link with its tags nor the carriage return that stands
    // before each line feed, although the line feed alone is the separator.
    EXPECT_EQ(Cards(deck), (QList<Card>{C("a", "b", "s.wav"), C("c", "d")}));
}

struct PasteCase {
    const char* what;
    QString text;
    QList<Card> cards;
    bool trim = true;
};

class Paste : public porttest::PortTest {};

TEST_F(Paste, TextGivesItsCards)
{
    // Pasted relative links are joined to this folder after their blanks are cut: "{ cat.wav }"
    // gives work + "/cat.wav". An import from a file leaves " c.wav " as written.
    const QString work = GetWorkingDirectory();
    // The end of the text closes a card whose front is complete, so "c=d" and "c=" both count, the
    // latter with an empty back. Without a separator there is no front to complete, and "abc|"
    // gives nothing. Links starting with a slash, a backslash or a drive letter stay as they are,
    // on whichever system the test runs.
    const QList<PasteCase> cases = {
        {"two cards", "a=b|c=d|", {C("a", "b"), C("c", "d")}},
        {"a last front takes the rest as its back", "a=b|c=", {C("a", "b"), C("c", "")}},
        {"a last front without end of back", "a=b|c=d", {C("a", "b"), C("c", "d")}},
        {"two empty sides", "=|", {C("", "")}},
        {"trimmed by white space", U(u"\u00A0x\t=\n y \u2003|"), {C("x", "y")}},
        {"not trimmed", " x = y |", {C(" x ", " y ")}, false},
        {"relative link in the working directory", "cat{ cat.wav }=x|", {C("cat", "x", work + "/cat.wav")}},
        {"absolute link kept", "cat{/snd/cat.wav}=x|", {C("cat", "x", "/snd/cat.wav")}},
        {"Windows absolute links kept", "a{\\s\\a.wav}=b{C:\\b.wav}|", {C("a", "b", "\\s\\a.wav", "C:\\b.wav")}},
        {"empty link", "a{}=b|", {C("a", "b")}},
        {"start tag without end tag", "cat{cat.wav=x|", {C("cat{cat.wav", "x")}},
        {"no front", "abc|", {}},
    };
    for (const PasteCase& c : cases) {
        SCOPED_TRACE(c.what);
        CVokDoc deck;
        CPortFilter filter;
        Prepare(filter, deck);
        filter.m_bTrim = c.trim;
        filter.m_bPortFilenames = false; // a paste takes links whatever the switch says
        filter.ParseText(-1, c.text);
        EXPECT_EQ(Cards(deck), c.cards);
        // A paste leaves the rich text empty, in contrast to an import from a file, which writes
        // it for both sides.
        for (POSITION p = deck.GetCardList()->GetHeadPosition(); p;)
            EXPECT_EQ(static_cast<VWord*>(CObList::GetNext(p))->GetRtf(0).GetLength(), 0u);
    }
}

TEST_F(Paste, CardsGoInAtTheIndexInOrder)
{
    CVokDoc deck;
    deck.AddCard(NewCard("1", "1"));
    deck.AddCard(NewCard("2", "2"));
    CPortFilter filter;
    Prepare(filter, deck);
    // The place moves on by one after each card. Were both put in at index 1, the order would be
    // 1, b, a, 2.
    filter.ParseText(1, "a=a|b=b|");
    QStringList fronts;
    for (const Card& c : Cards(deck))
        fronts << c.first.text;
    EXPECT_EQ(fronts, (QStringList{"1", "a", "b", "2"}));
}

TEST_F(Paste, WrittenTextReadsBack)
{
    CVokDoc source;
    source.AddCard(NewCard("Haus", "house"));
    source.AddCard(NewCard("a\r\nb", ""));
    source.GetCard(0)->GetSoundPath(1) = "/s/house.wav";
    CPortFilter filter;
    Prepare(filter, source);
    QString text = "old";
    // WriteText appends, so "old" has to survive here, and the text is cleared before the second
    // call below.
    filter.WriteText(text, *source.GetCardList());
    EXPECT_EQ(text, "oldHaus=house|\na\r\nb=|\n");
    filter.m_bPortFilenames = true;
    text.clear();
    filter.WriteText(text, *source.GetCardList());
    EXPECT_EQ(text, "Haus=house{/s/house.wav}|\na\r\nb=|\n");

    CVokDoc target;
    CPortFilter parse;
    Prepare(parse, target);
    // The line feed written after each | comes back as the start of the next front and is trimmed
    // there, while the break inside "a\r\nb" stays. Without the trimming the second front would
    // read "\na\r\nb".
    parse.ParseText(-1, text);
    EXPECT_EQ(Cards(target), (QList<Card>{C("Haus", "house", "", "/s/house.wav"), C("a\r\nb", "")}));
}

// Trimming works on the two ends, so the blank inside "x y" stays, and it covers wide blanks such
// as U+3000. The RTF test looks at the last letters of the whole path without regard to case and
// asks for no dot: "listrtf" passes, a folder named a.rtf doesn't count.
TEST(PortRules, TrimAndRtfNames)
{
    EXPECT_EQ(CPortFilter::TrimWhitespace(U(u" \t\n\r\v\f\u00A0x y\u3000 ")), "x y");
    EXPECT_EQ(CPortFilter::TrimWhitespace("   "), "");
    EXPECT_TRUE(CPortFilter::IsRtfFileName("/a/LIST.RTF"));
    EXPECT_TRUE(CPortFilter::IsRtfFileName("listrtf"));
    EXPECT_FALSE(CPortFilter::IsRtfFileName("/a.rtf/list.txt"));
    EXPECT_FALSE(CPortFilter::IsRtfFileName("list"));
}

// A code is digits with blanks allowed around them; a sign is refused, even a plus. 4294967295 is
// the largest 32-bit value, and one more gives no code instead of wrapping to 0. Going from code
// to character keeps the low 16 bits, so 0x10041 becomes 0x0041, "A". An empty character stands
// for 10, the line feed.
TEST(PortRules, CodesAndCharacters)
{
    const QList<std::pair<QString, std::optional<unsigned>>> codes = {
        {"59", 59u}, {" 7 ", 7u}, {"0", 0u}, {"4294967295", 4294967295u}, {"4294967296", std::nullopt},
        {"", std::nullopt}, {"x", std::nullopt}, {"5x", std::nullopt}, {"-3", std::nullopt}, {"+3", std::nullopt},
    };
    for (const auto& [text, code] : codes)
        EXPECT_EQ(ParsePortCode(text), code) << text.toStdString();
    EXPECT_EQ(PortCodeCharacter(59), ";");
    EXPECT_EQ(PortCodeCharacter(0x10041), "A");
    EXPECT_EQ(PortCharacterCode(";"), 59u);
    EXPECT_EQ(PortCharacterCode(""), 10u);
    EXPECT_EQ(PortCharacterCode(U(u"\u044F")), 0x44Fu);
}

class Export : public porttest::PortTest {};

TEST_F(Export, PlainFilesHoldTheTextForm)
{
    struct Case {
        const char* what;
        QList<Card> cards;
        QByteArray bytes;
        bool links = false;
    };
    // One character that Windows-1252 lacks changes the encoding of the whole file: ä alone is the
    // single byte E4, while я brings the UTF-8 mark EF BB BF and then D1 8F. Files end each card
    // with \r\n, where WriteText puts \n.
    const QList<Case> cases = {
        {"two cards in deck order", {C("a", "b"), C("c", "d")}, "a=b|\r\nc=d|\r\n"},
        {"Windows-1252 when all fits", {C(U(u"\u00E4"), "b")}, "\xE4=b|\r\n"},
        {"UTF-8 with a mark for Cyrillic", {C(U(u"\u044F"), "b")}, "\xEF\xBB\xBF\xD1\x8F=b|\r\n"},
        {"sound links with the switch", {C("a", "b", "/s/a.wav", "b.wav")}, "a{/s/a.wav}=b{b.wav}|\r\n", true},
        {"no sound links without it", {C("a", "b", "/s/a.wav")}, "a=b|\r\n"},
        {"paragraphs in a side", {C("a\r\nb", "")}, "a\r\nb=|\r\n"},
        {"an empty deck", {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CVokDoc deck;
        // Sides with plain text alone, as pasted, are written from their text.
        for (const Card& card : c.cards) {
            VokVWord* v = NewCard(card.first.text, card.second.text);
            v->GetSoundPath(0) = card.first.sound;
            v->GetSoundPath(1) = card.second.sound;
            deck.AddCard(v);
        }
        CPortFilter filter;
        // The rows share one file name, so an export has to replace what the row before wrote; the
        // empty deck must leave zero bytes behind.
        Prepare(filter, deck, Path("out.txt"));
        filter.m_bPortFilenames = c.links;
        EXPECT_TRUE(filter.Export());
        EXPECT_EQ(ReadFile(Path("out.txt")), c.bytes);
    }
}

// The first card would fit Windows-1252, the second doesn't, so the file is written as UTF-8 and
// the import has to recognise that from the mark. Here the sides have rich text, unlike in the
// table above, and the comparison covers text and sounds.
TEST_F(Export, PlainExportReadsBack)
{
    CVokDoc deck;
    deck.AddCard(NewCard(U(u"\u00E4rger"), "anger"));
    deck.AddCard(NewCard(U(u"\u0434\u043E\u043C"), "house"));
    deck.RenderMissingRtf();
    CPortFilter out;
    Prepare(out, deck, Path("words.txt"));
    ASSERT_TRUE(out.Export());
    CVokDoc again;
    CPortFilter in;
    Prepare(in, again, Path("words.txt"));
    ASSERT_TRUE(in.Import());
    EXPECT_EQ(Cards(again), Cards(deck));
}

// A side of bold red 14-point text, as its RTF.
QByteArray BoldRed14(const QString& text)
{
    QTextDocument doc;
    QTextCursor c(&doc);
    QTextCharFormat f;
    f.setFontWeight(QFont::Bold);
    f.setForeground(QColor(255, 0, 0));
    f.setFontPointSize(14);
    f.setFontFamilies({QStringLiteral("Arial")});
    c.insertText(text, f);
    return WriteRtf(doc);
}

// The position follows the cursor's rule: 1 means the first character, 2 the second. The format is
// returned by value and so outlives the local document.
QTextCharFormat FormatAt(VWord* card, int side, int position, QString* text = nullptr)
{
    QTextDocument doc;
    ReadRtf(card->GetRtf(side).Data(), doc);
    if (text)
        *text = doc.toPlainText();
    QTextCursor at(&doc);
    at.setPosition(position);
    return at.charFormat();
}

TEST_F(Export, RtfKeepsTextAndFormat)
{
    CVokDoc deck;
    VokVWord* card = NewCard("Haus", "house");
    const QByteArray rtf = BoldRed14("Haus");
    card->GetRtf(0).Write(rtf.constData(), quint32(rtf.size()));
    // Rewound after writing, so that a reader starts at the first byte.
    card->GetRtf(0).SeekToBegin();
    deck.AddCard(card);
    deck.AddCard(NewCard("Baum", "tree"));
    deck.GetCard(1)->GetSoundPath(1) = "/s/tree.wav";
    // Fills the sides that have plain text alone. The front of card 0 already has its RTF and must
    // keep it, or the bold red checked at the end would be lost.
    deck.RenderMissingRtf();
    CPortFilter out;
    Prepare(out, deck, Path("deck.rtf"));
    out.m_bPortFilenames = true;
    ASSERT_TRUE(out.Export());
    const QByteArray file = ReadFile(Path("deck.rtf"));
    EXPECT_TRUE(LooksLikeRtf(file));
    // The delimiters and links in the system font's face.
    QTextDocument written;
    ReadRtf(file, written);
    EXPECT_EQ(written.toPlainText(), "Haus=house|\nBaum=tree{/s/tree.wav}|\n");
    QTextCursor at(&written);
    // In "Haus=house|" the character before position 5 is the first =, which follows the bold
    // front.
    at.setPosition(5);
    EXPECT_EQ(FormatFaceName(at.charFormat()), QFontDatabase::systemFont(QFontDatabase::GeneralFont).family());
    EXPECT_EQ(at.charFormat().fontWeight(), QFont::Bold); // only the face is the separator's

    CVokDoc again;
    CPortFilter in;
    Prepare(in, again, Path("deck.rtf"));
    in.m_bPortFilenames = true;
    ASSERT_TRUE(in.Import());
    EXPECT_EQ(Cards(again), (QList<Card>{C("Haus", "house"), C("Baum", "tree", "", "/s/tree.wav")}));
    QString text;
    const QTextCharFormat f = FormatAt(again.GetCard(0), 0, 2, &text);
    EXPECT_EQ(text, "Haus");
    EXPECT_EQ(f.fontWeight(), QFont::Bold);
    EXPECT_EQ(f.foreground().color(), QColor(255, 0, 0));
    EXPECT_EQ(f.fontPointSize(), 14);
    EXPECT_EQ(FormatFaceName(f), "Arial");
    // The back had no format of its own, so bold here would mean that the front's format ran over
    // the separator.
    EXPECT_NE(FormatAt(again.GetCard(0), 1, 2).fontWeight(), QFont::Bold);
}

TEST_F(Import, OneLongParagraphGivesWhatShortOnesGive)
{
    // Cards one to a paragraph are written straight from the file's document,
    // a paragraph of many cards goes through a transfer: both give the same.
    QByteArray lines = "{\\rtf1\\ansi ", line = lines;
    for (int i = 0; i < 200; ++i) {
        // For 7 this is a bold 7, then " x" outside the group and so not bold, then an italic y
        // and a blank that isn't italic. That last blank must be trimmed for the back to be "y".
        const QByteArray card = "{\\b " + QByteArray::number(i) + "} x=\\i y{\\i0  }|";
        lines += card + "\\par ";
        line += card;
    }
    lines += "}";
    line += "}";
    QList<QList<Card>> cards;
    QList<QList<bool>> bold;
    for (const QByteArray& bytes : {lines, line}) {
        WriteFile(Path("l.rtf"), bytes);
        CVokDoc deck;
        CPortFilter filter;
        Prepare(filter, deck, Path("l.rtf"));
        ASSERT_TRUE(filter.Import());
        cards.append(Cards(deck));
        QList<bool> b;
        for (POSITION p = deck.GetCardList()->GetHeadPosition(); p;) {
            auto* card = static_cast<VWord*>(CObList::GetNext(p));
            // Notes three formats per card. At position 3 the front "0 x" has its x, not bold, but
            // "100 x" still has a bold digit there; the fixed expectation below is therefore for
            // the first card, and the others are compared between the two files.
            b << (FormatAt(card, 0, 1).fontWeight() == QFont::Bold) << (FormatAt(card, 0, 3).fontWeight() == QFont::Bold)
              << FormatAt(card, 1, 1).fontItalic();
        }
        bold.append(b);
    }
    // Asserted before card 7 is read by index.
    ASSERT_EQ(cards[0].size(), 200);
    EXPECT_EQ(cards[0][7], C("7 x", "y"));
    EXPECT_EQ(cards[1], cards[0]);
    EXPECT_EQ(bold[1], bold[0]);
    EXPECT_EQ(bold[0].mid(0, 3), (QList<bool>{true, false, true}));
}

TEST_F(Import, AWordProcessorFileImports)
{
    // As a word processor saves a two-line list: style sheet, document info,
    // paragraph properties, a euro sign as \u with its fallback.
    const QByteArray rtf =
        "{\\rtf1\\ansi\\deff4\\adeflang1025\n"
        "{\\fonttbl{\\f0\\froman\\fprq2\\fcharset0 Times New Roman;}{\\f4\\fswiss\\fprq2\\fcharset0 Liberation Sans;}}\n"
        "{\\colortbl;\\red0\\green0\\blue0;\\red255\\green0\\blue0;}\n"
        "{\\stylesheet{\\s0\\snext0\\ql\\widctlpar\\hyphpar0\\ltrpar\\cf0\\kerning1\\dbch\\af5\\langfe2052\\dbch\\af6"
        "\\afs24\\alang1081\\loch\\f4\\fs24\\lang1031 Normal;}}\n"
        "{\\*\\generator LibreOffice/7.4}{\\info{\\creatim\\yr2024\\mo5\\dy2\\hr10\\min3}{\\revtim\\yr2024}}\n"
        "\\deftab709\\viewscale100\\paperh16838\\paperw11906\\margl1134\\margr1134\n"
        "\\pgndec\\pard\\plain \\s0\\ql\\widctlpar\\ltrpar\\cf0\\kerning1\\loch\\f4\\fs24\\lang1031"
        "{\\b\\cf2\\loch Haus}{\\loch =house|}\n"
        "\\par \\pard\\plain \\s0\\ql\\widctlpar\\ltrpar\\loch\\f4\\fs24{\\loch Geld=m\\u8364\\'80ney|}\n"
        "\\par }";
    WriteFile(Path("list.rtf"), rtf);
    CVokDoc deck;
    CPortFilter filter;
    Prepare(filter, deck, Path("list.rtf"));
    ASSERT_TRUE(filter.Import());
    EXPECT_EQ(Cards(deck), (QList<Card>{C("Haus", "house"), C("Geld", U(u"m\u20ACney"))}));
    const QTextCharFormat f = FormatAt(deck.GetCard(0), 0, 1);
    EXPECT_EQ(f.fontWeight(), QFont::Bold);
    EXPECT_EQ(f.foreground().color(), QColor(255, 0, 0));
    EXPECT_EQ(FormatFaceName(FormatAt(deck.GetCard(1), 1, 1)), "Liberation Sans");
}

TEST_F(Export, TheCommandAsksForTheFile)
{
    CVokDoc deck;
    deck.AddCard(NewCard("a", "b"));
    QList<FileRequest> requests;
    QString answer = Path("chosen.txt");
    // Captures answer by reference, so that emptying it below turns the second request into a
    // cancelled one.
    services.chooseSaveFile = [&](const FileRequest& r) {
        requests.append(r);
        return answer;
    };
    EXPECT_TRUE(ExportCardsWithDialog(&deck));
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].defaultExtension, "rtf");
    EXPECT_EQ(requests[0].filter, LoadString(IDS_PORT_FILE_FILTER));
    EXPECT_EQ(requests[0].folder, GetWorkingDirectory());
    // The name chosen decides the form: .txt gives plain text although the request proposes rtf as
    // its extension.
    EXPECT_EQ(ReadFile(Path("chosen.txt")), "a=b|\r\n");
    // An empty path means the user cancelled: the command returns false and shows no message.
    answer.clear();
    EXPECT_FALSE(ExportCardsWithDialog(&deck));
    EXPECT_TRUE(rec.Messages().isEmpty());
}

} // namespace
