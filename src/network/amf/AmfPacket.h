#pragma once

#include "network/amf/AmfValue.h"

#include <QString>

#include <vector>

// One header of a remoting packet.
struct AmfHeader
{
    QString name;
    bool mustUnderstand = false;
    AmfValue value;
};

// One message of a remoting packet: a call ("Service.method", "/1") or an answer
// ("/1/onResult" or "/1/onStatus", "null").
struct AmfMessage
{
    QString targetUri;
    QString responseUri;
    AmfValue body;
};

// The remoting packet that travels in one HTTP POST (application/x-amf).
struct AmfPacket
{
    quint16 version = 3;
    std::vector<AmfHeader> headers;
    std::vector<AmfMessage> messages;
};
