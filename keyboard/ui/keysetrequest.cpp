/*
 * Fills in a file request for key sets: the caller picks only the title, and the folder is read
 * afresh on every call.
 */
#include "keyboard/ui/keysetrequest.h"

#include "keyboard/keyboardids.h"
#include "platform/strings.h"
#include "shell/paths.h"

FileRequest KeySetFileRequest(unsigned titleId)
{
    FileRequest request;
    request.filter = LoadString(IDS_KEYSET_FILTER);
    request.defaultExtension = QStringLiteral("key");
    request.title = LoadString(titleId);
    request.folder = GetWorkingDirectory();
    return request;
}
