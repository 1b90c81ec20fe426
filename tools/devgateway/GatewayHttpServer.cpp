/*
 * Puts a watcher on each accepted connection, hands parsed requests to the handler and writes
 * answers as raw HTTP/1.1. For each batch of bytes the watcher's slot runs first, then Qt's
 * parser, then a second watcher slot that notes what the parser left unread. Request and answer
 * are paired through two flags: reading a request stops the idle timer, and writing the answer
 * starts it again. A static hash from socket to watcher lets the static answer function find that
 * state, so a delayed answer has to go through the same function.
 */
#include "GatewayHttpServer.h"

#include <QHash>
#include <QHttpServerRequest>
#include <QPointer>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <limits>

namespace {

constexpr qint64 headAllowance = 64 * 1024; // request line and headers
constexpr int closeGraceMs = 5000;

class ConnectionGuard;

// The guard of each open connection (the gateway runs on one thread).
QHash<const QTcpSocket *, ConnectionGuard *> &guards()
{
    static QHash<const QTcpSocket *, ConnectionGuard *> all;
    return all;
}

// Watches one connection: its first slot on readyRead runs before Qt's parser reads the bytes.
class ConnectionGuard : public QObject
{
public:
    // As the socket's child, the guard is destroyed with it, along with its timers and
    // connections. The idle timer starts here, so a peer that connects and sends nothing is closed
    // too.
    ConnectionGuard(QTcpSocket *socket, const GatewayHttpServer::Limits &limits)
        : QObject(socket)
        , m_socket(socket)
        , m_limits(limits)
    {
        m_idle.setSingleShot(true);
        m_idle.setTimerType(Qt::PreciseTimer);
        m_idle.setInterval(limits.idleMs);
        connect(&m_idle, &QTimer::timeout, this, [this] { closeNow(); });
        m_headDeadline.setSingleShot(true);
        m_headDeadline.setTimerType(Qt::PreciseTimer);
        m_headDeadline.setInterval(limits.headDeadlineMs);
        connect(&m_headDeadline, &QTimer::timeout, this, [this] { refuse(408, "Request head too slow"); });
        connect(socket, &QIODevice::readyRead, this, [this] { onBytesArrived(); });
        // Quiet time counts from the moment the write buffer is empty, not from when the answer
        // was queued.
        connect(socket, &QIODevice::bytesWritten, this, [this] {
            if (!m_owing && !m_refused && m_socket->bytesToWrite() == 0)
                m_idle.start();
        });
        m_idle.start();
        guards().insert(socket, this);
    }
    // Runs while the socket's own QObject destructor deletes its children, so the pointer serves
    // as a hash key here and must not be dereferenced.
    ~ConnectionGuard() override { guards().remove(m_socket); }

    // Runs after Qt has connected its own reader: what it leaves unread is not counted again.
    void watchTail()
    {
        connect(m_socket, &QIODevice::readyRead, this, [this] { m_unread = m_socket->bytesAvailable(); });
        m_unread = m_socket->bytesAvailable();
    }

    // A whole request has been read: an answer is owed until it is written.
    void requestRead()
    {
        // While this is set the idle timer stays stopped, so a handler may answer late without
        // losing the connection. The counters restart because a kept-alive connection can carry
        // another request.
        m_owing = true;
        m_idle.stop();
        m_requestBytes = 0;
        m_head.clear();
        m_headDone = false;
    }
    void answerWritten()
    {
        m_owing = false;
        if (!m_refused)
            m_idle.start();
    }

private:
    void onBytesArrived()
    {
        if (m_refused) {
            m_socket->readAll(); // dropped unread until the socket closes
            return;
        }
        m_idle.stop();
        const qint64 available = m_socket->bytesAvailable();
        // Bytes the parser left in the buffer show up again in bytesAvailable(). With 30 left over
        // and 100 available now, 70 are fresh.
        const qint64 fresh = qMax<qint64>(0, available - m_unread);
        m_unread = available;
        m_requestBytes += fresh;
        if (!m_headDone) {
            // A head's time runs from its first byte, however slowly the rest drips in.
            if (fresh > 0 && !m_headDeadline.isActive())
                m_headDeadline.start();
            // Peeking leaves the bytes in place for Qt's parser. Collecting them across reads
            // finds a blank line that arrives split between two packets, and the cap keeps the
            // copy within 64 KiB.
            m_head += m_socket->peek(available).right(fresh).left(headAllowance - m_head.size());
            if (const qsizetype end = m_head.indexOf("\r\n\r\n"); end >= 0) {
                m_headDone = true;
                m_headDeadline.stop();
                if (declaredLength(m_head.left(end)) > m_limits.maxBodyBytes) {
                    refuse(413, "Too large");
                    return;
                }
            } else if (m_head.size() >= headAllowance) {
                refuse(413, "Too large");
                return;
            }
        }
        // Catches bodies whose size was not declared, such as chunked ones. With the default limit
        // the count may reach 16777216 + 65536 = 16842752 bytes.
        if (m_requestBytes > m_limits.maxBodyBytes + headAllowance) {
            refuse(413, "Too large");
            return;
        }
        if (!m_owing)
            m_idle.start();
    }

    // The first Content-Length line decides. A value that isn't a number counts as the largest
    // possible length and so is refused; a head without the header gives 0 and leaves the check to
    // the running byte count.
    static qint64 declaredLength(const QByteArray &head)
    {
        for (const QByteArray &line : head.split('\n')) {
            const qsizetype colon = line.indexOf(':');
            if (colon > 0 && line.left(colon).trimmed().compare("content-length", Qt::CaseInsensitive) == 0) {
                bool ok = false;
                const qint64 length = line.mid(colon + 1).trimmed().toLongLong(&ok);
                return ok ? length : std::numeric_limits<qint64>::max();
            }
        }
        return 0;
    }

    // Qt's parser hears nothing more of this connection; the peer gets the status and the close.
    void refuse(int status, const QByteArray &text)
    {
        // Set before respond(), which calls back into answerWritten() and would otherwise restart
        // the idle timer.
        m_refused = true;
        m_idle.stop();
        m_headDeadline.stop();
        // This removes the guard's own slots as well, hence the new one below that discards
        // whatever still arrives.
        disconnect(m_socket, &QIODevice::readyRead, nullptr, nullptr);
        connect(m_socket, &QIODevice::readyRead, this, [this] { m_socket->readAll(); });
        m_socket->readAll();
        GatewayHttpServer::respond(m_socket, status, "text/plain", text);
        m_socket->disconnectFromHost();
        QTimer::singleShot(closeGraceMs, this, [socket = QPointer<QTcpSocket>(m_socket)] {
            if (socket)
                socket->abort();
        });
    }

    void closeNow()
    {
        // Lets queued bytes go out first; a peer that hasn't finished the close after the grace
        // time is cut off.
        m_socket->disconnectFromHost();
        QTimer::singleShot(closeGraceMs, this, [socket = QPointer<QTcpSocket>(m_socket)] {
            if (socket)
                socket->abort();
        });
    }

    QTcpSocket *m_socket;
    GatewayHttpServer::Limits m_limits;
    QTimer m_idle;
    QTimer m_headDeadline;
    QByteArray m_head;
    bool m_headDone = false;
    bool m_owing = false;
    bool m_refused = false;
    qint64 m_requestBytes = 0;
    qint64 m_unread = 0;
};

ConnectionGuard *guardOf(QTcpSocket *socket)
{
    return guards().value(socket);
}

// A listening server that puts a guard on every connection before Qt's HTTP server takes it.
template<typename Server>
class GuardedServer : public Server
{
public:
    GuardedServer(const GatewayHttpServer::Limits &limits, QObject *parent)
        : Server(parent)
        , m_limits(limits)
    {
    }

    QTcpSocket *nextPendingConnection() override
    {
        QTcpSocket *socket = Server::nextPendingConnection();
        if (!socket)
            return nullptr;
        // Slots run in the order they were connected. Creating the guard before Qt sees the socket
        // puts its slot ahead of the parser's, and the zero timer puts watchTail()'s behind it.
        auto *guard = new ConnectionGuard(socket, m_limits);
        QTimer::singleShot(0, guard, [guard] { guard->watchTail(); });
        return socket;
    }

private:
    GatewayHttpServer::Limits m_limits;
};

} // namespace

GatewayHttpServer::GatewayHttpServer(Handler handler, Limits limits, QObject *parent)
    : QAbstractHttpServer(parent)
    , m_handler(std::move(handler))
    , m_limits(limits)
{
}

quint16 GatewayHttpServer::listenOn(const QHostAddress &address, quint16 port, const std::optional<QSslConfiguration> &tls)
{
    QTcpServer *server = nullptr;
    if (tls) {
        auto *sslServer = new GuardedServer<QSslServer>(m_limits, this);
        sslServer->setSslConfiguration(*tls);
        server = sslServer;
    } else {
        server = new GuardedServer<QTcpServer>(m_limits, this);
    }
    // Takes effect in listen(), so it has to come first.
    server->setListenBacklogSize(m_limits.listenBacklog);
    if (!server->listen(address, port)) {
        delete server;
        return 0;
    }
    // Qt expects a server that is already listening. With port 0 the system picks the port, which
    // serverPort() then reports.
    bind(server);
    return server->serverPort();
}

void GatewayHttpServer::respond(QTcpSocket *socket, int status, const QByteArray &contentType, const QByteArray &body)
{
    const char *reason = status == 200   ? "OK"
                         : status == 404 ? "Not Found"
                         : status == 408 ? "Request Timeout"
                         : status == 413 ? "Payload Too Large"
                         : status == 400 ? "Bad Request"
                                         : "Error";
    QByteArray answer;
    answer.reserve(192 + contentType.size() + body.size());
    answer += "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason + "\r\n";
    answer += "Content-Type: " + contentType + "\r\n";
    answer += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    if (status == 408 || status == 413)
        answer += "Connection: close\r\n";
    answer += "Cache-Control: no-store\r\n\r\n";
    answer += body;
    // Head and body in one write, sent at once: a kept-alive client's next call would otherwise
    // wait for Nagle's algorithm to meet its delayed acknowledgement (about 40 ms each time).
    socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    socket->write(answer);
    if (ConnectionGuard *guard = guardOf(socket))
        guard->answerWritten();
}

bool GatewayHttpServer::handleRequest(const QHttpServerRequest &request, QTcpSocket *socket)
{
    // Must precede the handler, which may answer before it returns: the other way round, the
    // connection would stay marked as owing and never time out.
    if (ConnectionGuard *guard = guardOf(socket))
        guard->requestRead();
    m_handler(request, socket);
    return true;
}

void GatewayHttpServer::missingHandler(const QHttpServerRequest &, QTcpSocket *socket)
{
    if (ConnectionGuard *guard = guardOf(socket))
        guard->requestRead();
    respond(socket, 404, "text/plain", "Not Found");
}
