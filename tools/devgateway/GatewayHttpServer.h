#pragma once

#include <QAbstractHttpServer>

#include <functional>

class QHttpServerRequest;
class QTcpSocket;

// Qt's HTTP server with every request handed to one function, which writes its answer to the
// socket itself, now or later (a delayed answer), or never (a dropped one).
class GatewayHttpServer : public QAbstractHttpServer
{
public:
    using Handler = std::function<void(const QHttpServerRequest &request, QTcpSocket *socket)>;

    explicit GatewayHttpServer(Handler handler, QObject *parent = nullptr);

    // Writes a whole HTTP/1.1 answer in one write.
    static void respond(QTcpSocket *socket, int status, const QByteArray &contentType, const QByteArray &body);

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

private:
    Handler m_handler;
};
