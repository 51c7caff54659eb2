#pragma once
// Failures of the file layer for tests: a write refused as if the file or its
// folder were write-protected, whoever runs the tests.
#include "platform/file.h"

#include <QString>
#include <cerrno>
#include <functional>

namespace kxtest {

// While it lives, the file layer refuses with EACCES every opening for
// writing of a path the rule names, as for a write-protected file or folder
// (whose permissions would not bind a super-user running the tests).
class RefuseWriting : public CFileAccessChecker {
public:
    explicit RefuseWriting(std::function<bool(const QString&)> rule) : m_rule(std::move(rule))
    {
        m_previous = SetFileAccessChecker(this);
    }
    ~RefuseWriting() override { SetFileAccessChecker(m_previous); }
    RefuseWriting(const RefuseWriting&) = delete;
    RefuseWriting& operator=(const RefuseWriting&) = delete;

    int CheckOpen(const QString& path, unsigned flags) override
    {
        const bool writing = (flags & (CFile::modeWrite | CFile::modeReadWrite)) != 0;
        return writing && m_rule(path) ? EACCES : 0;
    }

private:
    std::function<bool(const QString&)> m_rule;
    CFileAccessChecker* m_previous = nullptr;
};

} // namespace kxtest
