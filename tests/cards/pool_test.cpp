#include "tests/cards/box_fixture.h"

#include <QFile>

#include <sys/resource.h>

namespace {

using boxfix::Entry;
using boxfix::MakeCard;

class Pool : public boxfix::PoolTest {
protected:
    void SetUp() override
    {
        PoolTest::SetUp();
        for (int i = 0; i < 2; ++i) {
            cards[i] = MakeCard(QStringLiteral("card%1").arg(i), 0x700 + i);
            cards[i].rtf[0] = deckfix::Rtf("a");
            cards[i].rtf[1] = deckfix::Rtf("b");
        }
    }

    // A box whose two entries link the deck at `deckPath`.
    QString WriteBox(const QString& name, const QString& deckPath)
    {
        Entry first;
        first.deck = deckPath;
        first.card = cards[0];
        Entry second;
        second.kind = 0;
        second.card = cards[1];
        return Write(name, boxfix::BoxFile(24, Path(name), {first, second}));
    }

    CVokDoc* OpenDeck(const QString& path, bool maySearch)
    {
        return static_cast<CVokDoc*>(GetDocPool().OpenDocument(path, {}, {}, RUNTIME_CLASS(CVokDoc), maySearch));
    }

    deckfix::Card cards[2];
};

TEST_F(Pool, OnePathGivesOneDocument)
{
    const QString deck = WriteDeck("Sample.vok", {cards[0], cards[1]});
    CVokDoc* first = OpenDeck(deck, true);
    EXPECT_EQ(OpenDeck(deck, true), first);
    EXPECT_EQ(GetDocPool().OpenRelativeDocument("Sample.vok", RUNTIME_CLASS(CVokDoc), true), first);
    // A name from a Windows-made file in other letter case finds the same file.
    EXPECT_EQ(OpenDeck(Path("SAMPLE.VOK"), true), first);
    EXPECT_EQ(GetDocPool().Decks().size(), 1);
    EXPECT_EQ(GetDocPool().FindDocument(deck), first); // any class
    EXPECT_EQ(GetDocPool().FindDocument(deck, RUNTIME_CLASS(CBoxDoc)), nullptr);

    CBoxDoc* box = OpenBox(WriteBox("B.b1", deck));
    EXPECT_EQ(GetDocPool().FindDocument(Path("B.b1")), box);
    EXPECT_EQ(EntryAt(box, 0)->m_pDeck, first);
    EXPECT_TRUE(questions.isEmpty());
}

TEST_F(Pool, AMissingDeckWithoutSearchingIsAnEmptyModifiedDeck)
{
    CVokDoc* deck = OpenDeck(Path("gone.vok"), false);
    EXPECT_TRUE(deck->GetCardList()->IsEmpty());
    EXPECT_TRUE(deck->IsModified());
    EXPECT_EQ(deck->GetPathName(), Path("gone.vok"));
    EXPECT_TRUE(GetDocPool().IsLoaded(deck));
    // Something that is not a plain file is never read.
    for (const QString& odd : {Path(""), QStringLiteral("/dev/zero")}) {
        CVokDoc* other = OpenDeck(odd, false);
        EXPECT_TRUE(other->GetCardList()->IsEmpty());
        EXPECT_EQ(other->GetPathName(), odd);
    }
    EXPECT_TRUE(questions.isEmpty());
    EXPECT_TRUE(rec.Messages().isEmpty());
}

TEST_F(Pool, RemoveLinkDropsTheEntriesOfAMissingDeck)
{
    const QString b1 = WriteBox("R.b1", Path("missing.vok"));
    const QString b2 = WriteBox("R.b2", Path("missing.vok"));
    answers = {IDCANCEL}; // Remove link
    CBoxDoc* box1 = OpenBox(b1);
    CBoxDoc* box2 = OpenBox(b2);
    ASSERT_EQ(questions.size(), 1); // the empty deck serves the second box
    EXPECT_EQ(questions[0], "Error: the deck " + Path("missing.vok") +
                                " could not be loaded.\nIs it in the working directory at all?\nCheck its presence, "
                                "your access privileges, etc.\nChoose:\n\n- Search for file, or \n- Don't care "
                                "(links will be removed)");
    CVokDoc* deck = FindDeck(Path("missing.vok"));
    ASSERT_NE(deck, nullptr);
    EXPECT_FALSE(deck->IsModified());
    for (CBoxDoc* box : {box1, box2}) {
        EXPECT_TRUE(box->GetCardList()->IsEmpty());
        EXPECT_TRUE(box->IsModified());
    }
}

TEST_F(Pool, FindFileServesEveryLaterRequestForTheOldPath)
{
    const QString moved = WriteDeck("elsewhere/found.vok", {cards[0], cards[1]});
    answers = {IDOK};
    chosen = {moved};
    CBoxDoc* box1 = OpenBox(WriteBox("F.b1", Path("old.vok")));
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].defaultExtension, "vok");
    EXPECT_TRUE(requests[0].mustExist);
    EXPECT_EQ(requests[0].initialPath, Path("old.vok"));
    ASSERT_EQ(box1->GetCardList()->GetCount(), 2);
    CVokDoc* deck = EntryAt(box1, 0)->m_pDeck;
    EXPECT_EQ(deck->GetPathName(), moved);

    CBoxDoc* box2 = OpenBox(WriteBox("F.b2", Path("old.vok")));
    EXPECT_EQ(questions.size(), 1);
    EXPECT_EQ(EntryAt(box2, 1)->m_pDeck, deck);
    EXPECT_EQ(GetDocPool().LookupRelink(Path("old.vok")), moved);
    EXPECT_EQ(OpenDeck(Path("old.vok"), true), deck);
}

TEST_F(Pool, AFailedSearchKeepsTheEmptyDocument)
{
    struct Case {
        const char* what;
        QString choice; // "" cancels the file dialog
    };
    const QList<Case> cases = {{"cancelled", ""}, {"a file that does not exist", Path("nothing here.b1")}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rec.Clear();
        answers = {IDOK};
        chosen = {c.choice};
        const QString path = Path(QStringLiteral("lost%1.b2").arg(n++));
        auto* box = static_cast<CBoxDoc*>(
            GetDocPool().OpenDocument(path, {}, {}, RUNTIME_CLASS(CBoxDoc), true));
        EXPECT_EQ(rec.Ids(), QList<unsigned>({35238}));
        EXPECT_EQ(box->GetPathName(), path);
        EXPECT_TRUE(box->IsModified());
        EXPECT_TRUE(GetDocPool().IsLoaded(box));
    }
    EXPECT_EQ(questions.last(),
              "Warning: the box file " + Path("lost1.b2") +
                  "  could not be loaded.\nIs it in the working directory at all?\nCheck its presence, your access "
                  "privileges, etc.\nThis message is common after getting cards from someone that reviewed them in a "
                  "box.\nIn such a case, choose Don't care.\n\n\nChoose:\n- Search for file or \n- Don't care "
                  "(links will be removed)\n");
    EXPECT_EQ(requests.last().defaultExtension, "box");
}

TEST_F(Pool, AMissingBoxOfAProjectIsAskedForAndKeptEmpty)
{
    const QString pool = Write("M.bar", boxfix::BoxFile(24, Path("M.bar"), {}));
    boxfix::Project p;
    p.path = Path("M.bsy");
    p.boxes = {pool, Path("M.b1")};
    p.intervals = {0, 0};
    answers = {IDCANCEL};
    CBox* box = OpenProject(Write("M.bsy", boxfix::ProjectFile(p)));
    ASSERT_EQ(box->GetBoxCount(), 2);
    EXPECT_EQ(questions, QStringList({FormatString(35239, {Path("M.b1")})}));
    EXPECT_TRUE(box->GetBox(1)->IsModified()); // an empty box file is written with the project
    EXPECT_TRUE(box->IsModified());
    ASSERT_TRUE(box->Save());
    EXPECT_TRUE(QFileInfo::exists(Path("M.b1")));
}

TEST_F(Pool, ARelinkChainThatComesBackEnds)
{
    // First run: x is missing and the learner points at y.
    const QString x = Path("x.vok");
    const QString y = WriteDeck("y.vok", {cards[0]});
    answers = {IDOK};
    chosen = {y};
    EXPECT_EQ(OpenDeck(x, true)->GetPathName(), y);
    GetDocPool().DeleteAllDocuments();
    // Second run: y went, x came back, and the learner points from y to x.
    QFile::rename(y, x);
    answers = {IDOK};
    chosen = {x};
    EXPECT_EQ(OpenDeck(y, true)->GetPathName(), x);
    GetDocPool().DeleteAllDocuments();
    // Now both are gone: x leads to y and y back to x; the learner is asked.
    QFile::remove(x);
    questions.clear();
    answers = {IDCANCEL};
    CVokDoc* deck = OpenDeck(x, true);
    EXPECT_EQ(questions.size(), 1);
    EXPECT_TRUE(deck->GetCardList()->IsEmpty());
}

TEST_F(Pool, APathHoldingANulCharacterIsAMissingFile)
{
    // A damaged file names an existing deck, or the folder, with junk behind a
    // NUL: the part before it must not be opened in its place.
    const QString deck = WriteDeck("Sample.vok", {cards[0], cards[1]});
    const QString junk = QString(QChar(0)) + QStringLiteral("junk");
    const QString folder = QFileInfo(deck).path();
    int n = 0;
    for (const QString& named : {deck + junk, folder + junk}) {
        SCOPED_TRACE(n);
        questions.clear();
        rec.Clear();
        answers = {IDCANCEL}; // Remove link
        CBoxDoc* box = OpenBox(WriteBox(QStringLiteral("N%1.b1").arg(n++), named));
        EXPECT_EQ(questions, QStringList({FormatString(35237, {named})}));
        EXPECT_TRUE(rec.Messages().isEmpty()); // not "access denied" for the folder
        EXPECT_TRUE(box->GetCardList()->IsEmpty());
        EXPECT_TRUE(box->IsModified());
        CVokDoc* empty = FindDeck(named);
        ASSERT_NE(empty, nullptr);
        EXPECT_TRUE(empty->GetCardList()->IsEmpty());
    }
    EXPECT_EQ(FindDeck(deck), nullptr); // the deck itself was never read

    // A project naming a box that way asks for the box.
    const QString pool = Write("N.bar", boxfix::BoxFile(24, Path("N.bar"), {}));
    const QString box1 = Write("N.b1", boxfix::BoxFile(24, Path("N.b1"), {}));
    boxfix::Project p;
    p.path = Path("N.bsy");
    p.boxes = {pool, box1 + junk};
    p.intervals = {0, 0};
    questions.clear();
    answers = {IDCANCEL};
    CBox* project = OpenProject(Write("N.bsy", boxfix::ProjectFile(p)));
    ASSERT_EQ(project->GetBoxCount(), 2);
    EXPECT_EQ(questions, QStringList({FormatString(35239, {box1 + junk})}));
    EXPECT_EQ(project->GetBox(1)->GetPathName(), box1 + junk);
    EXPECT_EQ(GetDocPool().FindDocument(box1), nullptr);
}

TEST_F(Pool, TheFrameworkOpensABoxThroughTheVersionedArchive)
{
    const QString deck = WriteDeck("O.vok", {cards[0], cards[1]});
    const QString path = WriteBox("O.b1", deck);
    auto* box = new CBoxDoc; // the pool owns it once it is opened
    ASSERT_TRUE(box->OnOpenDocument(path));
    EXPECT_TRUE(rec.Messages().isEmpty());
    EXPECT_EQ(GetDocPool().FindDocument(path), box);
    ASSERT_EQ(box->GetCardList()->GetCount(), 2);
    EXPECT_EQ(EntryAt(box, 1)->m_pDeck, FindDeck(deck));
    EXPECT_EQ(EntryAt(box, 1)->GetText(0), "card1");
    EXPECT_FALSE(box->IsModified());

    // A damaged box and a missing one are reported and fail.
    const QString damaged = Write("D.b1", QByteArray("\x18\0\0\0", 4));
    struct Case {
        QString path;
        unsigned message;
    };
    for (const Case& c : {Case{damaged, 35255}, Case{Path("none.b1"), 61702}}) {
        SCOPED_TRACE(c.message);
        rec.Clear();
        auto* other = new CBoxDoc;
        EXPECT_FALSE(other->OnOpenDocument(c.path));
        EXPECT_EQ(rec.Ids(), QList<unsigned>{c.message});
    }
}

TEST_F(Pool, TooManyOpenFilesRaisesTheLimitAndTriesAgain)
{
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizers need free file descriptors for their own checks.
    GTEST_SKIP() << "needs every file descriptor of the process";
#endif
    // Every file descriptor this process may open is taken, so the deck cannot
    // be opened; the limit is "raised" twice and then no more.
    const QString deck = WriteDeck("many.vok", {cards[0]});
    QList<int> limits;
    GetDocPool().SetHandleLimitRaiser([&](int step) {
        limits.append(step);
        return GetDocPool().GetHandleLimit() + (limits.size() < 3 ? step : 0);
    });
    std::vector<std::unique_ptr<QFile>> hogs;
    rlimit saved{};
    getrlimit(RLIMIT_NOFILE, &saved);
    rlimit tight = saved;
    tight.rlim_cur = 64;
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &tight), 0);
    for (int i = 0; i < 64; ++i) {
        auto f = std::make_unique<QFile>(deck);
        if (!f->open(QIODevice::ReadOnly))
            break;
        hogs.push_back(std::move(f));
    }
    rec.Clear();
    EXPECT_ANY_THROW(OpenDeck(deck, true));
    hogs.clear();
    setrlimit(RLIMIT_NOFILE, &saved);
    GetDocPool().SetHandleLimitRaiser({});
    EXPECT_EQ(limits, QList<int>({5, 5, 5}));
    EXPECT_TRUE(rec.Saw(35236));
    EXPECT_EQ(GetDocPool().FindDocument(deck), nullptr);
    EXPECT_NE(OpenDeck(deck, true), nullptr); // with files to spare it loads
}

} // namespace
