#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <QHash>

#include <functional>
#include <memory>

class QSqlQuery;

// The gateway's SQLite file: the catalogue, accounts and collections. Every statement goes
// through here with bound values only, and each is prepared once and then reused.
class GatewayDatabase
{
public:
    GatewayDatabase();
    ~GatewayDatabase();
    GatewayDatabase(const GatewayDatabase &) = delete;
    GatewayDatabase &operator=(const GatewayDatabase &) = delete;

    // Opens (and on first use creates) "gateway.sqlite" in dir. Returns false with a message.
    bool open(const QString &dir, QString *error);
    bool isOpen() const;

    // Runs one statement with its values bound in order; false (and a warning) on failure.
    bool exec(const QString &sql, const QVariantList &values = {});
    // Runs a query and hands each row to the visitor.
    bool select(const QString &sql, const QVariantList &values, const std::function<void(const QSqlQuery &)> &row);
    // The first column of the first row, or an invalid value.
    QVariant scalar(const QString &sql, const QVariantList &values = {});
    qint64 lastInsertId() const { return m_lastInsertId; }

    // Runs work inside one transaction; rolls back when it returns false.
    bool transaction(const std::function<bool()> &work);

    QString meta(const QString &key);
    bool setMeta(const QString &key, const QString &value);

    QSqlDatabase &handle() { return m_db; }

private:
    struct Statement;
    // The prepared statement for sql, or null when it can't be prepared. A statement still
    // stepping (a query run from inside another's row visitor) gets a fresh one of its own.
    std::shared_ptr<Statement> statement(const QString &sql);
    bool run(Statement &statement, const QVariantList &values);
    bool createSchema();

    QHash<QString, std::shared_ptr<Statement>> m_statements;

    QString m_connectionName;
    QSqlDatabase m_db;
    qint64 m_lastInsertId = -1;
};
