/*
 * Checks TimeUtils' rounded timestamp, its elapsed and remaining texts, and its date patterns.
 * Tests on the fixture run against a replaced clock, which TearDown takes out again, so "now" is
 * known exactly. The date tests pass explicit times instead and depend on the process's time zone.
 */
#include "utils/TimeUtils.h"

#include "WarningCatcher.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <gtest/gtest.h>

#include <ctime>
#include <limits>

namespace {

const double kNow = 1700000000; // a whole second

class TimeUtilsTest : public ::testing::Test
{
protected:
    void SetUp() override { setNowSeconds(kNow); }
    void TearDown() override { TimeUtils::setClock({}); }
    static void setNowSeconds(double seconds)
    {
        // The clock reports milliseconds while the tests count in seconds. The value is captured
        // by copy because the function outlives this call.
        TimeUtils::setClock([seconds] { return seconds * 1000.0; });
    }
};

// Sets the process's time zone for one test and puts the old one back.
class ScopedTimeZone
{
public:
    // Whether TZ was set is kept separately, since qgetenv() returns an empty array both for an
    // unset and for an empty variable. Both members are read before the body overwrites TZ.
    explicit ScopedTimeZone(const char *tz)
        : m_had(qEnvironmentVariableIsSet("TZ"))
        , m_old(qgetenv("TZ"))
    {
        qputenv("TZ", tz);
        // Makes the C library take up the changed TZ.
        tzset();
    }
    ~ScopedTimeZone()
    {
        if (m_had)
            qputenv("TZ", m_old);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    bool m_had;
    QByteArray m_old;
};

} // namespace

TEST_F(TimeUtilsTest, TimestampRoundsToTheNearestSecond)
{
    // 12.5 seconds gives 13 and 12.4 gives 12, so neither cutting off nor always rounding up would
    // pass.
    TimeUtils::setClock([] { return 12500.0; });
    EXPECT_EQ(TimeUtils::timestamp(), 13);
    TimeUtils::setClock([] { return 12400.0; });
    EXPECT_EQ(TimeUtils::timestamp(), 12);
    TimeUtils::setClock([] { return 12999.0; });
    EXPECT_EQ(TimeUtils::timestamp(), 13);
}

TEST_F(TimeUtilsTest, ElapsedTexts)
{
    // Precision caps how many non-zero units are shown, and the rest is dropped, not rounded:
    // 86399 seconds at 2 stays "23 hours, 59 minutes". A year is 365 days, so 364 days are 12
    // months of 30 days and 4 days over.
    const struct
    {
        double elapsed;
        int precision;
        const char *text;
    } cases[] = {
        {90, 2, "1 minute, 30 seconds"},
        {90, 1, "1 minute"},
        {3600, 2, "1 hour"},
        {32 * 86400, 2, "1 month, 2 days"}, // a month counts 30 days
        {31536000 + 3600, 2, "1 year, 1 hour"}, // empty months and days are skipped
        {0, 2, "0 seconds"},
        {-50, 2, "0 seconds"}, // a time in the future
        {1, 2, "1 second"},
        {59, 2, "59 seconds"},
        {60, 2, "1 minute"},
        {86399, 2, "23 hours, 59 minutes"},
        {86399, 3, "23 hours, 59 minutes, 59 seconds"},
        {86400, 2, "1 day"},
        {2 * 31536000 + 2 * 2592000 + 2 * 86400, 6, "2 years, 2 months, 2 days"},
        {31536000 + 5, 2, "1 year, 5 seconds"},
        {364 * 86400, 2, "12 months, 4 days"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TimeUtils::timeSince(kNow - c.elapsed, c.precision).toStdString(), c.text) << c.elapsed;
}

TEST_F(TimeUtilsTest, RemainingTexts)
{
    EXPECT_EQ(TimeUtils::timeUntil(kNow + 90), "1 minute, 30 seconds");
    EXPECT_EQ(TimeUtils::timeUntil(kNow + 2 * 86400 + 7200, 1), "2 days");
    EXPECT_EQ(TimeUtils::timeUntil(kNow - 10), "0 seconds");
    EXPECT_EQ(TimeUtils::timeUntil(kNow), "0 seconds");
    // The remaining time is rounded against the clock's fraction.
    TimeUtils::setClock([] { return kNow * 1000.0 + 400; });
    // 10 less 0.4 leaves 9.6 seconds, rounded to 10; with the clock at 0.6, 9.4 are left and give
    // 9.
    EXPECT_EQ(TimeUtils::timeUntil(kNow + 10), "10 seconds");
    TimeUtils::setClock([] { return kNow * 1000.0 + 600; });
    EXPECT_EQ(TimeUtils::timeUntil(kNow + 10), "9 seconds");
}

TEST_F(TimeUtilsTest, NotANumberIsRefused)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    WarningCatcher warnings;
    // NaN gives an empty text and a warning, whereas a time already past gives "0 seconds".
    EXPECT_EQ(TimeUtils::timeUntil(nan), "");
    EXPECT_TRUE(warnings.saw("timeUntil requires a valid timestamp"));
    EXPECT_EQ(TimeUtils::timeSince(nan), "");
    EXPECT_TRUE(warnings.saw("timeSince requires a valid timestamp"));
}

TEST(TimeUtilsDates, PatternsInEnglishAndLocalTime)
{
    // The seventh of March at noon in whatever zone the machine is in.
    const double seventh = double(QDateTime(QDate(2024, 3, 7), QTime(12, 0), Qt::LocalTime).toSecsSinceEpoch());
    const struct
    {
        const char *pattern;
        const char *text;
    } cases[] = {
        {"MMMM yyyy", "March 2024"},
        {"d", "7"}, // no leading zero
        {"MMMM ", "March "},
        {", yyyy", ", 2024"},
        {"MMM d, yyyy", "Mar 7, 2024"},
        {"dd/MM/yy", "07/03/24"},
        {"EEEE", "Thursday"},
        {"h:mm a", "12:00 PM"},
        {"'day' d", "day 7"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(TimeUtils::dateToString(seventh, QString::fromUtf8(c.pattern)).toStdString(), c.text) << c.pattern;
        // Passing false as the third argument must not change the text for these patterns.
        EXPECT_EQ(TimeUtils::dateToString(seventh, QString::fromUtf8(c.pattern), false).toStdString(), c.text);
    }
}

TEST(TimeUtilsDates, UsesTheDevicesTimeZone)
{
    const double midnightUtcOnTheEighth = 1709856000; // 2024-03-08 00:00 UTC
    {
        // Each zone has its own block, so TZ is restored before the next one is set.
        ScopedTimeZone zone("UTC0");
        EXPECT_EQ(TimeUtils::dateToString(midnightUtcOnTheEighth, "d"), "8");
    }
    {
        // In a POSIX zone text the number counts hours west of Greenwich, so midnight UTC is 19:00
        // on the day before.
        ScopedTimeZone zone("EST5"); // five hours behind: still the seventh
        EXPECT_EQ(TimeUtils::dateToString(midnightUtcOnTheEighth, "MMMM d"), "March 7");
    }
}
