/*
 * Checks when the app asks for a rating. The rule itself is a pure function of saved state,
 * configuration and time, and is tried with a table of cases. The desktop prompt is then run
 * through a simulated history, with a clock the test moves and new objects on the same directory
 * as restarts.
 */
#include "platform/DesktopRatingPrompt.h"
#include "platform/RatingConditions.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

namespace {

// Times are in seconds, so one day is 86400.
constexpr qint64 kDay = 24 * 60 * 60;
constexpr qint64 kStart = 1'700'000'000;

// The state lists the launches, the time of the first launch, the time the prompt was last shown
// (0 for not yet) and whether the user rated or declined.
struct Case
{
    const char *what;
    RatingState state;
    qint64 now;
    bool requireAll;
    bool due;
};

TEST(RatingConditions, FiveLaunchesTenDaysAndASevenDayReminder)
{
    // Elapsed time is compared in seconds, so ten days less one second is not enough. A first
    // launch of 0 means never launched; taken as a time it would lie far more than ten days back
    // and meet the days condition.
    const Case cases[] = {
        {"both thresholds met", {5, kStart, 0, false}, kStart + 10 * kDay, true, true},
        {"four launches are not enough", {4, kStart, 0, false}, kStart + 30 * kDay, true, false},
        {"a second short of ten days", {9, kStart, 0, false}, kStart + 10 * kDay - 1, true, false},
        {"either one when not all are required: launches", {5, kStart, 0, false}, kStart + kDay, false, true},
        {"either one when not all are required: days", {1, kStart, 0, false}, kStart + 10 * kDay, false, true},
        {"neither one", {4, kStart, 0, false}, kStart + 9 * kDay, false, false},
        {"shown six days ago", {9, kStart, kStart + 10 * kDay, false}, kStart + 16 * kDay, true, false},
        {"shown seven days ago", {9, kStart, kStart + 10 * kDay, false}, kStart + 17 * kDay, true, true},
        {"rated or declined", {50, kStart, 0, true}, kStart + 100 * kDay, true, false},
        {"never launched", {0, 0, 0, false}, kStart + 100 * kDay, false, false},
    };
    for (const Case &c : cases) {
        RatingConfiguration configuration;
        configuration.requireAllConditions = c.requireAll;
        EXPECT_EQ(RatingConditions::isDue(c.state, configuration, c.now), c.due) << c.what;
    }
}

TEST(RatingConfiguration, DefaultsAreTheAppsThresholds)
{
    const RatingConfiguration c;
    EXPECT_EQ(c.launchesUntilPrompt, 5);
    EXPECT_EQ(c.daysUntilPrompt, 10);
    EXPECT_EQ(c.daysBeforeReminding, 7);
    EXPECT_TRUE(c.requireAllConditions);
}

TEST(DesktopRatingPrompt, RecordsThePromptWhenDueAndRemindsAWeekLaterAcrossRestarts)
{
    testsupport::ScratchDir dir;
    qint64 now = kStart;
    // The clock captures now by reference, so changing the variable moves time for a prompt that
    // already exists.
    const auto clock = [&now] { return now; };
    {
        DesktopRatingPrompt prompt(dir.path(), clock);
        prompt.configure(RatingConfiguration{});
        for (int i = 0; i < 5; ++i)
            prompt.countLaunch(); // five launches on day one: too early
        EXPECT_TRUE(prompt.promptRequests().isEmpty());
    }
    now = kStart + 10 * kDay;
    {
        DesktopRatingPrompt prompt(dir.path(), clock);
        prompt.configure(RatingConfiguration{});
        prompt.countLaunch();
        EXPECT_EQ(prompt.promptRequests(), QList<qint64>({now}));
        prompt.countLaunch(); // the same day again: waits for the reminder
        EXPECT_EQ(prompt.promptRequests().size(), 1);
    }
    // Now day 17, seven days after the request on day 10, so the reminder is due.
    now += 7 * kDay;
    DesktopRatingPrompt prompt(dir.path(), clock);
    prompt.configure(RatingConfiguration{});
    prompt.countLaunch();
    EXPECT_EQ(prompt.promptRequests(), QList<qint64>({kStart + 10 * kDay, now}));
    // Five launches, then two, then one make 8, so the count carries over from one object to the
    // next.
    EXPECT_EQ(prompt.state().launches, 8);
    EXPECT_EQ(prompt.state().firstLaunch, kStart);
}

} // namespace
