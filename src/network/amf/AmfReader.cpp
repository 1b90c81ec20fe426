/*
 * Decodes a remoting packet, or one bare AMF0 or AMF3 value, from bytes into a value tree.
 * readPacket walks the packet with one Decoder for the framing and gives each header value and
 * message body a fresh Decoder, so reference tables do not carry over between them. Inside a
 * Decoder the value readers call each other recursively and share the position, the nesting depth
 * and the tables. The first error sticks; since failed reads return an undefined value, which is
 * also legal data, callers must ask failed() to tell the two apart.
 */
#include "network/amf/AmfReader.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

namespace amf0 {
// The type byte in front of an AMF0 value. MovieClip and RecordSet have no reader and end in the
// unsupported-marker error.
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
// The type byte in front of an AMF3 value. False and True are whole values in themselves, with no
// bytes after the marker.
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

// The shape shared by AMF3 objects of a class: later objects can name it by index instead of
// repeating it. sealedNames keeps the wire order, because the sealed values follow in that order
// without their names.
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
    // base is where data begins within the whole input and serves only to report error offsets.
    // The bytes are not copied, so they must outlive the decoder.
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

    // Counts one level for the value itself; containers inside add their own through enter(),
    // while simple values nested in them add none.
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

    // The length counts UTF-8 bytes, not characters. Malformed sequences do not fail the read:
    // fromUtf8 puts replacement characters in their place.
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
        // Later failures are mostly consequences of the first, so its message and place are kept.
        // With a base of 20 and a position of 5 the offset reported is 25.
        if (m_error.isEmpty()) {
            m_error = message;
            m_errorOffset = m_base + m_pos;
        }
    }

private:
    bool need(qsizetype n)
    {
        // Comparing with the bytes left, instead of adding n to the position, cannot overflow. The
        // position moves only after this check has passed, so it never exceeds m_size.
        if (n < 0 || n > m_size - m_pos) {
            fail(QStringLiteral("needs %1 bytes, %2 left").arg(n).arg(m_size - m_pos));
            return false;
        }
        return true;
    }

    qsizetype left() const { return m_size - m_pos; }

    // A true return must be matched by one --m_depth on the way out. On failure the count is
    // already restored, so the caller just returns.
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
        // The eight bytes are a big-endian IEEE 754 double. The swapped bits are copied with
        // memcpy because reading them through a double pointer would break the aliasing rules.
        const quint64 bits = qFromBigEndian<quint64>(m_data + m_pos);
        std::memcpy(&out, &bits, sizeof out);
        m_pos += 8;
        return true;
    }

    // ---- AMF0 ----

    AmfValue readAmf0Value()
    {
        quint8 marker = 0;
        if (!readU8(marker))
            return {};
        switch (marker) {
        case amf0::Number: {
            double d = 0;
            return readDouble(d) ? AmfValue(d) : AmfValue();
        }
        case amf0::Boolean: {
            quint8 b = 0;
            return readU8(b) ? AmfValue(b != 0) : AmfValue();
        }
        case amf0::String: {
            QString s;
            return readShortString(s) ? AmfValue(s) : AmfValue();
        }
        case amf0::LongString:
        // XML is kept as plain text and framed like a long string, with a 32-bit length in place
        // of the 16-bit one.
        case amf0::XmlDocument: {
            quint32 length = 0;
            QString s;
            return readU32(length) && readUtf8(qsizetype(length), s) ? AmfValue(s) : AmfValue();
        }
        case amf0::Object:
            return readAmf0Object(QString());
        case amf0::TypedObject: {
            QString className;
            if (!readShortString(className))
                return {};
            return readAmf0Object(className);
        }
        case amf0::EcmaArray: {
            quint32 countHint = 0;
            if (!readU32(countHint))
                return {};
            // The count is only a hint; the end marker ends the array.
            return readAmf0Object(QString());
        }
        case amf0::StrictArray:
            return readAmf0StrictArray();
        case amf0::Null:
            return AmfValue::null();
        case amf0::Undefined:
        // Reads as undefined without an error, so decoding goes on with the next value.
        case amf0::Unsupported:
            return {};
        case amf0::Reference: {
            quint16 index = 0;
            if (!readU16(index))
                return {};
            return resolve(m_amf0Objects, index, "object");
        }
        case amf0::Date: {
            double ms = 0;
            // Read only to move past its two bytes; the milliseconds alone make the date.
            quint16 timeZone = 0;
            if (!readDouble(ms) || !readU16(timeZone))
                return {};
            return AmfValue::date(ms);
        }
        case amf0::Amf3Switch:
            // Reads a single AMF3 value, after which AMF0 continues. The AMF3 tables belong to the
            // decoder, so a later switch in the same body can refer to strings, traits and objects
            // from an earlier one.
            return readAmf3Value();
        case amf0::ObjectEnd:
            fail(QStringLiteral("object end marker outside an object"));
            return {};
        default:
            fail(QStringLiteral("unsupported AMF0 marker 0x%1").arg(marker, 2, 16, QLatin1Char('0')));
            return {};
        }
    }

    AmfValue readAmf0Object(const QString &className)
    {
        if (!enter())
            return {};
        // An index is kept, not a reference, because nested objects append to the table and may
        // reallocate it. An outer object in slot 0 with two object members leaves them in slots 1
        // and 2.
        const std::size_t slot = m_amf0Objects.size();
        m_amf0Objects.push_back({});
        AmfValue::Members members;
        for (;;) {
            QString name;
            if (!readShortString(name))
                break;
            // An empty name announces the end, so a complete object closes with the bytes 00 00
            // 09.
            if (name.isEmpty()) {
                quint8 end = 0;
                if (readU8(end) && end != amf0::ObjectEnd)
                    fail(QStringLiteral("object without its end marker"));
                break;
            }
            AmfValue value = readAmf0Value();
            // Checked before the push so that a half-read value is not added as an undefined
            // member.
            if (failed())
                break;
            members.push_back({std::move(name), std::move(value)});
        }
        // Reached from each way out of the loop, failing or not, so the depth stays balanced.
        --m_depth;
        if (failed())
            return {};
        AmfValue result = AmfValue::map(std::move(members), className);
        m_amf0Objects[slot] = {result, true};
        return result;
    }

    AmfValue readAmf0StrictArray()
    {
        quint32 count = 0;
        if (!readU32(count))
            return {};
        // Every element takes at least one byte.
        if (qsizetype(count) > left()) {
            fail(QStringLiteral("array of %1 elements in %2 bytes").arg(count).arg(left()));
            return {};
        }
        if (!enter())
            return {};
        const std::size_t slot = m_amf0Objects.size();
        m_amf0Objects.push_back({});
        AmfValue::List list;
        // The check above has bounded the count by the bytes left, so a forged count cannot ask
        // for a huge allocation.
        list.reserve(count);
        for (quint32 i = 0; i < count && !failed(); ++i)
            list.push_back(readAmf0Value());
        --m_depth;
        if (failed())
            return {};
        AmfValue result(std::move(list));
        m_amf0Objects[slot] = {result, true};
        return result;
    }

    AmfValue resolve(const std::vector<Slot> &table, std::size_t index, const char *what)
    {
        if (index >= table.size()) {
            fail(QStringLiteral("%1 reference %2 out of range").arg(QLatin1String(what)).arg(index));
            return {};
        }
        // An object in slot 0 with a member that refers to index 0 lands here, and so does a
        // reference to a container further out that is still open.
        if (!table[index].complete) {
            fail(QStringLiteral("%1 reference %2 to itself").arg(QLatin1String(what)).arg(index));
            return {};
        }
        return table[index].value;
    }

    // ---- AMF3 ----

    bool readU29(quint32 &out)
    {
        // Gathers 7 bits from each of the first three bytes, whose top bit says that another byte
        // follows. The bytes 81 00 give 1, then (1 << 7) | 0 = 128.
        quint32 value = 0;
        for (int i = 0; i < 4; ++i) {
            quint8 b = 0;
            if (!readU8(b))
                return false;
            // The fourth byte has no continuation bit and gives all 8 of its bits: 3 × 7 + 8 = 29.
            if (i == 3) {
                value = (value << 8) | b;
                break;
            }
            value = (value << 7) | (b & 0x7F);
            if (!(b & 0x80))
                break;
        }
        out = value;
        return true;
    }

    // A string, its reference or the empty string (never entered in the table).
    bool readString3(QString &out)
    {
        quint32 u = 0;
        if (!readU29(u))
            return false;
        // The low bit tells an inline string from a reference: 7 means that 3 bytes follow, 4
        // means entry 2 of the table.
        if (!(u & 1)) {
            const quint32 index = u >> 1;
            if (index >= m_strings.size()) {
                fail(QStringLiteral("string reference %1 out of range").arg(index));
                return false;
            }
            out = m_strings[index];
            return true;
        }
        const qsizetype length = qsizetype(u >> 1);
        if (!readUtf8(length, out))
            return false;
        // Entering an empty string would shift the index of each string after it and make later
        // references pick the wrong one.
        if (length > 0)
            m_strings.push_back(out);
        return true;
    }

    // Reads the U29 of an object-table type. Returns false when it was a reference (then
    // `value` holds it, or the reader failed); otherwise `payload` holds the upper bits.
    bool readObjectHeader(quint32 &payload, AmfValue &value)
    {
        quint32 u = 0;
        if (!readU29(u))
            return false;
        // A U29 of 2 is a reference to slot 1, while 11 is an inline value with payload 5. What
        // the payload means (a length, a count or trait flags) is up to the caller, which returns
        // `value` as it stands when this gives false.
        if (!(u & 1)) {
            value = resolve(m_objects, u >> 1, "object");
            return false;
        }
        payload = u >> 1;
        return true;
    }

    AmfValue readAmf3Value()
    {
        quint8 marker = 0;
        if (!readU8(marker))
            return {};
        switch (marker) {
        case amf3::Undefined:
            return {};
        case amf3::Null:
            return AmfValue::null();
        case amf3::False:
            return false;
        case amf3::True:
            return true;
        case amf3::Integer: {
            quint32 u = 0;
            if (!readU29(u))
                return {};
            // 29-bit two's complement.
            const qint64 i = (u & 0x10000000u) ? qint64(u) - 0x20000000 : qint64(u);
            // With all 29 bits set, 536870911 - 536870912 gives -1; the smallest value, from
            // 0x10000000, is -268435456.
            return i;
        }
        case amf3::Double: {
            double d = 0;
            return readDouble(d) ? AmfValue(d) : AmfValue();
        }
        case amf3::String: {
            QString s;
            return readString3(s) ? AmfValue(s) : AmfValue();
        }
        case amf3::XmlDocument:
        case amf3::Xml: {
            quint32 length = 0;
            AmfValue ref;
            if (!readObjectHeader(length, ref))
                return ref;
            QString s;
            if (!readUtf8(qsizetype(length), s))
                return {};
            // XML text takes a slot in the object table, not the string table. Leaving it out
            // would misnumber the object references that follow.
            m_objects.push_back({AmfValue(s), true});
            return s;
        }
        case amf3::Date: {
            // An inline date uses only the low bit of its header, so the payload is dropped.
            // Unlike in AMF0, no time zone follows the milliseconds.
            quint32 unused = 0;
            AmfValue ref;
            if (!readObjectHeader(unused, ref))
                return ref;
            double ms = 0;
            if (!readDouble(ms))
                return {};
            AmfValue date = AmfValue::date(ms);
            m_objects.push_back({date, true});
            return date;
        }
        case amf3::ByteArray: {
            quint32 length = 0;
            AmfValue ref;
            if (!readObjectHeader(length, ref))
                return ref;
            // Must come before the QByteArray is built, as its constructor copies that many bytes
            // from the input.
            if (!need(qsizetype(length)))
                return {};
            AmfValue bytes = AmfValue::bytes(QByteArray(m_data + m_pos, qsizetype(length)));
            m_pos += qsizetype(length);
            m_objects.push_back({bytes, true});
            return bytes;
        }
        case amf3::Array:
            return readAmf3Array();
        case amf3::Object:
            return readAmf3Object();
        case amf3::VectorInt:
        case amf3::VectorUInt:
        case amf3::VectorDouble:
        case amf3::VectorObject:
            return readAmf3Vector(marker);
        case amf3::Dictionary:
            // Fails the whole read: treating it as undefined would leave its entries in the stream
            // to be taken for the next values.
            fail(QStringLiteral("dictionaries are not supported"));
            return {};
        default:
            fail(QStringLiteral("unsupported AMF3 marker 0x%1").arg(marker, 2, 16, QLatin1Char('0')));
            return {};
        }
    }

    AmfValue readAmf3Array()
    {
        quint32 count = 0;
        AmfValue ref;
        if (!readObjectHeader(count, ref))
            return ref;
        // An early refusal, before a slot is taken. The count is that of the dense part, which
        // comes after the named members.
        if (qsizetype(count) > left()) {
            fail(QStringLiteral("array of %1 elements in %2 bytes").arg(count).arg(left()));
            return {};
        }
        if (!enter())
            return {};
        const std::size_t slot = m_objects.size();
        m_objects.push_back({});
        AmfValue::Members associative;
        for (;;) {
            QString name;
            // An empty name closes the named part, so a purely dense array has the single byte 01
            // here.
            if (!readString3(name) || name.isEmpty())
                break;
            AmfValue value = readAmf3Value();
            if (failed())
                break;
            associative.push_back({std::move(name), std::move(value)});
        }
        AmfValue::List dense;
        // Checked again because the named members have used up bytes since the first check, and
        // the reserve below relies on the count fitting what is left.
        if (!failed() && qsizetype(count) > left())
            fail(QStringLiteral("array of %1 elements in %2 bytes").arg(count).arg(left()));
        if (!failed())
            dense.reserve(count);
        for (quint32 i = 0; i < count && !failed(); ++i)
            dense.push_back(readAmf3Value());
        --m_depth;
        if (failed())
            return {};
        AmfValue result;
        // Without named members the result stays a list. With a member "a" and two dense values it
        // becomes a map of "a", "0" and "1".
        if (associative.empty()) {
            result = AmfValue(std::move(dense));
        } else {
            // A mixed array reads as a map, its dense part under the indexes as names.
            for (quint32 i = 0; i < dense.size(); ++i)
                associative.push_back({QString::number(i), std::move(dense[i])});
            result = AmfValue::map(std::move(associative));
        }
        m_objects[slot] = {result, true};
        return result;
    }

    AmfValue readAmf3Object()
    {
        quint32 u = 0;
        AmfValue ref;
        if (!readObjectHeader(u, ref))
            return ref;
        // u is the U29O-traits value shifted right once.
        std::shared_ptr<const Traits> traits;
        // The bits of u, from the lowest: inline traits, externalizable, dynamic, then the number
        // of sealed names. A U29 of 43 gives u = 21, binary 10101: inline, not externalizable,
        // dynamic, with 21 >> 3 = 2 sealed names.
        if (!(u & 1)) {
            const quint32 index = u >> 1;
            if (index >= m_traits.size()) {
                fail(QStringLiteral("traits reference %1 out of range").arg(index));
                return {};
            }
            traits = m_traits[index];
        } else if (u & 2) {
            // The class itself defines the layout of such a body, so its end cannot be found from
            // the stream.
            fail(QStringLiteral("externalizable objects are not supported"));
            return {};
        } else {
            auto fresh = std::make_shared<Traits>();
            fresh->dynamic = (u & 4) != 0;
            const quint32 sealedCount = u >> 3;
            if (!readString3(fresh->className))
                return {};
            // Each name takes at least one byte.
            if (qsizetype(sealedCount) > left()) {
                fail(QStringLiteral("%1 member names in %2 bytes").arg(sealedCount).arg(left()));
                return {};
            }
            fresh->sealedNames.reserve(sealedCount);
            for (quint32 i = 0; i < sealedCount; ++i) {
                QString name;
                if (!readString3(name))
                    return {};
                fresh->sealedNames.push_back(std::move(name));
            }
            traits = fresh;
            // Entered before the members are read, since a nested object of the same class may
            // already refer to these traits. The local shared pointer stays valid while the table
            // grows.
            m_traits.push_back(traits);
        }
        // Needed for traits taken by reference too: a few bytes can name traits with many members,
        // and each sealed value takes at least one byte.
        if (qsizetype(traits->sealedNames.size()) > left()) {
            fail(QStringLiteral("%1 members in %2 bytes").arg(traits->sealedNames.size()).arg(left()));
            return {};
        }
        if (!enter())
            return {};
        const std::size_t slot = m_objects.size();
        m_objects.push_back({});
        AmfValue::Members members;
        members.reserve(traits->sealedNames.size());
        // Sealed values come first and bare; each is paired with the name at the same place in the
        // traits.
        for (const QString &name : traits->sealedNames) {
            AmfValue value = readAmf3Value();
            if (failed())
                break;
            members.push_back({name, std::move(value)});
        }
        // Dynamic members follow as name and value pairs up to an empty name. Objects of a class
        // that is not dynamic have no such part, not even the empty name.
        while (traits->dynamic && !failed()) {
            QString name;
            if (!readString3(name) || name.isEmpty())
                break;
            AmfValue value = readAmf3Value();
            if (failed())
                break;
            members.push_back({std::move(name), std::move(value)});
        }
        --m_depth;
        if (failed())
            return {};
        AmfValue result = AmfValue::map(std::move(members), traits->className);
        m_objects[slot] = {result, true};
        return result;
    }

    AmfValue readAmf3Vector(quint8 marker)
    {
        quint32 count = 0;
        AmfValue ref;
        if (!readObjectHeader(count, ref))
            return ref;
        // The fixed-length flag has no effect on the result, but its byte has to be passed.
        quint8 fixed = 0;
        if (!readU8(fixed))
            return {};
        // The least number of bytes an item can take: exact for numbers, a lower bound for
        // objects. Dividing avoids overflow in the check: 3 doubles with 20 bytes left fail, as 20
        // / 8 is 2.
        const qsizetype itemSize = marker == amf3::VectorDouble ? 8 : marker == amf3::VectorObject ? 1 : 4;
        if (qsizetype(count) > left() / itemSize) {
            fail(QStringLiteral("vector of %1 items in %2 bytes").arg(count).arg(left()));
            return {};
        }
        if (!enter())
            return {};
        const std::size_t slot = m_objects.size();
        m_objects.push_back({});
        AmfValue::List list;
        list.reserve(count);
        if (marker == amf3::VectorObject) {
            QString typeName;
            // The item type is not kept, yet the name must be read: it may enter the string table
            // and so affect later references. If it fails, the loop below does not start.
            readString3(typeName);
            for (quint32 i = 0; i < count && !failed(); ++i)
                list.push_back(readAmf3Value());
        } else {
            // Needs no failure test, since the size check above already covers the full run of
            // fixed-size items.
            for (quint32 i = 0; i < count; ++i) {
                if (marker == amf3::VectorDouble) {
                    double d = 0;
                    readDouble(d);
                    list.push_back(d);
                } else {
                    quint32 raw = 0;
                    readU32(raw);
                    // The same four bytes FF FF FF FF give -1 in a signed vector and 4294967295 in
                    // an unsigned one.
                    list.push_back(marker == amf3::VectorInt ? qint64(qint32(raw)) : qint64(raw));
                }
            }
        }
        --m_depth;
        if (failed())
            return {};
        AmfValue result(std::move(list));
        m_objects[slot] = {result, true};
        return result;
    }

    const char *m_data;
    qsizetype m_size;
    qsizetype m_base;
    qsizetype m_pos = 0;
    int m_depth = 0;
    QString m_error;
    qsizetype m_errorOffset = 0;

    // AMF0 and AMF3 objects are numbered separately, so an index is meaningful only together with
    // its own table.
    std::vector<Slot> m_amf0Objects;
    std::vector<QString> m_strings;
    std::vector<std::shared_ptr<const Traits>> m_traits;
    std::vector<Slot> m_objects;
};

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
    // The framing decoder stands at the first byte of the value and moves only once the value has
    // been read without error.
    const qsizetype start = framing.position();
    const qsizetype rest = size - start;
    const bool unknown = length == 0xFFFFFFFFu;
    if (!unknown && qsizetype(length) > rest) {
        error = QStringLiteral("value of %1 bytes, %2 left").arg(length).arg(rest);
        errorOffset = start;
        return false;
    }
    const qsizetype span = unknown ? rest : qsizetype(length);
    // Limited to its own span, a value cannot read into the next part. For 10 bytes starting at
    // 20, an error at position 4 is reported as 24, and framing resumes at 30.
    Decoder value(data + start, span, start);
    out = value.readAmf0();
    if (value.failed()) {
        error = value.error();
        errorOffset = value.errorOffset();
        return false;
    }
    // A known length is trusted for framing: the next part starts right after it.
    const qsizetype consumed = unknown ? value.position() : span;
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
    // On success the offset is the number of bytes used; on failure it is the place of the error.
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
    // The reads stop at the first that fails, and the order of the operands is the order on the
    // wire, so it must not change.
    if (!framing.readU16(packet.version) || !framing.readU16(headerCount))
        return failure<AmfPacket>(framing.error(), framing.errorOffset());
    if (packet.version != 0 && packet.version != 3)
        return failure<AmfPacket>(QStringLiteral("not a remoting packet (version %1)").arg(packet.version), 0);

    QString error;
    qsizetype errorOffset = 0;
    // A single bad header or message fails the whole packet; the parts decoded so far are not
    // returned.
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
    // Bytes after the last message are no error. A caller that wants an exact fit can compare this
    // offset with the input size.
    result.offset = framing.position();
    return result;
}

AmfReader::Result<AmfValue> AmfReader::readAmf0(QByteArrayView data)
{
    return readOneValue(data, [](Decoder &decoder) { return decoder.readAmf0(); });
}

AmfReader::Result<AmfValue> AmfReader::readAmf3(QByteArrayView data)
{
    // Expects the AMF3 marker as the first byte, without the AMF0 switch marker that precedes such
    // a value inside a packet.
    return readOneValue(data, [](Decoder &decoder) { return decoder.readAmf3(); });
}
