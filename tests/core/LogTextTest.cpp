/*
 * Runs a table of texts through the log escaping, which makes control characters and line
 * separators visible, doubles backslashes and leaves other letters as they are.
 */
#include "core/LogText.h"

#include <gtest/gtest.h>

namespace {

TEST(LogTextTest, OutsideTextStaysOnOneLineAndCannotForgeAnEscape)
{
    const struct
    {
        QString in;
        // A control character without a short form becomes a backslash, u and four lower-case hex
        // digits, so 0x1b ends in 001b.
        QString out;
    } cases[] = {
        {QStringLiteral("Mirabind.fetchSets"), QStringLiteral("Mirabind.fetchSets")},
        {QStringLiteral("a\nb\r\tc"), QStringLiteral("a\\nb\\r\\tc")},
        {QStringLiteral("\x1b[2J\x7f"), QStringLiteral("\\u001b[2J\\u007f")},
        {QStringLiteral("x\u2028y\u0085"), QStringLiteral("x\\u2028y\\u0085")},
        {QStringLiteral("a\\nb"), QStringLiteral("a\\\\nb")},  // a typed backslash-n is not a line break
        {QStringLiteral("カード名 é"), QStringLiteral("カード名 é")},
        {QString(QChar(0)), QStringLiteral("\\u0000")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(LogText::escaped(c.in), c.out) << c.in.toStdString();
}

} // namespace
