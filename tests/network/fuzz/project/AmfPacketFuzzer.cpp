#include "network/amf/AmfReader.h"
#include "network/amf/AmfWriter.h"
#include "network/AnswerValue.h"

#include <cstddef>
#include <cstdint>

namespace {

// The client reads answers member by member from their tree: each reading must be the one of
// the Qt form, two levels down (the envelope and its params).
void readAsTheClientDoes(const AmfValue &body, int depth = 0)
{
    static const QString keys[] = {QStringLiteral("requestID"), QStringLiteral("status"), QStringLiteral("params"),
                                   QStringLiteral("sets"), QStringLiteral("set"), QStringLiteral("0")};
    const AnswerValue answer(body);
    const QVariantMap qt = body.toVariant().toMap();
    if (answer.isValid() != body.toVariant().isValid())
        __builtin_trap();
    for (const QString &key : keys) {
        // Compared as trees, where NaN equals NaN.
        if (answer.contains(key) != qt.contains(key)
            || AmfValue::fromVariant(answer.value(key)) != AmfValue::fromVariant(qt.value(key)))
            __builtin_trap();
        if (depth < 1)
            readAsTheClientDoes(body.value(key), depth + 1);
    }
}

} // namespace

// The first byte picks the reader: a whole packet, or a single value in AMF0 or AMF3. Any bytes
// must end with a value or an error; what is read must survive being converted and read as the
// client reads answers (and a packet being written and read again).
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArrayView bytes(reinterpret_cast<const char *>(data) + 1, qsizetype(size - 1));
    switch (data[0] % 3) {
    case 1: {
        const auto value = AmfReader::readAmf0(bytes);
        if (value.ok())
            (void)value.value.toVariant();
        return 0;
    }
    case 2: {
        const auto value = AmfReader::readAmf3(bytes);
        if (value.ok())
            (void)value.value.toVariant();
        return 0;
    }
    default:
        break;
    }
    const auto packet = AmfReader::readPacket(bytes);
    if (!packet.ok())
        return 0;
    for (const AmfMessage &message : packet.value.messages) {
        const QVariant variant = message.body.toVariant();
        readAsTheClientDoes(message.body);
        const QByteArray written = AmfWriter::answerPacket({{message.targetUri, message.responseUri, message.body}});
        if (!written.isEmpty()) {
            const auto again = AmfReader::readPacket(written);
            if (!again.ok() || again.value.messages.size() != 1)
                __builtin_trap();
        }
        (void)variant;
    }
    for (const AmfHeader &header : packet.value.headers)
        (void)header.value.toVariant();
    return 0;
}
