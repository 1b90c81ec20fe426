/*
 * Pins down the texts MathUtils makes for ordinals and byte sizes, and the range of its random
 * whole numbers.
 */
#include "utils/MathUtils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

TEST(MathUtils, OrdinalsForEveryDayOfTheMonth)
{
    // Index = day; 11, 12 and 13 take "th" although they end in 1, 2 and 3.
    const char *expected[] = {
        "",     "1st",  "2nd",  "3rd",  "4th",  "5th",  "6th",  "7th",  "8th",  "9th",  "10th",
        "11th", "12th", "13th", "14th", "15th", "16th", "17th", "18th", "19th", "20th", "21st",
        "22nd", "23rd", "24th", "25th", "26th", "27th", "28th", "29th", "30th", "31st",
    };
    for (int day = 1; day <= 31; ++day)
        EXPECT_EQ(MathUtils::getOrdinalSuffix(day).toStdString(), expected[day]) << day;
}

TEST(MathUtils, OrdinalOfATextKeepsTheText)
{
    EXPECT_EQ(MathUtils::getOrdinalSuffix(QStringLiteral("22")), "22nd");
    EXPECT_EQ(MathUtils::getOrdinalSuffix(QStringLiteral("12")), "12th");
    // The suffix follows the number while the text keeps its leading zero.
    EXPECT_EQ(MathUtils::getOrdinalSuffix(QStringLiteral("07")), "07th");
}

TEST(MathUtils, ByteSizes)
{
    // Units step by 1024, so 1000 is still in bytes and 1000000 / 1024 = 976.5625 gives
    // "976.56Kb". 1152 / 1024 is exactly 1.125 in binary, a real tie, which rounding to even would
    // turn into 1.12.
    const struct
    {
        double bytes;
        const char *text;
    } cases[] = {
        {0, "0.00bytes"},
        {1000, "1000.00bytes"},
        {1024, "1.00Kb"}, // a small b
        {1536, "1.50Kb"},
        {1152, "1.13Kb"}, // an exact tie rounds up
        {1000000, "976.56Kb"},
        {1048576, "1.00MB"},
        {1000000000, "953.67MB"},
        {1099511627776.0, "1.00TB"},
        {0.5, "0.50bytes"}, // below one byte there is no smaller unit
    };
    for (const auto &c : cases)
        EXPECT_EQ(MathUtils::bytesToString(c.bytes).toStdString(), c.text) << c.bytes;
}

TEST(MathUtils, RandRangeStaysWithinItsEndsAndReachesThem)
{
    // Only the small range can prove that both ends are reached: 20000 draws hardly ever miss one
    // of three values, but may well miss one of 9000.
    std::set<double> seen;
    for (int i = 0; i < 20000; ++i) {
        const double n = MathUtils::randRange(1000, 9999);
        ASSERT_GE(n, 1000);
        ASSERT_LE(n, 9999);
        ASSERT_EQ(n, std::floor(n));
        const double small = MathUtils::randRange(1, 3);
        seen.insert(small);
    }
    EXPECT_EQ(seen, (std::set<double>{1, 2, 3}));
}
