#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <functional>

class QSqlQuery;

// The gateway's SQLite file: the catalogue, accounts and collections. Every statement goes
// through here with bound values only.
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
    bool createSchema();

    QString m_connectionName;
    QSqlDatabase m_db;
    qint64 m_lastInsertId = -1;
};
