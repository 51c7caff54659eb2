#pragma once
// The user's own copies of the desktop entry and of the file types of decks
// (*.vok) and projects (*.bsy).
#include <QString>

inline const QString kDeckMimeType = QStringLiteral("application/x-kadrix-deck");
inline const QString kProjectMimeType = QStringLiteral("application/x-kadrix-project");

// The shared-mime-info package with the types whose globs are free.
QString ShellMimePackage(bool withDeck, bool withProject);
// The desktop entry that starts `program` with one file.
QString ShellDesktopEntry(const QString& program);
// Whether a glob may be registered: nobody holds it, or this program does.
bool IsGlobFree(const QString& holder);
