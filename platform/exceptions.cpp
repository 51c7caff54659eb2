/*
 * Turns operating system error numbers into the cause numbers of file exceptions, and gives the
 * subsystems one-line throw functions so that the exception types are built in one place.
 */
#include "platform/exceptions.h"

#include <cerrno>

int CFileException::OsErrorToCause(int err)
{
    // Related errors share a cause: EROFS gives accessDenied, just as EACCES does. An unlisted
    // number such as EIO falls to genericException.
    switch (err) {
    case 0: return none;
    case ENOENT: return fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG: return badPath;
    case EMFILE:
    case ENFILE: return tooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS: return accessDenied;
    case ENOSPC: return diskFull;
    default: return genericException;
    }
}

void CFileException::ThrowOsError(int err, const QString& fileName)
{
    throw CFileException(OsErrorToCause(err), err, fileName);
}

void AfxThrowArchiveException(int cause, const QString& fileName) { throw CArchiveException(cause, fileName); }
void AfxThrowFileException(int cause, long osError, const QString& fileName) { throw CFileException(cause, osError, fileName); }
void AfxThrowMemoryException() { throw CMemoryException(); }
void AfxThrowUserException() { throw CUserException(); }
