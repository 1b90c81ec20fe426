// The typing limits and input checks of the sign-in dialogs and the account screen.
#include "modals/ModalForgot.h"
#include "modals/ModalLogin.h"
#include "screens/ScreenAccount.h"
#include "ui/components/TeskTextRestrict.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QTimeZone>

#include <cmath>

namespace {

// Feeds sample inputs straight into static functions of the dialogs and the account screen and
// compares what comes back, so no window, user or gateway takes part. Where one rule has several
// cases they sit in a table and a loop runs through it. The loops use EXPECT, so a failing row is
// reported and the rows after it still run.
TEST(AccountRules, UserNameAndCodeFieldsKeepOnlyWhatMayBeTyped)
{
    const struct
    {
        // Printed when the row fails, as the loop's line number would not tell which row it was.
        const char *what;
        QString restrict;
        int maxChars;
        QString typed;
        QString kept;
    } cases[] = {
        {"a thirteenth character", ModalLogin::USERNAME_RESTRICT, ModalLogin::USERNAME_MAX_CHARS, "abcdefghijklm", "abcdefghijkl"},
        {"a space", ModalLogin::USERNAME_RESTRICT, 12, "ash ketchum", "ashketchum"},
        {"an at sign", ModalLogin::USERNAME_RESTRICT, 12, "ash@home", "ashhome"},
        {"accented letters", ModalLogin::USERNAME_RESTRICT, 12, QString::fromUtf8("Zoë_ñ1"), "Zo_1"},
        {"letters, digits and the underscore", ModalLogin::USERNAME_RESTRICT, 12, "Ab_09", "Ab_09"},
        {"a pasted name with one bad character keeps the rest", ModalLogin::USERNAME_RESTRICT, 12, "ab-cd", "abcd"},
        {"a letter in the code", ModalForgot::CODE_RESTRICT, ModalForgot::CODE_MAX_CHARS, "12a34", "1234"},
        {"a long code", ModalForgot::CODE_RESTRICT, 12, "1234567890123", "123456789012"},
    };
    // Characters that are not allowed drop out singly and the rest closes up: "ash ketchum" comes
    // back as "ashketchum". Length is cut from the end, so of thirteen letters the first twelve
    // stay.
    for (const auto &c : cases)
        EXPECT_EQ(TeskTextRestrict::filter(c.typed, c.restrict, c.maxChars), c.kept) << c.what;
}

TEST(AccountRules, TheEmailCheckWantsAnAtSignAfterTheFirstCharacter)
{
    // Position decides, not shape: the sign at index 0 ("@a") or absent ("ab") fails, at index 1
    // ("a@") passes with nothing behind it. Blanks and a second sign do no harm.
    const struct
    {
        QString email;
        bool valid;
    } cases[] = {
        {"", false}, {"ab", false}, {"@a", false}, {"@", false}, {"a@", true}, {"a@b", true}, {"a b@c", true}, {"x@@", true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ModalLogin::isValidEmail(c.email), c.valid) << c.email.toStdString();
}

TEST(AccountRules, ACodeIsAskedForByExactlyOneOfNameAndEmail)
{
    // Both empty and both filled are refused alike; the two accepted calls show that either field
    // will do.
    EXPECT_FALSE(ModalForgot::isValidCodeRequest("", ""));
    EXPECT_FALSE(ModalForgot::isValidCodeRequest("ash", "ash@example.org"));
    EXPECT_TRUE(ModalForgot::isValidCodeRequest("ash", ""));
    EXPECT_TRUE(ModalForgot::isValidCodeRequest("", "ash@example.org"));
}

TEST(AccountRules, TheUpdateSendsThePasswordOnlyWhenBothFieldsAgree)
{
    const struct
    {
        const char *what;
        QString password;
        QString confirm;
        bool valid;
        QVariant sent;
    } cases[] = {
        {"both empty: the Boolean false", "", "", true, QVariant(false)},
        {"both the same", "s3cret", "s3cret", true, QVariant(QStringLiteral("s3cret"))},
        {"one empty", "s3cret", "", false, {}},
        {"the other empty", "", "s3cret", false, {}},
        {"different", "s3cret", "s3cret ", false, {}},
        {"sent as typed, blanks kept", " pw ", " pw ", true, QVariant(QStringLiteral(" pw "))},
    };
    for (const auto &c : cases) {
        // Starts as the opposite of the expected answer, so a function that never wrote its out
        // parameter would fail the row.
        bool valid = !c.valid;
        const QVariant sent = ScreenAccount::passwordArgument(c.password, c.confirm, &valid);
        EXPECT_EQ(valid, c.valid) << c.what;
        // For a refused pair the returned value is not looked at; the empty variant in those rows
        // only fills the column.
        if (c.valid) {
            // QVariant's equality converts between number types, so a 0 would pass for false;
            // comparing the type ids first rules that out.
            EXPECT_EQ(sent.typeId(), c.sent.typeId()) << c.what;
            EXPECT_EQ(sent, c.sent) << c.what;
        }
    }
}

TEST(AccountRules, TheSubtitleNamesTheMonthOfJoining)
{
    // Noon in the middle of the month keeps the result at March in whatever time zone the test
    // runs.
    const double march2019 = double(QDateTime(QDate(2019, 3, 15), QTime(12, 0)).toSecsSinceEpoch());
    EXPECT_EQ(ScreenAccount::subtitleFor("Collecting since", march2019), "Collecting since March 2019");
    // Without a usable date the label still comes back, with its trailing space and no month.
    EXPECT_EQ(ScreenAccount::subtitleFor("Collecting since", std::nan("")), "Collecting since ");
}

} // namespace
