#pragma once
// The character-map program started from the main frame: the first installed
// of gucharmap, kcharselect and gnome-characters, run as a tracked process.
// Nothing waits on it for more than a few seconds.
#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QStringList>

class CCharMap : public QObject {
    Q_OBJECT
public:
    CCharMap();
    ~CCharMap() override;

    // The programs tried, in order.
    static const QStringList& Candidates();
    // The full path of the first installed one; "" when none is.
    static QString FindProgram();
    // Replaces the program search (tests; an empty function restores it).
    void SetProgramOverride(const QString& program, bool useOverride = true);

    bool IsAvailable() const { return !program().isEmpty(); }
    bool IsRunning() const;
    // Starts the program unless it runs already; false when it could not be started.
    bool Start();
    // Ends the program started here.
    void Close();

private:
    QString program() const;
    QPointer<QProcess> m_process;
    QString m_override;
    bool m_bOverride = false;
};
