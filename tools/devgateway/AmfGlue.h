#pragma once

#include "GatewayCall.h"
#include "GatewayDispatcher.h"

#include <QByteArray>
#include <QList>

// The only place that knows the wire format: remoting packets in, answer packets out.
namespace amfglue {

struct DecodedRequest
{
    QList<GatewayCall> calls; // one per message, in order
    QString error;            // empty when the packet was read
};

DecodedRequest decodeRequest(const QByteArray &packet);

// One answer message per call, to "<responseUri>/onResult" or "/onStatus" for a fault.
QByteArray encodeAnswers(const QList<QPair<QString, GatewayAnswer>> &answers);

} // namespace amfglue
