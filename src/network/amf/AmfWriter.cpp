/*
 * Turns AmfValue trees into big-endian bytes appended to one buffer, and builds whole remoting
 * packets from them. The packet builders write the envelope and frame each body; inside a frame,
 * writeSwitchedAmf3 clears the reference tables and hands over to writeAmf3, which recurses
 * through lists and maps. An error does not stop the writing: fail keeps the message, a
 * placeholder or nothing goes out for the bad part, and the packet builders return an empty array
 * at the end. Reference indices must follow the order in which a reader meets the values, so the
 * order of writes and table inserts matters.
 */
#include "network/amf/AmfWriter.h"

#include <QtEndian>

#include <cstring>
#include <functional>

namespace {

// A U29 holds 29 bits, 0 to 536870911. Read as signed, the same bits span -268435456 to 268435455;
// integers outside that range go out as doubles.
constexpr quint32 U29Max = 0x1FFFFFFF;
constexpr qint64 Int29Min = -0x10000000;
constexpr qint64 Int29Max = 0x0FFFFFFF;

} // namespace

AmfWriter::AmfWriter(References references)
    : m_references(references)
{
}

void AmfWriter::resetReferences()
{
    // All four go together: the reader starts the new context with empty tables, so an index
    // surviving here would point at a value it does not have.
    m_strings.clear();
    m_traits.clear();
    m_objects.clear();
    m_objectCount = 0;
}

void AmfWriter::fail(const QString &message)
{
    // The first message is kept, and ok() stays false whatever is written afterwards.
    if (m_error.isEmpty())
        m_error = message;
}

void AmfWriter::writeU16(quint16 v)
{
    char b[2];
    qToBigEndian(v, b);
    m_data.append(b, 2);
}

void AmfWriter::writeU32(quint32 v)
{
    char b[4];
    qToBigEndian(v, b);
    m_data.append(b, 4);
}

void AmfWriter::writeDouble(double v)
{
    quint64 bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    char b[8];
    qToBigEndian(bits, b);
    m_data.append(b, 8);
}

// Seven bits per byte, high bits first, with 0x80 set while more bytes follow. 300 becomes 0x82
// 0x2C: 300 >> 7 is 2, and the remaining 44 is the last byte.
void AmfWriter::writeU29(quint32 v)
{
    if (v > U29Max) {
        fail(QStringLiteral("%1 does not fit in 29 bits").arg(v));
        v = 0;
    }
    if (v < 0x80) {
        writeU8(quint8(v));
    } else if (v < 0x4000) {
        writeU8(quint8((v >> 7) | 0x80));
        writeU8(quint8(v & 0x7F));
    } else if (v < 0x200000) {
        writeU8(quint8((v >> 14) | 0x80));
        writeU8(quint8(((v >> 7) & 0x7F) | 0x80));
        writeU8(quint8(v & 0x7F));
    } else {
        // The fourth byte has no continuation flag and carries eight bits, hence shifts of 22, 15
        // and 8: 7 + 7 + 7 + 8 = 29.
        writeU8(quint8((v >> 22) | 0x80));
        writeU8(quint8(((v >> 15) & 0x7F) | 0x80));
        writeU8(quint8(((v >> 8) & 0x7F) | 0x80));
        writeU8(quint8(v & 0xFF));
    }
}

void AmfWriter::writeShortUtf8(const QString &s)
{
    // The length prefix counts UTF-8 bytes, not characters: "é" has length 2.
    const QByteArray utf8 = s.toUtf8();
    if (utf8.size() > 0xFFFF) {
        fail(QStringLiteral("a name of %1 bytes").arg(utf8.size()));
        writeU16(0);
        return;
    }
    writeU16(quint16(utf8.size()));
    m_data.append(utf8);
}

void AmfWriter::writeString3(const QString &s)
{
    // The empty string is always written inline and takes no table index, so it has to return
    // before the insert below.
    if (s.isEmpty()) {
        writeU8(0x01);
        return;
    }
    if (m_references == References::On) {
        if (const auto it = m_strings.constFind(s); it != m_strings.constEnd()) {
            // The low bit tells an index (0) from an inline length (1). The third string stored
            // has index 2 and is repeated as 4; a new "abc" starts with 7.
            writeU29(quint32(*it) << 1);
            return;
        }
        m_strings.insert(s, int(m_strings.size()));
    }
    const QByteArray utf8 = s.toUtf8();
    // One of the 29 bits is the inline flag, which leaves 28 for the length.
    if (utf8.size() > qsizetype(U29Max >> 1)) {
        fail(QStringLiteral("a string of %1 bytes").arg(utf8.size()));
        writeU8(0x01);
        return;
    }
    writeU29((quint32(utf8.size()) << 1) | 1);
    m_data.append(utf8);
}

bool AmfWriter::writeObjectReference(const AmfValue &value)
{
    // Every object-table type takes an index, referenced or not, so the numbering stays in step
    // with the reader's.
    if (m_references == References::On) {
        // identity() is null for dates and byte arrays, so they are written in full each time yet
        // still use up an index. Lists and maps are matched by pointer, not by content: two equal
        // lists built separately are both written.
        if (const void *id = value.identity()) {
            if (const auto it = m_objects.constFind(id); it != m_objects.constEnd()) {
                writeU29(quint32(*it) << 1);
                return true;
            }
            // Registered before the caller writes the contents, so a container's index is lower
            // than those of its children.
            m_objects.insert(id, m_objectCount);
        }
    }
    ++m_objectCount;
    return false;
}

void AmfWriter::writeAmf3(const AmfValue &value)
{
    switch (value.type()) {
    case AmfValue::Type::Undefined:
        writeU8(0x00);
        return;
    case AmfValue::Type::Null:
        writeU8(0x01);
        return;
    case AmfValue::Type::Bool:
        writeU8(value.toBool() ? 0x03 : 0x02);
        return;
    case AmfValue::Type::Integer: {
        const qint64 i = value.toInteger();
        if (i >= Int29Min && i <= Int29Max) {
            writeU8(0x04);
            // The mask keeps the two's complement in 29 bits: -1 becomes 0x1FFFFFFF, written as FF
            // FF FF FF.
            writeU29(quint32(i) & U29Max);
        } else {
            writeU8(0x05);
            writeDouble(double(i));
        }
        return;
    }
    case AmfValue::Type::Double:
        writeU8(0x05);
        writeDouble(value.toDouble());
        return;
    case AmfValue::Type::String:
        writeU8(0x06);
        writeString3(value.toString());
        return;
    case AmfValue::Type::Date:
        writeU8(0x08);
        // The result can be dropped because a value without identity gives false; the call is
        // there to advance the object count.
        writeObjectReference(value);
        writeU8(0x01);
        writeDouble(value.toDouble());
        return;
    case AmfValue::Type::ByteArray: {
        writeU8(0x0C);
        writeObjectReference(value);
        const QByteArray bytes = value.toByteArray();
        if (bytes.size() > qsizetype(U29Max >> 1)) {
            fail(QStringLiteral("a byte array of %1 bytes").arg(bytes.size()));
            writeU8(0x01);
            return;
        }
        writeU29((quint32(bytes.size()) << 1) | 1);
        m_data.append(bytes);
        return;
    }
    case AmfValue::Type::List: {
        writeU8(0x09);
        if (writeObjectReference(value))
            return;
        const AmfValue::List &list = value.toList();
        writeU29((quint32(list.size()) << 1) | 1);
        // The empty string closes the array's named part, which has no entries; the items then
        // follow by position.
        writeU8(0x01);
        for (const AmfValue &item : list)
            writeAmf3(item);
        return;
    }
    case AmfValue::Type::Map:
        writeU8(0x0A);
        if (writeObjectReference(value))
            return;
        writeObject3(value);
        return;
    }
}

void AmfWriter::writeObject3(const AmfValue &value)
{
    const AmfValue::Members &members = value.members();
    // Sealed traits shift the member count left by four, which leaves it 25 bits of a U29. The
    // dynamic form sends no count, but ends at an empty name.
    if (m_references == References::Off || members.size() >= (1u << 25)) {
        // Dynamic traits: every member by name.
        writeU8(0x0B);
        writeString3(value.className());
        for (const AmfValue::Member &member : members) {
            // An empty name would end the object early, and the reader would take the member's
            // value for whatever comes next.
            if (member.name.isEmpty()) {
                fail(QStringLiteral("a member without a name"));
                continue;
            }
            writeString3(member.name);
            writeAmf3(member.value);
        }
        writeU8(0x01);
        return;
    }
    // Sealed traits, so that objects of one shape (rows of a list) share them by reference.
    // Each part prefixed by its length: names may hold any character, NUL included.
    const auto part = [](const QString &text) { return QString::number(text.size()) + QLatin1Char(':') + text; };
    // The prefixes keep different splits apart: "ab", "c" gives 2:ab1:c while "a", "bc" gives
    // 1:a2:bc. Member order is part of the key because the values are sent by position alone.
    QString key = part(value.className());
    for (const AmfValue::Member &member : members)
        key += part(member.name);
    // Low bits 01 refer to known traits, 0011 announce new ones without dynamic members. Trait
    // index 3 gives 13; a new shape with two members gives 35.
    if (const auto it = m_traits.constFind(key); it != m_traits.constEnd()) {
        writeU29((quint32(*it) << 2) | 0x01);
    } else {
        m_traits.insert(key, int(m_traits.size()));
        writeU29((quint32(members.size()) << 4) | 0x03);
        writeString3(value.className());
        for (const AmfValue::Member &member : members)
            writeString3(member.name);
    }
    for (const AmfValue::Member &member : members)
        writeAmf3(member.value);
}

void AmfWriter::writeSwitchedAmf3(const AmfValue &value)
{
    writeU8(0x11);
    resetReferences();
    writeAmf3(value);
}

// The markers are not those of AMF3: 0x05 is null here and a double there. Lists and maps recurse
// in AMF0, and no AMF0 references are written, so a shared list is repeated in full.
void AmfWriter::writeAmf0(const AmfValue &value)
{
    switch (value.type()) {
    case AmfValue::Type::Undefined:
        writeU8(0x06);
        return;
    case AmfValue::Type::Null:
        writeU8(0x05);
        return;
    case AmfValue::Type::Bool:
        writeU8(0x01);
        writeU8(value.toBool() ? 1 : 0);
        return;
    case AmfValue::Type::Integer:
    case AmfValue::Type::Double:
        writeU8(0x00);
        writeDouble(value.toDouble());
        return;
    case AmfValue::Type::String: {
        const QByteArray utf8 = value.toString().toUtf8();
        if (utf8.size() <= 0xFFFF) {
            writeU8(0x02);
            writeU16(quint16(utf8.size()));
        } else {
            writeU8(0x0C);
            writeU32(quint32(utf8.size()));
        }
        m_data.append(utf8);
        return;
    }
    case AmfValue::Type::Date:
        writeU8(0x0B);
        writeDouble(value.toDouble());
        // The time zone field stays zero, as the milliseconds are already UTC.
        writeU16(0);
        return;
    case AmfValue::Type::ByteArray:
        writeSwitchedAmf3(value);
        return;
    case AmfValue::Type::List: {
        const AmfValue::List &list = value.toList();
        writeU8(0x0A);
        writeU32(quint32(list.size()));
        for (const AmfValue &item : list)
            writeAmf0(item);
        return;
    }
    case AmfValue::Type::Map: {
        if (value.className().isEmpty()) {
            writeU8(0x03);
        } else {
            writeU8(0x10);
            writeShortUtf8(value.className());
        }
        for (const AmfValue::Member &member : value.members()) {
            if (member.name.isEmpty()) {
                fail(QStringLiteral("a member without a name"));
                continue;
            }
            writeShortUtf8(member.name);
            writeAmf0(member.value);
        }
        // An empty name followed by 0x09 closes the object, which is why members without a name
        // are skipped above.
        writeU16(0);
        writeU8(0x09);
        return;
    }
    }
}

// The value's byte length goes before it; it is patched in once the value is written.
void AmfWriter::writeFramed(const std::function<void()> &writeValue)
{
    // A position is kept rather than a pointer, because appending may move the buffer.
    const qsizetype lengthAt = m_data.size();
    writeU32(0);
    const qsizetype start = m_data.size();
    writeValue();
    const qsizetype length = m_data.size() - start;
    // 0xFFFFFFFF itself is excluded too, since the packet format uses it for an unknown length.
    if (length >= qsizetype(0xFFFFFFFFu)) {
        fail(QStringLiteral("a value of %1 bytes").arg(length));
        return;
    }
    qToBigEndian(quint32(length), m_data.data() + lengthAt);
}

QByteArray AmfWriter::requestPacket(const std::vector<AmfHeader> &headers, const QString &targetUri,
                                    const QString &responseUri, const AmfValue::List &arguments)
{
    AmfWriter w(References::Off);
    w.writeU16(3);
    if (headers.size() > 0xFFFF)
        return {};
    w.writeU16(quint16(headers.size()));
    for (const AmfHeader &header : headers) {
        w.writeShortUtf8(header.name);
        w.writeU8(header.mustUnderstand ? 1 : 0);
        w.writeFramed([&] { w.writeSwitchedAmf3(header.value); });
    }
    w.writeU16(1);
    w.writeShortUtf8(targetUri);
    w.writeShortUtf8(responseUri);
    w.writeFramed([&] {
        w.writeU8(0x0A);
        w.writeU32(quint32(arguments.size()));
        for (const AmfValue &argument : arguments)
            w.writeSwitchedAmf3(argument);
    });
    // After a failure the buffer may hold placeholders, so none of it is handed out.
    return w.ok() ? w.m_data : QByteArray();
}

QByteArray AmfWriter::answerPacket(const std::vector<AmfMessage> &messages)
{
    // Each body resets the tables, so a list shared by two messages is written in both and
    // referenced only within one.
    AmfWriter w(References::On);
    w.writeU16(3);
    w.writeU16(0);
    if (messages.size() > 0xFFFF)
        return {};
    w.writeU16(quint16(messages.size()));
    for (const AmfMessage &message : messages) {
        w.writeShortUtf8(message.targetUri);
        w.writeShortUtf8(message.responseUri);
        w.writeFramed([&] { w.writeSwitchedAmf3(message.body); });
    }
    return w.ok() ? w.m_data : QByteArray();
}

QString AmfWriter::resultTarget(const QString &responseUri)
{
    return responseUri + QStringLiteral("/onResult");
}

QString AmfWriter::statusTarget(const QString &responseUri)
{
    return responseUri + QStringLiteral("/onStatus");
}
