#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

// One remote call as the gateway sees it, independent of the wire format: the call name, the
// call headers by name and the arguments in order, as Qt values (QString, double or integers,
// bool, QDateTime, QByteArray, QVariantList, QVariantMap).
struct GatewayCall
{
    QString target;          // "Service.method"
    QString responseUri;     // where the answer goes, "/1"
    QVariantMap headers;     // "request", "app", "deviceID"
    QVariantList arguments;
    bool argumentsReadable = true; // false when the message body was not an argument list

    QString requestId() const { return headers.value(QStringLiteral("request")).toMap().value(QStringLiteral("id")).toString(); }
    QString sessionId() const { return headers.value(QStringLiteral("app")).toMap().value(QStringLiteral("sessionid")).toString(); }
    QString deviceId() const { return headers.value(QStringLiteral("deviceID")).toString(); }
};

// What a method handler decides; the dispatcher wraps it into the answer envelope.
struct MethodResult
{
    enum class Kind { Answer, BadArguments, NeedsSession };

    Kind kind = Kind::Answer;
    bool status = true;
    QVariantMap params;
    QStringList errors;

    static MethodResult ok(const QVariantMap &params = {}) { return {Kind::Answer, true, params, {}}; }
    static MethodResult failed(const QString &error, const QVariantMap &params = {})
    {
        return {Kind::Answer, false, params, error.isEmpty() ? QStringList() : QStringList{error}};
    }
    static MethodResult badArguments() { return {Kind::BadArguments, false, {}, {}}; }
    static MethodResult needsSession() { return {Kind::NeedsSession, false, {}, {}}; }
};

// Typed, checked access to a call's arguments: every getter says whether the argument is there
// and of the wanted type, so a handler never acts on a wrong one.
class Arguments
{
public:
    explicit Arguments(const QVariantList &values) : m_values(values) {}

    qsizetype size() const { return m_values.size(); }
    bool string(qsizetype i, QString *out) const;
    // A whole number sent as an integer or a double without a fraction.
    bool integer(qsizetype i, qint64 *out) const;
    bool number(qsizetype i, double *out) const;
    bool boolean(qsizetype i, bool *out) const;
    bool bytes(qsizetype i, QByteArray *out) const;
    bool map(qsizetype i, QVariantMap *out) const;
    // A list whose every element is a whole number.
    bool integerList(qsizetype i, QList<qint64> *out) const;

    static bool toInteger(const QVariant &value, qint64 *out);

private:
    QVariantList m_values;
};
