/*
 * Builds decks, boxes and project files as bytes in a test folder, opens them as a CBox project
 * and compares boxes, intervals, message ids and saved bytes with what was written. The fixture
 * keeps the cards in memory because decks and box entries must describe the same ones, so
 * WriteDecks has to run before WriteBoxes. Messages collect in the inherited recorder rec, which
 * has to be cleared wherever earlier steps may have left some behind. Old and damaged formats run
 * as tables of cases, each opened in a local CBox of its own.
 */
#include "tests/cards/box_fixture.h"

namespace {

using boxfix::Entry;
using boxfix::MakeCard;

class ProjectFile : public boxfix::PoolTest {
protected:
    // Two decks: A with three cards, B with two.
    void WriteDecks(const QString& folder = QString())
    {
        for (int i = 0; i < 3; ++i) {
            // The second argument runs from 0x100 to 0x102 for deck A and from 0x200 to 0x201 for
            // deck B, so no two cards share a value.
            a[i] = MakeCard(QStringLiteral("a%1").arg(i), 0x100 + i);
            a[i].rtf[0] = deckfix::Rtf("a");
            a[i].rtf[1] = deckfix::Rtf("b");
        }
        for (int i = 0; i < 2; ++i) {
            b[i] = MakeCard(QStringLiteral("b%1").arg(i), 0x200 + i);
            b[i].rtf[0] = deckfix::Rtf("a");
            b[i].rtf[1] = deckfix::Rtf("b");
        }
        // The folder is joined to the file name as it stands, so it must be empty or end with a
        // separator.
        deckA = WriteDeck(folder + "A.vok", {a[0], a[1], a[2]});
        deckB = WriteDeck(folder + "B.vok", {b[0], b[1]});
    }

    // Entries of kind 1 carry a deck path and index 0. Entries of kind 0 have an empty path and an
    // index that follows the order in which the deck paths appear in that box: in P.b2, index 0
    // goes with a card of A and index 1 with a card of B.
    Entry E(int kind, const QString& deck, qint32 index, const deckfix::Card& card, quint32 stamp)
    {
        Entry e;
        e.kind = kind;
        e.deck = deck;
        e.index = index;
        e.card = card;
        e.stamp = stamp;
        return e;
    }

    // A pool and three boxes over both decks, all stored under `stored`
    // (the folder the files were written in) but lying in this test's folder.
    QStringList WriteBoxes(const QString& stored)
    {
        // As with the deck folder, `stored` needs its trailing separator. These paths go into the
        // box bytes, while Write puts the files themselves into the test folder, so the two can
        // differ on purpose.
        const QString sa = stored + "A.vok", sb = stored + "B.vok";
        QStringList paths;
        paths << Write("P.bar", boxfix::BoxFile(24, stored + "P.bar",
                                                 {E(1, sa, 0, a[0], 1000), E(1, sb, 0, b[0], 1001),
                                                  E(0, "", 0, a[1], 1002)}));
        paths << Write("P.b1", boxfix::BoxFile(24, stored + "P.b1", {E(1, sb, 0, b[1], 2000), E(1, sa, 0, a[2], 2001)}));
        paths << Write("P.b2", boxfix::BoxFile(24, stored + "P.b2",
                                                {E(1, sa, 0, a[1], 3000), E(1, sb, 0, b[0], 3001),
                                                 E(0, "", 0, a[2], 3002), E(0, "", 1, b[1], 3003)}));
        // A box without entries must load and save like the others.
        paths << Write("P.b3", boxfix::BoxFile(24, stored + "P.b3", {}));
        return paths;
    }

    // Filled by WriteDecks. WriteBoxes copies these cards into its entries, and would write blank
    // ones if it ran first.
    deckfix::Card a[3];
    deckfix::Card b[2];
    QString deckA, deckB;
};

TEST_F(ProjectFile, CurrentVersionLoadsAndSavesBackByteIdentical)
{
    WriteDecks();
    // The stored folder is the real one here, so nothing has to be relocated and the bytes can
    // come back unchanged.
    const QStringList boxes = WriteBoxes(Path(""));
    boxfix::Project p;
    p.path = Path("P.bsy");
    p.boxes = boxes;
    // One interval per box, in box order. The odd value in the last place shows that it was read
    // from the file and is no default.
    p.intervals = {0, 0, 86400, 12345};
    const QByteArray projectBytes = boxfix::ProjectFile(p);
    const QString projectPath = Write("P.bsy", projectBytes);
    // Read before the project is opened, so the comparison at the end is against the bytes as
    // first written, whatever loading or saving does to the files.
    QList<QByteArray> boxBytes;
    for (const QString& path : boxes)
        boxBytes << Read(path);

    CBox* box = OpenProject(projectPath);
    EXPECT_TRUE(rec.Messages().isEmpty()) << rec.Messages().value(0).text.toStdString();
    EXPECT_TRUE(questions.isEmpty());
    ASSERT_EQ(box->GetBoxCount(), 4);
    EXPECT_FALSE(box->IsModified());
    EXPECT_EQ(box->GetBoxInterval(3), 12345);

    CBoxDoc* pool = box->GetBox(0);
    EXPECT_EQ(pool->GetCardList()->GetCount(), 3);
    // This entry was written with kind 0 and without a deck path, as the third of the pool with
    // stamp 1002.
    EXPECT_EQ(EntryAt(pool, 2)->GetText(0), "a1");
    EXPECT_EQ(EntryAt(pool, 2)->m_stamp, CTime(1002));
    EXPECT_EQ(EntryAt(pool, 1)->m_pDeck, FindDeck(deckB));
    CBoxDoc* box2 = box->GetBox(2);
    EXPECT_EQ(EntryAt(box2, 3)->GetText(0), "b1");
    // Both decks know every box that links them, and nothing is modified.
    EXPECT_EQ(FindDeck(deckA)->GetLinkingBoxes().size(), 3);
    EXPECT_FALSE(FindDeck(deckA)->IsModified());
    // Four boxes and two decks: a deck linked from several boxes is loaded once.
    EXPECT_EQ(GetDocPool().Loaded().size(), 6);

    ASSERT_TRUE(box->Save());
    EXPECT_EQ(Read(projectPath), projectBytes);
    EXPECT_EQ(GetAppSettings().m_strBoxname, projectPath);
    for (int i = 0; i < 4; ++i) {
        // Each box is saved explicitly, so the byte comparison does not depend on whether saving
        // the project writes unmodified boxes.
        ASSERT_TRUE(box->GetBox(i)->OnSaveDocument(boxes[i]));
        EXPECT_EQ(Read(boxes[i]), boxBytes[i]) << "box " << i;
    }
}

TEST_F(ProjectFile, AMovedProjectFindsEverythingBesideItAndSavesOnlyTheNewFolder)
{
    WriteDecks();
    const QString old = "/nowhere/old place/";
    QStringList stored;
    for (const char* name : {"P.bar", "P.b1", "P.b2", "P.b3"})
        stored << old + name;
    // The returned paths are the real ones and are dropped on purpose, because the project below
    // must list the old folder to force the relocation.
    WriteBoxes(old);
    boxfix::Project p;
    p.version = 16;
    p.path = old + "P.bsy";
    p.boxes = stored;
    p.intervals = {0, 0, 86400, 172800};
    const QString projectPath = Write("P.bsy", boxfix::ProjectFile(p));

    CBox* box = OpenProject(projectPath);
    EXPECT_TRUE(questions.isEmpty());
    EXPECT_TRUE(rec.Messages().isEmpty());
    ASSERT_EQ(box->GetBoxCount(), 4);
    EXPECT_EQ(box->GetBox(1)->GetPathName(), Path("P.b1"));
    EXPECT_EQ(box->GetBox(2)->GetCardList()->GetCount(), 4);
    EXPECT_EQ(EntryAt(box->GetBox(2), 0)->m_pDeck->GetPathName(), deckA);
    // The old path leads to the same document through the relink map.
    EXPECT_EQ(GetDocPool().FindDocument(old + "P.b2"), box->GetBox(2));

    // Marked as modified so that the save rewrites the boxes too; their files on disk still hold
    // the old folder in their deck paths and in their own path.
    for (int i = 0; i < 4; ++i)
        box->GetBox(i)->SetModifiedFlag(true);
    ASSERT_TRUE(box->Save());
    for (const QString& file : {projectPath, Path("P.bar"), Path("P.b1"), Path("P.b2")}) {
        const QByteArray bytes = Read(file);
        // The old folder is searched for twice, as 8-bit text here and as 16-bit text below,
        // because one search would miss the other form.
        EXPECT_FALSE(bytes.contains(QStringLiteral("nowhere").toUtf8())) << file.toStdString();
        // Strings are stored as 16-bit characters.
        const QString asText = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2);
        EXPECT_FALSE(asText.contains("nowhere")) << file.toStdString();
        EXPECT_FALSE(box->GetBox(0)->IsModified());
    }
    // Opened again, the saved files need no relocation at all.
    EXPECT_TRUE(Read(projectPath).startsWith(kxtest::Bytes().str(projectPath).data()));
}

TEST_F(ProjectFile, OlderVersionsLoadWithTheirRules)
{
    WriteDecks();
    // Box files that stand for themselves: only their names matter here.
    for (const char* name : {"X.bar", "X.b1", "X.b2", "X.b3", "X.b4"})
        Write(name, boxfix::BoxFile(24, Path(name), {}));
    // The expected result for the whole table: whether a file stores full or relative names, the
    // boxes must end up with these full paths in this order.
    const QStringList full = {Path("X.bar"), Path("X.b1"), Path("X.b2"), Path("X.b3"), Path("X.b4")};
    const QStringList relative = {"X.bar", "X.b1", "X.b2", "X.b3", "X.b4"};

    struct Case {
        const char* what;
        boxfix::Project file;
        // Id of the one message expected while opening; 0 means that none may appear.
        unsigned message;
        QList<qint32> intervals;
    };
    // Expected where the file stores no intervals. They go by position in the list: the first two
    // are 0, and the last two are 2 and 7 times the third.
    const QList<qint32> defaults = {0, 0, 86400, 172800, 604800};
    QList<Case> cases;
    {
        boxfix::Project p; // the oldest format: a bare name, no version words
        p.version = 0;
        p.path = "X.BSY";
        p.boxes = relative;
        p.secondVersion = false;
        cases.append({"4.5", p, 35426, defaults});
    }
    {
        boxfix::Project p;
        p.version = 11;
        p.path = Path("X.bsy");
        p.boxes = relative;
        p.secondVersion = false; // ends after the box list
        cases.append({"11", p, 0, defaults});
    }
    {
        boxfix::Project p;
        p.version = 12;
        p.path = "C:\\KADRO\\X.BSY";
        p.boxes = relative.mid(1); // no pool in the list
        p.intervals = {7, 8, 9, 10};
        // The pool is put in front with interval 0, and the stored intervals move along with their
        // boxes: 7, stored first, belongs to X.b1 at index 1.
        cases.append({"12", p, 35425, {0, 7, 8, 9, 10}});
    }
    {
        boxfix::Project p; // the oldest format followed by a later version word
        p.version = 0;
        p.path = "X.BSY";
        p.boxes = relative;
        // No intervals are set on p; the values 1 to 5 come from the bytes that the loop below
        // appends.
        cases.append({"4.5 then 13", p, 35426, {1, 2, 3, 4, 5}});
    }
    {
        boxfix::Project p; // relative names, but every interval stored
        p.version = 14;
        p.path = Path("X.bsy");
        p.boxes = relative;
        p.intervals = {1, 2, 3, 4, 5};
        cases.append({"14", p, 0, {1, 2, 3, 4, 5}});
    }
    {
        boxfix::Project p;
        p.version = 16;
        p.path = Path("X.bsy");
        p.boxes = full;
        p.intervals = {1, 2, 3, 4, 5};
        cases.append({"16", p, 0, {1, 2, 3, 4, 5}});
    }
    {
        boxfix::Project p; // a network path is a full path
        p.version = 24;
        p.path = "\\\\server\\share\\X.bsy";
        p.boxes = full;
        p.intervals = {1, 2, 3, 4, 5};
        cases.append({"network path", p, 0, {1, 2, 3, 4, 5}});
    }
    {
        boxfix::Project p; // a box named twice is listed once
        p.version = 24;
        p.path = Path("X.bsy");
        // The list becomes X.bar, X.b1, X.b2, X.b1, X.b3, X.b4. Intervals are matched to the list
        // after the repeat is dropped: X.b3 stands fifth in the file but gets 4, the fourth value,
        // and 6 is left over.
        p.boxes = full.mid(0, 3) + QStringList{full[1]} + full.mid(3);
        p.intervals = {1, 2, 3, 4, 5, 6};
        cases.append({"twice", p, 0, {1, 2, 3, 4, 5}});
    }

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rec.Clear();
        QByteArray bytes = boxfix::ProjectFile(c.file);
        // True for the case "4.5 then 13" alone: the version word 13 and five intervals follow the
        // old format by hand.
        if (c.file.version == 0 && c.file.secondVersion)
            bytes += kxtest::Bytes().u16(13).i32(1).i32(2).i32(3).i32(4).i32(5).data();
        const QString path = Write("X.bsy", bytes);
        // A new project for each case, so no box or interval carries over from the one before.
        CBox project;
        project.Open(path);
        ASSERT_EQ(project.GetBoxCount(), 5);
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(project.GetBox(i)->GetPathName(), full[i]);
            EXPECT_EQ(project.GetBoxInterval(i), c.intervals[i]) << "box " << i;
        }
        if (c.message)
            EXPECT_EQ(rec.Ids(), QList<unsigned>({c.message}));
        else
            EXPECT_TRUE(rec.Messages().isEmpty()) << rec.Messages().value(0).text.toStdString();
        // Filling in default intervals, adding the pool or dropping a repeated box while loading
        // must not count as a change by the user.
        EXPECT_FALSE(project.IsModified());
    }
    // Checked once after the loop, since rec.Clear() does not touch this list and it covers all
    // the cases together.
    EXPECT_TRUE(questions.isEmpty());
}

TEST_F(ProjectFile, ADamagedProjectIsReportedAndNotMarkedModified)
{
    const QString box = Write("D.bar", boxfix::BoxFile(24, Path("D.bar"), {}));
    const QString box1 = Write("D.b1", boxfix::BoxFile(24, Path("D.b1"), {}));
    boxfix::Project p;
    p.path = Path("D.bsy");
    p.boxes = {box, box1};
    p.intervals = {0, 0};
    const QByteArray good = boxfix::ProjectFile(p);
    // The file ends with a 2-byte version word and two 4-byte intervals. Taking off these 10 bytes
    // gives the end of the box list, from which the cuts below are measured.
    const qsizetype afterList = good.size() - 2 - 8; // before the second version word

    struct Case {
        const char* what;
        QByteArray bytes;
        // Boxes read before the damage stay in the project, so a cut inside the second path still
        // leaves 1.
        int boxes;
        unsigned announced = 0; // an old format's message before the failure
    };
    // The cuts move through the file from front to back, and the expected box count grows with
    // them. The last two cases claim far more data than follows: 0xFFFF boxes with no names, and a
    // string of 0x7FFFFFFF characters with none behind it. Both must fail like a short file.
    const QList<Case> cases = {
        {"empty file", QByteArray(), 0},
        {"cut in the first string", good.left(5), 0},
        {"cut in a box path", good.left(afterList - 3), 1},
        {"intervals missing", good.left(afterList + 2), 2},
        {"version 12 ending after its box list", [&] {
             // Version 11 may end after its box list, as the test above shows, but version 12 may
             // not. The list names D.b1 alone; the pool D.bar is added before the failure, which
             // makes 2 boxes.
             boxfix::Project v12;
             v12.version = 12;
             v12.path = Path("D.bsy");
             v12.boxes = {"D.b1"};
             v12.secondVersion = false;
             return boxfix::ProjectFile(v12);
         }(), 2, 35425},
        {"one interval cut", good.left(good.size() - 2), 2},
        {"huge box count", kxtest::Bytes().str(Path("D.bsy")).u16(24).u16(0xFFFF).data(), 0},
        {"huge string length", kxtest::Bytes().raw("\xFF\xFE\xFF\xFF\xFF\xFF", 6).u32(0x7FFFFFFF).data(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rec.Clear();
        const QString path = Write("D.bsy", c.bytes);
        CBox project;
        project.Open(path);
        // The order counts: the message about the old format comes first, then the failure.
        EXPECT_EQ(rec.Ids(), c.announced ? QList<unsigned>({c.announced, 35232}) : QList<unsigned>({35232}));
        EXPECT_EQ(project.GetBoxCount(), c.boxes);
        EXPECT_FALSE(project.IsModified());
    }
    rec.Clear();
    // A missing file gives the same message as a damaged one.
    CBox missing;
    missing.Open(Path("none.bsy"));
    EXPECT_EQ(rec.Ids(), QList<unsigned>({35232}));
}

TEST_F(ProjectFile, AddDetachAndIntervals)
{
    const QString b1 = Write("Q.b1", boxfix::BoxFile(24, Path("Q.b1"), {}));
    CBox* box = OpenProject(Path("new.bsy")); // does not exist: an empty project
    // Drops the message that opening a missing project gives.
    rec.Clear();
    EXPECT_TRUE(box->AddBox(Path("Q.bar"))); // a new box file
    EXPECT_TRUE(box->AddBox(b1));
    EXPECT_FALSE(box->AddBox(b1)); // already in the project
    ASSERT_EQ(box->GetBoxCount(), 2);
    // The new box has no file yet and so needs saving, while the one loaded from disk is
    // unchanged.
    EXPECT_TRUE(box->GetBox(0)->IsModified());
    EXPECT_FALSE(box->GetBox(1)->IsModified());
    EXPECT_TRUE(questions.isEmpty());
    EXPECT_EQ(box->GetNextBox(box->GetBox(0)), box->GetBox(1));
    EXPECT_EQ(box->GetNextBox(box->GetBox(1)), nullptr);
    EXPECT_EQ(box->GetBoxInterval(1), 0);
    EXPECT_EQ(box->GetBoxInterval(7), 0); // no such box

    ASSERT_TRUE(box->Save());
    EXPECT_TRUE(QFileInfo::exists(Path("Q.bar"))); // written with the project
    EXPECT_FALSE(box->IsModified());

    box->SetBoxInterval(1, 999);
    EXPECT_TRUE(box->IsModified());
    // Detaching releases this document, so the pointer must not be followed afterwards.
    CBoxDoc* second = box->GetBox(1);
    EXPECT_TRUE(box->DetachBox(b1));
    EXPECT_EQ(box->GetBoxCount(), 1);
    // The detached box is released: nothing else holds it.
    EXPECT_EQ(GetDocPool().FindDocument(b1), nullptr);
    (void)second;
    // Detaching a box that is not in the project counts as success, whereas adding one that is
    // already there returns false.
    EXPECT_TRUE(box->DetachBox(Path("not in it.b9")));
}

TEST_F(ProjectFile, AFailedSaveShowsTheMessageAndFails)
{
    // The folder is missing for the project file alone. The box below lies in the existing test
    // folder, so the failure comes from the project's own path.
    CBox* box = OpenProject(Path("folder that is missing/S.bsy"));
    rec.Clear();
    box->AddBox(Path("S.bar"));
    EXPECT_FALSE(box->Save());
    EXPECT_TRUE(rec.Saw(35230));
    // The changes are still unsaved, so the project must go on asking to be saved.
    EXPECT_TRUE(box->IsModified());
    EXPECT_EQ(rec.Messages().last().text,
              "Error: the file " + Path("folder that is missing/S.bsy") + " could not be saved.");
}

TEST_F(ProjectFile, SaveQuestionFollowsTheAnswer)
{
    CBox* box = OpenProject(Path("ask.bsy"));
    box->AddBox(Path("ask.bar"));
    rec.Clear();
    rec.Answer(IDCANCEL);
    EXPECT_FALSE(box->SaveModified());
    // No lets the caller go on without saving but leaves the project modified, so the next call
    // asks again.
    rec.Answer(IDNO);
    EXPECT_TRUE(box->SaveModified());
    EXPECT_FALSE(QFileInfo::exists(Path("ask.bsy")));
    rec.Answer(IDYES);
    EXPECT_TRUE(box->SaveModified());
    EXPECT_TRUE(QFileInfo::exists(Path("ask.bsy")));
    // One question for each of the three calls; the save after the last answer clears the modified
    // state.
    EXPECT_EQ(rec.Ids(), QList<unsigned>({35231, 35231, 35231}));
    rec.Clear();
    EXPECT_TRUE(box->SaveModified()); // nothing to ask
    EXPECT_TRUE(rec.Messages().isEmpty());
}

} // namespace
