/*
 * Checks that secrets are blanked, first by calling the redaction directly and then along the way
 * from Qt's logging macros to a file. Between install and uninstall, messages land in the file
 * with their level and category in front. After uninstall nothing more is added.
 */
#include "core/TraceLog.h"

#include "TestSupport.h"

#include <QFile>
#include <QLoggingCategory>

#include <gtest/gtest.h>

namespace {

// QtInfoMsg is the lowest enabled level, so the info and warning calls below pass the category's
// filter.
Q_LOGGING_CATEGORY(lcTraceTest, "mirabind.tracetest", QtInfoMsg)

TEST(TraceLog, CredentialsAreBlankedWhateverTheirSpelling)
{
    // The rows cover = and : as separators, quoted JSON values and names in capitals. The text
    // around a blanked value must survive unchanged.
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
        {"nothing secret here: 42 cards", "nothing secret here: 42 cards"},
    };
    for (const auto &row : rows)
        EXPECT_EQ(TraceLog::redact(row.line), row.written) << row.line;
}

TEST(TraceLog, MessagesAreAppendedToTheFileWithoutTheirSecrets)
{
    testsupport::ScratchDir dir;
    const QString path = dir.file("documents/Logs/tracelog.txt");
    TraceLog::install(path);
    qCInfo(lcTraceTest, "signed in with password=hunter2 as ann");
    qCWarning(lcTraceTest, "second line");
    TraceLog::uninstall();
    qCInfo(lcTraceTest, "after the log ended");

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_FALSE(text.contains("hunter2"));
    EXPECT_TRUE(text.contains("info mirabind.tracetest: signed in with password=*** as ann\n"));
    EXPECT_TRUE(text.contains("warning mirabind.tracetest: second line\n"));
    EXPECT_FALSE(text.contains("after the log ended"));
    // The mask leaves just the group and other read bits, and both must be clear.
    EXPECT_EQ(file.permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), QFileDevice::Permissions());
}

} // namespace
