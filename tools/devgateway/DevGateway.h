#pragma once

#include "DemoCatalogue.h"
#include "GatewayHooks.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class DemoArtwork;
class GatewayDatabase;
class GatewayDispatcher;
class GatewayHttpServer;
class QHttpServerRequest;
class QTcpSocket;

// The development gateway: remoting calls on POST /index.php, the catalogue's pictures and the
// avatars on GET, all on one loopback port. Its data lives in SQLite in the data folder; the
// demo catalogue is generated there on the first start.
class DevGateway : public QObject
{
    Q_OBJECT

public:
    struct Options
    {
        QString dataDir;
        quint16 port = 0;          // 0 picks a free one
        CatalogueScale scale;
        bool testHooks = false;    // take fault rules (hooks(), POST /hooks)
        QString tlsCertificate;    // PEM files; both given means https
        QString tlsKey;
        int idleMs = 60000;        // a connection that owes no answer is closed after this quiet time
        int headDeadlineMs = 10000; // a request's head must be complete this long after its first byte
        int listenBacklog = 1024;  // connections waiting to be accepted
    };

    explicit DevGateway(Options options, QObject *parent = nullptr);
    ~DevGateway() override;

    bool start(QString *error);
    quint16 port() const { return m_port; }
    // "http://127.0.0.1:<port>" (or https), what the app's --gateway takes.
    QString baseUrl() const;

    GatewayHooks &hooks() { return m_hooks; }
    // Where one-time codes and other notes go (stderr unless replaced).
    void setLogSink(std::function<void(const QString &)> sink) { m_log = std::move(sink); }
    // Moves the gateway's clock, so that tests can let codes and sessions expire.
    void setClockOffset(qint64 seconds) { m_clockOffset = seconds; }
    qint64 now() const;

    static constexpr qsizetype maxRequestBytes = 16 * 1024 * 1024;

private:
    void handle(const QHttpServerRequest &request, QTcpSocket *socket);
    void handleRemoting(const QByteArray &body, QTcpSocket *socket);
    void handleHooks(const QByteArray &body, QTcpSocket *socket);
    void log(const QString &line) const;

    Options m_options;
    quint16 m_port = 0;
    bool m_tls = false;
    qint64 m_clockOffset = 0;
    GatewayHooks m_hooks;
    std::function<void(const QString &)> m_log;
    std::unique_ptr<GatewayDatabase> m_db;
    std::unique_ptr<GatewayDispatcher> m_dispatcher;
    std::unique_ptr<DemoArtwork> m_artwork;
    std::unique_ptr<GatewayHttpServer> m_server;
};
