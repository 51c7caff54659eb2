/*
 * Rebuilds a path component by component, taking a folder entry that differs only in case wherever
 * the name as spelled does not exist.
 */
#include "platform/pathcase.h"

#include "platform/file.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <algorithm>

QString FindPathIgnoringCase(const QString& path)
{
    // A path holding a NUL character names no file: it is not looked for.
    if (path.isEmpty() || !IsUsablePath(path) || QFileInfo::exists(path))
        return path;
    const bool absolute = path.startsWith(u'/');
    const QStringList parts = path.split(u'/', Qt::SkipEmptyParts);
    QString current = absolute ? QStringLiteral("/") : QString();
    for (const QString& part : parts) {
        const QString folder = current.isEmpty() ? QStringLiteral(".") : current;
        const QString joint = current.isEmpty() || current.endsWith(u'/') ? QString() : QStringLiteral("/");
        QString name = part;
        // A folder is listed only where the exact name fails: for "Data/SAMPLE.BAR" with Data
        // present, only Data is listed and its entry Sample.bar is taken.
        if (part != u"." && part != u".." && !QFileInfo::exists(current + joint + part)) {
            const QStringList names =
                QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
            const auto it = std::find_if(names.begin(), names.end(),
                                         [&](const QString& n) { return n.compare(part, Qt::CaseInsensitive) == 0; });
            // One component without a match gives back the path as it came, not the part already
            // respelled.
            if (it == names.end())
                return path;
            name = *it;
        }
        current += joint + name;
    }
    return current;
}
