/*
 * Fixes the rounding and number formatting of Numbers, which follow JavaScript's rules and differ
 * from the C++ defaults.
 */
#include "utils/Numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

// Halves go towards positive infinity, so -2.5 gives -2 where std::round gives -3. NaN is checked
// apart because it compares unequal even to itself.
TEST(Numbers, RoundsHalvesUp)
{
    const struct
    {
        double in;
        double out;
    } cases[] = {
        {2.5, 3},   {2.4999, 2}, {-2.5, -2}, {-2.6, -3}, {-0.5, 0},
        {0.5, 1},   {1.5, 2},    {0, 0},     {12.5, 13}, {-1.5, -1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Numbers::round(c.in), c.out) << c.in;
    EXPECT_TRUE(std::isnan(Numbers::round(std::numeric_limits<double>::quiet_NaN())));
}

// The digits are the shortest that read back as the same double. Exponents begin at 1e21 and below
// 1e-6, so 0.000001 is written out but 1e-7 is not.
TEST(Numbers, WritesNumbersAsTheScriptsDid)
{
    const struct
    {
        double in;
        const char *out;
    } cases[] = {
        {std::numeric_limits<double>::quiet_NaN(), "NaN"},
        {std::numeric_limits<double>::infinity(), "Infinity"},
        {-std::numeric_limits<double>::infinity(), "-Infinity"},
        {12, "12"},                // whole numbers without ".0"
        {-0.0, "0"},
        {-7, "-7"},
        {0.1, "0.1"},
        {1234.5, "1234.5"},
        {0.1 + 0.2, "0.30000000000000004"},
        {1e21, "1e+21"},
        {123456789012345680000.0, "123456789012345680000"},
        {0.000001, "0.000001"},
        {1e-7, "1e-7"},
        {-1.5e-9, "-1.5e-9"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Numbers::toText(c.in).toStdString(), c.out);
}

// Groups of three are counted from the right; text that is not a number in digits comes back
// unchanged.
TEST(Numbers, GroupsOnlyPlainDigits)
{
    EXPECT_EQ(Numbers::groupThousands("1234567"), "1,234,567");
    EXPECT_EQ(Numbers::groupThousands("123"), "123");
    EXPECT_EQ(Numbers::groupThousands("1000"), "1,000");
    EXPECT_EQ(Numbers::groupThousands("NaN"), "NaN");
}
