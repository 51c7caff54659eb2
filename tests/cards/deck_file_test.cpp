/*
 * Checks how a deck is read from and written to its file: byte-exact round trips, older formats,
 * key sets, sound paths, damaged input and failed writes. Most tests describe a file with a Deck
 * value, turn it into bytes with Build and load it through the fixture's Open, which writes the
 * bytes and calls OnOpenDocument. Results are then compared with the description, or the deck is
 * saved and the bytes compared. The key-set cache is shared by all decks of the process, so tests
 * use separate folders, file names or key texts to keep sets from being mistaken for one another.
 */
#include "cards/vokdoc.h"
#include "keyboard/keystorage.h"
#include "platform/file.h"
#include "platform/strings.h"
#include "shell/appsettings.h"
#include "shell/paths.h"
#include "shell/keyboards.h"
#include "tests/cards/cards_support.h"
#include "tests/cards/deck_fixture.h"
#include "tests/cards/deck_host.h"
#include "tests/common/file_faults.h"
#include "tests/common/testing.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <memory>

using namespace deckfix;

namespace {

// A file that cannot be opened reads as empty bytes, so comparing with known, non-empty content
// also proves that the file exists.
QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A failed assertion leaves this function but not the calling test, which goes on and fails later
// on the missing content.
void WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// Gives each test a folder named after it, so that files and the key sets cached under their paths
// do not meet those of other tests. The folder is also made the working directory, against which
// old decks resolve their sound paths.
class DeckFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString name = QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name());
        dir = QDir(kxtest::TempDir()).filePath(QStringLiteral("deckfile-") + name);
        QDir().mkpath(dir);
        SetWorkingDirectory(dir);
    }
    QString At(const QString& name) const { return QDir(dir).filePath(name); }

    // Writes the bytes as `name` and opens them as a deck.
    std::unique_ptr<CVokDoc> Open(const QString& name, const QByteArray& bytes, bool expectOk = true)
    {
        WriteAll(At(name), bytes);
        auto doc = std::make_unique<CVokDoc>();
        const bool ok = doc->OnOpenDocument(At(name));
        // A failed load is reported but does not stop the test, and the deck is returned either
        // way, so callers can look at what a failed load left behind.
        EXPECT_EQ(ok, expectOk) << name.toStdString();
        return doc;
    }

    QString dir;
    kxtest::MessageRecorder messages;
};

// Describes a deck with everything a current file can hold. The two sides get different keys and
// different key files, so swapped or merged sides are noticed. Nothing is written here; the key
// files do not exist until a test makes them or a save does.
Deck FullDeck(const QString& folder)
{
    Deck d;
    d.path = QDir(folder).filePath("deck.vok");
    d.keyPath[0] = QDir(folder).filePath("front.key");
    d.keyPath[1] = QDir(folder).filePath("back.key");
    d.keys[0] = SomeKeys(QStringLiteral("\u00E4"));
    d.keys[1] = SomeKeys(QStringLiteral("\u00E9"));
    d.cards = TwoCards();
    return d;
}

TEST_F(DeckFile, CurrentFormatLoadsAndSavesBackByteIdentical)
{
    const Deck d = FullDeck(dir);
    const QByteArray bytes = Build(d);
    // The name matches the path stored in the file. A deck opened from elsewhere counts as moved,
    // and saving it would store another path, so the bytes could not be equal.
    auto doc = Open("deck.vok", bytes);
    EXPECT_TRUE(messages.Messages().isEmpty()) << messages.Messages().value(0).text.toStdString();
    EXPECT_FALSE(doc->IsModified());

    EXPECT_EQ(doc->GetLogFont(0).FaceName(), "Arial");
    EXPECT_EQ(doc->GetLogFont(1).FaceName(), "Times New Roman");
    EXPECT_EQ(doc->GetLogFont(1).lfWeight, 700);
    // Colours are stored with red in the lowest byte: 0x000000FF is pure red, and 0x00336699 has
    // red 0x99, green 0x66 and blue 0x33.
    EXPECT_EQ(doc->GetCharFormat(0).crTextColor, 0x000000FFu);
    EXPECT_EQ(doc->GetCharFormat(1).crTextColor, 0x00336699u);
    EXPECT_TRUE(doc->GetCharFormat(1).dwMask & CFM_COLOR);
    EXPECT_TRUE(doc->GetCharFormat(1).dwEffects & CFE_BOLD);
    EXPECT_TRUE(doc->GetWordWrap(0));
    EXPECT_FALSE(doc->GetWordWrap(1));
    EXPECT_EQ(doc->GetPrompt(0), "Front?");
    EXPECT_EQ(doc->GetPrompt(1), "Back?");
    EXPECT_EQ(doc->GetLayoutId(0), "00000407");
    EXPECT_EQ(doc->GetLayoutId(1), "0000040C");
    EXPECT_EQ(doc->GetSavedPath(), d.path);

    ASSERT_EQ(doc->GetCardList()->GetCount(), 2);
    auto* first = static_cast<VokVWord*>(doc->GetCard(0));
    EXPECT_EQ(first->GetText(0), "der Hund");
    EXPECT_EQ(first->GetRtf(1).Data(), Rtf("the dog"));
    EXPECT_EQ(first->GetReviewCount(), 7);
    EXPECT_EQ(first->GetCurrentBox(), 2);
    EXPECT_EQ(static_cast<VokVWord*>(doc->GetCard(1))->GetHighestBox(), -1);
    EXPECT_EQ(first->m_id.m_guid.Data1, 0x11223344u);

    // The inline key sets went to the cache under the files the deck names.
    for (int side = 0; side < 2; ++side) {
        // The deck uses these sets without owning them. They belong to the cache, which finds the
        // same object under the path.
        CKeyStorage* keys = doc->GetKeyboard(side);
        ASSERT_TRUE(keys);
        EXPECT_FALSE(doc->OwnsKeyboard(side));
        EXPECT_EQ(keys->GetPathName(), d.keyPath[side]);
        EXPECT_EQ(GetKeySetCache().Find(d.keyPath[side]), keys);
        EXPECT_EQ(keys->GetCount(), 2);
        EXPECT_EQ(keys->m_nKeysPerRow, 5);
    }
    EXPECT_EQ(doc->GetKeyboard(1)->GetKey(0)->GetText(), "\u00E9");

    ASSERT_TRUE(doc->OnSaveDocument(At("deck.vok")));
    // Any field that was lost, reordered or set to a default on loading would make the two files
    // differ.
    EXPECT_EQ(ReadAll(At("deck.vok")), bytes);
    EXPECT_FALSE(doc->IsModified());
    // The key-set files are written beside it and read back equal.
    CKeyStorage front;
    ASSERT_NO_THROW(front.Load(d.keyPath[0]));
    EXPECT_TRUE(front.IsEqual(*doc->GetKeyboard(0)));
    // Deletes the keys that Load created for this local list.
    ClearObList(front, true);
}

TEST_F(DeckFile, ADeckWrittenAndReadBackKeepsItsSettings)
{
    CVokDoc doc;
    doc.SetPathName(At("new.vok"));
    LOGFONT f = doc.GetLogFont(1);
    f.SetFaceName("Courier New");
    // A negative height asks for the character height rather than the cell height, so the sign has
    // to survive the file.
    f.lfHeight = -19;
    doc.SetSideFont(1, f);
    doc.SetWordWrap(0, false);
    doc.SetPrompt(1, "Wie heißt es?");
    doc.SetLayoutId(0, "00000409");
    auto* card = new VokVWord;
    card->GetText(0) = "eins";
    // A path on the back side alone, to show that the sides are stored separately.
    card->GetSoundPath(1) = At("one.wav");
    doc.AddCard(card);
    // The card was made with plain text alone. Its rich text is created before saving, so that the
    // data read back can be compared with it.
    doc.RenderMissingRtf();
    ASSERT_TRUE(doc.OnSaveDocument(At("new.vok")));

    CVokDoc back;
    ASSERT_TRUE(back.OnOpenDocument(At("new.vok")));
    EXPECT_EQ(back.GetLogFont(1), doc.GetLogFont(1));
    EXPECT_EQ(back.GetLogFont(0), doc.GetLogFont(0));
    EXPECT_FALSE(back.GetWordWrap(0));
    EXPECT_EQ(back.GetPrompt(1), "Wie heißt es?");
    // The prompt of side 0 was not set, so the default text is what comes back.
    EXPECT_EQ(back.GetPrompt(0), "How do you say it in [...] ?");
    EXPECT_EQ(back.GetLayoutId(0), "00000409");
    auto* c = static_cast<VokVWord*>(back.GetCard(0));
    ASSERT_TRUE(c);
    EXPECT_EQ(c->GetText(0), "eins");
    EXPECT_EQ(c->GetSoundPath(1), At("one.wav"));
    EXPECT_EQ(c->m_id, card->m_id); // the id made at the first save
    EXPECT_EQ(c->GetRtf(0).Data(), card->GetRtf(0).Data());
    EXPECT_EQ(back.GetKeyboard(0)->GetPathName(), doc.GetKeyboard(0)->GetPathName());
}

// What an older version leaves at its defaults and what it converts.
TEST_F(DeckFile, EveryOlderVersionLoadsWithItsMessagesAndConversions)
{
    // Each row gives a format version and the messages expected on loading it. The versions lie on
    // both sides of the points where fields were added, and the checks in the loop state for each
    // field from which version on it comes from the file. The row for 25 expects a message and
    // still a complete load.
    const struct {
        int version;
        QList<unsigned> messages;
    } cases[] = {
        {3, {35309}}, {5, {}}, {7, {35411}}, {9, {}}, {12, {}}, {16, {}}, {19, {}}, {25, {35412}},
    };
    // A new deck supplies the default values with which fields missing from an old file are
    // compared.
    CVokDoc fresh;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        messages.Clear();
        const QString name = QStringLiteral("v%1.vok").arg(c.version);
        Deck d = FullDeck(dir);
        d.version = c.version;
        d.path = At(name);
        // The key files carry the version in their names. Otherwise a later round would find the
        // set cached by an earlier one and not read its own inline keys.
        d.keyPath[0] = At(QStringLiteral("v%1-front.key").arg(c.version));
        d.keyPath[1] = At(QStringLiteral("v%1-back.key").arg(c.version));
        // The accented letter checks that a face name stored in an 8-bit character set is
        // converted properly.
        d.face[0] = c.version <= 12 ? QStringLiteral("Caf\u00E9 Sans") : QStringLiteral("Arial");
        // Old files hold a sound path with backslashes and no folder of their own; newer ones hold
        // a full path.
        d.cards[0].sound[0] = c.version < 16 ? QStringLiteral("\\sounds\\hund.wav") : At("hund.wav");
        if (c.version <= 8)
            d.tail = kxtest::Bytes().u16(0); // an empty list of boxes
        const QByteArray bytes = Build(d);
        auto doc = Open(name, bytes);
        EXPECT_EQ(messages.Ids(), c.messages);
        // Where a message is expected, it has to name the file, so that the user can tell which
        // deck it is about.
        if (!c.messages.isEmpty()) {
            EXPECT_TRUE(messages.Messages()[0].text.contains(At(name)));
        }
        const int v = c.version;

        // Fonts: none before 4, an ANSI face in the 60-byte form.
        if (v <= 3) {
            EXPECT_EQ(doc->GetLogFont(0), fresh.GetLogFont(0));
        } else {
            EXPECT_EQ(doc->GetLogFont(0).FaceName(), d.face[0]);
            EXPECT_EQ(doc->GetLogFont(0).lfHeight, -16);
        }
        EXPECT_EQ(doc->GetCharFormat(0).crTextColor, v >= 11 ? 0x000000FFu : 0u);
        // Key sets: the standard ones before 5, else the inline keys.
        if (v <= 4) {
            // Compares pointers: both decks share the one standard set, not two equal copies.
            EXPECT_EQ(doc->GetKeyboard(0), fresh.GetKeyboard(0));
        } else {
            ASSERT_EQ(doc->GetKeyboard(0)->GetCount(), 2);
            EXPECT_EQ(doc->GetKeyboard(0)->GetKey(0)->GetText(), "\u00E4");
            EXPECT_EQ(doc->GetKeyboard(0)->GetKey(0)->m_nVirtualKey, 0x41);
            // The number of keys per row is read from version 22 on, where the file says 5. Before
            // that it is 3.
            EXPECT_EQ(doc->GetKeyboard(0)->m_nKeysPerRow, v >= 22 ? 5 : 3);
        }
        // Text wraps unless the file says otherwise, so older decks give true and the others the
        // stored false.
        EXPECT_EQ(doc->GetWordWrap(1), v < 8); // the file says off from version 8
        EXPECT_EQ(doc->GetPrompt(0), v >= 15 ? QStringLiteral("Front?") : LoadString(59394));
        EXPECT_EQ(doc->GetLayoutId(1), v >= 17 ? QStringLiteral("0000040C") : QString());
        EXPECT_EQ(doc->GetSavedPath(), v >= 24 ? d.path : QString());

        ASSERT_EQ(doc->GetCardList()->GetCount(), 2);
        auto* card = static_cast<VokVWord*>(doc->GetCard(0));
        EXPECT_EQ(card->GetText(1), "the dog");
        // Ids from version 9; older cards get new ones.
        EXPECT_FALSE(card->m_id.IsEmpty());
        // Both sides of the comparison are true or false together: from version 9 the stored id
        // must appear, and before that the new id must differ from it.
        EXPECT_EQ(card->m_id.m_guid.Data1 == 0x11223344u, v >= 9);
        // Rich text from version 6; before, made from the plain text.
        const QByteArray rtf = card->GetRtf(1).Data();
        if (v >= 6) {
            EXPECT_EQ(rtf, Rtf("the dog"));
        } else {
            EXPECT_TRUE(rtf.startsWith("{\\rtf1"));
            EXPECT_TRUE(rtf.contains("the dog"));
        }
        // Sound paths relative to the working directory before 16.
        EXPECT_EQ(card->GetSoundPath(0), v < 16 ? MakeWorkPath("sounds/hund.wav") : At("hund.wav"));
        EXPECT_EQ(card->GetReviewCount(), 7);
        EXPECT_EQ(card->GetCurrentBox(), 2);
        // Conversions alone do not mark the deck, so opening an old file and closing it again asks
        // nothing.
        EXPECT_FALSE(doc->IsModified());
    }
}

// A current file may still hold a side without rich text, also behind cards
// that have theirs: that side alone is made from its plain text.
TEST_F(DeckFile, ASideStoredWithoutRichTextGetsItOnLoading)
{
    Deck d = FullDeck(dir);
    // Takes the rich text from the back of the second card and leaves the other three sides as
    // they were.
    d.cards[1].rtf[1].clear();
    auto doc = Open("partly.vok", Build(d));
    auto* first = static_cast<VokVWord*>(doc->GetCard(0));
    auto* second = static_cast<VokVWord*>(doc->GetCard(1));
    EXPECT_EQ(first->GetRtf(0).Data(), Rtf("der Hund"));
    EXPECT_EQ(first->GetRtf(1).Data(), Rtf("the dog"));
    EXPECT_EQ(second->GetRtf(0).Data(), Rtf("die Katze"));
    // The made text is checked for its start and its content, not byte by byte, since its exact
    // form is up to the code that renders it.
    const QByteArray made = second->GetRtf(1).Data();
    EXPECT_TRUE(made.startsWith("{\\rtf1"));
    EXPECT_TRUE(made.contains("the cat"));
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(DeckFile, InlineKeySetsOfOldDecksGetFilesNamedAfterTheDeck)
{
    // Equal sides share one file; different sides get one each.
    Deck same = FullDeck(dir);
    // In this version the sets get their file names from the deck's name, not from the key paths
    // in the description.
    same.version = 12;
    same.keys[1] = same.keys[0];
    auto a = Open("same.vok", Build(same));
    EXPECT_EQ(a->GetKeyboard(0), a->GetKeyboard(1));
    EXPECT_EQ(a->GetKeyboard(0)->GetPathName(), At("same.key"));
    EXPECT_EQ(GetKeySetCache().Find(At("same.key")), a->GetKeyboard(0));

    Deck different = FullDeck(dir);
    different.version = 12;
    // The name has two dots, and just the last part is taken as the extension: two.sides.vok gives
    // two.sides0.key and two.sides1.key.
    auto b = Open("two.sides.vok", Build(different));
    EXPECT_EQ(b->GetKeyboard(0)->GetPathName(), At("two.sides0.key"));
    EXPECT_EQ(b->GetKeyboard(1)->GetPathName(), At("two.sides1.key"));

    // Only a real extension goes.
    EXPECT_EQ(CVokDoc::KeySetFileName("/home/me/v1.2/deck", 0, false), "/home/me/v1.2/deck0.key");
    // The leading dot of a hidden file starts no extension, so the whole name stays. In the case
    // before it the dot belongs to a folder. The last argument says that both sides share one set,
    // and then no side digit is added.
    EXPECT_EQ(CVokDoc::KeySetFileName("/home/me/.deck", 1, true), "/home/me/.deck.key");
    EXPECT_EQ(CVokDoc::KeySetFileName("/home/me/a.vok", 1, false), "/home/me/a1.key");
}

TEST_F(DeckFile, BackFlagZeroGivesOnlyTheBackTheStandardSet)
{
    CVokDoc fresh;
    const QString standardPath = fresh.GetKeyboard(1)->GetPathName();
    // Version 12 derives the name of the front set from the deck: front-only-12 plus side 0 gives
    // front-only-120.key. Version 24 takes the path stored in the file.
    for (int v : {12, 24}) {
        SCOPED_TRACE(v);
        Deck d = FullDeck(dir);
        d.version = v;
        d.hasKeys[1] = false;
        // The text differs per version, so the set equals no other one in the cache and has to be
        // the deck's own.
        d.keys[0] = SomeKeys(QStringLiteral("front only %1").arg(v));
        const QString name = QStringLiteral("front-only-%1.vok").arg(v);
        d.path = At(name);
        auto doc = Open(name, Build(d));
        EXPECT_EQ(doc->GetKeyboard(1), fresh.GetKeyboard(1));
        ASSERT_EQ(doc->GetKeyboard(0)->GetCount(), 2);
        EXPECT_EQ(doc->GetKeyboard(0)->GetKey(0)->GetText(), d.keys[0].keys[0].text);
        // Naming the deck's own set leaves the standard set's file alone.
        EXPECT_EQ(doc->GetKeyboard(0)->GetPathName().toStdString(), (v == 12 ? At("front-only-120.key") : d.keyPath[0]).toStdString());
        EXPECT_EQ(fresh.GetKeyboard(1)->GetPathName(), standardPath);
    }
}

TEST_F(DeckFile, AKeySetFileThatExistsReplacesTheInlineSet)
{
    // A cached set under the named path wins over the body in the deck.
    const QString keyFile = At("shared.key");
    // This set has one key while the inline sets have two, so the key count alone tells which of
    // them the deck took.
    CKeyStorage onDisk;
    onDisk.AddTail(new KeyContent(QStringLiteral("\u0107"), 0, 0));
    ASSERT_TRUE(onDisk.Save(keyFile, true));
    // The keys are on disk now, and the local list has to delete its own.
    ClearObList(onDisk, true);

    Deck d = FullDeck(dir);
    d.keyPath[0] = keyFile;
    auto doc = Open("with-file.vok", Build(d));
    ASSERT_EQ(doc->GetKeyboard(0)->GetCount(), 1);
    EXPECT_EQ(doc->GetKeyboard(0)->GetKey(0)->GetText(), "\u0107");
    EXPECT_EQ(doc->GetKeyboard(0), GetKeySetCache().Find(keyFile));
    EXPECT_EQ(doc->GetKeyboard(1)->GetKey(0)->GetText(), "\u00E9"); // no file: inline

    // A damaged path with a NUL behind that file's name names no file: the
    // inline set stays, and is saved under a name of its own, not over the file.
    d.keyPath[0] = keyFile + QChar(0) + "junk";
    d.keys[0] = SomeKeys(QStringLiteral("\u0111")); // like no set in the cache
    // Remembers the content of the shared file, so that the later comparison proves that saving
    // the damaged deck did not touch it.
    const QByteArray before = ReadAll(keyFile);
    auto damaged = Open("damaged.vok", Build(d));
    EXPECT_EQ(damaged->GetKeyboard(0)->GetKey(0)->GetText(), "\u0111");
    EXPECT_NE(damaged->GetKeyboard(0), GetKeySetCache().Find(keyFile));
    messages.Clear();
    ASSERT_TRUE(damaged->OnSaveDocument(At("damaged.vok")));
    EXPECT_TRUE(messages.Messages().isEmpty());
    EXPECT_EQ(ReadAll(keyFile), before);
    EXPECT_EQ(damaged->GetKeyboard(0)->GetPathName(), CVokDoc::KeySetFileName(At("damaged.vok"), 0, false));
    EXPECT_TRUE(QFile::exists(CVokDoc::KeySetFileName(At("damaged.vok"), 0, false)));
}

TEST_F(DeckFile, AMovedDeckFindsItsSoundsBesideIt)
{
    // Saved at /old/place/decks/x.vok with its sounds in /old/place/sounds; now
    // both folders lie in the test folder.
    QDir(dir).mkpath("moved/decks");
    QDir(dir).mkpath("moved/sounds");
    // The content does not matter here; the file has to exist for the moved path to be accepted.
    WriteAll(At("moved/sounds/a.wav"), "RIFF");
    Deck d = FullDeck(dir);
    // Stored path and present path both end in decks/x.vok, so /old/place corresponds to the moved
    // folder. The sound /old/place/sounds/a.wav is then expected at moved/sounds/a.wav.
    d.path = "/old/place/decks/x.vok";
    d.cards[0].sound[0] = "/old/place/sounds/a.wav";
    d.cards[0].sound[1] = "/old/place/sounds/missing.wav";
    auto doc = Open("moved/decks/x.vok", Build(d));
    auto* card = static_cast<VokVWord*>(doc->GetCard(0));
    EXPECT_EQ(card->GetSoundPath(0), At("moved/sounds/a.wav"));
    // A sound that is in neither place keeps the moved path.
    EXPECT_EQ(card->GetSoundPath(1), At("moved/sounds/missing.wav"));
}

TEST_F(DeckFile, OldDecksReadTheirBoxesFromTheirOwnFile)
{
    deckhost::TestHost host;
    deckhost::TestBox* box = host.NewBox(true);
    Deck d = FullDeck(dir);
    d.version = 7;
    // The deck ends with a list of one box. The host stands in for whatever reads that list and
    // counts how often it is asked.
    d.tail = kxtest::Bytes().u16(1);
    auto doc = Open("v7.vok", Build(d));
    EXPECT_EQ(messages.Ids(), QList<unsigned>{35411});
    EXPECT_EQ(host.boxListsRead, 1);
    ASSERT_EQ(doc->GetLinkingBoxes().size(), 1);
    EXPECT_EQ(doc->GetLinkingBoxes()[0], box);
    // Taking the boxes over from the old format does not count as a change by the user.
    EXPECT_FALSE(doc->IsModified());
    doc.reset();
}

TEST_F(DeckFile, MoreCardsThanMayBeAddedStillLoad)
{
    Deck d = FullDeck(dir);
    d.cards.clear();
    Card c;
    c.text[0] = "x";
    // The rich text is not empty, so none has to be made from plain text for this many cards.
    c.rtf[0] = c.rtf[1] = "r";
    for (int i = 0; i < kMaxCards + 100; ++i)
        d.cards.append(c);
    // The limit applies to adding, not to reading: 32,100 cards must come back complete, and the
    // count still fits the 16 bits it has in the file.
    auto doc = Open("big.vok", Build(d));
    EXPECT_EQ(doc->GetCardList()->GetCount(), kMaxCards + 100);
}

TEST_F(DeckFile, DamagedFilesGiveTheLoadMessageAndNoCrash)
{
    const Deck d = FullDeck(dir);
    const QByteArray good = Build(d);
    // Cut anywhere: every field of the current format is needed.
    for (qsizetype n = 0; n < good.size(); n += (n < 400 ? 1 : 7)) {
        SCOPED_TRACE(n);
        messages.Clear();
        auto doc = Open("cut.vok", good.left(n), false);
        EXPECT_EQ(messages.Ids(), QList<unsigned>{35255});
    }

    // Counts and lengths that promise more than the file holds.
    const qsizetype afterHeader = 4 + 2 * 92 + 8 + 4; // up to the front key count
    // Overwrites bytes in place on a copy, so the length of the file and the offsets of all other
    // fields stay as they were.
    auto patched = [&](qsizetype at, const QByteArray& with) {
        QByteArray b = good;
        b.replace(at, with.size(), with);
        return b;
    };
    // Without inline key sets there is less data in front of the cards, and the card count can be
    // searched for. The pattern includes the four bytes after the count, because the value 2 alone
    // could match elsewhere.
    Deck noKeys = d;
    noKeys.hasKeys[0] = noKeys.hasKeys[1] = false;
    const QByteArray plain = Build(noKeys);
    const qsizetype cardCountAt = plain.indexOf(kxtest::Bytes().u16(2).u32(0x5F000000).data());
    // A search without a match gives -1, and patching there would damage something other than the
    // count.
    ASSERT_GT(cardCountAt, 0);
    QByteArray hugeRtf = plain;
    {
        // The first card's front text is followed by its rich-text length.
        const QByteArray text = kxtest::Bytes().str("der Hund");
        // The pattern contains the length prefix as well as the text, so the position after it is
        // the first byte of the rich-text length.
        const qsizetype at = hugeRtf.indexOf(text) + text.size();
        hugeRtf.replace(at, 4, kxtest::Bytes().u32(0xFFFFFFF0).data());
    }
    // Every case but the last promises far more data than follows. The string case climbs through
    // all the length forms: 0xFF leads to 16 bits, 0xFFFE marks wide characters, then 0xFF and
    // 0xFFFF lead on to a 32-bit length of 0x7FFFFFFF. A reader must not allocate by such numbers
    // before it finds the file too short.
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"key count", patched(afterHeader, kxtest::Bytes().i32(0x7FFFFFFF))},
        {"card count", [&] { QByteArray b = plain; b.replace(cardCountAt, 2, kxtest::Bytes().u16(0xFFFF).data()); return b; }()},
        {"rich-text length", hugeRtf},
        {"string length", patched(afterHeader + 4, kxtest::Bytes().u8(0xFF).u16(0xFFFE).u8(0xFF).u16(0xFFFF).u32(0x7FFFFFFF))},
        {"not a deck", QByteArray("RIFF....WAVEfmt ")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        messages.Clear();
        auto doc = Open("bad.vok", c.bytes, false);
        // Stops here if there is no message, because last() must not be called on an empty list.
        ASSERT_FALSE(messages.Ids().isEmpty());
        EXPECT_EQ(messages.Ids().last(), 35255u); // a "newer version" may come first
    }
}

// A card whose record cannot be written: the write fails half-way through the deck.
class UnwritableCard : public VokVWord {
public:
    void Serialize(CArchive& ar) override
    {
        // Fails on storing alone; loading goes to the base class as usual. The exception is the
        // one a full disk would raise, so the save takes its ordinary error path.
        if (ar.IsStoring())
            AfxThrowFileException(CFileException::diskFull, ENOSPC);
        VokVWord::Serialize(ar);
    }
};

TEST_F(DeckFile, AFailedWriteLeavesTheOldFileAndTheDeckModified)
{
    deckhost::TestHost host;
    deckhost::TestBox* box = host.NewBox(false);
    Deck d = FullDeck(dir);
    d.keyPath[0] = At("fail-front.key");
    d.keyPath[1] = At("fail-back.key");
    d.keys[0] = SomeKeys("only in this deck"); // no cached set equals it
    const QByteArray bytes = Build(d);
    auto doc = Open("deck.vok", bytes);
    doc->AddLinkingBox(box);
    // The box is modified too, so a successful save would write it along with the deck. That makes
    // it visible whether the failed save stopped before the boxes.
    box->SetModifiedFlag(true);
    // Becomes card number 2, after the two of the file, so part of the deck has already been
    // written when the failure comes.
    doc->AddCard(new UnwritableCard);
    ASSERT_TRUE(doc->IsModified());
    messages.Clear();

    EXPECT_FALSE(doc->OnSaveDocument(At("deck.vok")));
    EXPECT_EQ(messages.Ids(), QList<unsigned>{IDS_FAILED_TO_SAVE});
    // The old content survives in full, which rules out writing straight into the existing file.
    EXPECT_EQ(ReadAll(At("deck.vok")), bytes);
    EXPECT_TRUE(doc->IsModified());
    // Nothing else was written after the deck failed.
    EXPECT_FALSE(QFile::exists(d.keyPath[0]));
    // The box must neither be saved nor lose its modified mark, since it is still waiting for a
    // save that works.
    EXPECT_EQ(box->saves, 0);
    EXPECT_TRUE(box->IsModified());
    EXPECT_EQ(QDir(dir).entryList({"*.vok*"}, QDir::Files), QStringList{"deck.vok"}); // no temporary file left

    // Once the card can be written, the same deck saves, and the box with it.
    delete doc->RemoveCard(2, false);
    // The card that could not be written was taken out without being deleted by the deck, so the
    // test deleted it. Now the key files and the box are written as well, and the modified marks
    // go away.
    ASSERT_TRUE(doc->OnSaveDocument(At("deck.vok")));
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(doc->GetKeyboard(0)->GetPathName(), d.keyPath[0]);
    EXPECT_TRUE(QFile::exists(d.keyPath[0]));
    EXPECT_EQ(box->saves, 1);
    EXPECT_FALSE(box->IsModified());
}

TEST_F(DeckFile, SavingIntoAReadOnlyFolderFailsCleanly)
{
    QDir(dir).mkpath("locked");
    const QString path = At("locked/deck.vok");
    const QByteArray bytes = Build(FullDeck(At("locked")));
    WriteAll(path, bytes);
    CVokDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(path));
    // Makes the deck modified, so that the last check can show that the failed save left the mark
    // in place.
    doc.SetWordWrap(0, false);
    // Neither the file nor the folder takes anything written.
    const QString locked = At("locked") + u'/';
    // Comes after the file was written and opened, which the refusal would otherwise prevent. The
    // trailing slash in the prefix limits it to what lies inside the folder. The key files would
    // go there as well.
    kxtest::RefuseWriting readOnly([&](const QString& p) { return p.startsWith(locked); });
    messages.Clear();
    EXPECT_FALSE(doc.OnSaveDocument(path));
    EXPECT_EQ(messages.Ids(), QList<unsigned>{IDS_FAILED_TO_SAVE});
    // Reading is still possible under the refusal, so the old bytes can be compared.
    EXPECT_EQ(ReadAll(path), bytes);
    EXPECT_TRUE(doc.IsModified());
}

} // namespace
