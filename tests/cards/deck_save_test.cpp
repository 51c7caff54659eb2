// Saving a deck larger than the save's archive buffer: the bytes go into the
// temporary file in many pieces, and still come out exactly as read, or not at
// all when the write fails part-way.
#include "platform/platformids.h"
#include "cards/vokdoc.h"
#include "platform/archive.h"
#include "shell/paths.h"
#include "tests/cards/deck_fixture.h"
#include "tests/common/testing.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <memory>

using namespace deckfix;

namespace {

QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A card whose record cannot be written.
class UnwritableCard : public VokVWord {
public:
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring())
            AfxThrowFileException(CFileException::diskFull, ENOSPC);
        VokVWord::Serialize(ar);
    }
};

class DeckSave : public ::testing::Test {
protected:
    void SetUp() override
    {
        name = QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name());
        dir = QDir(kxtest::TempDir()).filePath(QStringLiteral("decksave-") + name);
        QDir(dir).removeRecursively();
        QDir().mkpath(dir);
        SetWorkingDirectory(dir);
    }
    QString At(const QString& file) const { return QDir(dir).filePath(file); }

    // A deck of several times the archive buffer, with one card side larger
    // than the buffer and texts in every length form up to the 3-byte one.
    QByteArray BigDeck()
    {
        Deck d;
        d.path = At("deck.vok");
        d.keyPath[0] = At("front.key");
        d.keyPath[1] = At("back.key");
        // Key sets of this test alone, so that none is taken from the cache.
        d.keys[0] = SomeKeys(name + QStringLiteral(" front"));
        d.keys[1] = SomeKeys(name + QStringLiteral(" back"));
        for (int i = 0; i < 2000; ++i) {
            Card c;
            c.text[0] = QStringLiteral("Wort %1 ").arg(i).repeated(1 + i % 40);
            c.text[1] = QStringLiteral("word %1 \u00FC").arg(i);
            c.rtf[0] = Rtf(QByteArray(200 + i % 700, 'r').constData());
            c.rtf[1] = Rtf(c.text[1].toLatin1().constData());
            c.reviews = quint16(i);
            c.current = quint16(i % 5);
            c.data1 = quint32(i);
            d.cards.append(c);
        }
        d.cards[1000].rtf[1] = Rtf(QByteArray(kLargeFileArchiveBuffer + 12345, 'x').constData());
        return Build(d);
    }

    // The deck's bytes written as its file and opened.
    std::unique_ptr<CVokDoc> Open(const QByteArray& bytes)
    {
        QFile f(At("deck.vok"));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        EXPECT_EQ(f.write(bytes), bytes.size());
        f.close();
        auto doc = std::make_unique<CVokDoc>();
        EXPECT_TRUE(doc->OnOpenDocument(At("deck.vok")));
        return doc;
    }

    QString name;
    QString dir;
    kxtest::MessageRecorder messages;
};

TEST_F(DeckSave, ALargeDeckSavesBackByteIdentical)
{
    const QByteArray bytes = BigDeck();
    ASSERT_GT(bytes.size(), 4 * kLargeFileArchiveBuffer);
    auto doc = Open(bytes);
    ASSERT_EQ(doc->GetCardList()->GetCount(), 2000);
    ASSERT_TRUE(doc->OnSaveDocument(At("deck.vok")));
    EXPECT_TRUE(messages.Messages().isEmpty());
    EXPECT_EQ(ReadAll(At("deck.vok")), bytes);
    EXPECT_TRUE(QFile::exists(At("front.key")));
}

TEST_F(DeckSave, AFailureAfterPartOfTheDeckWasWrittenLeavesTheOldFile)
{
    const QByteArray bytes = BigDeck();
    auto doc = Open(bytes);
    // The last card fails: by then most of the deck is in the temporary file.
    doc->AddCard(new UnwritableCard);
    messages.Clear();
    EXPECT_FALSE(doc->OnSaveDocument(At("deck.vok")));
    EXPECT_EQ(messages.Ids(), QList<unsigned>{IDS_FAILED_TO_SAVE});
    EXPECT_EQ(ReadAll(At("deck.vok")), bytes);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_FALSE(QFile::exists(At("front.key"))); // nothing follows a failed deck
    EXPECT_EQ(QDir(dir).entryList(QDir::Files), QStringList{"deck.vok"}); // no temporary file left
}

} // namespace
