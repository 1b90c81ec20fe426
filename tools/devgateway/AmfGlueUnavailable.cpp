#include "AmfGlue.h"

// Stand-in while the codec is not part of the build: every packet is refused.
namespace amfglue {

DecodedRequest decodeRequest(const QByteArray &)
{
    return {{}, QStringLiteral("this build has no AMF codec")};
}

QByteArray encodeAnswers(const QList<QPair<QString, GatewayAnswer>> &)
{
    return {};
}

} // namespace amfglue
