#pragma once
// What every fuzz target shares: a Qt application on the offscreen platform, a
// message sink that answers every box with its default button, a temporary
// folder of the process's own (so that several workers of one run never share
// files), and the seed mode.
//
// Seed mode: `fuzz_x -write_seeds=DIR` writes the target's seed inputs into DIR
// (and, when the target has one, its dictionary to DIR.dict) and exits. The seeds
// are built with the byte builders of the tests, so a corpus starts from files
// the readers accept. tests/fuzz/run.sh generates them and runs the targets.
//
// None of this changes the process's current directory: relative corpus and
// artifact paths stay valid.
#include "platform/message.h"
#include "shell/paths.h"
#include "tests/common/testing.h"

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>

namespace kxfuzz {

struct Seed {
    QString name;
    QByteArray bytes;
};
using Seeds = QList<Seed>;

enum class App { Gui, Widgets };

// The process's own temporary folder; removed when the process ends normally.
inline QString TempFolder()
{
    static QTemporaryDir dir(QDir::temp().filePath(QStringLiteral("kadrix-fuzz-XXXXXX")));
    if (!dir.isValid()) {
        std::fprintf(stderr, "no temporary folder\n");
        std::abort();
    }
    return dir.path();
}

inline QString TempPath(const QString& name) { return QDir(TempFolder()).filePath(name); }

inline QString WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
    return path;
}

inline QByteArray ToBytes(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

// Stops the run as a finding, with a line that says why.
[[noreturn]] inline void Fail(const char* why)
{
    std::fprintf(stderr, "fuzz invariant broken: %s\n", why);
    std::abort();
}

// Makes `folder` the program's working directory (the folder documents are
// relative to) while the process's current directory stays where it was.
inline void SetWorkingDirectoryOnly(const QString& folder)
{
    const QString current = QDir::currentPath();
    SetWorkingDirectory(folder);
    QDir::setCurrent(current);
}

// Restores the current directory when it goes, for code that changes it.
class KeepCurrentDirectory {
public:
    KeepCurrentDirectory() : m_path(QDir::currentPath()) {}
    ~KeepCurrentDirectory() { QDir::setCurrent(m_path); }
    KeepCurrentDirectory(const KeepCurrentDirectory&) = delete;
    KeepCurrentDirectory& operator=(const KeepCurrentDirectory&) = delete;

private:
    QString m_path;
};

namespace detail {

// Takes "-write_seeds=DIR" out of the arguments (libFuzzer would warn about it).
inline QString TakeSeedFolder(int* argc, char*** argv)
{
    static const char kFlag[] = "-write_seeds=";
    QString folder;
    int kept = 1;
    for (int i = 1; i < *argc; ++i) {
        if (std::strncmp((*argv)[i], kFlag, sizeof kFlag - 1) == 0)
            folder = QString::fromLocal8Bit((*argv)[i] + sizeof kFlag - 1);
        else
            (*argv)[kept++] = (*argv)[i];
    }
    *argc = kept;
    (*argv)[kept] = nullptr;
    return folder;
}

inline void WriteSeeds(const QString& folder, const Seeds& seeds, const QList<QByteArray>& dictionary)
{
    QDir().mkpath(folder);
    for (const Seed& s : seeds)
        WriteFile(QDir(folder).filePath(s.name), s.bytes);
    if (!dictionary.isEmpty()) {
        QByteArray text;
        for (const QByteArray& token : dictionary) {
            text += '"';
            for (char c : token) {
                const auto u = static_cast<unsigned char>(c);
                if (u < 0x20 || u >= 0x7F || c == '"' || c == '\\')
                    text += QByteArray("\\x") + QByteArray::number(u, 16).rightJustified(2, '0');
                else
                    text += c;
            }
            text += "\"\n";
        }
        WriteFile(QDir::cleanPath(folder) + QStringLiteral(".dict"), text);
    }
    std::printf("%lld seeds in %s\n", static_cast<long long>(seeds.size()), qPrintable(folder));
}

} // namespace detail

// Call at the start of LLVMFuzzerInitialize. Sets up Qt and the message sink and,
// in seed mode, writes the seeds from `seeds` (run after Qt is up) and exits.
// HOME and the XDG folders point into the temporary folder, so nothing a target
// does can reach the user's own settings or documents.
inline void Init(int* argc, char*** argv, const char* name, App kind, const std::function<Seeds()>& seeds,
                 const QList<QByteArray>& dictionary = {})
{
    const QString seedFolder = detail::TakeSeedFolder(argc, argv);
    const QByteArray home = TempFolder().toLocal8Bit();
    qputenv("HOME", home);
    qputenv("XDG_CONFIG_HOME", home + "/config");
    qputenv("XDG_DATA_HOME", home + "/data");
    qputenv("XDG_CACHE_HOME", home + "/cache");
    QDir(TempFolder()).mkdir(QStringLiteral("runtime"));
    QFile::setPermissions(TempFolder() + QStringLiteral("/runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", home + "/runtime");
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int qtArgc = 1;
    static char* qtArgv[] = {const_cast<char*>(name), nullptr};
    if (kind == App::Widgets)
        static QApplication app(qtArgc, qtArgv);
    else
        static QGuiApplication app(qtArgc, qtArgv);
    SetMessageSink([](const MessageRecord& m) { return DefaultAnswer(m.type); });
    if (!seedFolder.isEmpty()) {
        detail::WriteSeeds(seedFolder, seeds ? seeds() : Seeds{}, dictionary);
        std::exit(0);
    }
}

} // namespace kxfuzz
