/*
 * Unpacks an answer envelope into the plain fields that listeners and callbacks read. Both
 * constructors and both setResponse() overloads end in readEnvelope(), and setRequest() then lays
 * the request's own id and call names over what the envelope said, so it belongs after the
 * response.
 */
#include "network/AMFLoaderEvent.h"

#include "network/Loose.h"

#include "core/EventDispatcher.h"
#include "network/AMFLoaderRequest.h"

#include <cmath>

// The type alone decides the flags: a time-out sets hasExpired but not hasErrored. Without a valid
// response the fields keep their defaults, such as NaN for serverTime.
AMFLoaderEvent::AMFLoaderEvent(const QString &type, const QVariant &response)
    : hasExpired(type == ON_DATA_TIMEOUT)
    , hasErrored(type == ON_DATA_ERROR || type == ON_FAULT)
    , m_type(type)
{
    if (response.isValid())
        setResponse(response);
}

// Gives null when the event's data holds something else, because value() then returns a
// default-made pointer.
AMFLoaderEventPtr AMFLoaderEvent::from(const Event &event)
{
    return event.data.value<AMFLoaderEventPtr>();
}

AMFLoaderEvent::AMFLoaderEvent(const QString &type, const AnswerValue &response)
    : AMFLoaderEvent(type)
{
    if (response.isValid())
        setResponse(response);
}

void AMFLoaderEvent::setResponse(const QVariant &response)
{
    m_response = response;
    readEnvelope();
}

void AMFLoaderEvent::setResponse(const AnswerValue &response)
{
    m_response = response;
    readEnvelope();
}

// Member by member, so that a tree's "params" stays a tree until someone asks for Qt values.
void AMFLoaderEvent::readEnvelope()
{
    const AnswerValue &r = m_response;
    params = r.member(QStringLiteral("params"));
    success = Loose::truthy(r.value(QStringLiteral("status")));
    // A missing "curtime" gives NaN, not 0.
    serverTime = Loose::toNumber(r.value(QStringLiteral("curtime")));

    const QVariant paramsMethod = params.value(QStringLiteral("method"));
    // A name inside "params" wins over the one on the envelope itself.
    methodCalled = params.isValid() && Loose::truthy(paramsMethod) ? paramsMethod.toString()
                                                               : r.value(QStringLiteral("method")).toString();
    const QVariant paramsService = params.value(QStringLiteral("service"));
    const QVariant service = r.value(QStringLiteral("service"));
    serviceCalled = Loose::truthy(paramsService) ? paramsService.toString() : Loose::truthy(service) ? service.toString() : QString();

    const QVariant id = r.value(QStringLiteral("requestID"));
    // Without an id the earlier requestID stays, while fields such as success and errors are
    // overwritten on every reading.
    if (Loose::truthy(id))
        requestID = id.toString();
    const QVariant text = params.value(QStringLiteral("message"));
    if (params.isValid() && Loose::truthy(text))
        message = text.toString();

    errors = r.value(QStringLiteral("errors")).toList();
    QStringList texts;
    texts.reserve(errors.size());
    for (const QVariant &error : std::as_const(errors))
        texts << error.toString();
    errorString = texts.join(QLatin1Char(' '));
}

// "Users.login" gives service "Users" and method "login"; further pieces are ignored. "ping" sets
// only the method and leaves the service as it was. A null request clears the link but keeps the
// names.
void AMFLoaderEvent::setRequest(const std::shared_ptr<AMFLoaderRequest> &request)
{
    m_request = request;
    if (!request)
        return;
    requestID = request->requestID();
    const QStringList pieces = request->method().split(QLatin1Char('.'));
    if (pieces.size() >= 2) {
        serviceCalled = pieces.at(0);
        methodCalled = pieces.at(1);
    } else {
        methodCalled = pieces.value(0);
    }
}
