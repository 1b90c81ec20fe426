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
    QByteArray head = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason + "\r\n";
    head += "Content-Type: " + contentType + "\r\n";
    head += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    head += "Cache-Control: no-store\r\n\r\n";
    socket->write(head);
    socket->write(body);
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
