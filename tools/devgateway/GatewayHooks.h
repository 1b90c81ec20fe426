#pragma once

#include <QList>
#include <QString>

class QJsonObject;

// Faults a test can ask for, one call at a time. Only a gateway started with test hooks
// enabled takes them.
class GatewayHooks
{
public:
    enum class Action {
        Delay,            // answer after delayMs
        Drop,             // never answer (the connection stays open)
        WrongRequestId,   // "requestID" that names no call
        MissingRequestId, // no "requestID" at all
        HtmlBody,         // an HTML page instead of a remoting packet
        StatusText,       // "status" as the text "0"
        StockFault,       // a fault as a stock PHP gateway sends it (no "requestID")
    };

    struct Rule
    {
        Action action = Action::Delay;
        QString method; // "Service.method", or empty for any call
        int delayMs = 0;
        int times = 1;
    };

    // Takes a rule given as JSON: {"action": "delay", "method": "TeskUser.login", "ms": 12000, "times": 1}.
    static bool parse(const QJsonObject &object, Rule *rule, QString *error);
    static QString actionName(Action action);

    void arm(const Rule &rule) { m_rules.append(rule); }
    void clear() { m_rules.clear(); }
    // The rules that apply to this call, each used up by one; at most one rule per action.
    QList<Rule> take(const QString &target);

private:
    QList<Rule> m_rules;
};
