/*
 * Turns AMF0 bytes into AmfValue trees by recursive descent: a marker byte picks the reading, and
 * containers come back to the same dispatcher for their members and elements. Objects and arrays
 * reserve a slot in m_amf0Objects before their contents and fill it at the end, so a later
 * reference finds them by index. Failure is told by the decoder's recorded error, not by the
 * returned value, since a failed read and a real undefined both return an undefined AmfValue.
 */
#include "network/amf/AmfDecoder.h"

#include <algorithm>

// The AMF0 half of the decoder: its values, objects and arrays, and the switch into AMF3.
namespace AmfDecoder {

AmfValue Decoder::readAmf0Value()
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
        // The time zone is read only to step over its two bytes; the milliseconds alone make the
        // date.
        quint16 timeZone = 0;
        if (!readDouble(ms) || !readU16(timeZone))
            return {};
        return AmfValue::date(ms);
    }
    // The AMF3 value uses this same decoder's string, traits and object tables, so a second switch
    // in one body can refer to what the first one read. m_amf0Objects takes no slot for it.
    case amf0::Amf3Switch:
        return readAmf3Value();
    case amf0::ObjectEnd:
        fail(QStringLiteral("object end marker outside an object"));
        return {};
    default:
        fail(QStringLiteral("unsupported AMF0 marker 0x%1").arg(marker, 2, 16, QLatin1Char('0')));
        return {};
    }
}

AmfValue Decoder::readAmf0Object(const QString &className)
{
    if (!enter())
        return {};
    const std::size_t slot = m_amf0Objects.size();
    // Nested containers append to this table and may move its storage, so the slot is kept as an
    // index, not a reference. With two slots taken, this object is number 2 and the first
    // container inside it number 3.
    m_amf0Objects.push_back({});
    AmfValue::Members members;
    for (;;) {
        QString name;
        if (!readShortString(name))
            break;
        if (name.isEmpty()) {
            // The bytes 00 00 09 close an object: an empty name, then the end marker. An empty
            // name is thus never stored as a member.
            quint8 end = 0;
            if (readU8(end) && end != amf0::ObjectEnd)
                fail(QStringLiteral("object without its end marker"));
            break;
        }
        AmfValue value = readAmf0Value();
        if (failed())
            break;
        members.push_back({std::move(name), std::move(value)});
    }
    --m_depth;
    if (failed())
        return {};
    AmfValue result = AmfValue::map(std::move(members), className);
    m_amf0Objects[slot] = {result, true};
    return result;
}

AmfValue Decoder::readAmf0StrictArray()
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

} // namespace AmfDecoder
