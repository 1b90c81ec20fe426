#pragma once

#include "core/EventDispatcher.h"
#include "network/AMFLoaderEvent.h"

#include <QString>
#include <QVariantList>

#include <functional>
#include <memory>

class QTimer;

// One remote call in flight: its name, arguments, id, the time it was made, its own time-out
// timer and an optional callback for its outcome.
class AMFLoaderRequest : public EventDispatcher, public std::enable_shared_from_this<AMFLoaderRequest>
{
    Q_OBJECT

public:
    using Callback = std::function<void(const AMFLoaderEventPtr &)>;

    // Dispatched on the request itself when its timer runs out (after its callback ran).
    static inline const QString TIMED_OUT = QStringLiteral("request_timed_out");

    explicit AMFLoaderRequest(const QString &method, const QVariantList &params = {}, Callback callback = {});
    ~AMFLoaderRequest() override;

    QString requestID() const { return m_requestID; }
    // Milliseconds since the Unix epoch.
    qint64 requestTime() const { return m_requestTime; }
    QString method() const { return m_method; }
    QVariantList params() const { return m_params; }
    bool hasCallback() const { return bool(m_callback); }

    // 0 stops the timer; otherwise (re)starts it, with the delay of its first arming.
    void setTimeout(int timeout = 10000);
    // The outcome arrived: stops the timer, then hands the outcome to the callback.
    void setReturned(const AMFLoaderEventPtr &event);

    // HMAC-SHA-256 under the method name of "<method>.<requestTime>.<argumentCount><random>",
    // in Base64 without "+", "/" and "=".
    static QString makeRequestID(const QString &method, qint64 requestTime, qsizetype argumentCount, int random);

protected:
    std::unique_ptr<QTimer> m_timer;
    Callback m_callback;

private:
    void onTimerExpired();

    QString m_requestID;
    qint64 m_requestTime = 0;
    QString m_method;
    QVariantList m_params;
};

using AMFLoaderRequestPtr = std::shared_ptr<AMFLoaderRequest>;
