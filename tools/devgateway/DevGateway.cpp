#include "DevGateway.h"

#include "AccountSecurity.h"
#include "AmfGlue.h"
#include "DemoArtwork.h"
#include "GatewayDatabase.h"
#include "GatewayDispatcher.h"
#include "GatewayHttpServer.h"
#include "core/LogText.h"

#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <QHttpServerRequest>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QRegularExpression>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSqlQuery>
#include <QTcpSocket>
#include <QTimer>
#include <QUrlQuery>

namespace {

// "crop=W,H" cuts the picture to at most W×H, from the top edge for "crop_gravity=north",
// else from the centre. A malformed crop leaves the picture as it is.
QByteArray croppedPng(const QByteArray &png, const QString &crop, const QString &gravity)
{
    // "250,250" on a 600 x 838 picture gives x = (600 - 250) / 2 = 175 and y = 294 from the
    // centre, or y = 0 with north.
    const QStringList size = crop.split(u',');
    bool okW = false, okH = false;
    const int w = size.value(0).toInt(&okW), h = size.value(1).toInt(&okH);
    QImage image;
    // value(0) and value(1) are safe to read on a short list, so the part count can be checked
    // here with the rest. The PNG is decoded last, only for a crop that is well formed.
    if (size.size() != 2 || !okW || !okH || w < 1 || h < 1 || w > 4096 || h > 4096 || !image.loadFromData(png, "PNG"))
        return png;
    // A crop larger than the picture shrinks to it, so x and y can't become negative and copy()
    // adds no empty border.
    const int cw = qMin(w, image.width()), ch = qMin(h, image.height());
    const int x = (image.width() - cw) / 2;
    const int y = gravity == u"north" ? 0 : (image.height() - ch) / 2;
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    image.copy(x, y, cw, ch).save(&buffer, "PNG");
    return out;
}

} // namespace

// The default log goes to qInfo. The line is passed as an argument and not as the format, so a
// percent sign in it does no harm.
DevGateway::DevGateway(Options options, QObject *parent)
    : QObject(parent)
    , m_options(std::move(options))
    , m_log([](const QString &line) { qInfo("devgateway: %s", qPrintable(line)); })
{
}

// Defined here because the unique_ptr members need the complete types, which the includes above
// provide.
DevGateway::~DevGateway() = default;

qint64 DevGateway::now() const
{
    return QDateTime::currentSecsSinceEpoch() + m_clockOffset;
}

QString DevGateway::baseUrl() const
{
    // Reads m_tls and m_port at the time of the call, so the address is right only after start()
    // has set both.
    return QStringLiteral("%1://127.0.0.1:%2").arg(m_tls ? QStringLiteral("https") : QStringLiteral("http")).arg(m_port);
}

void DevGateway::log(const QString &line) const
{
    // Lines carry names and addresses that callers sent: one line each, whatever they hold.
    if (m_log)
        m_log(LogText::escaped(line));
}

// Writes its message through error without checking it, so the pointer must not be null. After a
// false return the gateway isn't listening.
bool DevGateway::start(QString *error)
{
    // libsodium has to be up before anything asks accountsecurity for tokens or hashes.
    if (!accountsecurity::initialise()) {
        *error = QStringLiteral("libsodium could not start");
        return false;
    }
    m_db = std::make_unique<GatewayDatabase>();
    if (!m_db->open(m_options.dataDir, error))
        return false;
    // The stored name decides whether to generate. A catalogue that is already there is kept even
    // if the options ask for another scale, and the log tells so.
    const QString existing = m_db->meta(QStringLiteral("catalogue"));
    if (existing.isEmpty()) {
        log(QStringLiteral("generating the %1 catalogue in %2").arg(m_options.scale.toString(), m_options.dataDir));
        if (!DemoCatalogue::generate(*m_db, m_options.scale, now(), error))
            return false;
    } else if (existing != m_options.scale.toString()) {
        log(QStringLiteral("keeping the %1 catalogue already in %2 (use a new data folder for another scale)")
                .arg(existing, m_options.dataDir));
    }

    // Passed as a function and not as a string, because the port is known only after listenOn()
    // further down.
    auto base = [this] { return baseUrl(); };
    m_dispatcher = std::make_unique<GatewayDispatcher>(*m_db, base, [this](const QString &line) { log(line); });
    m_artwork = std::make_unique<DemoArtwork>(*m_db);
    m_server = std::make_unique<GatewayHttpServer>(
        [this](const QHttpServerRequest &request, QTcpSocket *socket) { handle(request, socket); },
        GatewayHttpServer::Limits{maxRequestBytes, m_options.idleMs, m_options.headDeadlineMs, m_options.listenBacklog});
    std::optional<QSslConfiguration> tls;

    // Naming just one of the two files is an error: the other name is empty and can't be opened. A
    // half-filled setup therefore never falls back to plain HTTP.
    if (!m_options.tlsCertificate.isEmpty() || !m_options.tlsKey.isEmpty()) {
        QFile certFile(m_options.tlsCertificate);
        QFile keyFile(m_options.tlsKey);
        if (!certFile.open(QIODevice::ReadOnly) || !keyFile.open(QIODevice::ReadOnly)) {
            *error = QStringLiteral("cannot read the TLS certificate or key");
            return false;
        }
        const QList<QSslCertificate> chain = QSslCertificate::fromData(certFile.readAll(), QSsl::Pem);
        const QByteArray keyPem = keyFile.readAll();
        // QSslKey must be told the algorithm, so RSA is tried first and EC when that gives a null
        // key.
        QSslKey key(keyPem, QSsl::Rsa, QSsl::Pem);
        if (key.isNull())
            key = QSslKey(keyPem, QSsl::Ec, QSsl::Pem);
        if (chain.isEmpty() || key.isNull()) {
            *error = QStringLiteral("the TLS certificate or key is not valid PEM");
            return false;
        }
        tls = QSslConfiguration::defaultConfiguration();
        tls->setLocalCertificate(chain.first());
        tls->setPrivateKey(key);
        m_tls = true;
    }
    // Listens on the loopback address only. m_port takes the port that listenOn() reports, with 0
    // meaning failure.
    m_port = m_server->listenOn(QHostAddress::LocalHost, m_options.port, tls);
    if (m_port == 0) {
        *error = QStringLiteral("cannot listen on 127.0.0.1:%1").arg(m_options.port);
        return false;
    }
    if (m_options.testHooks)
        log(QStringLiteral("test hooks are on"));
    return true;
}

void DevGateway::handle(const QHttpServerRequest &request, QTcpSocket *socket)
{
    const QString path = request.url().path();
    const bool post = request.method() == QHttpServerRequest::Method::Post;
    const bool get = request.method() == QHttpServerRequest::Method::Get;
    // Checked before the routing, so no handler below sees an oversized body.
    if (request.body().size() > maxRequestBytes) {
        GatewayHttpServer::respond(socket, 413, "text/plain", "Too large");
        return;
    }
    if (post && path == u"/index.php") {
        handleRemoting(request.body(), socket);
        return;
    }
    // Without the option this path falls through to the 404 at the end, like any unknown address.
    if (post && path == u"/hooks" && m_options.testHooks) {
        handleHooks(request.body(), socket);
        return;
    }
    if (get && path.startsWith(u"/images/")) {
        // Picture addresses carry no query of their own; this one is the app's
        // ("?width=150", "?crop=250,250&crop_gravity=north").
        const QUrlQuery query(request.url().query(QUrl::FullyDecoded));
        const QString width = query.queryItemValue(QStringLiteral("width"));
        bool ok = true;
        // No width means 0. A width that isn't a number leaves png empty and ends in a 404, unlike
        // a malformed crop, which is ignored.
        const int w = width.isEmpty() ? 0 : width.toInt(&ok);
        QByteArray png = ok ? m_artwork->png(path, w) : QByteArray();
        if (!png.isEmpty() && query.hasQueryItem(QStringLiteral("crop")))
            png = croppedPng(png, query.queryItemValue(QStringLiteral("crop")),
                             query.queryItemValue(QStringLiteral("crop_gravity")));
        if (png.isEmpty())
            GatewayHttpServer::respond(socket, 404, "text/plain", "Not Found");
        else
            GatewayHttpServer::respond(socket, 200, "image/png", png);
        return;
    }
    // At most 12 and 9 digits, so both numbers fit into 64 bits and toLongLong can't overflow. The
    // version must match the row too: an address with an outdated one gets a 404.
    static const QRegularExpression avatarPath(QStringLiteral("^/avatars/(\\d{1,12})-(\\d{1,9})\\.png$"));
    if (const auto m = avatarPath.match(path); get && m.hasMatch()) {
        QByteArray png;
        m_db->select(QStringLiteral("SELECT png FROM avatars WHERE user_id = ? AND version = ?"),
                     {m.captured(1).toLongLong(), m.captured(2).toLongLong()},
                     [&](const QSqlQuery &q) { png = q.value(0).toByteArray(); });
        if (png.isEmpty())
            GatewayHttpServer::respond(socket, 404, "text/plain", "Not Found");
        else
            GatewayHttpServer::respond(socket, 200, "image/png", png);
        return;
    }
    GatewayHttpServer::respond(socket, 404, "text/plain", "Not Found");
}

void DevGateway::handleRemoting(const QByteArray &body, QTcpSocket *socket)
{
    // Taken once, so all answers of a packet share the same time.
    const qint64 time = now();
    const amfglue::DecodedRequest decoded = amfglue::decodeRequest(body);
    QList<QPair<QString, GatewayAnswer>> answers;
    QString target;
    if (!decoded.error.isEmpty()) {
        log(QStringLiteral("unreadable remoting packet (%1)").arg(decoded.error));
        // An unreadable packet still gets a proper fault answer. There is no call to take a
        // response address from, hence the fixed "/1".
        answers.append({QStringLiteral("/1"), GatewayDispatcher::fault(GatewayCall(), QStringLiteral("MALFORMED_PACKET"),
                                                                       QStringLiteral("The request is not a readable remoting packet"), time)});
    } else {
        target = decoded.calls.first().target;
        for (const GatewayCall &call : decoded.calls) {
            // Names only: arguments and headers carry passwords and sessions.
            log(QStringLiteral("call %1").arg(call.target.left(80)));
            answers.append({call.responseUri, m_dispatcher->handle(call, time)});
        }
    }

    // Rules are looked up by the first call's target and change only the first answer, even when
    // the packet holds several calls. The calls have run by now, so whatever they stored stays,
    // also when the answer is dropped or replaced.
    const QList<GatewayHooks::Rule> rules = m_options.testHooks ? m_hooks.take(target) : QList<GatewayHooks::Rule>();
    int delay = 0;
    bool drop = false;
    bool html = false;
    GatewayAnswer &first = answers.first().second;
    // Rules add up in list order: the last delay wins, and a stock fault replaces the whole answer
    // together with the changes made before it.
    for (const GatewayHooks::Rule &rule : rules) {
        log(QStringLiteral("hook %1 on %2").arg(GatewayHooks::actionName(rule.action), target));
        switch (rule.action) {
        case GatewayHooks::Action::Delay:
            delay = rule.delayMs;
            break;
        case GatewayHooks::Action::Drop:
            drop = true;
            break;
        case GatewayHooks::Action::WrongRequestId:
            // The value is "x" and 20 hex digits. As x is no hex digit, it can't equal an id made
            // of hex digits alone.
            first.body.insert(QStringLiteral("requestID"), QStringLiteral("x") + accountsecurity::randomToken().left(20));
            break;
        case GatewayHooks::Action::MissingRequestId:
            first.body.remove(QStringLiteral("requestID"));
            break;
        case GatewayHooks::Action::HtmlBody:
            html = true;
            break;
        case GatewayHooks::Action::StatusText:
            // A string where a client may expect a number, to test how strictly it reads the
            // field.
            first.body.insert(QStringLiteral("status"), QStringLiteral("0"));
            break;
        case GatewayHooks::Action::StockFault:
            first = {true, GatewayDispatcher::stockFault(QStringLiteral("Call to a member function on null"))};
            break;
        }
    }
    // Nothing is sent and the socket isn't closed here, so the caller is left waiting. Drop wins
    // over a delay or an HTML body.
    if (drop)
        return;
    // The HTML body takes the place of the encoded packet, so rules that changed the first answer
    // have no effect beside it.
    const QByteArray payload = html ? QByteArrayLiteral("<html><body><b>Warning</b>: the gateway is resting</body></html>")
                                    : amfglue::encodeAnswers(answers);
    const QByteArray type = html ? QByteArrayLiteral("text/html") : QByteArrayLiteral("application/x-amf");
    if (delay <= 0) {
        GatewayHttpServer::respond(socket, 200, type, payload);
        return;
    }
    // The client may be gone before the timer fires; QPointer then turns null and the answer is
    // skipped. With this as context, the timer's call is also dropped once the gateway is
    // destroyed.
    QTimer::singleShot(delay, this, [socket = QPointer<QTcpSocket>(socket), type, payload] {
        if (socket)
            GatewayHttpServer::respond(socket, 200, type, payload);
    });
}

void DevGateway::handleHooks(const QByteArray &body, QTcpSocket *socket)
{
    // A body that isn't JSON becomes an empty object and goes on to the parser like a rule without
    // fields.
    const QJsonObject object = QJsonDocument::fromJson(body).object();
    // Clearing comes first, so a rule in the same body is ignored. Only a JSON true counts; 1 or
    // "true" reads as false.
    if (object.value(QStringLiteral("clear")).toBool()) {
        m_hooks.clear();
        GatewayHttpServer::respond(socket, 200, "text/plain", "cleared");
        return;
    }
    GatewayHooks::Rule rule;
    QString error;
    if (!GatewayHooks::parse(object, &rule, &error)) {
        GatewayHttpServer::respond(socket, 400, "text/plain", error.toUtf8());
        return;
    }
    m_hooks.arm(rule);
    GatewayHttpServer::respond(socket, 200, "text/plain", "armed");
}
