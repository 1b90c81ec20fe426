// What the set valuation, its source tiles, the reset dialog and the set detail work out from
// their inputs, as tables.
#include "modals/ModalResetCollection.h"
#include "modals/ModalSetValuation.h"
#include "screens/ScreenSetDetail.h"
#include "ui/renderers/SetValuationSourceRenderer.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <cmath>

namespace {
// QDateTime takes a date and time without a zone as local time, so the texts expected below hold
// in whichever time zone the tests run.
double localTime(int year, int month, int day, int hour, int minute)
{
    return double(QDateTime(QDate(year, month, day), QTime(hour, minute)).toSecsSinceEpoch());
}
// A currency flag decides which amount counts: yen rows put theirs in total_yen and leave total at
// 0, while euro and dollar rows do the reverse. With neither flag set, the row is in dollars.
QVariantMap source(double total, double totalYen, bool yen, bool euro)
{
    return {{"image", "https://x/s.png"}, {"total", total}, {"total_yen", totalYen}, {"is_yen", yen}, {"is_euro", euro}};
}
} // namespace

TEST(DialogLogic, TheStoredValuationKeyWritesIdsAsNumbers)
{
    // 0 and NaN give different keys, so a signed-out user and one never stored do not share an
    // entry. The ids must come out as plain whole numbers, with no decimal point.
    EXPECT_EQ(ModalSetValuation::storageKey(101, 42), "valuation_101_42");
    EXPECT_EQ(ModalSetValuation::storageKey(101, 0), "valuation_101_0") << "after a sign-out";
    EXPECT_EQ(ModalSetValuation::storageKey(101, std::nan("")), "valuation_101_NaN") << "no user ever stored";
}

TEST(DialogLogic, TheAverageTurnsEachSourceIntoDollarsAndLeavesOutUnusableRates)
{
    struct Case { const char *what; QVariantList valuations; double xrYen; double xrEuro; double average; };
    // A source that is left out must not count in the divisor either. 1,000 yen at 100 is 10
    // dollars, so the first row is (10 + 10) / 2 = 10; 9 euros at 0.9 is also 10, so the second is
    // (10 + 20) / 2 = 15. With the yen rate at 0, the remaining 10 stays 10 and does not drop to
    // 5.
    const Case cases[] = {
        {"ten dollars and 1,000 yen at 100", {source(10, 0, false, false), source(0, 1000, true, false)}, 100, 0.9, 10},
        {"a euro source divides its total", {source(9, 0, false, true), source(20, 0, false, false)}, 100, 0.9, 15},
        {"a zero yen rate leaves that source out", {source(10, 0, false, false), source(0, 1000, true, false)}, 0, 1, 10},
        {"a missing euro rate leaves that source out", {source(10, 0, false, false), source(5, 0, false, true)}, 100, std::nan(""), 10},
        {"a source without a total is left out", {source(10, 0, false, false), QVariantMap{{"is_euro", false}}}, 100, 1, 10},
        {"nothing usable averages to 0", {source(0, 1000, true, false)}, 0, 0, 0},
    };
    // Compared with a small tolerance, because 0.9 has no exact binary form and the division may
    // be off in the last digit.
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(ModalSetValuation::averageValue(c.valuations, c.xrYen, c.xrEuro), c.average) << c.what;
}

TEST(DialogLogic, TilesShowEachSourceInItsOwnCurrency)
{
    // Yen are written without decimals, euros and dollars with two, and all with a comma between
    // thousands. The third decimal is rounded, so 1234.567 ends in .57.
    EXPECT_EQ(SetValuationSourceRenderer::priceTextFor(source(0, 1000, true, false)), "¥1,000");
    EXPECT_EQ(SetValuationSourceRenderer::priceTextFor(source(12.5, 0, false, true)), "€12.50");
    EXPECT_EQ(SetValuationSourceRenderer::priceTextFor(source(1234.567, 0, false, false)), "$1,234.57");
}

TEST(DialogLogic, DatesAndTimesInLocalTimeWithoutLeadingZeros)
{
    EXPECT_EQ(ScreenSetDetail::releaseDateText(localTime(2027, 3, 7, 10, 0)), "3/7/2027");
    // The hour drops its leading zero but the minutes keep theirs: 16:05 becomes 4:05pm. Hour 0 is
    // written as 12am and hour 12 as 12pm.
    EXPECT_EQ(ModalSetValuation::lastUpdatedTextFor(localTime(2027, 3, 7, 16, 5)), "3/7/2027 4:05pm");
    EXPECT_EQ(ModalSetValuation::lastUpdatedTextFor(localTime(2027, 12, 31, 0, 9)), "12/31/2027 12:09am");
    EXPECT_EQ(ModalSetValuation::lastUpdatedTextFor(localTime(2027, 1, 2, 12, 30)), "1/2/2027 12:30pm");
}

TEST(DialogLogic, TheResetButtonAsksTheServerOrClearsLocallyOnlyOnTheRightInput)
{
    using A = ModalResetCollection::ResetAction;
    struct Case { const char *what; bool signedIn; const char *typed; A action; };
    // Signed in, any text at all goes to the server, which has to judge the password. For a guest
    // the word itself is the check: upper and lower case are alike, but blanks are not trimmed, so
    // "DELETE " asks for the word again.
    const Case cases[] = {
        {"signed in, nothing typed", true, "", A::AskPassword},
        {"signed in, a password", true, "anything", A::CallServer},
        {"a guest, nothing typed", false, "", A::AskWord},
        {"a guest, the word", false, "DELETE", A::ClearLocally},
        {"a guest, the word in mixed case", false, "DeLete", A::ClearLocally},
        {"a guest, the word and a blank", false, "DELETE ", A::AskWord},
        {"a guest, another word", false, "REMOVE", A::AskWord},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ModalResetCollection::resetAction(c.signedIn, QString::fromUtf8(c.typed)), c.action) << c.what;
}
