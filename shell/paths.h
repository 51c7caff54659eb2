#pragma once
// The working directory and the program directory, the path functions built on
// them, and the file tests.
//
// Paths are written with '/'. When reading a path, '\' and '/' both count as
// separators, so paths stored by the Windows version relocate. The case of a
// path used for file access is never changed. Matching two paths (common folder,
// common tail, "lies in the working directory") is exact for our own paths and
// ignores letter case when either path is Windows-made (a drive letter or a '\'),
// since those came from a file system that ignores case.
#include "platform/pathcase.h"
#include "platform/windowservices.h"

#include <QString>
#include <QtGlobal>

// The folder in which the user's documents live by default; empty until the
// settings loader sets it. No trailing separator.
QString GetWorkingDirectory();
// The file chooser's request for an existing file of one kind in the working
// directory: its extension, the filter and title strings (title 0: none).
FileRequest OpenFileRequest(const QString& extension, unsigned filterId, unsigned titleId = 0);
// Makes the folder the working directory and the process's current directory.
// An empty folder, or one that cannot be entered, gives the program directory.
// A relative folder is made absolute; one trailing separator is removed.
// Always true.
bool SetWorkingDirectory(const QString& folder);

// The program's data folder (help pages, sounds, Standard.key, KADRO.INI, the
// sample project). Until SetProgramDirectory is called it is DefaultProgramDirectory().
QString GetProgramDirectory();
// Stores the folder; one trailing separator is removed. Always true.
bool SetProgramDirectory(const QString& folder);
// $KADRIX_DATA_DIR when set; else res/ of the source tree when the program runs
// from its build tree; else the installed data folder.
QString DefaultProgramDirectory();

// "" for an empty name; otherwise the working directory followed by the name,
// with one separator between them. The name is always taken as relative, and its
// '\' separators are written as '/'.
QString MakeWorkPath(const QString& name);
// The same with the program directory.
QString MakeProgramPath(const QString& name);
// The path relative to the working directory, beginning with a separator
// ("/DECKS/A.VOK"); surrounding double quotes are removed first. A path that does
// not lie in the working directory is returned unchanged (without the quotes).
// `upper` is kept for the callers that ask for it; the case is never changed.
QString MakeWorkRelativePath(const QString& path, bool upper = false);

// Moves a path stored in a file that was saved at `savedLocation` and now lies at
// `currentLocation` along with that file. The moved path is returned when it can
// be opened; otherwise the stored path when that one can; otherwise the moved path.
// A path that shares no folder with the saved location is returned unchanged.
QString RelocatePath(const QString& currentLocation, const QString& savedLocation, const QString& path);
// The longest folder (with its trailing separator) that holds both a and b,
// spelled as in a; a itself when b is a or lies in a; "" when they share none.
QString GetCommonFolder(const QString& a, const QString& b);
// The part of a below the folder that a and b share ("" for an empty a).
QString GetPathBelowCommonFolder(const QString& a, const QString& b);
// a without the whole path components at its end that b ends with too.
QString StripCommonTail(const QString& a, const QString& b);

// The path with the extension of its file name replaced (or added); `extension`
// includes its dot (".vok"). A dot in a folder name is never taken.
QString ChangeExtension(const QString& path, const QString& extension);

// Copies the files and folders of `source` into `target` (which must exist),
// never overwriting a file; folders that already exist in the target are skipped
// with their contents. Failed file copies are reported and the copy goes on.
// Refuses (false) a target that is the source or lies inside it.
bool CopyFolderTree(const QString& source, const QString& target);

// The user's documents folder; "" when unknown.
QString GetPersonalFolder();
// The user's configuration folder (the settings live in its "Kadrix" folder);
// "" when unknown.
QString GetAppDataFolder();

// True when the path names an existing file or folder.
bool FileExists(const QString& path);
// True when the path is a file that can be opened for reading.
bool CanOpenFile(const QString& path);
// An identifier of the file system that holds the path; 0 when it cannot be read.
quint32 GetVolumeSerial(const QString& path);
