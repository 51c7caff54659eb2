#pragma once
// One running program per user and settings folder: a second start hands its
// path to the first over a local socket and ends.
#include <QObject>
#include <QString>

class QLocalServer;

class CSingleInstance : public QObject {
    Q_OBJECT
public:
    // The name of the local socket for the settings folder of the moment.
    static QString DefaultServerName();

    explicit CSingleInstance(const QString& serverName = DefaultServerName(), QObject* parent = nullptr);
    ~CSingleInstance() override;

    // Hands `path` (may be empty) to a running program; true when one took it.
    bool HandOver(const QString& path, int timeoutMs = 2000);
    // Starts listening for later starts; false when that failed.
    bool Listen();
    bool IsListening() const;

Q_SIGNALS:
    // A later start handed over a path ("" when it had none).
    void PathReceived(const QString& path);

private:
    void onNewConnection();
    QString m_name;
    QLocalServer* m_server = nullptr;
};
