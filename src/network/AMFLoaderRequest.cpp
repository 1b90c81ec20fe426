/*
 * Carries a remote call from its creation to its outcome. The id is computed once, in the
 * constructor. An answer enters through setReturned, which stops the timer before it calls back;
 * an expiry enters through onTimerExpired, which builds a time-out outcome for the callback and
 * then dispatches TIMED_OUT. Both lock a shared pointer to the request while they run, which needs
 * the request to be owned by a shared_ptr.
 */
#include "network/AMFLoaderRequest.h"

#include "utils/MathUtils.h"

#include <QDateTime>
#include <QMessageAuthenticationCode>
#include <QTimer>

#include <cmath>

AMFLoaderRequest::AMFLoaderRequest(const QString &method, const QVariantList &params, Callback callback)
    : m_callback(std::move(callback))
    , m_requestTime(QDateTime::currentMSecsSinceEpoch())
    , m_method(method)
    , m_params(params)
{
    m_requestID = makeRequestID(m_method, m_requestTime, m_params.size(), int(MathUtils::randRange(1000, 9999)));
}

// Defined here because the header only forward-declares QTimer, and destroying the unique_ptr
// needs the complete type.
AMFLoaderRequest::~AMFLoaderRequest() = default;

QString AMFLoaderRequest::makeRequestID(const QString &method, qint64 requestTime, qsizetype argumentCount, int random)
{
    const QByteArray key = method.toUtf8();
    // No dot separates the last two numbers: method "Items.load" at time 1000 with 2 arguments and
    // random 1234 gives "Items.load.1000.21234".
    const QByteArray message = (method + QLatin1Char('.') + QString::number(requestTime) + QLatin1Char('.')
                                + QString::number(argumentCount) + QString::number(random))
                                   .toUtf8();
    QByteArray id = QMessageAuthenticationCode::hash(message, key, QCryptographicHash::Sha256).toBase64();
    id.replace('+', QByteArray()).replace('/', QByteArray()).replace('=', QByteArray());
    return QString::fromLatin1(id);
}

void AMFLoaderRequest::setTimeout(int timeout)
{
    if (timeout == 0) {
        // The stopped timer is kept, so a later non-zero call starts it again with its old
        // interval.
        if (m_timer)
            m_timer->stop();
        return;
    }
    if (!m_timer) {
        m_timer = std::make_unique<QTimer>();
        m_timer->setSingleShot(true);
        m_timer->setTimerType(Qt::PreciseTimer); // a coarse timer may end a call 5% early
        m_timer->setInterval(timeout);
        connect(m_timer.get(), &QTimer::timeout, this, &AMFLoaderRequest::onTimerExpired);
    }
    m_timer->start();
}

void AMFLoaderRequest::setReturned(const AMFLoaderEventPtr &event)
{
    // Stopping first keeps a slow callback that runs an event loop from also seeing the call time
    // out.
    if (m_timer)
        m_timer->stop();
    if (m_callback) {
        // Keep the request alive for the callback, which may end the last reference to it.
        const AMFLoaderRequestPtr self = weak_from_this().lock();
        const Callback callback = m_callback;
        callback(event);
    }
}

void AMFLoaderRequest::onTimerExpired()
{
    // Held to the end of the method, since the callback may drop the last outside reference and
    // dispatchEvent still needs the object.
    const AMFLoaderRequestPtr self = weak_from_this().lock();
    m_timer->stop();
    if (m_callback) {
        auto event = std::make_shared<AMFLoaderEvent>(
            AMFLoaderEvent::ON_DATA_TIMEOUT,
            QVariantMap{{QStringLiteral("method"), m_method},
                        {QStringLiteral("requestID"), m_requestID},
                        {QStringLiteral("params"), m_params}});
        event->setRequest(self);
        const Callback callback = m_callback;
        callback(event);
    }
    dispatchEvent(TIMED_OUT);
}
