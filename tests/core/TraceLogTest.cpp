/*
 * Checks that log text loses its credentials in two ways: by the name that stands beside a value,
 * and by value for secrets handed over beforehand. The first three tests call redact() directly,
 * with or without a list of held values. The last one runs the whole path: install a file, hold
 * secrets, log through a Qt category, uninstall, then read the file back. The installed file and
 * the held secrets outlast a single call, so that test ends both itself.
 */
#include "core/TraceLog.h"

#include "TestSupport.h"

#include <QDebug>
#include <QFile>
#include <QLoggingCategory>
#include <QVariantMap>

#include <gtest/gtest.h>

namespace {

Q_LOGGING_CATEGORY(lcTraceTest, "mirabind.tracetest", QtInfoMsg)

QString printed(const QVariant &value, bool quoted = true)
{
    QString text;
    QDebug debug(&text);
    // Without quotes a value that holds a space has no visible end, which is the harder form for
    // redact() to blank completely.
    if (!quoted)
        debug.noquote();
    debug << value;
    return text;
}

TEST(TraceLog, CredentialsAreBlankedByNameWhateverTheirSpelling)
{
    // Whole lines are compared, so the text around a value must survive. What ends a value depends
    // on its form: the & ends code=123456, while the comma inside the quoted "a,b" does not, nor
    // does an escaped quote. An object under a secret name is replaced whole. "password reset
    // offered" stays, as no = or : follows the name.
    const struct
    {
        const char *line;
        const char *written;
    } rows[] = {
        {"login password=hunter2 sent", "login password=*** sent"},
        {R"({"sessionid": "abc123", "id": 7})", R"({"sessionid": "***", "id": 7})"},
        {"refresh_token:xyz;next", "refresh_token:***;next"},
        {"NOTIFICATION_TOKEN = tok99", "NOTIFICATION_TOKEN = ***"},
        {"code=123456&user=ann", "code=***&user=ann"},
        {"pwd=hunter2&user=ann", "pwd=***&user=ann"},
        {R"({"password":"a,b","user":"ann"})", R"({"password":"***","user":"ann"})"},
        {R"({"password": "two words", "user": "ann"})", R"({"password": "***", "user": "ann"})"},
        {R"({"password":"say \"hi\", then go","n":1})", R"({"password":"***","n":1})"},
        {R"({"password":{"old":"a","new":"b"},"n":1})", R"({"password":***,"n":1})"},
        {"nothing secret here: 42 cards, password reset offered", "nothing secret here: 42 cards, password reset offered"},
        {"TeskUser.login answered in 85 ms", "TeskUser.login answered in 85 ms"},
    };
    for (const auto &row : rows)
        EXPECT_EQ(TraceLog::redact(row.line).toStdString(), row.written);
}

// Maps and lists as qDebug prints them: the pairs' values go by name, the list's by value.
TEST(TraceLog, QtsPrintedMapsAndListsAreBlanked)
{
    // The space in "hunter 2" catches a cut at the first blank, which would leave " 2" in the
    // line.
    const QVariantMap login{{"username", "ann"}, {"password", "hunter 2"}, {"nested", QVariantMap{{"sessionid", "s-77"}}}};
    for (const bool quoted : {true, false}) {
        const QString map = TraceLog::redact(printed(login, quoted));
        EXPECT_FALSE(map.contains("hunter") || map.contains(" 2")) << map.toStdString();
        EXPECT_FALSE(map.contains("s-77")) << map.toStdString();
        EXPECT_TRUE(map.contains("ann")) << map.toStdString();
        EXPECT_TRUE(map.contains("username")) << map.toStdString();
    }

    // The inner names "old" and "new" say nothing secret; only the outer "password" makes their
    // values so. The pair after it shows that blanking stops where the inner map ends.
    const QVariantMap wholeMapValue{{"password", QVariantMap{{"old", "a1b2"}, {"new", "c3d4"}}}, {"n", 1}};
    const QString nested = TraceLog::redact(printed(wholeMapValue));
    EXPECT_FALSE(nested.contains("a1b2") || nested.contains("c3d4")) << nested.toStdString();
    EXPECT_TRUE(nested.contains("QVariant(int, 1)")) << nested.toStdString();

    // A list has no names to go by, so the secret is passed by value. Printed, its quote is
    // escaped, and the text after the quote must go as well.
    const QVariantList arguments{"ann", "pa\"ss word"};
    const QString list = TraceLog::redact(printed(arguments), {"pa\"ss word"});
    EXPECT_FALSE(list.contains("ss word")) << list.toStdString();
    EXPECT_TRUE(list.contains("\"ann\"")) << list.toStdString();
}

// The secrets the app holds, wherever and however a line carries them.
TEST(TraceLog, HeldSecretsAreBlankedByValue)
{
    // The / and + become %2F and %2B in a URL, and the quotes in the password below gain
    // backslashes in JSON; the rows expect those forms blanked too.
    const QString session = QStringLiteral("Zk3-session/77+q");
    const QString password = QStringLiteral("my secret \"pass\"");
    const QString code = QStringLiteral("482913");
    const QStringList held{session, password, code, QStringLiteral("abc")};
    const struct
    {
        QString line;
        QString written;
    } rows[] = {
        {"restored " + session, "restored ***"},
        {session, "***"},
        {"signed in as ann with " + password + " today", "signed in as ann with *** today"},
        {R"(body ["ann","my secret \"pass\""])", R"(body ["ann","***"])"},
        {"GET /x?s=Zk3-session%2F77%2Bq&y=1", "GET /x?s=***&y=1"},
        {"one-time login " + code + " typed", "one-time login *** typed"},
        {"a short value abc stays, being too short to tell from words", "a short value abc stays, being too short to tell from words"},
    };
    for (const auto &row : rows)
        EXPECT_EQ(TraceLog::redact(row.line, held).toStdString(), row.written.toStdString());
}

TEST(TraceLog, MessagesAreAppendedToTheFileWithoutTheirSecrets)
{
    testsupport::ScratchDir dir;
    const QString path = dir.file("documents/Logs/tracelog.txt");
    TraceLog::install(path);
    TraceLog::holdSecret("session", "sess-0001");
    TraceLog::holdSecret("session", "sess-0002");
    TraceLog::holdSecret("session", QString());
    // Each value extends the one before it, as typing does. Only "hunter22" must be blanked in the
    // end; "hunt" has to stay readable.
    for (const char *typed : {"hunt", "hunte", "hunter", "hunter2", "hunter22"})
        TraceLog::holdSecret("login password", typed);
    // Here "hunter2" is merely a step on the way to the last typed value, so it is the name before
    // it that gets it blanked.
    qCInfo(lcTraceTest, "signed in with password=hunter2 as ann");
    qCWarning(lcTraceTest, "second line");
    qCInfo(lcTraceTest, "session sess-0002 kept, typed hunter22, before it sess-0001; hunt on");
    qCInfo(lcTraceTest).noquote() << QVariantMap{{"password", "pw-in-a-map"}};
    // Ends the log before the last message, which must not reach the file; the held secrets are
    // then dropped so that later tests in this process start without them.
    TraceLog::uninstall();
    TraceLog::forgetSecrets();
    qCInfo(lcTraceTest, "after the log ended");

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    for (const char *secret : {"hunter2", "sess-0002", "pw-in-a-map"})
        EXPECT_FALSE(text.contains(secret)) << secret;
    EXPECT_TRUE(text.contains("info mirabind.tracetest: signed in with password=*** as ann\n"));
    EXPECT_TRUE(text.contains("warning mirabind.tracetest: second line\n"));
    // A holder keeps what it had when emptied or given another value, but not what was typed
    // on the way to a value.
    EXPECT_TRUE(text.contains("session *** kept, typed ***, before it ***; hunt on\n")) << text.toStdString();
    EXPECT_FALSE(text.contains("after the log ended"));
    // Only the read bits of group and others are looked at; both must be off.
    EXPECT_EQ(file.permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), QFileDevice::Permissions());
}

} // namespace
