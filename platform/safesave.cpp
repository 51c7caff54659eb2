/*
 * Opens, fills and commits a CDiskFile as one step; a failed open or a caught CException becomes a
 * report or a throw.
 */
#include "platform/safesave.h"

#include "platform/exceptions.h"
#include "platform/file.h"

bool SaveFileSafely(const QString& path, const std::function<void(CFile& file)>& write,
                    const std::function<void(const CException& error)>& report)
{
    CDiskFile file;
    CFileException error;
    if (!file.Open(path, CFile::modeCreate | CFile::modeWrite, &error)) {
        if (!report)
            throw error;
        report(error);
        return false;
    }
    try {
        write(file);
        // Inside the try, so that a failing commit also reaches Abort.
        file.Commit();
    } catch (const CException& e) {
        file.Abort();
        if (!report)
            throw;
        report(e);
        return false;
    }
    return true;
}
