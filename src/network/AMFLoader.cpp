/*
 * Posts each remote call over HTTP and turns whatever comes back, or fails to, into one outcome
 * event. send() encodes the packet, posts it and files the request in pendingRequests and
 * requestsById; onReplyFinished() decodes the reply and routes its messages to onResult(),
 * onFault(), onForeignAnswer() or failRequest(). A call counts as in flight while requestsById
 * holds it, and removeRequest() ends that. Listeners and callbacks may delete the client, so code
 * that runs after them first checks a QPointer to it. Connections are retired and pruned later
 * from the event loop, because closing one can happen inside a signal of its own reply.
 */
#include "network/AMFLoader.h"

#include "core/LogText.h"
#include "network/Loose.h"
#include "network/amf/AmfReader.h"
#include "network/amf/AmfWriter.h"

#include <QDateTime>
#include <QHostAddress>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

#include <algorithm>

Q_LOGGING_CATEGORY(lcRemote, "mirabind.remote", QtInfoMsg)

namespace {

// Used when no HTTP answer came, when a non-2xx answer was no packet, and when the call was never
// posted.
const QString ErrorConnecting = QStringLiteral("Error connecting to host");
// Used when the server answered with a 2xx status but the body is no remoting packet, for example
// an HTML page sent with status 200.
const QString InvalidRoute = QStringLiteral("Invalid route to AMFPHP");

bool isLoopbackHost(const QString &host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

} // namespace

// One logical remoting connection: its own network manager (its TCP and TLS sessions) and the
// numbering of the calls sent on it.
struct AMFLoader::Connection
{
    std::unique_ptr<QNetworkAccessManager> manager;
    // Weak, so a reply that is still running doesn't keep its call alive after the client and the
    // caller have let go of it.
    QHash<QNetworkReply *, std::weak_ptr<AMFLoaderRequest>> replies;
    int nextResponse = 1;
};

// The timeout comes in seconds here and is kept in milliseconds (10 becomes 10000), while
// setTimeout() takes milliseconds. A refused address doesn't stop construction: each call then
// fails through failRequest().
AMFLoader::AMFLoader(const QString &gatewayURL, int timeout, QObject *parent)
    : EventDispatcher(parent)
    , gatewayURL(gatewayURL)
    , callTimeout(timeout * 1000)
    , m_endpoint(endpointFor(gatewayURL))
{
    if (m_endpoint.isEmpty())
        qWarning("AMFLoader: the gateway address is refused (it must be https, or http on loopback)");
    idleTimer.setInterval(30000);
    idleTimer.setSingleShot(false);
    idleTimer.setTimerType(Qt::PreciseTimer);
    connect(&idleTimer, &QTimer::timeout, this, &AMFLoader::onIdleTick);
    openConnection();
}

// Ends everything silently: no outcome is dispatched for calls still in flight.
// closeConnection(true) deals with the current connection, and the loop with earlier ones that
// were left to finish their replies.
AMFLoader::~AMFLoader()
{
    closeConnection(true);
    for (const auto &connection : m_retired) {
        for (auto it = connection->replies.begin(); it != connection->replies.end(); ++it) {
            // Disconnect first: abort() emits finished() at once, and onReplyFinished() would then
            // take entries out of the hash being walked.
            disconnect(it.key(), nullptr, this, nullptr);
            it.key()->abort();
        }
    }
    m_retired.clear();
    // Callers may hold requests longer than the client lives, so their listeners, which capture
    // the client, and their timers are taken off here.
    for (const AMFLoaderRequestPtr &request : std::as_const(pendingRequests)) {
        request->removeEventListeners(this);
        request->setTimeout(0);
    }
}

QUrl AMFLoader::endpointFor(const QString &gatewayURL)
{
    QUrl url(gatewayURL.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty())
        return {};
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("https") && !(scheme == QLatin1String("http") && isLoopbackHost(url.host())))
        return {};
    QString path = url.path();
    if (!path.endsWith(QLatin1String("/index.php"))) {
        while (path.endsWith(QLatin1Char('/')))
            path.chop(1);
        path += QStringLiteral("/index.php");
    }
    url.setPath(path);
    // A null string removes the query together with its "?"; the same goes for the fragment.
    url.setQuery(QString());
    url.setFragment(QString());
    return url;
}

void AMFLoader::setSslConfiguration(const QSslConfiguration &configuration)
{
    m_sslConfiguration = configuration;
    // Applied after the copy, so a configuration that turns peer verification off can't carry that
    // setting into the calls.
    m_sslConfiguration->setPeerVerifyMode(QSslSocket::VerifyPeer);
}

// Names are compared exactly, case included. Replacing keeps the header's place in the list, and
// the list isn't emptied by sending, so a header goes with every later call until its value is
// replaced.
void AMFLoader::addHeader(const QString &headerName, const QVariant &value)
{
    for (auto &header : headers) {
        if (header.first == headerName) {
            header.second = value;
            return;
        }
    }
    headers.append({headerName, value});
}

AMFLoaderRequestPtr AMFLoader::callMethod(const QString &method, const QVariantList &args)
{
    return send(method, args, {});
}

AMFLoaderRequestPtr AMFLoader::makeRequest(const QString &method, const QVariantList &args,
                                           AMFLoaderRequest::Callback callback)
{
    return send(method, args, std::move(callback));
}

void AMFLoader::openConnection()
{
    gateway = std::make_unique<Connection>();
    gateway->manager = std::make_unique<QNetworkAccessManager>();
    // Redirects aren't followed: a 3xx answer reaches onReplyFinished() like any other and, if its
    // body is no packet, ends the call with ErrorConnecting.
    gateway->manager->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

void AMFLoader::closeConnection(bool abortReplies)
{
    if (!gateway)
        return;
    // Moving the pointer out leaves gateway null, which is what makes isConnected() false and the
    // next send() open a new connection.
    std::unique_ptr<Connection> connection = std::move(gateway);
    if (abortReplies) {
        for (auto it = connection->replies.begin(); it != connection->replies.end(); ++it) {
            disconnect(it.key(), nullptr, this, nullptr);
            it.key()->abort();
        }
        connection->replies.clear();
    }
    // Never destroyed here: this may run inside a signal of its manager's reply.
    m_retired.push_back(std::move(connection));
    // Runs from the event loop, after the current signal has returned. A connection with replies
    // left survives this pass; onReplyFinished() schedules another one for each reply it takes
    // from a retired connection.
    QTimer::singleShot(0, this, &AMFLoader::pruneRetired);
}

void AMFLoader::pruneRetired()
{
    m_retired.erase(std::remove_if(m_retired.begin(), m_retired.end(),
                                   [](const std::unique_ptr<Connection> &c) { return c->replies.isEmpty(); }),
                    m_retired.end());
}

// The order matters: encode, post, announce ON_DATA_SENT, then arm the time-out and register the
// call. Outcomes of the transport arrive through the event loop, so they normally find the call
// registered by then.
AMFLoaderRequestPtr AMFLoader::send(const QString &method, const QVariantList &args,
                                    AMFLoaderRequest::Callback callback)
{
    // The idle closer or a failed reply may have retired the connection since the last call.
    if (!gateway)
        openConnection();

    auto request = std::make_shared<AMFLoaderRequest>(method, args, std::move(callback));
    const std::weak_ptr<AMFLoaderRequest> weakRequest = request;

    std::vector<AmfHeader> packetHeaders;
    // The call's id travels in this header, and the answer is expected to bring it back as
    // "requestID"; answersCall() compares the two.
    packetHeaders.push_back({QStringLiteral("request"), false,
                             AmfValue::map({{QStringLiteral("id"), request->requestID()}})});
    for (const auto &header : std::as_const(headers))
        packetHeaders.push_back({header.first, false, AmfValue::fromVariant(header.second)});
    AmfValue::List arguments;
    arguments.reserve(std::size_t(args.size()));
    for (const QVariant &arg : args)
        arguments.push_back(AmfValue::fromVariant(arg));
    // Gives "/1", "/2" and so on, starting again at 1 on each new connection. Answers are paired
    // by request id, not by this number.
    const QString responseUri = QLatin1Char('/') + QString::number(gateway->nextResponse++);
    const QByteArray packet = AmfWriter::requestPacket(packetHeaders, method, responseUri, arguments);

    if (m_endpoint.isEmpty() || packet.isEmpty()) {
        // Deferred because failRequest() ignores a call that isn't in requestsById yet, and this
        // one is added only at the end of send().
        if (packet.isEmpty())
            qWarning("AMFLoader: a call could not be encoded");
        // Failed before it left; reported once the caller has the request in hand.
        QTimer::singleShot(0, this, [this, weakRequest] { failRequest(weakRequest, ErrorConnecting); });
    } else {
        QNetworkRequest httpRequest(m_endpoint);
        httpRequest.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-amf"));
        if (m_endpoint.scheme() == QLatin1String("https")) {
            if (!m_sslConfiguration) {
                m_sslConfiguration = QSslConfiguration::defaultConfiguration();
                m_sslConfiguration->setPeerVerifyMode(QSslSocket::VerifyPeer);
            }
            httpRequest.setSslConfiguration(*m_sslConfiguration);
        }
        QNetworkReply *reply = gateway->manager->post(httpRequest, packet);
        gateway->replies.insert(reply, weakRequest);
        // Passing this as context drops the connection when the client is destroyed, so the lambda
        // can't run on a dead object.
        connect(reply, &QNetworkReply::finished, this, [this, reply] { onReplyFinished(reply); });
    }

    // Stays set after the call ends, since onFault() ties a fault without a known id to the latest
    // call sent.
    lastRequest = request;
    auto sent = std::make_shared<AMFLoaderEvent>(AMFLoaderEvent::ON_DATA_SENT);
    sent->setRequest(request);
    const QPointer<AMFLoader> self(this);
    dispatchEvent(AMFLoaderEvent::ON_DATA_SENT, QVariant::fromValue(sent));
    // A listener deleted the client: from here on only locals may be touched.
    if (!self)
        return request;

    // Captures the call weakly. The listener is stored in the request itself, so a shared pointer
    // here would make the request own itself and never be freed.
    request->addEventListener(AMFLoaderRequest::TIMED_OUT, this, [this, weakRequest](const Event &) {
        if (const AMFLoaderRequestPtr timedOut = weakRequest.lock())
            onRequestTimeout(timedOut);
    });
    request->setTimeout(callTimeout);
    pendingRequests.append(request);
    requestsById.insert(request->requestID(), request);
    // Starting a running timer restarts its period, so idle time is counted from the latest call.
    idleTimer.start();
    return request;
}

// Finds the call by its reply, first on the current connection and then on the retired ones, and
// takes the entry out so that the connection can be pruned.
void AMFLoader::onReplyFinished(QNetworkReply *reply)
{
    std::weak_ptr<AMFLoaderRequest> request;
    bool found = false;
    bool onCurrent = false;
    if (gateway && gateway->replies.contains(reply)) {
        request = gateway->replies.take(reply);
        found = onCurrent = true;
    } else {
        for (const auto &connection : m_retired) {
            if (connection->replies.contains(reply)) {
                request = connection->replies.take(reply);
                found = true;
                QTimer::singleShot(0, this, &AMFLoader::pruneRetired);
                break;
            }
        }
    }
    // The reply is still emitting finished(), so it can't be deleted directly.
    reply->deleteLater();
    if (!found)
        return;
    // A failed reply closes the connection it came on; the next call opens a new one.
    const auto failed = [&](const QString &errorString) {
        // Closes at most once per reply. After a first failure a listener may already have made a
        // new call and opened a new connection, which a second bad message in the same packet must
        // not close.
        if (onCurrent) {
            onCurrent = false;
            // Other replies on this connection keep running; aborting them would lose the outcomes
            // of their calls.
            closeConnection(false);
        }
        failRequest(request, errorString);
    };

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid()) {
        // No HTTP answer at all: refused, unreachable, TLS failure.
        failed(ErrorConnecting);
        return;
    }
    // The body is decoded whatever the HTTP status is, so a 500 that carries a valid packet is
    // treated as an answer. The status only picks the error text when decoding fails.
    const QByteArray body = reply->readAll();
    const auto packet = AmfReader::readPacket(body);
    if (!packet.ok()) {
        const int code = status.toInt();
        qWarning("AMFLoader: an answer with HTTP status %d is not a remoting packet (%s at byte %lld)", code,
                 qPrintable(LogText::escaped(packet.error)), qlonglong(packet.offset));
        failed(code >= 200 && code < 300 ? InvalidRoute : ErrorConnecting);
        return;
    }
    // A valid packet without messages answers nothing. The call fails with an empty error text,
    // which is logged as plain "failed".
    if (packet.value.messages.empty()) {
        failed(QString());
        return;
    }
    const QPointer<AMFLoader> self(this);
    for (const AmfMessage &message : packet.value.messages) {
        const bool result = message.targetUri.endsWith(QLatin1String("/onResult"));
        if (!result && !message.targetUri.endsWith(QLatin1String("/onStatus"))) {
            failed(QString());
        } else {
            // Handed on as the tree it arrived as: whoever needs Qt values makes them.
            const AnswerValue answer(message.body);
            // One call travels per reply: an answer on it that names no call, or another one,
            // still belongs to this call and ends it as a fault.
            if (const AMFLoaderRequestPtr own = request.lock(); own && !answersCall(answer, *own))
                onForeignAnswer(answer, result, own);
            else if (result)
                onResult(answer);
            else
                onFault(answer);
        }
        // The handlers run listeners and callbacks, which may have deleted the client before the
        // next message is read.
        if (!self)
            return;
    }
}

bool AMFLoader::answersCall(const AnswerValue &answer, const AMFLoaderRequest &request)
{
    const QVariant id = answer.value(QStringLiteral("requestID"));
    return answer.isValid() && Loose::truthy(id) && id.toString() == request.requestID();
}

void AMFLoader::onForeignAnswer(const AnswerValue &answer, bool result, const AMFLoaderRequestPtr &request)
{
    // Compared as pointers: the id must still lead to this very request.
    const bool inFlight = requestsById.value(request->requestID()) == request;
    if (!inFlight) {
        // The call has already ended (timed out): listeners hear the answer as any other.
        if (result)
            onResult(answer);
        else
            onFault(answer);
        return;
    }
    // Listeners hear "onFault" as for any answer without a known id, now tied to the call it
    // came back on, and the call's callback gets the same outcome.
    auto event = std::make_shared<AMFLoaderEvent>(
        AMFLoaderEvent::ON_FAULT, result ? AnswerValue(QVariantMap{{QStringLiteral("params"), answer.toVariant()}}) : answer);
    event->setRequest(request);
    request->setTimeout(0);
    logOutcome(*request, "answered without its request id");
    const QPointer<AMFLoader> self(this);
    dispatchOutcome(event);
    // A listener may have ended the call meanwhile; then its callback must not get a second
    // outcome.
    if (!self || requestsById.value(request->requestID()) != request)
        return;
    request->setReturned(event);
    if (self)
        removeRequest(request);
}

void AMFLoader::dispatchOutcome(const AMFLoaderEventPtr &event)
{
    dispatchEvent(event->type(), QVariant::fromValue(event));
}

// Hands a result to the call its id names. Results without an id go out as ON_FAULT without a
// request, and those whose id is unknown or has timed out are dropped.
void AMFLoader::onResult(const AnswerValue &answer)
{
    const QVariant id = answer.value(QStringLiteral("requestID"));
    if (!answer.isValid() || !Loose::truthy(id)) {
        qCWarning(lcRemote, "an answer without a request id arrived");
        auto event = std::make_shared<AMFLoaderEvent>(AMFLoaderEvent::ON_FAULT,
                                                      QVariantMap{{QStringLiteral("params"), answer.toVariant()}});
        dispatchOutcome(event);
        return;
    }
    const QString requestID = id.toString();
    if (ignoreTimedOutResponses && timedOutRequests.contains(requestID))
        return;
    const AMFLoaderRequestPtr request = requestsById.value(requestID);
    if (!request)
        return;
    auto event = std::make_shared<AMFLoaderEvent>(AMFLoaderEvent::ON_DATA_LOADED, answer);
    event->setRequest(request);
    // An answer with a false status is still dispatched as ON_DATA_LOADED; listeners tell it apart
    // by the event's success flag.
    logOutcome(*request, event->success ? "answered" : "answered with status false");
    const QPointer<AMFLoader> self(this);
    request->setReturned(event);
    if (!self)
        return;
    dispatchOutcome(event);
    if (self)
        removeRequest(request);
}

// A fault that names a call in flight ends it with ON_DATA_ERROR. Any other goes out as ON_FAULT
// carrying lastRequest, which may be null, and ends no call.
void AMFLoader::onFault(const AnswerValue &fault)
{
    const QVariant id = fault.value(QStringLiteral("requestID"));
    const AMFLoaderRequestPtr request =
        Loose::truthy(id) ? requestsById.value(id.toString()) : AMFLoaderRequestPtr();
    if (!request) {
        qCWarning(lcRemote, "a gateway fault named no call in flight");
        auto event = std::make_shared<AMFLoaderEvent>(AMFLoaderEvent::ON_FAULT, fault);
        event->setRequest(lastRequest);
        dispatchOutcome(event);
        return;
    }
    auto event = std::make_shared<AMFLoaderEvent>(AMFLoaderEvent::ON_DATA_ERROR, fault);
    event->setRequest(request);
    // Stopped before the listeners run, so the call can't also time out while they are busy.
    request->setTimeout(0);
    logOutcome(*request, "failed with a gateway fault");
    const QPointer<AMFLoader> self(this);
    dispatchOutcome(event);
    if (!self)
        return;
    request->setReturned(event);
    if (self)
        removeRequest(request);
}

// Runs from the request's TIMED_OUT event, by which time its callback has been served, so
// setReturned() isn't called here. The HTTP reply isn't aborted and may still finish later.
void AMFLoader::onRequestTimeout(const AMFLoaderRequestPtr &request)
{
    request->removeEventListeners(this);
    // Recorded before the listeners run, so that onResult() already drops a late answer when
    // ignoreTimedOutResponses is set.
    timedOutRequests.insert(request->requestID());
    logOutcome(*request, "timed out");
    auto event = std::make_shared<AMFLoaderEvent>(
        AMFLoaderEvent::ON_DATA_TIMEOUT,
        QVariantMap{{QStringLiteral("method"), request->method()},
                    {QStringLiteral("requestID"), request->requestID()},
                    {QStringLiteral("params"), request->params()}});
    event->setRequest(request);
    const QPointer<AMFLoader> self(this);
    dispatchOutcome(event);
    if (self)
        removeRequest(request);
}

// A failure of the transport ends the call whose reply failed; other calls in flight keep
// their own replies and time-outs.
void AMFLoader::failRequest(const std::weak_ptr<AMFLoaderRequest> &weakRequest, const QString &errorString)
{
    const AMFLoaderRequestPtr request = weakRequest.lock();
    if (!request || requestsById.value(request->requestID()) != request)
        return;
    auto event = std::make_shared<AMFLoaderEvent>(AMFLoaderEvent::ON_DATA_ERROR);
    event->setRequest(request);
    // No envelope exists for a transport failure, so the arguments and the error text are filled
    // in by hand.
    event->params = request->params();
    event->errorString = errorString;
    request->setTimeout(0);
    // The error texts here are the client's own, never the server's.
    logOutcome(*request, errorString.isEmpty() ? QByteArray("failed") : ("failed: " + errorString.toUtf8()));
    const QPointer<AMFLoader> self(this);
    dispatchOutcome(event);
    if (!self)
        return;
    if (requestsById.value(request->requestID()) == request) {
        request->setReturned(event);
        if (self)
            removeRequest(request);
    }
}

// One line per call for whoever reads the trace log: its method, outcome and time, never what it
// carried or what came back.
void AMFLoader::logOutcome(const AMFLoaderRequest &request, const QByteArray &outcome) const
{
    // Wall-clock time can be set back during a call; the clamp then logs 0 rather than a negative
    // time.
    const qint64 elapsed = qMax<qint64>(0, QDateTime::currentMSecsSinceEpoch() - request.requestTime());
    qCInfo(lcRemote, "%s %s after %lld ms", qPrintable(LogText::escaped(request.method())), outcome.constData(),
           qlonglong(elapsed));
}

// Pass a pointer held outside pendingRequests and requestsById: the reference is used again after
// the list entry is gone, and an element of the list would be destroyed by then.
void AMFLoader::removeRequest(const AMFLoaderRequestPtr &request)
{
    request->removeEventListeners(this);
    pendingRequests.removeOne(request);
    if (requestsById.value(request->requestID()) == request)
        requestsById.remove(request->requestID());
}

// The timer repeats, so a tick that finds calls in flight leaves the connection alone and the next
// tick looks again. Once none are left, only replies of calls that have already ended can be
// aborted.
void AMFLoader::onIdleTick()
{
    if (!pendingRequests.isEmpty())
        return;
    closeConnection(true);
    idleTimer.stop();
}
