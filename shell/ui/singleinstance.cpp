#include "shell/ui/singleinstance.h"

#include <QCryptographicHash>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QStandardPaths>

namespace {

// A handed-over path is one line; anything longer is no path.
constexpr qint64 kMaxMessage = 64 * 1024;

} // namespace

QString CSingleInstance::DefaultServerName()
{
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    const QByteArray hash = QCryptographicHash::hash(config.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    return QStringLiteral("kadrix-") + QString::fromLatin1(hash);
}

CSingleInstance::CSingleInstance(const QString& serverName, QObject* parent) : QObject(parent), m_name(serverName) {}

CSingleInstance::~CSingleInstance() = default;

bool CSingleInstance::HandOver(const QString& path, int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(m_name);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    socket.write(path.toUtf8() + '\n');
    if (!socket.waitForBytesWritten(timeoutMs))
        return false;
    // The running program answers once it has the path.
    const bool answered = socket.waitForReadyRead(timeoutMs);
    socket.disconnectFromServer();
    return answered;
}

bool CSingleInstance::Listen()
{
    if (m_server)
        return m_server->isListening();
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &CSingleInstance::onNewConnection);
    if (m_server->listen(m_name))
        return true;
    // Another program that started at the same moment listens already: it stays
    // the one that takes later paths.
    QLocalSocket probe;
    probe.connectToServer(m_name);
    if (probe.waitForConnected(500)) {
        probe.abort();
        return false;
    }
    // A socket file left behind by a program that ended without closing it.
    QLocalServer::removeServer(m_name);
    return m_server->listen(m_name);
}

bool CSingleInstance::IsListening() const
{
    return m_server && m_server->isListening();
}

void CSingleInstance::onNewConnection()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        QPointer<QLocalSocket> guarded(socket);
        connect(socket, &QLocalSocket::readyRead, this, [this, guarded] {
            if (!guarded)
                return;
            if (!guarded->canReadLine()) {
                if (guarded->bytesAvailable() > kMaxMessage)
                    guarded->abort();
                return;
            }
            const QByteArray line = guarded->readLine(kMaxMessage).chopped(1);
            guarded->write("ok\n");
            guarded->flush();
            Q_EMIT PathReceived(QString::fromUtf8(line));
        });
    }
}
