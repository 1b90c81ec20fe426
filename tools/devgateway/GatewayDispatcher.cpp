/*
 * Routes a decoded call by its full name to the catalogue or the user service and wraps the
 * outcome in the answer envelope. handle() first refuses calls without an argument list, then
 * resolves the session, runs the matching method and translates its MethodResult. Unknown methods
 * and bad arguments become faults, while a refused operation or a missing session stays an
 * ordinary answer with a false status. The session is worked out once here and passed to the
 * methods that depend on it.
 */
#include "GatewayDispatcher.h"

const QString GatewayDispatcher::sessionExpiredText = QStringLiteral("Your session has ended. Please sign in again");

// Both services need baseUrl, so it is copied; the log function has one taker and is moved.
GatewayDispatcher::GatewayDispatcher(GatewayDatabase &db, std::function<QString()> baseUrl, UserService::Log log)
    : m_catalogue(db, baseUrl)
    , m_users(db, baseUrl, std::move(log))
{
}

namespace {

QPair<QString, QString> splitTarget(const QString &target)
{
    // Splits at the first dot: "TeskUser.login" gives "TeskUser" and "login", and "A.b.c" gives
    // "A" and "b.c". Without a dot the whole text counts as the method and the service is empty.
    const qsizetype dot = target.indexOf(u'.');
    if (dot < 0)
        return {QString(), target};
    return {target.left(dot), target.mid(dot + 1)};
}

} // namespace

// Builds a fault that also carries the usual envelope fields, so a client can read the text from
// faultString or from errors. It works with an empty GatewayCall too, which serves packets that
// couldn't be decoded.
GatewayAnswer GatewayDispatcher::fault(const GatewayCall &call, const QString &code, const QString &text, qint64 now)
{
    const auto [service, method] = splitTarget(call.target);
    QVariantMap body{
        {QStringLiteral("faultCode"), code},
        {QStringLiteral("faultString"), text},
        {QStringLiteral("faultDetail"), QString()},
        {QStringLiteral("status"), false},
        {QStringLiteral("curtime"), now},
        {QStringLiteral("params"), QVariantMap()},
        {QStringLiteral("method"), method},
        {QStringLiteral("service"), service},
        {QStringLiteral("errors"), QVariantList{text}},
    };
    // Left out when the call had no id, whereas an ordinary answer from handle() carries the field
    // even if it is empty.
    if (!call.requestId().isEmpty())
        body.insert(QStringLiteral("requestID"), call.requestId());
    // The leading true marks a fault; ordinary answers are returned with false.
    return {true, body};
}

// Only the three fault fields, without requestID, status or errors, so a client can't match it to
// its request by id.
QVariantMap GatewayDispatcher::stockFault(const QString &text)
{
    return {{QStringLiteral("faultCode"), QStringLiteral("Server.Processing")},
            {QStringLiteral("faultString"), text},
            {QStringLiteral("faultDetail"), QStringLiteral("index.php on line 1")}};
}

GatewayAnswer GatewayDispatcher::handle(const GatewayCall &call, qint64 now)
{
    // Checked before the session lookup and before any method, so an unreadable body can't pass
    // for a call with no arguments.
    if (!call.argumentsReadable)
        return fault(call, QStringLiteral("INVALID_ARGUMENTS"), QStringLiteral("The call carries no argument list"), now);
    const Arguments args(call.arguments);
    const SessionState session = m_users.resolveSession(call.sessionId(), now);
    // 0 stands for nobody. Methods that take only this number must treat 0 as not signed in.
    const qint64 user = session.valid ? session.userId : 0;
    const QString &t = call.target;

    MethodResult result;
    bool known = true;
    // Names are compared exactly, including case. A new method needs its own branch here, or its
    // callers get UNKNOWN_METHOD.
    if (t == u"Mirabind.fetchSeries")
        result = m_catalogue.fetchSeries(args);
    else if (t == u"Mirabind.fetchSets")
        result = m_catalogue.fetchSets(args);
    else if (t == u"Mirabind.fetchPrices")
        result = m_catalogue.fetchPrices(args);
    else if (t == u"Mirabind.searchCards")
        result = m_catalogue.searchCards(args);
    else if (t == u"Mirabind.fetchCollectionValuation")
        result = m_catalogue.fetchCollectionValuation(args, user, session.valid, now);
    else if (t == u"Mirabind.fetchPriceHistory")
        result = m_catalogue.fetchPriceHistory(args);
    else if (t == u"Mirabind.registerPushToken")
        result = m_catalogue.registerPushToken(args, user, call.deviceId(), now);
    else if (t == u"TeskUser.login")
        result = m_users.login(args, now);
    else if (t == u"TeskUser.register")
        result = m_users.registerUser(args, now);
    else if (t == u"TeskUser.requestResetCode")
        result = m_users.requestResetCode(args, now);
    else if (t == u"TeskUser.loginWithCode")
        result = m_users.loginWithCode(args, now);
    else if (t == u"TeskUser.signInWithApple")
        result = m_users.signInWithApple(args, session, now);
    else if (t == u"TeskUser.registerWithApple")
        result = m_users.registerWithApple(args, now);
    else if (t == u"TeskUser.logout")
        result = m_users.logout(session);
    else if (t == u"TeskUser.updateProfile")
        result = m_users.updateProfile(args, session);
    else if (t == u"TeskUser.uploadAvatar")
        result = m_users.uploadAvatar(args, session);
    else if (t == u"TeskUser.deleteAccount")
        result = m_users.deleteAccount(args, session);
    else if (t == u"TeskUser.updateCollection")
        result = m_users.updateCollection(args, session, now);
    else if (t == u"TeskUser.syncCollection")
        result = m_users.syncCollection(args, session, now);
    else if (t == u"TeskUser.clearCollection")
        result = m_users.clearCollection(args, session, now);
    else
        known = false;

    // Must precede the checks on result, which still holds its default of a successful answer when
    // no branch matched.
    if (!known)
        return fault(call, QStringLiteral("UNKNOWN_METHOD"), QStringLiteral("There is no method %1").arg(call.target), now);
    // The method reports only that its arguments were wrong; the wording is made here, so it is
    // the same for all of them.
    if (result.kind == MethodResult::Kind::BadArguments)
        return fault(call, QStringLiteral("INVALID_ARGUMENTS"),
                     QStringLiteral("The arguments of %1 are not valid").arg(call.target), now);
    // Not a fault: the client gets a normal answer with status false, logout set to true in params
    // and the session text as the error. Whatever the method had put in these fields is replaced.
    if (result.kind == MethodResult::Kind::NeedsSession) {
        result.status = false;
        result.params = {{QStringLiteral("logout"), true}};
        result.errors = {sessionExpiredText};
    }

    const auto [service, method] = splitTarget(t);
    // Converted to a list of variants, the same shape that fault() uses for errors.
    QVariantList errors;
    for (const QString &e : std::as_const(result.errors))
        errors.append(e);
    return {false,
            {
                {QStringLiteral("requestID"), call.requestId()},
                {QStringLiteral("status"), result.status},
                {QStringLiteral("curtime"), now},
                {QStringLiteral("params"), result.params},
                {QStringLiteral("method"), method},
                {QStringLiteral("service"), service},
                {QStringLiteral("errors"), errors},
            }};
}
