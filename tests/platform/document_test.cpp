/*
 * Exercises a document's links to its views and its way to and from disk, using a document that
 * holds one number and views that log their updates. Saving and opening both pass through
 * Serialize with an archive on a real file in the temporary directory. SaveModified adds a
 * question in front of saving, and a prompt for a name if the document has no path. A recorder
 * captures the messages and supplies the answers, so it must exist before the call that asks.
 */
#include "platform/archive.h"
#include "platform/document.h"
#include "platform/file.h"
#include "platform/view.h"
#include "tests/common/fake_services.h"
#include "tests/common/testing.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// A document that stores one number.
class NumberDoc : public CDocument {
public:
    qint32 value = 0;
    // Counts DeleteContents calls, so a test can tell that opening cleared the document exactly
    // once.
    int deleted = 0;
    void ForgetPath() { m_strPathName.clear(); }
    void DeleteContents() override
    {
        value = 0;
        ++deleted;
    }
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring())
            ar << value;
        else
            ar >> value;
    }
};

class RecordingView : public CView {
public:
    QWidget* GetWidget() override { return nullptr; }
    struct Update {
        CView* sender;
        quintptr hint;
        CObject* object;
    };
    QList<Update> updates;
    void OnUpdate(CView* sender, quintptr hint, CObject* object) override { updates.append({sender, hint, object}); }
};

QString tempPath(const QString& name)
{
    return QDir(kxtest::TempDir()).filePath(name);
}

} // namespace

TEST(Document, UpdateAllViewsSkipsTheSenderAndCarriesHintAndObject)
{
    NumberDoc doc;
    doc.m_bAutoDelete = false;
    RecordingView a, b, c;
    doc.AddView(&a);
    doc.AddView(&b);
    doc.AddView(&c);
    NumberDoc hintObject;
    // The sender is left out because it made the change; the other two views receive the same
    // three arguments.
    doc.UpdateAllViews(&b, 10, &hintObject);
    ASSERT_EQ(a.updates.size(), 1);
    EXPECT_EQ(a.updates[0].sender, &b);
    EXPECT_EQ(a.updates[0].hint, 10u);
    EXPECT_EQ(a.updates[0].object, &hintObject);
    EXPECT_TRUE(b.updates.isEmpty());
    EXPECT_EQ(c.updates.size(), 1);
    EXPECT_EQ(doc.GetViews(), (QList<CView*>{&a, &b, &c}));
}

TEST(Document, AViewLeavesItsDocumentWhenDestroyed)
{
    NumberDoc doc;
    {
        RecordingView v;
        doc.AddView(&v);
        EXPECT_EQ(v.GetDocument(), &doc);
    }
    EXPECT_TRUE(doc.GetViews().isEmpty());
    // And a document that goes first leaves its views without a document.
    RecordingView v;
    {
        NumberDoc d;
        d.AddView(&v);
    }
    // The link must be cut from this side too, or the view would keep a pointer to a destroyed
    // document.
    EXPECT_EQ(v.GetDocument(), nullptr);
}

TEST(Document, SaveThenOpenRoundTripsAndClearsTheModifiedFlag)
{
    const QString path = tempPath(QStringLiteral("number.doc"));
    NumberDoc doc;
    doc.value = 4711;
    doc.SetModifiedFlag(true);
    ASSERT_TRUE(doc.DoSave(path));
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.GetPathName(), path);
    EXPECT_EQ(doc.GetTitle(), QStringLiteral("number.doc"));

    NumberDoc back;
    ASSERT_TRUE(back.OnOpenDocument(path));
    EXPECT_EQ(back.value, 4711);
    // The one clearing has to come before the load: after it, value would be 0 and not 4711.
    EXPECT_EQ(back.deleted, 1);
}

TEST(Document, AFailedOpenReportsAndEmptiesTheDocument)
{
    const QString path = tempPath(QStringLiteral("short.doc"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("\x01\x02", 2); // too short for the number
    }
    kxtest::MessageRecorder rec;
    NumberDoc doc;
    doc.value = 9;
    EXPECT_FALSE(doc.OnOpenDocument(path));
    EXPECT_EQ(doc.value, 0);
    EXPECT_TRUE(rec.Saw(IDS_FAILED_TO_OPEN));

    // Without this, the message from the first failure would satisfy the check on the missing
    // file.
    rec.Clear();
    EXPECT_FALSE(doc.OnOpenDocument(tempPath(QStringLiteral("missing.doc"))));
    EXPECT_TRUE(rec.Saw(IDS_FAILED_TO_OPEN));
}

TEST(Document, AFailedSaveKeepsTheOldFileAndTheModifiedFlag)
{
    const QString path = tempPath(QStringLiteral("kept.doc"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    class FailingDoc : public NumberDoc {
        void Serialize(CArchive& ar) override
        {
            ar << qint32(1);
            // Thrown after four bytes have gone into the archive, so the save fails midway. The
            // old file must survive that, not just a failure before the first write.
            AfxThrowFileException(CFileException::diskFull);
        }
    } doc;
    doc.SetModifiedFlag(true);
    kxtest::MessageRecorder rec;
    EXPECT_FALSE(doc.DoSave(path));
    EXPECT_TRUE(rec.Saw(IDS_FAILED_TO_SAVE));
    EXPECT_TRUE(doc.IsModified());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("old"));
}

TEST(Document, SaveModifiedAsksOnlyWhenModifiedAndFollowsTheAnswer)
{
    kxtest::MessageRecorder rec;
    NumberDoc doc;
    doc.SetTitle(QStringLiteral("Deck"));
    EXPECT_TRUE(doc.SaveModified());
    EXPECT_TRUE(rec.Messages().isEmpty());

    doc.SetModifiedFlag(true);
    rec.Answer(IDCANCEL);
    EXPECT_FALSE(doc.SaveModified());
    ASSERT_EQ(rec.Messages().size(), 1);
    EXPECT_EQ(rec.Messages()[0].id, unsigned(IDS_ASK_TO_SAVE));
    EXPECT_EQ(rec.Messages()[0].text, QStringLiteral("Save changes to Deck?"));

    rec.Answer(IDNO);
    // No lets the caller go on, as true shows, but nothing was saved, so the flag stays set.
    // Cancel above returned false to stop the caller.
    EXPECT_TRUE(doc.SaveModified());
    EXPECT_TRUE(doc.IsModified());

    // Yes saves; with no path the save prompt names one.
    const QString path = tempPath(QStringLiteral("asked.doc"));
    kxtest::FakeWindowServices services;
    // Stands in for the file dialog. The document has no path yet, so Yes leads here for a name.
    services.savePath = [&](CDocument*) { return path; };
    rec.Answer(IDYES);
    EXPECT_TRUE(doc.SaveModified());
    EXPECT_FALSE(doc.IsModified());
    EXPECT_TRUE(QFile::exists(path));
    // A cancelled prompt is a failed save.
    doc.SetModifiedFlag(true);
    services.savePath = [](CDocument*) { return QString(); };
    rec.Answer(IDYES);
    EXPECT_TRUE(doc.DoSave(path)); // an explicit path needs no prompt
    doc.SetModifiedFlag(true);
    // The explicit save above gave the document a path, and with one the prompt would be skipped.
    // Clearing it sends Yes to the prompt, whose empty string counts as cancelled.
    doc.ForgetPath();
    rec.Answer(IDYES);
    EXPECT_FALSE(doc.SaveModified());
}
