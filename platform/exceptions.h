#pragma once
// Failure classes shared by every subsystem. A file or archive failure carries a
// cause number that ReportLoadException turns into a message; a user exception
// means the failure has already been shown to the user.
#include <QString>
#include <exception>

class CException : public std::exception {
public:
    ~CException() override = default;
    const char* what() const noexcept override { return "Kadrix exception"; }
};

class CFileException : public CException {
public:
    enum Cause {
        none = 0,
        genericException = 1,
        fileNotFound = 2,
        badPath = 3,
        tooManyOpenFiles = 4,
        accessDenied = 5,
        invalidFile = 6,
        removeCurrentDir = 7,
        directoryFull = 8,
        badSeek = 9,
        hardIO = 10,
        sharingViolation = 11,
        lockViolation = 12,
        diskFull = 13,
        endOfFile = 14,
    };
    explicit CFileException(int cause = none, long osError = -1, const QString& fileName = QString())
        : m_cause(cause), m_lOsError(osError), m_strFileName(fileName) {}
    const char* what() const noexcept override { return "file exception"; }

    // Maps an errno value to the cause numbers above.
    static int OsErrorToCause(int err);
    [[noreturn]] static void ThrowOsError(int err, const QString& fileName = QString());

    int m_cause;
    long m_lOsError;
    QString m_strFileName;
};

class CArchiveException : public CException {
public:
    enum Cause {
        none = 0,
        genericException = 1,
        readOnly = 2,
        endOfFile = 3,
        writeOnly = 4,
        badIndex = 5,
        badClass = 6,
        badSchema = 7,
    };
    explicit CArchiveException(int cause = none, const QString& fileName = QString())
        : m_cause(cause), m_strFileName(fileName) {}
    const char* what() const noexcept override { return "archive exception"; }

    int m_cause;
    QString m_strFileName;
};

class CMemoryException : public CException {
public:
    const char* what() const noexcept override { return "out of memory"; }
};

// Thrown after the user has already been told; callers stop quietly.
class CUserException : public CException {
public:
    const char* what() const noexcept override { return "already reported"; }
};

[[noreturn]] void AfxThrowArchiveException(int cause, const QString& fileName = QString());
[[noreturn]] void AfxThrowFileException(int cause, long osError = -1, const QString& fileName = QString());
[[noreturn]] void AfxThrowMemoryException();
[[noreturn]] void AfxThrowUserException();
