/*
 * Keeps the working and program folders and does the path arithmetic around them: joining names
 * under a folder, cutting the folder off again, moving saved paths to a new place and copying
 * folder trees. Paths are compared as strings, character by character, with both kinds of
 * separator equal and letter case ignored once one path looks Windows-made. Such a match may end
 * inside a name, so the callers move it to a separator or reject it. RelocatePath chains three of
 * these functions. The stored folders are statics without a lock.
 */
#include "shell/paths.h"

#include "platform/file.h"
#include "platform/message.h"
#include "platform/strings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>

#include <algorithm>

#include <sys/stat.h>

namespace {

QString& workingDirectory()
{
    // A function-local static is made on the first call, so it is ready even for code that runs
    // during static initialisation.
    static QString value;
    return value;
}

QString& programDirectory()
{
    static QString value;
    return value;
}

// Kept apart from the folder, because an empty folder can be set too and must then not fall back
// to the default.
bool& programDirectorySet()
{
    static bool value = false;
    return value;
}

bool isSep(QChar c) { return c == u'/' || c == u'\\'; }

// A path written by the Windows version: a drive letter or a backslash.
bool isWindowsMade(const QString& p)
{
    if (p.contains(u'\\'))
        return true;
    return p.size() >= 2 && p[1] == u':' && p[0].isLetter();
}

// Compares characters of two paths: separators of either kind are equal, and
// letter case is ignored when `fold` is set.
bool sameChar(QChar a, QChar b, bool fold)
{
    if (isSep(a) && isSep(b))
        return true;
    if (a == b)
        return true;
    return fold && a.toLower() == b.toLower();
}

// Counts characters, so the result may lie inside a name: "/d/one" and "/d/onto" share 5.
qsizetype sharedHead(const QString& a, const QString& b, bool fold)
{
    const qsizetype n = std::min(a.size(), b.size());
    qsizetype i = 0;
    while (i < n && sameChar(a[i], b[i], fold))
        ++i;
    return i;
}

qsizetype sharedTail(const QString& a, const QString& b, bool fold)
{
    const qsizetype n = std::min(a.size(), b.size());
    qsizetype i = 0;
    while (i < n && sameChar(a[a.size() - 1 - i], b[b.size() - 1 - i], fold))
        ++i;
    return i;
}

// The last separator at or before `pos`, or -1.
qsizetype lastSepAtOrBefore(const QString& s, qsizetype pos)
{
    // A pos of -1, as an empty shared part gives, skips the loop.
    for (qsizetype i = std::min(pos, s.size() - 1); i >= 0; --i)
        if (isSep(s[i]))
            return i;
    return -1;
}

QString withoutTrailingSep(QString s)
{
    // The size test keeps the root "/" whole.
    if (s.size() > 1 && isSep(s.back()))
        s.chop(1);
    return s;
}

QString joinUnder(const QString& base, const QString& name)
{
    if (name.isEmpty())
        return QString();
    QString rel = name;
    rel.replace(u'\\', u'/');
    if (rel.startsWith(u'/') || base.endsWith(u'/'))
        return base + rel;
    return base + u'/' + rel;
}

// True when `inner` is `outer` or lies below it (whole folders, exact case).
bool isSameOrInside(const QString& inner, const QString& outer)
{
    if (inner == outer)
        return true;
    // The closing slash keeps "/a/bc" from counting as inside "/a/b".
    const QString prefix = outer.endsWith(u'/') ? outer : outer + u'/';
    return inner.startsWith(prefix);
}

// Fills a target folder that must already exist, since it is not created here. Files already there
// stay as they are, and a failed copy shows a message before the loop goes on.
void copyTree(const QString& source, const QString& target)
{
    const QFileInfo src(source);
    if (!src.isDir() || !src.isReadable() || !src.isExecutable()) {
        AfxMessageBoxText(QStringLiteral("Invalid handle from findfirstfile.Please check."), MB_OK);
        return;
    }
    const QFileInfoList entries =
        QDir(source).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QFileInfo& entry : entries) {
        const QString from = entry.filePath();
        const QString to = QDir(target).filePath(entry.fileName());
        if (entry.isDir()) {
            // A link to a folder may lead back up the tree: it is not followed.
            if (entry.isSymLink())
                continue;
            // mkdir also fails when the folder exists, so a subfolder already in the target is
            // skipped with all its contents.
            if (QDir().mkdir(to))
                copyTree(from, to);
            continue;
        }
        // exists() follows links and is false for a broken one; the second test makes such a link
        // count as taken.
        if (QFileInfo(to).exists() || QFileInfo(to).isSymLink())
            continue;
        QFile file(from);
        if (!file.copy(to))
            AfxMessageBox(35443, MB_OK, {from, to, file.errorString()});
    }
}

} // namespace

QString GetWorkingDirectory() { return workingDirectory(); }

// A relative folder is resolved against the process's current folder, which is then changed as
// well. For an empty or unreachable folder the program folder is stored and the process's folder
// stays. The result is true in each case.
bool SetWorkingDirectory(const QString& folder)
{
    QString dir;
    if (!folder.isEmpty()) {
        const QString absolute = QDir::cleanPath(QDir(folder).absolutePath());
        if (QDir::setCurrent(absolute))
            dir = absolute;
    }
    if (dir.isEmpty())
        dir = GetProgramDirectory();
    workingDirectory() = withoutTrailingSep(dir);
    return true;
}

QString DefaultProgramDirectory()
{
    const QString fromEnv = qEnvironmentVariable("KADRIX_DATA_DIR");
    if (!fromEnv.isEmpty())
        return withoutTrailingSep(fromEnv);
    QString installed;
#ifdef KADRIX_INSTALL_DATA
    installed = QStringLiteral(KADRIX_INSTALL_DATA);
#endif
#ifdef KADRIX_SOURCE_RES
    // An installed program lives in <prefix>/bin beside <prefix>/share/kadrix;
    // anywhere else it runs from its build tree.
    bool runsInstalled = false;
    if (QCoreApplication::instance() && !installed.isEmpty()) {
        // With installed data in "/usr/share/kadrix" the prefix is "/usr", and the program counts
        // as installed when it runs from "/usr/bin".
        const QString prefix = QDir::cleanPath(installed + QStringLiteral("/../.."));
        runsInstalled = QDir::cleanPath(QCoreApplication::applicationDirPath()) == prefix + QStringLiteral("/bin");
    }
    const QString sourceRes = QStringLiteral(KADRIX_SOURCE_RES);
    if (!runsInstalled && QFileInfo(sourceRes).isDir())
        return withoutTrailingSep(sourceRes);
#endif
    return withoutTrailingSep(installed);
}

QString GetProgramDirectory()
{
    // Until start-up stores it, follow the default (which may depend on the
    // application object that start-up creates first).
    return programDirectorySet() ? programDirectory() : DefaultProgramDirectory();
}

bool SetProgramDirectory(const QString& folder)
{
    programDirectory() = withoutTrailingSep(folder);
    programDirectorySet() = true;
    return true;
}

QString MakeWorkPath(const QString& name) { return joinUnder(GetWorkingDirectory(), name); }

QString MakeProgramPath(const QString& name) { return joinUnder(GetProgramDirectory(), name); }

// Strips enclosing quotes, then the working folder, and keeps the separator in front. With
// "/home/u" as working folder, "/home/u/a.txt" gives "/a.txt", which MakeWorkPath joins back;
// "/home/user/a.txt" comes back whole, since its match ends inside a name.
QString MakeWorkRelativePath(const QString& path, bool /*upper*/)
{
    QString p = path;
    if (p.size() >= 2 && p.front() == u'"' && p.back() == u'"')
        p = p.mid(1, p.size() - 2);
    const QString wd = GetWorkingDirectory();
    if (wd.isEmpty())
        return p;
    const bool fold = isWindowsMade(p) || isWindowsMade(wd);
    const qsizetype n = wd.size();
    if (p.size() < n || sharedHead(p, wd, fold) < n)
        return p;
    if (p.size() > n && !isSep(p[n]) && !isSep(wd.back()))
        return p;
    // A working folder ending in a separator, such as the root, gives that separator back to the
    // result.
    return isSep(wd.back()) ? p.mid(n - 1) : p.mid(n);
}

// The result is in the spelling of a. "/d/one/x" and "/d/onto/y" share "/d/on", which is cut back
// to "/d/". When a itself is the shared folder it is returned as it is, without an added
// separator.
QString GetCommonFolder(const QString& a, const QString& b)
{
    if (a.isEmpty() || b.isEmpty())
        return QString();
    const bool fold = isWindowsMade(a) || isWindowsMade(b);
    const qsizetype n = sharedHead(a, b, fold);
    // The shared part ends where a folder name ends in both paths.
    const bool aEnds = n == a.size() || isSep(a[n]);
    const bool bEnds = n == b.size() || isSep(b[n]);
    if (aEnds && bEnds)
        return n == a.size() ? a : a.left(n + 1);
    const qsizetype sep = lastSepAtOrBefore(a, n - 1);
    return sep < 0 ? QString() : a.left(sep + 1);
}

QString GetPathBelowCommonFolder(const QString& a, const QString& b)
{
    if (a.isEmpty())
        return QString();
    const bool fold = isWindowsMade(a) || isWindowsMade(b);
    qsizetype n = sharedHead(a, b, fold);
    // When all of a is shared, stepping back one makes the search find the separator before its
    // last name: "/d/one" against itself gives "one".
    if (n == a.size())
        --n;
    const qsizetype sep = lastSepAtOrBefore(a, n);
    return sep < 0 ? a : a.mid(sep + 1);
}

// Cuts from a the whole path components that both ends share: "/new/decks" and "decks" give
// "/new/", but "/x/mydecks" and "decks" leave a unchanged. So does a tail that covers all of a.
QString StripCommonTail(const QString& a, const QString& b)
{
    const bool fold = isWindowsMade(a) || isWindowsMade(b);
    qsizetype t = sharedTail(a, b, fold);
    // Shorten the tail until it starts with a whole path component in both.
    while (t > 0 && t < a.size()) {
        const bool aStarts = isSep(a[a.size() - t - 1]);
        const bool bStarts = t == b.size() || isSep(b[b.size() - t - 1]);
        if (aStarts && bStarts)
            break;
        --t;
    }
    if (t == 0 || t == a.size())
        return a;
    return a.left(a.size() - t);
}

// Moves a path along with the place it was saved from. With current "/new/proj/p", saved
// "/old/proj/p" and path "/old/decks/a", the base is "/old/", the rest "decks/a" and the new base
// "/new/", giving "/new/decks/a".
QString RelocatePath(const QString& currentLocation, const QString& savedLocation, const QString& path)
{
    if (currentLocation == savedLocation || path.isEmpty())
        return path;
    const QString base = GetCommonFolder(savedLocation, path);
    if (base.isEmpty())
        return path;
    QString rest = GetPathBelowCommonFolder(path, base);
    const QString savedRest = GetPathBelowCommonFolder(savedLocation, base);
    const QString newBase = StripCommonTail(currentLocation, savedRest);
    if (rest.isEmpty() || newBase.isEmpty())
        return path;
    if (!isWindowsMade(newBase))
        rest.replace(u'\\', u'/');
    const QString candidate = newBase + rest;
    const QString found = FindPathIgnoringCase(candidate);
    // The moved file wins over one still at the old path; if neither opens, the caller gets the
    // new path.
    if (CanOpenFile(found))
        return found;
    if (CanOpenFile(path))
        return path;
    return candidate;
}

QString ChangeExtension(const QString& path, const QString& extension)
{
    const qsizetype nameStart = lastSepAtOrBefore(path, path.size() - 1) + 1;
    const qsizetype dot = path.lastIndexOf(u'.');
    // A dot in a folder name or at the start of the file name begins no extension, so "/d.x/a" and
    // ".a" have the new one appended.
    if (dot <= nameStart)
        return path + extension;
    return path.left(dot) + extension;
}

bool CopyFolderTree(const QString& source, const QString& target)
{
    auto normal = [](const QString& p) {
        const QFileInfo info(p);
        const QString canonical = info.canonicalFilePath();
        return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
    };
    const QString from = normal(source);
    const QString to = normal(target);
    // Copying into the source itself would keep finding its own output. The target is tested with
    // links resolved and also as written. False means this refusal; single copy failures still
    // give true.
    if (isSameOrInside(to, from) || isSameOrInside(QDir::cleanPath(QFileInfo(target).absoluteFilePath()), from))
        return false;
    copyTree(source, target);
    return true;
}

QString GetPersonalFolder() { return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation); }

QString GetAppDataFolder() { return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation); }

// A folder counts as existing too; CanOpenFile turns folders away.
bool FileExists(const QString& path) { return !path.isEmpty() && IsUsablePath(path) && QFileInfo::exists(path); }

bool CanOpenFile(const QString& path)
{
    if (path.isEmpty() || !IsUsablePath(path) || QFileInfo(path).isDir())
        return false;
    CDiskFile file;
    return file.Open(path, CFile::modeRead);
}

// Gives the device number cut to 32 bits. 0 stands for failure, so two zeros do not show that two
// paths share a volume.
quint32 GetVolumeSerial(const QString& path)
{
    if (path.isEmpty() || !IsUsablePath(path))
        return 0;
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return 0;
    return quint32(st.st_dev);
}

FileRequest OpenFileRequest(const QString& extension, unsigned filterId, unsigned titleId)
{
    FileRequest r;
    r.defaultExtension = extension;
    r.filter = LoadString(filterId);
    r.title = titleId ? LoadString(titleId) : QString();
    r.folder = GetWorkingDirectory();
    r.mustExist = true;
    return r;
}
