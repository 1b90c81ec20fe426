#include "network/AMFLoaderEvent.h"

#include "core/EventDispatcher.h"
#include "network/AMFLoaderRequest.h"

#include <cmath>

AMFLoaderEvent::AMFLoaderEvent(const QString &type, const QVariant &response)
    : hasExpired(type == ON_DATA_TIMEOUT)
    , hasErrored(type == ON_DATA_ERROR || type == ON_FAULT)
    , m_type(type)
{
    if (response.isValid())
        setResponse(response);
}

AMFLoaderEventPtr AMFLoaderEvent::from(const Event &event)
{
    return event.data.value<AMFLoaderEventPtr>();
}

bool AMFLoaderEvent::isTruthy(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return false;
    switch (value.metaType().id()) {
    case QMetaType::Nullptr:
        return false;
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = value.toDouble();
        return d != 0 && !std::isnan(d);
    }
    case QMetaType::QString:
        return !value.toString().isEmpty();
    default:
        return true;
    }
}

double AMFLoaderEvent::toNumber(const QVariant &value)
{
    if (!value.isValid())
        return std::numeric_limits<double>::quiet_NaN();
    switch (value.metaType().id()) {
    case QMetaType::Nullptr:
        return 0;
    case QMetaType::Bool:
        return value.toBool() ? 1 : 0;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return value.toDouble();
    case QMetaType::QString: {
        const QString text = value.toString().trimmed();
        if (text.isEmpty())
            return 0;
        bool ok = false;
        const double d = text.toDouble(&ok);
        return ok ? d : std::numeric_limits<double>::quiet_NaN();
    }
    default:
        return std::numeric_limits<double>::quiet_NaN();
    }
}

void AMFLoaderEvent::setResponse(const QVariant &response)
{
    m_response = response;
    const QVariantMap r = response.toMap();
    params = r.value(QStringLiteral("params"));
    success = isTruthy(r.value(QStringLiteral("status")));
    serverTime = toNumber(r.value(QStringLiteral("curtime")));

    const QVariantMap p = params.toMap();
    const QVariant paramsMethod = p.value(QStringLiteral("method"));
    methodCalled = params.isValid() && isTruthy(paramsMethod) ? paramsMethod.toString()
                                                               : r.value(QStringLiteral("method")).toString();
    const QVariant paramsService = p.value(QStringLiteral("service"));
    const QVariant service = r.value(QStringLiteral("service"));
    serviceCalled = isTruthy(paramsService) ? paramsService.toString() : isTruthy(service) ? service.toString() : QString();

    const QVariant id = r.value(QStringLiteral("requestID"));
    if (isTruthy(id))
        requestID = id.toString();
    const QVariant text = p.value(QStringLiteral("message"));
    if (params.isValid() && isTruthy(text))
        message = text.toString();

    errors = r.value(QStringLiteral("errors")).toList();
    QStringList texts;
    texts.reserve(errors.size());
    for (const QVariant &error : std::as_const(errors))
        texts << error.toString();
    errorString = texts.join(QLatin1Char(' '));
}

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
