/*
 * Pins down the exact text of the money and thousands formatters and which addresses openUrl hands
 * to the system. The formatter tests run tables of inputs against expected strings. The address
 * tests use a fixture that replaces the opener with a recording function, so no real program
 * starts and both the return value and what reached the opener can be checked.
 */
#include "utils/Utils.h"

#include "WarningCatcher.h"

#include <gtest/gtest.h>

#include <limits>

namespace {
const double kNaN = std::numeric_limits<double>::quiet_NaN();
}

TEST(Utils, Money)
{
    const struct
    {
        double n;
        bool cents;
        const char *symbol;
        const char *text;
    } cases[] = {
        {1234.5, true, "$", "$1,234.50"},
        {1234567.891, true, "€", "€1,234,567.89"},
        {12.7, true, "¥", "¥12"}, // yen never has cents
        {-0.999, true, "$", "-$1.00"}, // the cents carry into the whole, "-" before the symbol
        {0, true, "$", "$0.00"},
        {0.05, true, "$", "$0.05"},
        {1234.56, false, "$", "$1,234"}, // without cents the fraction is dropped
        {9.996, false, "$", "$10"}, // ... unless it carries
        {-1500, false, "$", "-$1,500"},
        {999, true, "$", "$999.00"},
        {kNaN, true, "$", "$NaN.NaN"},
        {kNaN, false, "$", "$NaN"},
    };
    // Symbol and result both cross as UTF-8, so the euro and yen rows compare byte for byte with
    // the literals.
    for (const auto &c : cases)
        EXPECT_EQ(Utils::formatCurrency(c.n, c.cents, QString::fromUtf8(c.symbol)).toStdString(), c.text) << c.n;
    // The default arguments give a dollar sign and no cents.
    EXPECT_EQ(Utils::formatCurrency(5.5), "$5");
}

TEST(Utils, Thousands)
{
    const struct
    {
        double value;
        const char *text;
    } cases[] = {
        {1234567, "1,234,567"},
        {999, "999"},
        {-1500.4, "-1,500"},
        {-2.5, "-3"}, // rounds without the sign
        {2.5, "3"},
        {0, "0"},
        {1000, "1,000"},
        {-0.4, "-0"},
        {kNaN, "NaN"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Utils::formatCommas(c.value).toStdString(), c.text) << c.value;
}

class UtilsOpenUrl : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The function captures this fixture, so it must be removed before the fixture is
        // destroyed; TearDown does that.
        Utils::setUrlOpener([this](const QUrl &url) {
            opened << url;
            return answer;
        });
    }
    void TearDown() override { Utils::setUrlOpener({}); }

    QList<QUrl> opened;
    // What the recording opener returns, in place of the system's success or failure.
    bool answer = true;
};

TEST_F(UtilsOpenUrl, OpensWebAndMailAddresses)
{
    EXPECT_TRUE(Utils::openUrl("https://example.org/privacy"));
    EXPECT_TRUE(Utils::openUrl("HTTP://example.org/a?b=c"));
    EXPECT_TRUE(Utils::openUrl("mailto:help@example.org?subject=Hello%20there"));
    ASSERT_EQ(opened.size(), 3);
    EXPECT_EQ(opened[0], QUrl("https://example.org/privacy"));
    EXPECT_EQ(opened[2].scheme(), "mailto");
    // FullyEncoded keeps %20 as it is, so a decoded or doubly encoded subject would fail here.
    EXPECT_EQ(opened[2].query(QUrl::FullyEncoded), "subject=Hello%20there");
}

TEST_F(UtilsOpenUrl, RefusesEveryOtherAddress)
{
    WarningCatcher warnings;
    for (const char *url : {"file:///etc/passwd", "javascript:alert(1)", "tel:123", "ftp://example.org/x",
                            "relative/path", "", "https://", "sms:123"}) {
        EXPECT_FALSE(Utils::openUrl(QString::fromUtf8(url))) << url;
    }
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(warnings.saw("refused"));
}

TEST_F(UtilsOpenUrl, ReportsTheSystemsRefusal)
{
    answer = false;
    EXPECT_FALSE(Utils::openUrl("https://example.org"));
    // One recorded address shows that the false came from the opener and not from a refusal before
    // it.
    EXPECT_EQ(opened.size(), 1);
}
