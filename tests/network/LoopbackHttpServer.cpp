/*
 * Collects the bytes of each connection until a whole request is there, records it in requests and
 * passes it to the handler, whose Responder writes the answer to the same socket. Buffers and
 * connection numbers are kept per socket and dropped when it disconnects. A handler has to be set
 * before requests arrive, as those that come without one are recorded but not answered.
 */
#include "LoopbackHttpServer.h"

#include <QFile>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>

namespace {

QByteArray readFile(const QString &name)
{
    QFile file(QStringLiteral(MIRABIND_TEST_SOURCE_DIR "/network/certs/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

QByteArray LoopbackHttpServer::Request::header(const QByteArray &name) const
{
    for (const auto &h : headers) {
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    }
    return {};
}

void LoopbackHttpServer::Responder::send(int status, const QByteArray &contentType, const QByteArray &body) const
{
    // The QPointer turns null once the socket is deleted, so an answer sent after that is dropped.
    if (!m_socket)
        return;
    QByteArray out = "HTTP/1.1 " + QByteArray::number(status) + (status < 400 ? " OK" : " Error") + "\r\n";
    out += "Content-Type: " + contentType + "\r\n";
    // The length tells the client where the body ends, so the connection can stay open for its
    // next request.
    out += "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n";
    out += body;
    m_socket->write(out);
}

LoopbackHttpServer::LoopbackHttpServer(Transport transport, QObject *parent)
    : QObject(parent)
    , m_transport(transport)
{
    if (transport == Transport::Tls) {
        auto server = std::make_unique<QSslServer>();
        QSslConfiguration config = QSslConfiguration::defaultConfiguration();
        config.setLocalCertificate(QSslCertificate(readFile(QStringLiteral("server.pem"))));
        config.setPrivateKey(QSslKey(readFile(QStringLiteral("server-key.pem")), QSsl::Rsa));
        config.setPeerVerifyMode(QSslSocket::VerifyNone);
        server->setSslConfiguration(config);
        // Connected while the pointer still has its QSslServer type, since m_server holds it as a
        // QTcpServer.
        connect(server.get(), &QSslServer::errorOccurred, this, [this](QSslSocket *, QAbstractSocket::SocketError) {
            ++handshakeFailures;
        });
        m_server = std::move(server);
    } else {
        m_server = std::make_unique<QTcpServer>();
    }
    connect(m_server.get(), &QTcpServer::pendingConnectionAvailable, this, [this] {
        while (QTcpSocket *socket = m_server->nextPendingConnection())
            onConnection(socket);
    });
}

LoopbackHttpServer::~LoopbackHttpServer()
{
    // The sockets are children of this object, so QObject's destructor deletes them after m_ids
    // and m_buffers are gone. Cutting their signals first keeps the lambdas that use those members
    // from running during teardown.
    for (auto it = m_ids.begin(); it != m_ids.end(); ++it)
        disconnect(it.key(), nullptr, this, nullptr);
}

bool LoopbackHttpServer::listen()
{
    // No port is given, so the system picks a free one. url() has a usable port once this has
    // succeeded.
    return m_server->listen(QHostAddress::LocalHost);
}

QString LoopbackHttpServer::url() const
{
    return QStringLiteral("%1://127.0.0.1:%2")
        .arg(m_transport == Transport::Tls ? QStringLiteral("https") : QStringLiteral("http"))
        .arg(m_server->serverPort());
}

void LoopbackHttpServer::onConnection(QTcpSocket *socket)
{
    socket->setParent(this);
    m_ids.insert(socket, ++connectionsOpened);
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
    connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
        ++connectionsClosed;
        m_buffers.remove(socket);
        m_ids.remove(socket);
        socket->deleteLater();
    });
    // Bytes that came in before readyRead was connected may bring no further signal, so they are
    // handled here.
    if (socket->bytesAvailable() > 0)
        onReadyRead(socket);
}

void LoopbackHttpServer::onReadyRead(QTcpSocket *socket)
{
    QByteArray &buffer = m_buffers[socket];
    buffer += socket->readAll();
    for (;;) {
        const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
        if (headerEnd < 0)
            return;
        Request request;
        const QList<QByteArray> lines = buffer.left(headerEnd).split('\n');
        const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
        request.method = first.value(0);
        request.path = first.value(1);
        qsizetype length = 0;
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const qsizetype colon = lines[i].indexOf(':');
            if (colon < 0)
                continue;
            const QByteArray name = lines[i].left(colon).trimmed();
            const QByteArray value = lines[i].mid(colon + 1).trimmed();
            request.headers.append({name, value});
            if (name.compare("Content-Length", Qt::CaseInsensitive) == 0)
                length = value.toLongLong();
        }
        // The 4 is the blank line's "\r\n\r\n". With headerEnd 100 and length 20 the request is
        // whole at 124 bytes; until then the buffer waits for the next readyRead.
        if (buffer.size() < headerEnd + 4 + length)
            return;
        request.body = buffer.mid(headerEnd + 4, length);
        // What follows the request stays in the buffer for the next turn of the loop, so requests
        // sent back to back are separated.
        buffer.remove(0, headerEnd + 4 + length);
        request.connection = m_ids.value(socket);
        requests.append(request);
        if (m_handler)
            m_handler(request, Responder(socket));
    }
}
