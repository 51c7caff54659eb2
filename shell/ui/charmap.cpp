/*
 * Runs an external character-map program, one process at a time. Start reuses a running process
 * and otherwise replaces the finished one; Close, also called by the destructor, ends it.
 * m_process is a QPointer, so it turns null by itself when the process object is deleted.
 */
#include "shell/ui/charmap.h"

#include <QStandardPaths>

namespace {
constexpr int kStartWaitMs = 5000;
constexpr int kEndWaitMs = 2000;
} // namespace

CCharMap::CCharMap() = default;

CCharMap::~CCharMap()
{
    Close();
}

const QStringList& CCharMap::Candidates()
{
    static const QStringList names = {QStringLiteral("gucharmap"), QStringLiteral("kcharselect"),
                                      QStringLiteral("gnome-characters")};
    return names;
}

QString CCharMap::FindProgram()
{
    for (const QString& name : Candidates()) {
        const QString path = QStandardPaths::findExecutable(name);
        if (!path.isEmpty())
            return path;
    }
    return QString();
}

// With useOverride true even an empty program replaces the search: IsAvailable is then false and
// Start fails. Passing false brings the search back.
void CCharMap::SetProgramOverride(const QString& program, bool useOverride)
{
    m_override = program;
    m_bOverride = useOverride;
}

QString CCharMap::program() const
{
    return m_bOverride ? m_override : FindProgram();
}

bool CCharMap::IsRunning() const
{
    return m_process && m_process->state() != QProcess::NotRunning;
}

bool CCharMap::Start()
{
    if (IsRunning())
        return true;
    const QString path = program();
    if (path.isEmpty())
        return false;
    // Drops the object of a run that has ended; on the first start it is null.
    delete m_process;
    m_process = new QProcess(this);
    m_process->setProgram(path);
    m_process->start();
    if (!m_process->waitForStarted(kStartWaitMs)) {
        delete m_process;
        return false;
    }
    return true;
}

void CCharMap::Close()
{
    if (!m_process)
        return;
    // Asks the program to quit first and kills it only after 2 seconds, so closing blocks for
    // about 4 seconds at worst.
    if (m_process->state() != QProcess::NotRunning) {
        m_process->terminate();
        if (!m_process->waitForFinished(kEndWaitMs)) {
            m_process->kill();
            m_process->waitForFinished(kEndWaitMs);
        }
    }
    delete m_process;
}
