// What import, export and paste do when a file fails or the deck is full, and
// that none of them touches the clipboard or the deck's RTF flag.
#include "cards/cardids.h"
#include "platform/exceptions.h"
#include "platform/file.h"
#include "platform/strings.h"
#include "port/portids.h"
#include "tests/cards/cards_support.h"
#include "tests/common/file_faults.h"
#include "tests/port/port_fixture.h"

#include <QClipboard>
#include <QGuiApplication>

namespace {

// Adds nothing to PortTest and only gives these tests a suite name of their own.
class PortFailure : public porttest::PortTest {};

TEST_F(PortFailure, AnUnreadableFileGivesItsMessageAndNoCards)
{
    CVokDoc deck;
    CPortFilter filter;
    Prepare(filter, deck, Path("missing.txt"));
    EXPECT_FALSE(filter.Import());
    EXPECT_EQ(deck.GetCardList()->GetCount(), 0);
    ASSERT_EQ(rec.Ids(), QList<unsigned>{IDS_IMPORT_OPEN_FAILED});
    EXPECT_EQ(rec.Messages()[0].text, FormatText(LoadString(IDS_IMPORT_OPEN_FAILED), {Path("missing.txt")}));
    // The check above takes its text from the same string table as the filter, so a wrong entry
    // would go unseen; this one spells out the beginning.
    EXPECT_TRUE(rec.Messages()[0].text.startsWith("Error: " + Path("missing.txt") + " could not be opened.\n\n"));

    // A folder cannot be read either.
    rec.Clear();
    Prepare(filter, deck, Path(""));
    EXPECT_FALSE(filter.Import());
    EXPECT_EQ(rec.Ids(), QList<unsigned>{IDS_IMPORT_OPEN_FAILED});
}

// Writes half the bytes, then fails as a full disk would.
class FailingWrite : public CPortFilter {
protected:
    // Half of the data is written before the exception, so an export that wrote straight over the
    // old file would already have damaged it when the failure comes.
    void WriteFileBytes(CFile& file, const QByteArray& bytes) override
    {
        file.Write(bytes.constData(), quint32(bytes.size() / 2));
        AfxThrowFileException(CFileException::diskFull, ENOSPC);
    }
};

TEST_F(PortFailure, AFailedWriteLeavesTheOldFile)
{
    const QByteArray old = "old contents\r\n";
    // Text and RTF exports both have to leave the old file untouched.
    for (const char* name : {"out.txt", "out.rtf"}) {
        SCOPED_TRACE(name);
        const QString path = Path(QString::fromLatin1(name));
        WriteFile(path, old);
        CVokDoc deck;
        deck.AddCard(NewCard("a", "b"));
        FailingWrite filter;
        Prepare(filter, deck, path);
        // Each pass starts with an empty record, or the second file would also find the first
        // one's message.
        rec.Clear();
        EXPECT_FALSE(filter.Export());
        EXPECT_EQ(ReadFile(path), old);
        ASSERT_EQ(rec.Ids(), QList<unsigned>{IDS_EXPORT_WRITE_FAILED});
        EXPECT_EQ(rec.Messages()[0].text, "Error: " + path +
                                              "  could not be opened for writing.\nCheck your access privileges "
                                              "and use by other programs.");
    }

    // A file that cannot be opened for writing.
    const QString path = Path("locked.txt");
    WriteFile(path, old);
    // Refuses this one path for as long as the object lives. Reading is not affected, so the old
    // contents can still be checked at the end.
    kxtest::RefuseWriting refuse([&](const QString& p) { return p == path; });
    CVokDoc deck;
    deck.AddCard(NewCard("a", "b"));
    CPortFilter filter;
    Prepare(filter, deck, path);
    rec.Clear();
    EXPECT_FALSE(filter.Export());
    EXPECT_EQ(rec.Ids(), QList<unsigned>{IDS_EXPORT_WRITE_FAILED});
    EXPECT_EQ(ReadFile(path), old);
}

TEST_F(PortFailure, AFullDeckStopsTheImportAndThePaste)
{
    QString text;
    // Runs up to and including kMaxCards, so the text holds one card more than a deck takes. Each
    // card has its number as the first side and ends with a bar.
    for (int i = 0; i <= kMaxCards; ++i)
        text += QStringLiteral("%1=b|").arg(i);
    WriteFile(Path("many.txt"), text.toLatin1());

    CVokDoc deck;
    CPortFilter filter;
    Prepare(filter, deck, Path("many.txt"));
    // A full deck is not a failed import: the cards read so far stay, and the user gets one
    // message about the limit.
    EXPECT_TRUE(filter.Import());
    EXPECT_EQ(deck.GetCardList()->GetCount(), kMaxCards);
    EXPECT_EQ(rec.Ids(), QList<unsigned>{IDS_CARD_LIMIT});
    // The last card carries the number kMaxCards - 1, so the order was kept and the surplus card
    // is the one left out.
    EXPECT_EQ(deck.GetCard(kMaxCards - 1)->GetText(0), QString::number(kMaxCards - 1));

    // The paste passes the user exception on after the same message.
    rec.Clear();
    CVokDoc target;
    CPortFilter paste;
    Prepare(paste, target);
    // Import returns true in the same situation, while ParseText throws, so code that calls it
    // directly has to expect a CUserException. The cards added before the limit stay here too.
    EXPECT_THROW(paste.ParseText(-1, text), CUserException);
    EXPECT_EQ(target.GetCardList()->GetCount(), kMaxCards);
    EXPECT_EQ(rec.Ids(), QList<unsigned>{IDS_CARD_LIMIT});
}

TEST_F(PortFailure, TheClipboardAndTheRtfFlagSurviveEveryPath)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    // Any step that used the clipboard for its own purposes would replace this marker, which is
    // checked at the end of each pass.
    clipboard->setText(QStringLiteral("marker"));
    // Both values are tried because a path that always set or always cleared the flag would pass
    // with one of them.
    for (bool flag : {true, false}) {
        SCOPED_TRACE(flag);
        CVokDoc deck;
        deck.m_bRTF = flag;
        deck.AddCard(NewCard("a", "b"));
        deck.RenderMissingRtf();
        for (const char* name : {"x.txt", "x.rtf"}) {
            CPortFilter out;
            Prepare(out, deck, Path(QString::fromLatin1(name)));
            ASSERT_TRUE(out.Export());
            CVokDoc again;
            // The receiving deck gets the same flag before the import, so the check below shows
            // whether the import changed it.
            again.m_bRTF = flag;
            CPortFilter in;
            Prepare(in, again, Path(QString::fromLatin1(name)));
            ASSERT_TRUE(in.Import());
            EXPECT_EQ(again.GetCardList()->GetCount(), 1);
            EXPECT_EQ(again.m_bRTF, flag);
        }
        CPortFilter failing;
        Prepare(failing, deck, Path("missing.txt"));
        EXPECT_FALSE(failing.Import());
        QString text;
        CPortFilter clip;
        Prepare(clip, deck);
        clip.WriteText(text, *deck.GetCardList());
        // Puts the deck's own card back into the same deck, which is why the count goes from one
        // to two.
        clip.ParseText(0, text);
        EXPECT_EQ(deck.GetCardList()->GetCount(), 2);
        EXPECT_EQ(deck.m_bRTF, flag);
        EXPECT_EQ(clipboard->text(), "marker");
    }
}

TEST_F(PortFailure, SettingsAreTakenAsTheRecordHoldsThem)
{
    // A reference to the application's settings, so the values set here are the ones LoadSettings
    // picks up.
    CAppSettings& s = GetAppSettings();
    // The low 16 bits are 0x003B, a semicolon. The filter keeps the whole number, as checked
    // below, and still splits the text at ';'. The end separator 124 is the bar.
    s.m_nSeperatorStart = 0x1003B; // the low 16 bits count
    s.m_nSeperatorEnd = 124;
    s.m_bCollectSeperators = 0;
    s.m_strWhitespaces = QStringLiteral("#\n\r\t ");
    CPortFilter filter;
    filter.LoadSettings();
    EXPECT_EQ(filter.m_nDelimiter[0], 0x1003Bu);
    EXPECT_FALSE(filter.m_bTrim);
    EXPECT_EQ(filter.m_strWhitespaces, "#\n\r\t ");
    CVokDoc deck;
    Prepare(filter, deck);
    filter.ParseText(-1, " a ; b |");
    // The blanks stay although a space is in the whitespace list, because m_bTrim is off.
    EXPECT_EQ(deck.GetCard(0)->GetText(0), " a ");

    // The user's whitespace characters are trimmed from imported sides.
    WriteFile(Path("w.txt"), "##a#=b|");
    CVokDoc imported;
    Prepare(filter, imported, Path("w.txt"));
    // Set on the filter after Prepare and in place of the loaded semicolon; the bar still ends the
    // card.
    filter.m_nDelimiter[0] = '=';
    filter.m_bTrim = true;
    ASSERT_TRUE(filter.Import());
    // The # signs are in the whitespace list, so with trimming on "##a#" shrinks to "a" from both
    // ends.
    EXPECT_EQ(imported.GetCard(0)->GetText(0), "a");
}

} // namespace
