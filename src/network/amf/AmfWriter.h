#pragma once

#include "network/amf/AmfPacket.h"
#include "network/amf/AmfValue.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <functional>

// Writes AMF0/AMF3 values and remoting packets.
//
// References (strings, traits and shared lists or maps) are written only where one AMF3 value
// stands alone in its context, as in an answer body: a request's arguments each switch to AMF3
// separately, and gateways disagree on whether those share tables, so requests carry none.
class AmfWriter
{
public:
    enum class References { Off, On };

    explicit AmfWriter(References references = References::Off);

    // An AMF0 value; a byte array, which AMF0 lacks, switches to AMF3.
    void writeAmf0(const AmfValue &value);
    // An AMF3 value, in this writer's reference tables.
    void writeAmf3(const AmfValue &value);
    // The AMF0 switch marker and an AMF3 value with fresh reference tables.
    void writeSwitchedAmf3(const AmfValue &value);
    void resetReferences();

    const QByteArray &data() const { return m_data; }
    // False once something could not be written (a string over the format's limits).
    bool ok() const { return m_error.isEmpty(); }
    QString error() const { return m_error; }

    // A call packet (version 3): the headers in their order, none to be understood by force, and
    // one message whose body is an AMF0 strict array of AMF3 arguments. Empty on failure.
    static QByteArray requestPacket(const std::vector<AmfHeader> &headers, const QString &targetUri,
                                    const QString &responseUri, const AmfValue::List &arguments);
    // An answer packet (version 3, no headers), each body one AMF3 value. Empty on failure.
    static QByteArray answerPacket(const std::vector<AmfMessage> &messages);
    // The targets of an answer to the call sent with `responseUri` ("/1" gives "/1/onResult").
    static QString resultTarget(const QString &responseUri);
    static QString statusTarget(const QString &responseUri);

private:
    void writeU8(quint8 v) { m_data.append(char(v)); }
    void writeU16(quint16 v);
    void writeU32(quint32 v);
    void writeDouble(double v);
    void writeU29(quint32 v);
    void writeShortUtf8(const QString &s);
    void writeString3(const QString &s);
    void writeObject3(const AmfValue &value);
    bool writeObjectReference(const AmfValue &value);
    void fail(const QString &message);
    void writeFramed(const std::function<void()> &writeValue);

    References m_references;
    QByteArray m_data;
    QString m_error;
    QHash<QString, int> m_strings;
    QHash<QString, int> m_traits;
    QHash<const void *, int> m_objects;
    int m_objectCount = 0;
};
