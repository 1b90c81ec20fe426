#pragma once

#include "CatalogueService.h"
#include "GatewayCall.h"
#include "UserService.h"

// The answer to one call, before it is written in the wire format: a result envelope, or a
// fault (answered on "onStatus").
struct GatewayAnswer
{
    bool fault = false;
    QVariantMap body;
};

// Turns a call into its answer: finds the method, checks the session where one is needed and
// wraps the handler's result into the envelope ("requestID", "status", "curtime", "params",
// "method", "service", "errors").
class GatewayDispatcher
{
public:
    GatewayDispatcher(GatewayDatabase &db, std::function<QString()> baseUrl, UserService::Log log);

    GatewayAnswer handle(const GatewayCall &call, qint64 now);

    // A fault that names its call, so the client ends that call with its errors.
    static GatewayAnswer fault(const GatewayCall &call, const QString &code, const QString &text, qint64 now);
    // A fault as a stock PHP gateway writes it: no "requestID", no "errors".
    static QVariantMap stockFault(const QString &text);

    UserService &users() { return m_users; }
    CatalogueService &catalogue() { return m_catalogue; }

    static const QString sessionExpiredText;

private:
    CatalogueService m_catalogue;
    UserService m_users;
};
