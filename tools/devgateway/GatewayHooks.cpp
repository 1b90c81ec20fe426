/*
 * Parses fault rules from JSON, keeps the armed ones in order and hands them out to calls. A table
 * ties each action to its JSON spelling and serves both directions, parsing and naming. A rule
 * that parse accepts has a count of at least 1; take lowers that count with each use and drops the
 * rule when it reaches 0.
 */
#include "GatewayHooks.h"

#include <QJsonObject>

#include <array>
#include <utility>

namespace {

const std::array<std::pair<GatewayHooks::Action, const char *>, 7> names = {{
    {GatewayHooks::Action::Delay, "delay"},
    {GatewayHooks::Action::Drop, "drop"},
    {GatewayHooks::Action::WrongRequestId, "wrong_request_id"},
    {GatewayHooks::Action::MissingRequestId, "missing_request_id"},
    {GatewayHooks::Action::HtmlBody, "html_body"},
    {GatewayHooks::Action::StatusText, "status_text"},
    {GatewayHooks::Action::StockFault, "stock_fault"},
}};

} // namespace

QString GatewayHooks::actionName(Action action)
{
    for (const auto &[a, name] : names) {
        if (a == action)
            return QLatin1String(name);
    }
    return {};
}

// The rule is filled in step by step, so its content counts only when the result is true; the
// error is set only on false.
bool GatewayHooks::parse(const QJsonObject &object, Rule *rule, QString *error)
{
    const QString action = object.value(QStringLiteral("action")).toString();
    bool known = false;
    for (const auto &[a, name] : names) {
        if (action == QLatin1String(name)) {
            rule->action = a;
            known = true;
        }
    }
    if (!known) {
        *error = QStringLiteral("unknown action \"%1\"").arg(action);
        return false;
    }
    // Missing values take their defaults: {"action": "drop"} alone drops one call of any method.
    rule->method = object.value(QStringLiteral("method")).toString();
    rule->delayMs = object.value(QStringLiteral("ms")).toInt(0);
    rule->times = object.value(QStringLiteral("times")).toInt(1);
    if (rule->delayMs < 0 || rule->delayMs > 600000 || rule->times < 1) {
        *error = QStringLiteral("\"ms\" must be 0 to 600000 and \"times\" at least 1");
        return false;
    }
    return true;
}

QList<GatewayHooks::Rule> GatewayHooks::take(const QString &target)
{
    QList<Rule> taken;
    for (qsizetype i = 0; i < m_rules.size();) {
        Rule &rule = m_rules[i];
        const bool matches = rule.method.isEmpty() || rule.method == target;
        bool duplicate = false;
        // With two "delay" rules armed, one call takes the first and leaves the second, uncounted,
        // for a later call.
        for (const Rule &t : taken)
            duplicate = duplicate || t.action == rule.action;
        if (matches && !duplicate) {
            taken.append(rule);
            // The caller already has its copy, so the rule may go. The next rule then moves into
            // position i, which therefore must not advance.
            if (--rule.times == 0) {
                m_rules.removeAt(i);
                continue;
            }
        }
        ++i;
    }
    return taken;
}
