/*
 * Keeps one SQLite connection and a cache of prepared statements keyed by their SQL text. exec()
 * and select() both fetch a statement, bind and run it through run(), and finish it before they
 * return; scalar(), meta() and setMeta() build on them. open() must succeed before other calls,
 * and it prepares the file's permissions, the connection and the tables in that order. A statement
 * whose rows are being visited is marked busy, which lets visitors run further queries, even the
 * same one.
 */
#include "GatewayDatabase.h"

#include "core/LogText.h"

#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace {

// Run in order at each open, so every entry must be harmless when repeated. IF NOT EXISTS also
// means that a column added here doesn't reach a table that already exists. The index on
// users.email skips empty addresses, so many accounts may have none, while login_codes holds at
// most one code per user.
const char *const schema[] = {
    "CREATE TABLE IF NOT EXISTS meta (key TEXT PRIMARY KEY, value TEXT)",
    "CREATE TABLE IF NOT EXISTS series (id INTEGER PRIMARY KEY, name TEXT, name_alt TEXT, description TEXT,"
    " accent_color TEXT, language INTEGER, date_released INTEGER)",
    // kind 0 is a set, 1 a set collection (its cards listed in collection_cards)
    "CREATE TABLE IF NOT EXISTS sets (id INTEGER PRIMARY KEY, series_id INTEGER, kind INTEGER, name TEXT,"
    " name_alt TEXT, description TEXT, date_released INTEGER, position INTEGER)",
    "CREATE TABLE IF NOT EXISTS cards (id INTEGER PRIMARY KEY, set_id INTEGER, name TEXT, card_number_prefix TEXT,"
    " card_number TEXT, rarity INTEGER, description TEXT, has_image INTEGER, position INTEGER)",
    "CREATE INDEX IF NOT EXISTS cards_set ON cards(set_id, position)",
    "CREATE TABLE IF NOT EXISTS variants (id INTEGER PRIMARY KEY, parent_card INTEGER, set_id INTEGER, name TEXT,"
    " card_number_prefix TEXT, card_number TEXT, rarity INTEGER, description TEXT, has_image INTEGER,"
    " position INTEGER)",
    "CREATE INDEX IF NOT EXISTS variants_set ON variants(set_id, position)",
    "CREATE TABLE IF NOT EXISTS collection_cards (collection_id INTEGER, card_id INTEGER, set_id INTEGER,"
    " PRIMARY KEY (collection_id, card_id))",
    "CREATE TABLE IF NOT EXISTS price_sources (id INTEGER PRIMARY KEY, name TEXT, is_yen INTEGER, is_euro INTEGER,"
    " site TEXT)",
    "CREATE TABLE IF NOT EXISTS prices (card_id INTEGER, source_id INTEGER, price REAL, price_yen REAL,"
    " date_updated INTEGER, PRIMARY KEY (card_id, source_id))",
    "CREATE TABLE IF NOT EXISTS price_history (card_id INTEGER, source_id INTEGER, date INTEGER, price REAL,"
    " PRIMARY KEY (card_id, source_id, date))",
    "CREATE TABLE IF NOT EXISTS users (id INTEGER PRIMARY KEY AUTOINCREMENT, username TEXT NOT NULL COLLATE NOCASE"
    " UNIQUE, email TEXT NOT NULL DEFAULT '' COLLATE NOCASE, password_hash TEXT, appleid TEXT UNIQUE,"
    " date_registered INTEGER, avatar_version INTEGER NOT NULL DEFAULT 0)",
    "CREATE UNIQUE INDEX IF NOT EXISTS users_email ON users(email) WHERE email <> ''",
    "CREATE TABLE IF NOT EXISTS sessions (token_hash TEXT PRIMARY KEY, user_id INTEGER, created INTEGER,"
    " expires INTEGER)",
    "CREATE TABLE IF NOT EXISTS login_codes (user_id INTEGER PRIMARY KEY, code_hash TEXT, expires INTEGER,"
    " attempts INTEGER)",
    "CREATE TABLE IF NOT EXISTS apple_tokens (token_hash TEXT PRIMARY KEY, appleid TEXT, expires INTEGER)",
    "CREATE TABLE IF NOT EXISTS collections (user_id INTEGER, card_id INTEGER, set_id INTEGER, owned INTEGER,"
    " changed INTEGER, PRIMARY KEY (user_id, card_id))",
    "CREATE TABLE IF NOT EXISTS valuations (user_id INTEGER, set_id INTEGER, computed INTEGER, data TEXT,"
    " PRIMARY KEY (user_id, set_id))",
    "CREATE TABLE IF NOT EXISTS avatars (user_id INTEGER PRIMARY KEY, version INTEGER, png BLOB)",
    "CREATE TABLE IF NOT EXISTS push_tokens (token TEXT PRIMARY KEY, user_id INTEGER, device_id TEXT,"
    " date INTEGER)",
};

// More distinct statements than the gateway has: a guard against a caller that builds its SQL.
constexpr qsizetype maxCachedStatements = 512;

} // namespace

// A cached query with its busy mark. It is held by shared_ptr, so a caller keeps its statement
// even if the cache is emptied meanwhile.
struct GatewayDatabase::Statement
{
    explicit Statement(const QSqlDatabase &db)
        : query(db)
    {
    }
    QSqlQuery query;
    bool busy = false;
};

// A random name for each object, because Qt keeps connections in a process-wide list where a
// repeated name would replace the earlier connection.
GatewayDatabase::GatewayDatabase()
    : m_connectionName(QStringLiteral("devgateway-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
{
}

GatewayDatabase::~GatewayDatabase()
{
    // The order matters: queries and the handle must be gone before removeDatabase(), or Qt warns
    // that the connection is still in use.
    m_statements.clear();
    if (m_db.isValid()) {
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_connectionName);
    }
}

bool GatewayDatabase::open(const QString &dir, QString *error)
{
    if (!QDir().mkpath(dir)) {
        *error = QStringLiteral("cannot create the data folder %1").arg(dir);
        return false;
    }
    // Accounts and sessions live here: readable by the user only. SQLite gives its journal files
    // the database file's mode, so the file is made with that mode before SQLite opens it.
    const QString path = QDir(dir).filePath(QStringLiteral("gateway.sqlite"));
    constexpr QFile::Permissions userOnly = QFile::ReadOwner | QFile::WriteOwner;
    {
        // The inner block closes the file before SQLite opens it. An empty file is a valid new
        // database to SQLite, and an existing one isn't opened here, so its contents stay.
        QFile file(path);
        if (!file.exists() && !file.open(QIODevice::WriteOnly, userOnly)) {
            *error = QStringLiteral("cannot create %1").arg(path);
            return false;
        }
    }
    // Tightens files left by earlier runs, whose mode may be wider. The empty suffix stands for
    // the database itself.
    for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")}) {
        if (QFile::exists(path + suffix))
            QFile::setPermissions(path + suffix, userOnly);
    }
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    m_db.setDatabaseName(path);
    if (!m_db.open()) {
        *error = m_db.lastError().text();
        return false;
    }
    // Both settings come before createSchema(), because SQLite can't switch to WAL inside a
    // transaction and ignores foreign_keys there.
    exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    exec(QStringLiteral("PRAGMA foreign_keys=ON"));
    if (!createSchema()) {
        *error = QStringLiteral("cannot create the database tables");
        return false;
    }
    return true;
}

bool GatewayDatabase::isOpen() const
{
    return m_db.isOpen();
}

bool GatewayDatabase::createSchema()
{
    // One transaction for the whole list: if a statement fails, none of the new tables remain.
    return transaction([this] {
        for (const char *statement : schema) {
            if (!exec(QString::fromLatin1(statement)))
                return false;
        }
        return true;
    });
}

std::shared_ptr<GatewayDatabase::Statement> GatewayDatabase::statement(const QString &sql)
{
    std::shared_ptr<Statement> cached = m_statements.value(sql);
    // A busy statement can't be reused, as running it again would reset the rows its visitor is
    // still walking through.
    if (cached && !cached->busy)
        return cached;
    auto fresh = std::make_shared<Statement>(m_db);
    // Rows are read once from front to back, so Qt needn't keep the earlier ones.
    fresh->query.setForwardOnly(true);
    if (!fresh->query.prepare(sql)) {
        qWarning("devgateway: cannot prepare a statement: %s", qPrintable(LogText::escaped(fresh->query.lastError().text())));
        return nullptr;
    }
    // When the cached one is merely busy it keeps its place, and the fresh one lives only as long
    // as its caller holds it.
    if (!cached) {
        // Drops the whole cache, not the oldest entry. Statements in use survive through their
        // callers' pointers.
        if (m_statements.size() >= maxCachedStatements)
            m_statements.clear();
        m_statements.insert(sql, fresh);
    }
    return fresh;
}

// Binds by position, so values must match the question marks in number and order. After a failure
// the statement is finished at once, ready for its next use.
bool GatewayDatabase::run(Statement &statement, const QVariantList &values)
{
    for (qsizetype i = 0; i < values.size(); ++i)
        statement.query.bindValue(int(i), values[i]);
    if (!statement.query.exec()) {
        qWarning("devgateway: a statement failed: %s", qPrintable(LogText::escaped(statement.query.lastError().text())));
        statement.query.finish();
        return false;
    }
    return true;
}

bool GatewayDatabase::exec(const QString &sql, const QVariantList &values)
{
    const std::shared_ptr<Statement> s = statement(sql);
    if (!s || !run(*s, values))
        return false;
    // Read before finish() and only after success, so a failed statement leaves the previous id in
    // place. select() doesn't change it.
    m_lastInsertId = s->query.lastInsertId().toLongLong();
    s->query.finish();
    return true;
}

bool GatewayDatabase::select(const QString &sql, const QVariantList &values,
                             const std::function<void(const QSqlQuery &)> &row)
{
    // True means that the query ran, even if it found no rows. The visitor gets the live query, so
    // it must copy what it needs before it returns.
    const std::shared_ptr<Statement> s = statement(sql);
    if (!s || !run(*s, values))
        return false;
    // Busy while its rows are visited, so that a visitor running the same SQL gets its own.
    s->busy = true;
    while (s->query.next())
        row(s->query);
    s->busy = false;
    // Resets the statement, so that it holds no read transaction between calls.
    s->query.finish();
    return true;
}

// Gives an invalid value both for no row and for a failed query, so callers can't tell these
// apart. The remaining rows are still stepped through, so a query that may match many should limit
// itself.
QVariant GatewayDatabase::scalar(const QString &sql, const QVariantList &values)
{
    QVariant result;
    bool first = true;
    select(sql, values, [&](const QSqlQuery &q) {
        if (first)
            result = q.value(0);
        first = false;
    });
    return result;
}

// Not for nesting: SQLite refuses a second BEGIN on the same connection, so an inner call returns
// false without running its work. A true result means that the commit succeeded too.
bool GatewayDatabase::transaction(const std::function<bool()> &work)
{
    if (!m_db.transaction())
        return false;
    if (!work()) {
        m_db.rollback();
        return false;
    }
    return m_db.commit();
}

// A missing key and an empty value both give an empty string.
QString GatewayDatabase::meta(const QString &key)
{
    return scalar(QStringLiteral("SELECT value FROM meta WHERE key = ?"), {key})
        .toString();
}

bool GatewayDatabase::setMeta(const QString &key, const QString &value)
{
    // The key is the primary key, so an existing value is replaced and no second row appears.
    return exec(QStringLiteral("INSERT OR REPLACE INTO meta (key, value) VALUES (?, ?)"), {key, value});
}
