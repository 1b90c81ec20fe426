#pragma once

#include <QAbstractHttpServer>
#include <QHostAddress>
#include <QSslConfiguration>

#include <functional>
#include <optional>

class QHttpServerRequest;
class QTcpSocket;

// Qt's HTTP server with every request handed to one function, which writes its answer to the
// socket itself, now or later (a delayed answer), or never (a dropped one). Each connection is
// watched before Qt reads it: a request whose body would pass the limit is refused (on its
// declared length before the body is read, else once the bytes pass the limit), a request
// whose head is not complete within the head deadline of its first byte gets 408 and the close,
// and a connection that owes no answer and has been quiet for the idle time is closed.
class GatewayHttpServer : public QAbstractHttpServer
{
public:
    using Handler = std::function<void(const QHttpServerRequest &request, QTcpSocket *socket)>;

    struct Limits
    {
        qint64 maxBodyBytes = 16 * 1024 * 1024;
        int idleMs = 60000;
        int headDeadlineMs = 10000;
        // Connections the system may hold for us while a call's password hashing keeps the
        // loop from accepting them.
        int listenBacklog = 1024;
    };

    GatewayHttpServer(Handler handler, Limits limits, QObject *parent = nullptr);

    // Listens on the address, with TLS when a configuration is given; the port, or 0.
    quint16 listenOn(const QHostAddress &address, quint16 port, const std::optional<QSslConfiguration> &tls);

    // Writes a whole HTTP/1.1 answer in one write.
    static void respond(QTcpSocket *socket, int status, const QByteArray &contentType, const QByteArray &body);

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

private:
    Handler m_handler;
    Limits m_limits;
};
