#include "GatewayHttpServer.h"

#include <QHttpServerRequest>
#include <QTcpSocket>

GatewayHttpServer::GatewayHttpServer(Handler handler, QObject *parent)
    : QAbstractHttpServer(parent)
    , m_handler(std::move(handler))
{
}

void GatewayHttpServer::respond(QTcpSocket *socket, int status, const QByteArray &contentType, const QByteArray &body)
{
    const char *reason = status == 200 ? "OK" : status == 404 ? "Not Found" : status == 413 ? "Payload Too Large"
                                                                                           : status == 400 ? "Bad Request"
                                                                                                           : "Error";
    QByteArray answer;
    answer.reserve(160 + contentType.size() + body.size());
    answer += "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason + "\r\n";
    answer += "Content-Type: " + contentType + "\r\n";
    answer += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    answer += "Cache-Control: no-store\r\n\r\n";
    answer += body;
    // Head and body in one write, sent at once: a kept-alive client's next call would otherwise
    // wait for Nagle's algorithm to meet its delayed acknowledgement (about 40 ms each time).
    socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    socket->write(answer);
}

bool GatewayHttpServer::handleRequest(const QHttpServerRequest &request, QTcpSocket *socket)
{
    m_handler(request, socket);
    return true;
}

void GatewayHttpServer::missingHandler(const QHttpServerRequest &, QTcpSocket *socket)
{
    respond(socket, 404, "text/plain", "Not Found");
}
