#pragma once
// The file dialogs that the application's window services show for the model:
// opening a deck, box or project file, and choosing a card's sound file.
#include "platform/windowservices.h"

#include <QString>

// "Text|*.a|Other|*.b||" (the string table's form) as Qt's filter list.
QString QtFileFilter(const QString& filter);

// The file-open dialog for a request (with `save`, the save dialog); "" when
// cancelled.
QString RunFileDialog(const FileRequest& request, bool save = false);
// The sound file's save dialog; on Ok `chosen` holds the full path. Error: the
// proposed name is one no file can have.
SoundFileDialogResult RunSoundFileDialog(const SoundFileDialogRequest& request, QString& chosen);
