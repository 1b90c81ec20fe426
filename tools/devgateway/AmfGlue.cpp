/*
 * Translates between AMF packets and the gateway's own call and answer types. decodeRequest turns
 * each message into a GatewayCall, and encodeAnswers turns each answer back into a message
 * addressed by the call's response URI. Neither keeps any state.
 */
#include "AmfGlue.h"

#include "network/amf/AmfReader.h"
#include "network/amf/AmfWriter.h"

namespace amfglue {

DecodedRequest decodeRequest(const QByteArray &packet)
{
    DecodedRequest decoded;
    const auto read = AmfReader::readPacket(packet);
    if (!read.ok()) {
        decoded.error = read.error;
        return decoded;
    }
    if (read.value.messages.empty()) {
        decoded.error = QStringLiteral("the packet holds no call");
        return decoded;
    }
    // Headers belong to the packet, so each call gets the same map; of two headers with one name
    // the later wins.
    QVariantMap headers;
    for (const AmfHeader &header : read.value.headers)
        headers.insert(header.name, header.value.toVariant());
    for (const AmfMessage &message : read.value.messages) {
        GatewayCall call;
        call.target = message.targetUri;
        call.responseUri = message.responseUri;
        call.headers = headers;
        if (message.body.isList()) {
            for (const AmfValue &argument : message.body.toList())
                call.arguments.append(argument.toVariant());
        } else {
            // The call stays in the list, marked, so that it can still be answered in its place.
            call.argumentsReadable = false;
        }
        decoded.calls.append(call);
    }
    return decoded;
}

QByteArray encodeAnswers(const QList<QPair<QString, GatewayAnswer>> &answers)
{
    std::vector<AmfMessage> messages;
    for (const auto &[responseUri, answer] : answers) {
        // A call without a response URI is answered under "/1", so the target is never built from
        // an empty one.
        const QString uri = responseUri.isEmpty() ? QStringLiteral("/1") : responseUri;
        messages.push_back({answer.fault ? AmfWriter::statusTarget(uri) : AmfWriter::resultTarget(uri),
                            QStringLiteral("null"), AmfValue::fromVariant(answer.body)});
    }
    return AmfWriter::answerPacket(messages);
}

} // namespace amfglue
