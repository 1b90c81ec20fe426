#pragma once

#include "network/AnswerValue.h"

#include <QMetaType>
#include <QString>
#include <QVariant>

#include <limits>
#include <memory>

class AMFLoaderRequest;
struct Event;

// The outcome of one remote call as listeners and callbacks see it: the gateway's answer
// envelope unpacked, tied back to the request it answers. Shared, so that a callback and the
// client's listeners can see the very same outcome.
class AMFLoaderEvent
{
public:
    static inline const QString ON_DATA_SENT = QStringLiteral("onDataSent");
    static inline const QString ON_DATA_LOADED = QStringLiteral("onDataLoaded");
    static inline const QString ON_DATA_ERROR = QStringLiteral("onDataError");
    static inline const QString ON_DATA_TIMEOUT = QStringLiteral("onDataTimeout");
    static inline const QString ON_FAULT = QStringLiteral("onFault");
    static inline const QString ON_CREATED = QStringLiteral("onCreated");

    explicit AMFLoaderEvent(const QString &type, const QVariant &response = {});
    // An outcome read from the answer as it arrived (its tree, from the client).
    AMFLoaderEvent(const QString &type, const AnswerValue &response);

    // The outcome carried by an event of the client (its data), or null.
    static std::shared_ptr<AMFLoaderEvent> from(const Event &event);

    QString type() const { return m_type; }

    QString requestID;
    QString serviceCalled;
    QString methodCalled;
    bool hasExpired = false;
    bool hasErrored = false;
    bool success = false;
    // The envelope's "params"; a part of the answer's tree when the outcome came as one.
    AnswerValue params;
    QVariantList errors;
    QString errorString;
    QString message;
    double serverTime = std::numeric_limits<double>::quiet_NaN();

    std::shared_ptr<AMFLoaderRequest> request() const { return m_request; }
    // The request's id and call names replace those of the envelope.
    void setRequest(const std::shared_ptr<AMFLoaderRequest> &request);

    QVariant response() const { return m_response.toVariant(); }
    void setResponse(const QVariant &response);
    void setResponse(const AnswerValue &response);

private:
    void readEnvelope();

    QString m_type;
    std::shared_ptr<AMFLoaderRequest> m_request;
    AnswerValue m_response;
};

using AMFLoaderEventPtr = std::shared_ptr<AMFLoaderEvent>;
Q_DECLARE_METATYPE(AMFLoaderEventPtr)
