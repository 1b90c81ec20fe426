#include "network/amf/AmfReader.h"
#include "network/amf/AmfWriter.h"

#include <cstddef>
#include <cstdint>

// Any bytes: the reader must end with a packet or an error. A packet it reads must survive being
// converted and written again.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const auto packet = AmfReader::readPacket(bytes);
    if (!packet.ok())
        return 0;
    for (const AmfMessage &message : packet.value.messages) {
        const QVariant variant = message.body.toVariant();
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
