/*
 * Decodes AMF3 values, where most types start with a U29 whose lowest bit tells a reference (0)
 * from inline data (1). Three tables grow as values are read: strings, class traits and objects.
 * Their order must match the sender's numbering, so each value is entered exactly when and where
 * the format counts it; one entry too many or too few would shift later references. The tables
 * last as long as the decoder, and an error anywhere stops the containers around it, which then
 * return undefined.
 */
#include "network/amf/AmfDecoder.h"

#include <algorithm>

// The AMF3 half of the decoder: its values with their string, traits and object tables.
namespace AmfDecoder {

bool Decoder::readU29(quint32 &out)
{
    quint32 value = 0;
    for (int i = 0; i < 4; ++i) {
        quint8 b = 0;
        if (!readU8(b))
            return false;
        // The first three bytes give 7 bits each and use their top bit to announce another byte;
        // the fourth gives all 8, for 29 bits in total. So 0x81 0x00 reads as (1 << 7) | 0 = 128,
        // and four 0xFF bytes as 0x1FFFFFFF.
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

bool Decoder::readString3(QString &out)
{
    quint32 u = 0;
    if (!readU29(u))
        return false;
    if (!(u & 1)) {
        const quint32 index = u >> 1;
        if (index >= m_strings.size()) {
            fail(QStringLiteral("string reference %1 out of range").arg(index));
            return false;
        }
        out = m_strings[index];
        return true;
    }
    // With the flag bit gone, the rest is the length in UTF-8 bytes, not characters: 0x07
    // announces three bytes, while 0x02 would have been a reference to entry 1.
    const qsizetype length = qsizetype(u >> 1);
    if (!readUtf8(length, out))
        return false;
    // The empty string (0x01) takes no table index; entering it would shift the references to the
    // strings after it.
    if (length > 0)
        m_strings.push_back(out);
    return true;
}

bool Decoder::readObjectHeader(quint32 &payload, AmfValue &value)
{
    quint32 u = 0;
    if (!readU29(u))
        return false;
    // Callers return `value` at once when they get false. That covers both cases, as a failed
    // resolve leaves an undefined value and a recorded error.
    if (!(u & 1)) {
        value = resolve(m_objects, u >> 1, "object");
        return false;
    }
    payload = u >> 1;
    return true;
}

AmfValue Decoder::readAmf3Value()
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
        // 0x1FFFFFFF has the sign bit set and becomes -1; 0x0FFFFFFF has not and stays 268435455,
        // the largest value.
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
        m_objects.push_back({AmfValue(s), true});
        return s;
    }
    case amf3::Date: {
        // For a date only the reference bit matters; the upper bits of an inline header are
        // ignored.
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
        // The bytes are taken straight from the buffer rather than through a read helper, so the
        // length has to be checked here and m_pos moved by hand below.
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
        fail(QStringLiteral("dictionaries are not supported"));
        return {};
    default:
        fail(QStringLiteral("unsupported AMF3 marker 0x%1").arg(marker, 2, 16, QLatin1Char('0')));
        return {};
    }
}

AmfValue Decoder::readAmf3Array()
{
    quint32 count = 0;
    AmfValue ref;
    if (!readObjectHeader(count, ref))
        return ref;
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
        if (!readString3(name) || name.isEmpty())
            break;
        AmfValue value = readAmf3Value();
        if (failed())
            break;
        associative.push_back({std::move(name), std::move(value)});
    }
    AmfValue::List dense;
    // The count is checked again because the named part has used up bytes since the first check:
    // 50 elements may fit in 60 bytes left, but not in the 20 that remain after the names. The
    // reserve below relies on this.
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
    // The dense elements go after the named ones, so if a name such as "0" is also an index,
    // AmfValue::value() finds the named member, the first of that name.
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

AmfValue Decoder::readAmf3Object()
{
    quint32 u = 0;
    AmfValue ref;
    if (!readObjectHeader(u, ref))
        return ref;
    // u is the U29O-traits value shifted right once.
    std::shared_ptr<const Traits> traits;
    // From the lowest bit up, u holds: inline traits, externalizable, dynamic, then the sealed
    // member count. A U29 of 0x1B gives u = 13 (binary 1101): inline traits, not externalizable,
    // dynamic, one sealed name. When the lowest bit is 0, the rest is an index into m_traits.
    if (!(u & 1)) {
        const quint32 index = u >> 1;
        if (index >= m_traits.size()) {
            fail(QStringLiteral("traits reference %1 out of range").arg(index));
            return {};
        }
        traits = m_traits[index];
    } else if (u & 2) {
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
        // Traits are entered before the member values are read, so an object nested in this one
        // can already refer to them. The local shared_ptr keeps them alive while nested objects
        // make m_traits grow.
        m_traits.push_back(traits);
    }
    // Needed for referenced traits above all: a reference of a byte or so can name traits with
    // thousands of members, and the reserve below would take room for them for each such object.
    // Each member value needs at least its marker byte.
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
    for (const QString &name : traits->sealedNames) {
        AmfValue value = readAmf3Value();
        if (failed())
            break;
        members.push_back({name, std::move(value)});
    }
    // Dynamic members follow the sealed ones as name and value pairs up to an empty name. Sealed
    // values come without names, in the order of the traits.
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

AmfValue Decoder::readAmf3Vector(quint8 marker)
{
    quint32 count = 0;
    AmfValue ref;
    if (!readObjectHeader(count, ref))
        return ref;
    quint8 fixed = 0;
    if (!readU8(fixed))
        return {};
    // The smallest size of one item on the wire; an object item needs at least its marker.
    // Dividing the bytes left avoids a product that could overflow: 17 bytes allow 2 doubles, 4
    // integers or 17 objects.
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
        // The type name is not kept in the result, but it must be read to reach the items and to
        // enter it in the string table. If it fails, the loop does not start.
        readString3(typeName);
        for (quint32 i = 0; i < count && !failed(); ++i)
            list.push_back(readAmf3Value());
    } else {
        // No failure check is needed in this loop: the count was held to what the remaining bytes
        // can fill, and these items have a fixed size.
        for (quint32 i = 0; i < count; ++i) {
            if (marker == amf3::VectorDouble) {
                double d = 0;
                readDouble(d);
                list.push_back(d);
            } else {
                quint32 raw = 0;
                readU32(raw);
                // The raw bits 0xFFFFFFFF give -1 in a signed vector and 4294967295 in an unsigned
                // one.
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

} // namespace AmfDecoder
