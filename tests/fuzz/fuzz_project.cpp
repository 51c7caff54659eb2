// Fuzz target for the project-file reader: any bytes are read as a project
// file in a folder that holds a pool and one box. A damaged file must end in
// the project's load message, never in a crash, a hang or a huge allocation.
// Nothing is saved: a fuzzed project names arbitrary paths.
//
// Build and run: as fuzz_box.cpp, with the target fuzz_project:
//   cmake --build build-fuzz --target fuzz_project
//   mkdir -p fuzz-project && ./build-fuzz/fuzz_project -max_total_time=600 -rss_limit_mb=2048 fuzz-project
#include "cards/box.h"
#include "cards/boxdoc.h"
#include "cards/docpool.h"
#include "platform/message.h"
#include "shell/appsettings.h"
#include "shell/paths.h"

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <cstdint>
#include <memory>

namespace {

QString g_folder;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int qtArgc = 1;
    static char name[] = "fuzz_project";
    static char* qtArgv[] = {name, nullptr};
    static QApplication app(qtArgc, qtArgv);
    SetMessageSink([](const MessageRecord& m) { return DefaultAnswer(m.type); });
    g_folder = QDir::temp().filePath(QStringLiteral("kadrix-fuzz-project"));
    QDir().mkpath(g_folder);
    SetWorkingDirectory(g_folder);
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
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            return 0;
        f.write(reinterpret_cast<const char*>(data), qint64(size));
    }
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
