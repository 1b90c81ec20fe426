#pragma once

#include "network/amf/AmfPacket.h"
#include "network/amf/AmfValue.h"

#include <QByteArrayView>
#include <QString>

// Reads remoting packets and AMF0/AMF3 values from bytes that may be hostile: every length is
// checked against the bytes left, nesting is capped, references resolve in constant time and
// nothing is allocated beyond what the input can fill. A malformed input gives an error, never
// a crash or an exception.
class AmfReader
{
public:
    // Lists and objects nested deeper than this are refused.
    static constexpr int MaxDepth = 64;

    template<typename T>
    struct Result
    {
        T value;
        // Empty when the read succeeded.
        QString error;
        // Where the error was found, or the bytes read on success.
        qsizetype offset = 0;
        bool ok() const { return error.isEmpty(); }
    };

    // Packet versions 0 and 3. Each header and each message body has its own reference tables.
    static Result<AmfPacket> readPacket(QByteArrayView data);
    // One AMF0 value (which may switch to AMF3); bytes after it are left unread.
    static Result<AmfValue> readAmf0(QByteArrayView data);
    // One AMF3 value; bytes after it are left unread.
    static Result<AmfValue> readAmf3(QByteArrayView data);
};
