#pragma once

#include "network/amf/AmfReader.h"

#include <QtEndian>

#include <cstring>
#include <memory>
#include <vector>

// The reader's decoding context, shared by its AMF0 half (AmfDecoderAmf0.cpp) and its AMF3 half
// (AmfDecoderAmf3.cpp); the packet framing is in AmfReader.cpp. Not for use outside the reader.
namespace AmfDecoder {

namespace amf0 {
enum Marker : quint8 {
    Number = 0x00,
    Boolean = 0x01,
    String = 0x02,
    Object = 0x03,
    MovieClip = 0x04,
    Null = 0x05,
    Undefined = 0x06,
    Reference = 0x07,
    EcmaArray = 0x08,
    ObjectEnd = 0x09,
    StrictArray = 0x0A,
    Date = 0x0B,
    LongString = 0x0C,
    Unsupported = 0x0D,
    RecordSet = 0x0E,
    XmlDocument = 0x0F,
    TypedObject = 0x10,
    Amf3Switch = 0x11,
};
}

namespace amf3 {
enum Marker : quint8 {
    Undefined = 0x00,
    Null = 0x01,
    False = 0x02,
    True = 0x03,
    Integer = 0x04,
    Double = 0x05,
    String = 0x06,
    XmlDocument = 0x07,
    Date = 0x08,
    Array = 0x09,
    Object = 0x0A,
    Xml = 0x0B,
    ByteArray = 0x0C,
    VectorInt = 0x0D,
    VectorUInt = 0x0E,
    VectorDouble = 0x0F,
    VectorObject = 0x10,
    Dictionary = 0x11,
};
}

struct Traits
{
    QString className;
    bool dynamic = false;
    std::vector<QString> sealedNames;
};

// A slot of an object reference table. A container takes its slot before its members are read
// (that is the wire's numbering) and is filled when complete; a reference to a slot still being
// filled is a cycle, which a tree cannot hold.
struct Slot
{
    AmfValue value;
    bool complete = false;
};

// One decoding context: a header value or a message body, with its reference tables.
class Decoder
{
public:
    Decoder(const char *data, qsizetype size, qsizetype base)
        : m_data(data)
        , m_size(size)
        , m_base(base)
    {
    }

    bool failed() const { return !m_error.isEmpty(); }
    const QString &error() const { return m_error; }
    qsizetype errorOffset() const { return m_errorOffset; }
    qsizetype position() const { return m_pos; }

    AmfValue readAmf0()
    {
        if (!enter())
            return {};
        AmfValue v = readAmf0Value();
        --m_depth;
        return v;
    }

    AmfValue readAmf3()
    {
        if (!enter())
            return {};
        AmfValue v = readAmf3Value();
        --m_depth;
        return v;
    }

    // Packet framing helpers.
    bool readU8(quint8 &out)
    {
        if (!need(1))
            return false;
        out = quint8(m_data[m_pos++]);
        return true;
    }

    bool readU16(quint16 &out)
    {
        if (!need(2))
            return false;
        out = qFromBigEndian<quint16>(m_data + m_pos);
        m_pos += 2;
        return true;
    }

    bool readU32(quint32 &out)
    {
        if (!need(4))
            return false;
        out = qFromBigEndian<quint32>(m_data + m_pos);
        m_pos += 4;
        return true;
    }

    bool readUtf8(qsizetype length, QString &out)
    {
        if (!need(length))
            return false;
        out = QString::fromUtf8(m_data + m_pos, length);
        m_pos += length;
        return true;
    }

    bool skip(qsizetype n)
    {
        if (!need(n))
            return false;
        m_pos += n;
        return true;
    }

    bool readShortString(QString &out)
    {
        quint16 length = 0;
        return readU16(length) && readUtf8(length, out);
    }

    void fail(const QString &message)
    {
        if (m_error.isEmpty()) {
            m_error = message;
            m_errorOffset = m_base + m_pos;
        }
    }

private:
    bool need(qsizetype n)
    {
        if (n < 0 || n > m_size - m_pos) {
            fail(QStringLiteral("needs %1 bytes, %2 left").arg(n).arg(m_size - m_pos));
            return false;
        }
        return true;
    }

    qsizetype left() const { return m_size - m_pos; }

    bool enter()
    {
        if (failed())
            return false;
        if (++m_depth > AmfReader::MaxDepth) {
            --m_depth;
            fail(QStringLiteral("nested deeper than %1").arg(AmfReader::MaxDepth));
            return false;
        }
        return true;
    }

    bool readDouble(double &out)
    {
        if (!need(8))
            return false;
        const quint64 bits = qFromBigEndian<quint64>(m_data + m_pos);
        std::memcpy(&out, &bits, sizeof out);
        m_pos += 8;
        return true;
    }

    // Shared by both halves.
    AmfValue resolve(const std::vector<Slot> &table, std::size_t index, const char *what)
    {
        if (index >= table.size()) {
            fail(QStringLiteral("%1 reference %2 out of range").arg(QLatin1String(what)).arg(index));
            return {};
        }
        if (!table[index].complete) {
            fail(QStringLiteral("%1 reference %2 to itself").arg(QLatin1String(what)).arg(index));
            return {};
        }
        return table[index].value;
    }

    // ---- AMF0 ----

    AmfValue readAmf0Value();
    AmfValue readAmf0Object(const QString &className);
    AmfValue readAmf0StrictArray();

    // ---- AMF3 ----

    bool readU29(quint32 &out);
    // A string, its reference or the empty string (never entered in the table).
    bool readString3(QString &out);
    // Reads the U29 of an object-table type. Returns false when it was a reference (then
    // `value` holds it, or the reader failed); otherwise `payload` holds the upper bits.
    bool readObjectHeader(quint32 &payload, AmfValue &value);
    AmfValue readAmf3Value();
    AmfValue readAmf3Array();
    AmfValue readAmf3Object();
    AmfValue readAmf3Vector(quint8 marker);

    const char *m_data;
    qsizetype m_size;
    qsizetype m_base;
    qsizetype m_pos = 0;
    int m_depth = 0;
    QString m_error;
    qsizetype m_errorOffset = 0;

    std::vector<Slot> m_amf0Objects;
    std::vector<QString> m_strings;
    std::vector<std::shared_ptr<const Traits>> m_traits;
    std::vector<Slot> m_objects;
};

} // namespace AmfDecoder
