// Refreshing the user's registration of decks and projects at start-up.
#include "shell/shellregistration.h"
#include "shell/ui/kadroapp.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>

namespace {

// Writes the file when its content differs; true when it was written.
bool WriteIfChanged(const QString& path, const QByteArray& content)
{
    // A missing file fails to open and so counts as changed. The folders above it are made if
    // needed, and an incomplete write returns false.
    QFile current(path);
    if (current.open(QIODevice::ReadOnly) && current.readAll() == content)
        return false;
    current.close();
    QDir().mkpath(QFileInfo(path).path());
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return out.write(content) == content.size();
}

} // namespace

void CKadroApp::RefreshShellRegistration()
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (data.isEmpty())
        return;
    const QMimeDatabase db;
    // Gives the type that the file extension alone leads to; with MatchExtension no such file has
    // to exist.
    auto holder = [&](const char* name) { return db.mimeTypeForFile(QString::fromLatin1(name), QMimeDatabase::MatchExtension).name(); };
    const bool deck = IsGlobFree(holder("x.vok"));
    const bool project = IsGlobFree(holder("x.bsy"));
    if (deck || project) {
        const QString mime = QDir(data).filePath(QStringLiteral("mime"));
        // The database update is started only when the package file was really written, so an
        // unchanged start-up launches nothing. It runs detached, and start-up does not wait for
        // it.
        if (WriteIfChanged(QDir(mime).filePath(QStringLiteral("packages/kadrix.xml")),
                           ShellMimePackage(deck, project).toUtf8()))
            QProcess::startDetached(QStringLiteral("update-mime-database"), {mime});
    }
    // The desktop entry is handled even when neither extension is free, and it is rewritten only
    // when its text differs.
    WriteIfChanged(QDir(data).filePath(QStringLiteral("applications/kadrix.desktop")),
                   ShellDesktopEntry(QCoreApplication::applicationFilePath()).toUtf8());
}
