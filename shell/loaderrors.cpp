/*
 * Turns a load failure into one message box, choosing the text by the exception's dynamic type and
 * cause code. The exception_ptr overload recovers the type by rethrowing.
 */
#include "shell/loaderrors.h"

#include "platform/exceptions.h"
#include "platform/message.h"
#include "platform/strings.h"

bool ReportLoadException(const QString& path, const std::exception& e)
{
    unsigned id = 35259;
    int code = 0;
    if (const auto* archive = dynamic_cast<const CArchiveException*>(&e)) {
        id = 35255;
        code = archive->m_cause;
    } else if (const auto* file = dynamic_cast<const CFileException*>(&e)) {
        code = file->m_cause;
        switch (code) {
        case CFileException::fileNotFound:
        case CFileException::badPath:
            return false;
        case CFileException::accessDenied:
            id = 35256;
            break;
        case CFileException::sharingViolation:
            id = 35257;
            break;
        default:
            id = 35258;
            break;
        }
    }
    // Showing the message may itself throw; callers are often inside a catch block, so that second
    // exception stops here.
    try {
        AfxMessageBox(id, MB_OK, {path, QString::number(code)});
    } catch (...) {
    }
    return true;
}

bool ReportLoadException(const QString& path, std::exception_ptr e)
{
    try {
        if (e)
            std::rethrow_exception(e);
    } catch (const std::exception& ex) {
        return ReportLoadException(path, ex);
    } catch (...) {
    }
    // A null pointer or a type outside std::exception gets the general message 35259.
    return ReportLoadException(path, CException());
}
