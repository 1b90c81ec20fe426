/*
 * Walks the framing of a remoting packet: version, counted headers, then counted messages. One
 * decoder steps through names and lengths, while each header value and message body gets a decoder
 * of its own, limited to its bytes, so reference tables start empty for each. Values are always
 * entered as AMF0; AMF3 content in a packet is reached through the AMF0 switch marker. The first
 * error ends the read and discards what was gathered so far.
 */
#include "network/amf/AmfReader.h"

#include "network/amf/AmfDecoder.h"

namespace {

using AmfDecoder::Decoder;

// The value stays default-constructed, so a caller never receives a half-read packet or tree along
// with an error.
template<typename T>
AmfReader::Result<T> failure(const QString &error, qsizetype offset)
{
    AmfReader::Result<T> result;
    result.error = error;
    result.offset = offset;
    return result;
}

// Reads one header value or message body of `length` bytes (0xFFFFFFFF: unknown, up to the end).
bool readFramedValue(Decoder &framing, const char *data, qsizetype size, quint32 length, AmfValue &out,
                     QString &error, qsizetype &errorOffset)
{
    const qsizetype start = framing.position();
    const qsizetype rest = size - start;
    const bool unknown = length == 0xFFFFFFFFu;
    if (!unknown && qsizetype(length) > rest) {
        error = QStringLiteral("value of %1 bytes, %2 left").arg(length).arg(rest);
        errorOffset = start;
        return false;
    }
    const qsizetype span = unknown ? rest : qsizetype(length);
    // Passing `start` as the base makes error offsets count from the beginning of the packet: a
    // fault 5 bytes into a value that starts at 40 is reported at 45.
    Decoder value(data + start, span, start);
    out = value.readAmf0();
    if (value.failed()) {
        error = value.error();
        errorOffset = value.errorOffset();
        return false;
    }
    // A known length is trusted for framing: the next part starts right after it.
    const qsizetype consumed = unknown ? value.position() : span;
    // The framing decoder has not moved while the value was read, so it has to step over it here.
    // If a value of length 10 ends after 7 bytes, the next part is still read from start + 10;
    // with an unknown length it is read from start + 7.
    return framing.skip(consumed);
}

// One value read by the decoder's reader for that encoding; bytes after it are left unread.
template<typename Read>
AmfReader::Result<AmfValue> readOneValue(QByteArrayView data, Read read)
{
    Decoder decoder(data.data(), data.size(), 0);
    AmfReader::Result<AmfValue> result;
    result.value = read(decoder);
    if (decoder.failed())
        return failure<AmfValue>(decoder.error(), decoder.errorOffset());
    // On success the offset is the number of bytes used, so a caller can tell whether any input
    // follows the value.
    result.offset = decoder.position();
    return result;
}

} // namespace

AmfReader::Result<AmfPacket> AmfReader::readPacket(QByteArrayView bytes)
{
    const char *data = bytes.data();
    const qsizetype size = bytes.size();
    Decoder framing(data, size, 0);
    AmfPacket packet;
    quint16 headerCount = 0;
    if (!framing.readU16(packet.version) || !framing.readU16(headerCount))
        return failure<AmfPacket>(framing.error(), framing.errorOffset());
    // Other versions are refused before any count is acted on, with offset 0 since the version is
    // the first field.
    if (packet.version != 0 && packet.version != 3)
        return failure<AmfPacket>(QStringLiteral("not a remoting packet (version %1)").arg(packet.version), 0);

    QString error;
    qsizetype errorOffset = 0;
    for (quint16 i = 0; i < headerCount; ++i) {
        AmfHeader header;
        quint8 mustUnderstand = 0;
        quint32 length = 0;
        if (!framing.readShortString(header.name) || !framing.readU8(mustUnderstand) || !framing.readU32(length))
            return failure<AmfPacket>(framing.error(), framing.errorOffset());
        header.mustUnderstand = mustUnderstand != 0;
        if (!readFramedValue(framing, data, size, length, header.value, error, errorOffset))
            return failure<AmfPacket>(error, errorOffset);
        packet.headers.push_back(std::move(header));
    }

    // The message count comes right after the last header, so it can be found only once every
    // header has been stepped over.
    quint16 messageCount = 0;
    if (!framing.readU16(messageCount))
        return failure<AmfPacket>(framing.error(), framing.errorOffset());
    for (quint16 i = 0; i < messageCount; ++i) {
        AmfMessage message;
        quint32 length = 0;
        if (!framing.readShortString(message.targetUri) || !framing.readShortString(message.responseUri)
            || !framing.readU32(length))
            return failure<AmfPacket>(framing.error(), framing.errorOffset());
        if (!readFramedValue(framing, data, size, length, message.body, error, errorOffset))
            return failure<AmfPacket>(error, errorOffset);
        packet.messages.push_back(std::move(message));
    }

    Result<AmfPacket> result;
    result.value = std::move(packet);
    result.offset = framing.position();
    return result;
}

AmfReader::Result<AmfValue> AmfReader::readAmf0(QByteArrayView data)
{
    return readOneValue(data, [](Decoder &decoder) { return decoder.readAmf0(); });
}

AmfReader::Result<AmfValue> AmfReader::readAmf3(QByteArrayView data)
{
    return readOneValue(data, [](Decoder &decoder) { return decoder.readAmf3(); });
}
