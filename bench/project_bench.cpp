// Opening and saving a generated project of ten boxes that together link all
// 32,000 cards of one deck, against a baseline that only reads the project,
// box and deck files and decodes their strings and integers, in the same run.
//
//   cmake --build build --target project_bench && ./build/project_bench
#include "bench/bench_common.h"
#include "cards/box.h"
#include "cards/boxdoc.h"
#include "cards/docpool.h"
#include "cards/versionarchive.h"
#include "cards/vokdoc.h"
#include "cards/vword.h"
#include "platform/archive.h"
#include "platform/file.h"
#include "platform/message.h"
#include "shell/appsettings.h"
#include "shell/paths.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

using namespace bench;

namespace {

constexpr int kBoxes = 10;

// Reads the box file field by field into locals and builds no cards or documents, so it costs only
// the reading and decoding. The returned sum ends up in the printed check value, which puts the
// decoded numbers to use.
qint64 DecodeBox(const QString& path)
{
    CMemFile mem(ReadAll(path));
    CArchive ar(&mem, CArchive::load);
    qint64 sum = 0;
    quint32 version;
    quint16 count;
    QString s;
    ar >> version >> s >> count;
    for (int i = 0; i < count; ++i) {
        quint16 kind;
        ar >> kind;
        // A non-zero kind is followed by a string, a zero kind by a 32-bit index. The two forms
        // differ in length, so the right one must be taken for the fields after it to line up.
        if (kind) {
            ar >> s;
            sum += s.size();
        } else {
            qint32 index;
            ar >> index;
            sum += index;
        }
        quint32 t, d1, d4a, d4b, t2;
        quint16 d2, d3;
        CTime stamp;
        // Order and widths must match the file: these seven fields take 4+4+2+2+4+4+4 = 24 bytes
        // before the stamp, and one wrong width would shift all later entries.
        ar >> t >> d1 >> d2 >> d3 >> d4a >> d4b >> t2 >> stamp;
        sum += d1 + stamp.GetTime();
    }
    return sum;
}

// Besides the sum of the intervals it hands back the stored box paths, which the caller passes on
// to DecodeBox. The list is cleared first, so repeated runs do not pile up paths.
qint64 DecodeProject(const QString& path, QStringList& boxes)
{
    CMemFile mem(ReadAll(path));
    CArchive ar(&mem, CArchive::load);
    QString s;
    quint16 version, count;
    ar >> s >> version >> count;
    boxes.clear();
    for (int i = 0; i < count; ++i) {
        ar >> s;
        boxes << s;
    }
    // The version stands a second time between the paths and the intervals; it has to be consumed
    // or the first interval would be read from the wrong place.
    ar >> version;
    qint64 sum = 0;
    for (int i = 0; i < count; ++i) {
        qint32 interval;
        ar >> interval;
        sum += interval;
    }
    return sum;
}

} // namespace

int main(int argc, char** argv)
{
    // Must come before the QApplication, which picks its platform plugin while it is constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Message boxes are answered in code, so a run does not wait for a click.
    SetMessageSink([](const MessageRecord& m) { return DefaultAnswer(m.type); });
    QTemporaryDir dir;
    SetWorkingDirectory(dir.path());
    GetAppSettings().m_bAutoAdd = 0;
    CDocPool& pool = GetDocPool();
    const QString deckPath = QDir(dir.path()).filePath("bench.vok");
    const QString projectPath = QDir(dir.path()).filePath("bench.bsy");

    // The deck, then the project with its boxes.
    {
        auto* deck = static_cast<CVokDoc*>(pool.CreateDocument(deckPath, RUNTIME_CLASS(CVokDoc)));
        for (int c = 0; c < kCards; ++c) {
            VokVWord* card = MakeCard(c);
            card->m_id = VokVWordId::NewId();
            deck->GetCardList()->AddTail(card);
        }
        deck->InvalidateIndex();
        if (!deck->OnSaveDocument(deckPath)) {
            std::fprintf(stderr, "could not write the deck\n");
            return 1;
        }
        CBox project;
        project.SetPath(projectPath);
        GetDocPool().SetCurrentProject(&project);
        for (int b = 0; b < kBoxes; ++b)
            project.AddBox(QDir(dir.path()).filePath(b == 0 ? QStringLiteral("bench.bar")
                                                             : QStringLiteral("bench.b%1").arg(b)));
        // Cards are dealt round the boxes: card 13 goes to box 3, and with 32,000 cards each of
        // the ten boxes gets 3,200.
        for (int c = 0; c < kCards; ++c) {
            project.GetBox(c % kBoxes)->InsertCardLink(static_cast<VokVWord*>(deck->GetCard(c)), deck, -1, false);
        }
        if (!project.Save()) {
            std::fprintf(stderr, "could not write the project\n");
            return 1;
        }
        // The project is a local of this block, so the pool must let go of it before it is
        // destroyed.
        GetDocPool().SetCurrentProject(nullptr);
        // Empties the pool, so that the timed openings below read the files instead of finding the
        // documents already open.
        pool.DeleteAllDocuments();
    }

    qint64 check = 0;
    qint64 bytes = 0;
    QStringList boxes;
    const double baseline = Median([&] {
        check += DecodeProject(projectPath, boxes);
        for (const QString& box : boxes)
            check += DecodeBox(box);
        check += DecodeDeck(deckPath, false);
    });
    // Each file is counted once; the box paths are those the last baseline run left in the list.
    bytes += QFileInfo(projectPath).size() + QFileInfo(deckPath).size();
    for (const QString& box : boxes)
        bytes += QFileInfo(box).size();

    std::unique_ptr<CBox> project;
    int entries = 0;
    // The pool forgets the project before it is destroyed, and the documents go last because the
    // project holds plain pointers to its boxes.
    auto close = [&] {
        GetDocPool().SetCurrentProject(nullptr);
        project.reset();
        pool.DeleteAllDocuments();
    };
    const double load = Median(
        [&] {
            project = std::make_unique<CBox>();
            GetDocPool().SetCurrentProject(project.get());
            project->Open(projectPath);
            entries = 0;
            for (int b = 0; b < project->GetBoxCount(); ++b)
                entries += int(project->GetBox(b)->GetCardList()->GetCount());
        },
        close);

    // The deck's part of the opening: the deck alone, through the pool.
    const double deckOnly = Median(
        [&] { pool.OpenDocument(deckPath, QString(), QString(), RUNTIME_CLASS(CVokDoc), false); },
        [&] { pool.DeleteAllDocuments(); });

    // And the project's own part: the same opening with the deck in the pool already.
    std::vector<double> own;
    // The deck is opened before the timer starts and everything is closed after it is read, so
    // only the project and its boxes are measured.
    for (int i = 0; i < kRuns; ++i) {
        pool.OpenDocument(deckPath, QString(), QString(), RUNTIME_CLASS(CVokDoc), false);
        QElapsedTimer t;
        t.start();
        project = std::make_unique<CBox>();
        GetDocPool().SetCurrentProject(project.get());
        project->Open(projectPath);
        own.push_back(double(t.nsecsElapsed()) / 1e6);
        close();
    }
    std::sort(own.begin(), own.end());
    // The middle of the sorted times; for an even number of runs it is the upper of the two middle
    // ones.
    const double boxesOnly = own[own.size() / 2];

    project = std::make_unique<CBox>();
    GetDocPool().SetCurrentProject(project.get());
    project->Open(projectPath);
    // Saving a project writes only boxes that are modified, so each one is marked again before
    // every save. The deck is not marked here, as its writing is not part of this figure.
    const double save = Median([&] {
        for (int b = 0; b < project->GetBoxCount(); ++b)
            project->GetBox(b)->SetModifiedFlag(true);
        project->Save();
    });
    close();

    std::printf("project of %d boxes linking %d cards of one deck, %lld bytes in all (%d entries loaded, check %lld)\n",
                kBoxes, kCards, static_cast<long long>(bytes), entries, static_cast<long long>(check));
    std::printf("baseline (read and decode every file): %8.1f ms\n", baseline);
    std::printf("open (project, boxes and deck):        %8.1f ms  (%.2f x baseline)\n", load, load / baseline);
    std::printf("  the deck alone:                      %8.1f ms\n", deckOnly);
    std::printf("  the project and its boxes alone:     %8.1f ms  (%.2f x baseline)\n", boxesOnly, boxesOnly / baseline);
    std::printf("save (project and all ten boxes):      %8.1f ms  (%.2f x baseline)\n", save, save / baseline);
    return 0;
}
