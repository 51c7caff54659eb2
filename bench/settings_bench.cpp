// Loading and saving a settings file whose "Boxstuff" section holds 16,000
// "BoxMode - n" keys, against a baseline that only reads the file and splits it
// into lines, in the same run.
//
//   cmake --build build --target settings_bench && ./build/settings_bench
#include "bench/bench_common.h"
#include "platform/message.h"
#include "platform/profile.h"
#include "shell/appsettings.h"
#include "shell/paths.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

using namespace bench;

namespace {

constexpr int kBoxModes = 16000;

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    SetMessageSink([](const MessageRecord& m) { return DefaultAnswer(m.type); });
    QTemporaryDir dir;
    // Both folders exist before anything refers to them: one becomes the program directory, the
    // other is named in the settings file.
    QDir().mkpath(dir.filePath("prog"));
    QDir().mkpath(dir.filePath("work"));
    SetProgramDirectory(dir.filePath("prog"));
    const QString path = dir.filePath("kadro.ini");
    {
        // The inner scope closes the file, and so flushes it, before the settings code opens the
        // same path.
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly)) {
            std::fprintf(stderr, "could not write the settings file\n");
            return 1;
        }
        f.write("[WorkingDirectory]\nWorkingDirectory=" + dir.filePath("work").toUtf8() + "\n");
    }

    // The first save writes every box mode as a new key.
    SetProfileName(path);
    double first = 0;
    {
        CAppSettings settings;
        settings.LoadSettings();
        // The modes cycle through 0 to 4, for example key 7 gets 2. Filling them in happens before
        // the timer starts, so only the saving is measured.
        for (int n = 0; n < kBoxModes; ++n)
            settings.SetBoxMode(n, n % 5);
        QElapsedTimer t;
        t.start();
        if (!settings.SaveSettings()) {
            std::fprintf(stderr, "could not save the settings\n");
            return 1;
        }
        first = double(t.nsecsElapsed()) / 1e6;
    }

    qint64 check = 0;
    // The baseline does the least any loader must: read the bytes, decode UTF-8 and cut at line
    // ends. The line count goes into the check value.
    const double baseline = Median([&] {
        const QByteArray bytes = ReadAll(path);
        QStringDecoder utf8(QStringDecoder::Utf8);
        const QString text = utf8(bytes);
        check += text.split(u'\n').size();
    });

    std::unique_ptr<CAppSettings> settings;
    const double load = Median([&] {
        SetProfileName(path); // read the file anew
        // A new object for each run, so the count taken below comes from this load alone. The last
        // one stays alive for the save that follows.
        settings = std::make_unique<CAppSettings>();
        settings->LoadSettings();
        check += settings->GetBoxModeCount();
    });
    // Nothing is changed between the runs, so each save meets keys that are already in the file,
    // unlike the first save above.
    const double save = Median([&] { settings->SaveSettings(); });
    SetProfileName({});

    std::printf("settings file with %d box modes, %lld bytes (check %lld, %d modes read)\n", kBoxModes,
                static_cast<long long>(QFileInfo(path).size()), static_cast<long long>(check),
                settings->GetBoxModeCount());
    std::printf("baseline (read and split into lines): %8.1f ms\n", baseline);
    std::printf("load:                                 %8.1f ms  (%.2f x baseline)\n", load, load / baseline);
    std::printf("save, keys in place:                  %8.1f ms  (%.2f x baseline)\n", save, save / baseline);
    std::printf("first save, every key new:            %8.1f ms\n", first);
    // The exit code reports whether the last load found all 16,000 modes again.
    return settings->GetBoxModeCount() == kBoxModes ? 0 : 1;
}
