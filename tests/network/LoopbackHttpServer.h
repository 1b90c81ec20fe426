#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

#include <functional>
#include <memory>

// A small HTTP/1.1 server on 127.0.0.1 for the client tests, plain or TLS (with the committed
// test certificate). Each request goes to the handler with a responder that may answer at once
// or later.
class LoopbackHttpServer : public QObject
{
    Q_OBJECT

public:
    struct Request
    {
        QByteArray method;
        QByteArray path;
        QList<QPair<QByteArray, QByteArray>> headers;
        QByteArray body;
        int connection = 0;
        QByteArray header(const QByteArray &name) const;
    };

    class Responder
    {
    public:
        explicit Responder(QTcpSocket *socket = nullptr)
            : m_socket(socket)
        {
        }
        void send(int status, const QByteArray &contentType, const QByteArray &body) const;
        bool isOpen() const { return m_socket; }

    private:
        QPointer<QTcpSocket> m_socket;
    };

    using Handler = std::function<void(const Request &, const Responder &)>;

    enum class Transport { Plain, Tls };

    explicit LoopbackHttpServer(Transport transport = Transport::Plain, QObject *parent = nullptr);
    ~LoopbackHttpServer() override;

    bool listen();
    QString url() const;
    void setHandler(Handler handler) { m_handler = std::move(handler); }

    QList<Request> requests;
    int connectionsOpened = 0;
    int connectionsClosed = 0;
    int handshakeFailures = 0;

private:
    void onConnection(QTcpSocket *socket);
    void onReadyRead(QTcpSocket *socket);

    Transport m_transport;
    std::unique_ptr<QTcpServer> m_server;
    Handler m_handler;
    QHash<QTcpSocket *, QByteArray> m_buffers;
    QHash<QTcpSocket *, int> m_ids;
};
