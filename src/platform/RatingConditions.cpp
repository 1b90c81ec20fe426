/*
 * Decides from the remembered counters and the time passed in, reading no clock itself.
 */
#include "platform/RatingConditions.h"

namespace {
constexpr qint64 kDay = 24 * 60 * 60;
}

bool RatingConditions::isDue(const RatingState &state, const RatingConfiguration &configuration, qint64 now)
{
    if (state.finished || state.launches <= 0)
        return false;
    const bool enoughLaunches = state.launches >= configuration.launchesUntilPrompt;
    // Counts elapsed seconds, not calendar days: 10 days means 864000 seconds since the first
    // launch.
    const bool enoughDays = now - state.firstLaunch >= configuration.daysUntilPrompt * kDay;
    const bool thresholds = configuration.requireAllConditions ? enoughLaunches && enoughDays
                                                               : enoughLaunches || enoughDays;
    // Before the first prompt there is no interval to wait for.
    const bool reminderDue = state.lastPrompt == 0
                             || now - state.lastPrompt >= configuration.daysBeforeReminding * kDay;
    return thresholds && reminderDue;
}
