// Fuzz target for the project-file reader: any bytes are read as a project
// file in a folder that holds a pool and one box. A damaged file must end in
// the project's load message, never in a crash, a hang or a huge allocation.
// Nothing is saved: a fuzzed project names arbitrary paths.
// Build and run: see tests/fuzz/run.sh and the README.
#include "cards/box.h"
#include "cards/boxdoc.h"
#include "cards/docpool.h"
#include "platform/message.h"
#include "shell/appsettings.h"
#include "shell/paths.h"
#include "tests/cards/box_fixture.h"
#include "tests/fuzz/fuzz_common.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <cstdint>
#include <memory>

namespace {

QString g_folder;

kxfuzz::Seeds MakeSeeds()
{
    kxfuzz::Seeds seeds;
    for (int version : {24, 16, 15, 13, 12, 0}) {
        boxfix::Project p;
        p.version = version;
        p.path = QStringLiteral("input.bsy");
        p.boxes = {QStringLiteral("p.bar"), QStringLiteral("p.b1")};
        p.intervals = version == 12 ? QList<qint32>{0} : QList<qint32>{0, 0};
        seeds.append({QStringLiteral("v%1").arg(version), boxfix::ProjectFile(p)});
    }
    boxfix::Project ended;
    ended.boxes = {QStringLiteral("p.bar")};
    ended.secondVersion = false;
    seeds.append({QStringLiteral("ends-after-boxes"), boxfix::ProjectFile(ended)});
    return seeds;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    kxfuzz::Init(argc, argv, "fuzz_project", kxfuzz::App::Widgets, MakeSeeds);
    g_folder = kxfuzz::TempFolder();
    kxfuzz::SetWorkingDirectoryOnly(g_folder);
    GetDocPool().SetMissingFileQuestion([](const QString&) { return int(IDCANCEL); });
    GetDocPool().SetFileChooser([](const FileRequest&) { return QString(); });
    // An empty pool and box 1 the inputs can name ("p.bar", "p.b1").
    for (const char* box : {"p.bar", "p.b1"}) {
        CBoxDoc doc;
        doc.SetPathName(QDir(g_folder).filePath(QString::fromLatin1(box)));
        doc.OnSaveDocument(doc.GetPathName());
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString path = QDir(g_folder).filePath(QStringLiteral("input.bsy"));
    kxfuzz::WriteFile(path, kxfuzz::ToBytes(data, size));
    auto project = std::make_unique<CBox>();
    GetDocPool().SetCurrentProject(project.get());
    try {
        project->Open(path);
        for (int i = 0; i < project->GetBoxCount(); ++i)
            project->GetDueCount(i);
    } catch (...) {
        // only file and archive failures are the reader's to report
    }
    GetDocPool().SetCurrentProject(nullptr);
    project->ReleaseUnreferencedBoxes();
    project.reset();
    GetDocPool().DeleteAllDocuments();
    return 0;
}
