// The gateway's statements are prepared once and reused: each run must see its own values,
// a statement run again from inside its own rows must not disturb the outer run, and a failed
// run must leave the statement usable.
#include "GatewayDatabase.h"

#include "TestSupport.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

namespace {

// The framework builds a new fixture for each test, so the rows a test adds or fails to add never
// reach the next one. Each test starts from the ids 1 to 3, named s1 to s3.
class GatewayDatabaseTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(db.open(dir.path(), &error)) << error.toStdString();
        for (int id = 1; id <= 3; ++id)
            ASSERT_TRUE(db.exec(QStringLiteral("INSERT INTO series (id, name) VALUES (?, ?)"),
                                {id, QStringLiteral("s%1").arg(id)}));
    }

    QStringList names(const QString &sql, const QVariantList &values = {})
    {
        QStringList out;
        // Only rows that reach the callback are gathered, so an empty list by itself does not tell
        // a query that failed from one that matched nothing.
        db.select(sql, values, [&](const QSqlQuery &q) { out << q.value(0).toString(); });
        return out;
    }

    // Declared before the database so that it is destroyed after it, while the files are no longer
    // in use.
    testsupport::ScratchDir dir;
    GatewayDatabase db;
};

const QString byId = QStringLiteral("SELECT name FROM series WHERE id = ?");
const QString above = QStringLiteral("SELECT name FROM series WHERE id > ? ORDER BY id");

TEST_F(GatewayDatabaseTest, EachRunOfAStatementSeesItsOwnValues)
{
    EXPECT_EQ(names(byId, {2}), QStringList{"s2"});
    EXPECT_EQ(names(byId, {3}), QStringList{"s3"});
    // A miss between two hits: no row has id 9, and the run after it must still find s1.
    EXPECT_EQ(names(byId, {9}), QStringList{});
    EXPECT_EQ(names(byId, {1}), QStringList{"s1"});
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM series")).toInt(), 3);
    ASSERT_TRUE(db.exec(QStringLiteral("INSERT INTO series (id, name) VALUES (?, ?)"), {4, QStringLiteral("s4")}));
    EXPECT_EQ(db.lastInsertId(), 4);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM series")).toInt(), 4);
}

TEST_F(GatewayDatabaseTest, TheSameStatementInsideItsOwnRowsRunsApart)
{
    QStringList pairs;
    db.select(above, {0}, [&](const QSqlQuery &outer) {
        const QString name = outer.value(0).toString();
        // For the outer row s1, mid(1) leaves "1", so the inner run lists the ids above 1 and the
        // pair becomes "s1:s2,s3". The outer run must then go on to s2, although the same text was
        // just run with another value. The last row has nothing above it, hence "s3:".
        const QStringList inner = names(above, {name.mid(1).toInt()});
        pairs << name + u':' + inner.join(u',');
    });
    EXPECT_EQ(pairs, (QStringList{"s1:s2,s3", "s2:s3", "s3:"}));
    EXPECT_EQ(names(above, {1}), (QStringList{"s2", "s3"})) << "the shared statement still serves";
}

TEST_F(GatewayDatabaseTest, AFailedRunLeavesTheStatementUsableAndCommitsPass)
{
    const QString insert = QStringLiteral("INSERT INTO series (id, name) VALUES (?, ?)");
    EXPECT_FALSE(db.exec(insert, {1, QStringLiteral("again")})) << "the id is taken";
    EXPECT_TRUE(db.exec(insert, {5, QStringLiteral("s5")}));
    // Statements read before are reset: a transaction after them commits.
    EXPECT_EQ(names(byId, {5}), QStringList{"s5"});
    EXPECT_TRUE(db.transaction([&] { return db.exec(insert, {6, QStringLiteral("s6")}); }));
    EXPECT_EQ(names(above, {4}), (QStringList{"s5", "s6"}));
    // The insert itself succeeds and only "&& false" turns the result into a failure, so there is
    // a written row for the rollback to take back.
    EXPECT_FALSE(db.transaction([&] { return db.exec(insert, {7, QStringLiteral("s7")}) && false; }));
    EXPECT_EQ(names(byId, {7}), QStringList{}) << "rolled back";
}

} // namespace
