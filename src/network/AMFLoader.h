#pragma once

#include "core/AppConfig.h"
#include "core/EventDispatcher.h"
#include "network/AMFLoaderEvent.h"
#include "network/AMFLoaderRequest.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QSet>
#include <QSslConfiguration>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <QVariant>

#include <memory>
#include <optional>
#include <vector>

class QNetworkAccessManager;
class QNetworkReply;

// The single remote-call client. Each call is one HTTP POST of a remoting packet to
// "<gateway>/index.php" with the call headers; answers are paired with their calls by request id
// and every outcome goes to the call's callback and to the client's listeners, in the order that
// callers rely on (callback first for results and time-outs, listeners first for errors).
class AMFLoader : public EventDispatcher
{
    Q_OBJECT

public:
    // timeout: seconds before a call times out.
    explicit AMFLoader(const QString &gatewayURL = AppConfig::instance().gateway(), int timeout = 10,
                       QObject *parent = nullptr);
    ~AMFLoader() override;

    // Stores a call header, replacing an earlier one of that name; it travels with the next call.
    void addHeader(const QString &headerName, const QVariant &value);
    // Sends the call; its outcome reaches callers only as events on the client.
    AMFLoaderRequestPtr callMethod(const QString &method, const QVariantList &args = {});
    // Sends the call; the callback receives its outcome as well.
    AMFLoaderRequestPtr makeRequest(const QString &method, const QVariantList &args = {},
                                    AMFLoaderRequest::Callback callback = {});

    // Milliseconds armed for each new call; a change applies to later calls only.
    int timeout() const { return callTimeout; }
    void setTimeout(int timeout) { callTimeout = timeout; }

    bool ignoreTimedOutResponses = true;
    bool isDebug = false;

    // Where calls are posted; empty when the gateway address is refused (https only, plain http
    // on loopback).
    QUrl endpoint() const { return m_endpoint; }
    static QUrl endpointFor(const QString &gatewayURL);
    // TLS settings for the calls, such as an extra CA; peers are always verified.
    void setSslConfiguration(const QSslConfiguration &configuration);
    // The idle closer's period; 30 seconds unless changed.
    void setIdleInterval(int msecs) { idleTimer.setInterval(msecs); }
    bool isConnected() const { return bool(gateway); }

protected:
    struct Connection;

    void onResult(const AnswerValue &answer);
    void onFault(const AnswerValue &fault);
    void onRequestTimeout(const AMFLoaderRequestPtr &request);

    std::unique_ptr<Connection> gateway;
    QString gatewayURL;
    QList<QPair<QString, QVariant>> headers;
    QHash<QString, AMFLoaderRequestPtr> requestsById;
    QList<AMFLoaderRequestPtr> pendingRequests;
    QSet<QString> timedOutRequests;
    AMFLoaderRequestPtr lastRequest;
    int callTimeout = 10000;
    QTimer idleTimer;

private:
    AMFLoaderRequestPtr send(const QString &method, const QVariantList &args, AMFLoaderRequest::Callback callback);
    void openConnection();
    // Retires the connection: later calls open a new one. With abortReplies its replies in
    // flight are dropped silently; otherwise they run to their end.
    void closeConnection(bool abortReplies);
    void pruneRetired();
    void onReplyFinished(QNetworkReply *reply);
    static bool answersCall(const AnswerValue &answer, const AMFLoaderRequest &request);
    void onForeignAnswer(const AnswerValue &answer, bool result, const AMFLoaderRequestPtr &request);
    void failRequest(const std::weak_ptr<AMFLoaderRequest> &request, const QString &errorString);
    void removeRequest(const AMFLoaderRequestPtr &request);
    void logOutcome(const AMFLoaderRequest &request, const QByteArray &outcome) const;
    void onIdleTick();
    void dispatchOutcome(const AMFLoaderEventPtr &event);

    QUrl m_endpoint;
    // Taken from the system's defaults at the first https call: reading them loads the TLS
    // library, which a start that calls nothing (or calls over loopback http) needn't wait for.
    std::optional<QSslConfiguration> m_sslConfiguration;
    std::vector<std::unique_ptr<Connection>> m_retired;
};
