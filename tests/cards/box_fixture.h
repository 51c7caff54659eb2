#pragma once
// Box, project and deck files built byte by byte in a folder of their own, and
// a pool whose questions to the user are scripted.
#include "cards/box.h"
#include "cards/boxdoc.h"
#include "cards/docpool.h"
#include "cards/vokdoc.h"
#include "cards/vword.h"
#include "platform/message.h"
#include "platform/strings.h"
#include "shell/appsettings.h"
#include "shell/paths.h"
#include "tests/cards/deck_fixture.h"
#include "tests/common/fake_services.h"
#include "tests/common/testing.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <deque>
#include <memory>

#include <gtest/gtest.h>

namespace boxfix {

// One entry record of a box file.
struct Entry {
    int kind = 1;       // 1: the deck's path follows; 0: an index into the decks named before
    QString deck;       // kind 1, and the path of versions below 16
    qint32 index = 0;   // kind 0
    quint16 position = 0; // versions up to 8
    deckfix::Card card; // its id is written
    quint32 stamp = 0x60000000;
};

inline QByteArray Id(const deckfix::Card& c, int version = 24)
{
    kxtest::Bytes b;
    b.u32(c.created).u32(c.data1).u16(c.data2).u16(c.data3).raw(c.data4);
    if (version >= 10)
        b.u32(c.second);
    return b;
}

inline QByteArray BoxFile(int version, const QString& path, const QList<Entry>& entries)
{
    kxtest::Bytes b;
    b.u32(quint32(version));
    if (version >= 16)
        b.str(path);
    b.u16(quint16(entries.size()));
    for (const Entry& e : entries) {
        if (version >= 16) {
            b.u16(quint16(e.kind));
            if (e.kind)
                b.str(e.deck);
            else
                b.i32(e.index);
        } else {
            b.str(e.deck);
        }
        if (version <= 8) {
            b.u16(e.position);
            continue;
        }
        b.raw(Id(e.card, version));
        if (version >= 12)
            b.u32(e.stamp);
    }
    return b;
}

// A project file: the stored project path, then by version the version word,
// the box paths, the second version word and the intervals.
struct Project {
    int version = 24;          // 0: the oldest format (no version words)
    QString path;              // the stored project path
    QStringList boxes;
    QList<qint32> intervals;   // written as given (version 12: one less than boxes)
    bool secondVersion = true; // false: the file ends after the box list
};

inline QByteArray ProjectFile(const Project& p)
{
    kxtest::Bytes b;
    b.str(p.path);
    if (p.version > 0)
        b.u16(quint16(p.version));
    b.u16(quint16(p.boxes.size()));
    for (const QString& box : p.boxes)
        b.str(box);
    if (p.secondVersion && p.version > 0)
        b.u16(quint16(p.version));
    for (qint32 i : p.intervals)
        b.i32(i);
    return b;
}

// Cards with distinct ids.
inline deckfix::Card MakeCard(const QString& front, quint32 data1)
{
    deckfix::Card c;
    c.text[0] = front;
    c.text[1] = front + QStringLiteral(" (back)");
    c.data1 = data1;
    c.highest = 0xFFFF;
    return c;
}

class PoolTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_dir = std::make_unique<QTemporaryDir>(kxtest::TempDir() + QStringLiteral("/pool-XXXXXX"));
        ASSERT_TRUE(m_dir->isValid());
        m_oldWork = GetWorkingDirectory();
        SetWorkingDirectory(m_dir->path());
        CAppSettings& settings = GetAppSettings();
        m_oldAutoAdd = settings.m_bAutoAdd;
        settings.m_bAutoAdd = 0;
        services = std::make_unique<kxtest::FakeWindowServices>();
        services->missingFile = [this](const QString& message) {
            questions.append(message);
            if (answers.empty())
                return int(IDCANCEL);
            const int a = answers.front();
            answers.pop_front();
            return a;
        };
        services->chooseFile = [this](const FileRequest& request) {
            requests.append(request);
            if (chosen.empty())
                return QString();
            const QString c = chosen.front();
            chosen.pop_front();
            return c;
        };
    }

    void TearDown() override
    {
        CAppSettings& settings = GetAppSettings();
        GetDocPool().SetCurrentProject(nullptr);
        project.reset();
        CDocPool& pool = GetDocPool();
        pool.DeleteAllDocuments();
        services.reset();
        settings.m_bAutoAdd = m_oldAutoAdd;
        SetWorkingDirectory(m_oldWork);
        SetDeckHost(nullptr);
    }

    QString Path(const QString& name) const { return m_dir->path() + u'/' + name; }

    QString Write(const QString& name, const QByteArray& bytes)
    {
        const QString path = Path(name);
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }

    static QByteArray Read(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // A deck file of the current version holding the cards.
    QString WriteDeck(const QString& name, const QList<deckfix::Card>& cards)
    {
        deckfix::Deck d;
        d.hasKeys[0] = d.hasKeys[1] = false;
        d.path = Path(name);
        d.cards = cards;
        return Write(name, deckfix::Build(d));
    }

    CBoxDoc* OpenBox(const QString& path)
    {
        return static_cast<CBoxDoc*>(GetDocPool().OpenDocument(path, QString(), QString(), RUNTIME_CLASS(CBoxDoc), true));
    }
    CVokDoc* FindDeck(const QString& path)
    {
        return static_cast<CVokDoc*>(GetDocPool().FindDocument(path, RUNTIME_CLASS(CVokDoc)));
    }

    static BoxVWord* EntryAt(CBoxDoc* box, int i) { return static_cast<BoxVWord*>(box->GetCard(i)); }

    // Makes a project of the files and makes it the current one.
    CBox* OpenProject(const QString& path)
    {
        project = std::make_unique<CBox>();
        GetDocPool().SetCurrentProject(project.get());
        project->Open(path);
        return project.get();
    }

    kxtest::MessageRecorder rec;
    std::unique_ptr<CBox> project;
    std::unique_ptr<kxtest::FakeWindowServices> services;
    QStringList questions;
    std::deque<int> answers;
    QList<FileRequest> requests;
    std::deque<QString> chosen;

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_oldWork;
    int m_oldAutoAdd = 1;
};

} // namespace boxfix
