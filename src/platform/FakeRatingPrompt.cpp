/*
 * Notes the configuration and the launches without working out whether a prompt is due.
 */
#include "platform/FakeRatingPrompt.h"

void FakeRatingPrompt::record(const QString &call)
{
    calls.append(call);
    if (recorder)
        recorder(QStringLiteral("rating.") + call);
}

void FakeRatingPrompt::configure(const RatingConfiguration &c)
{
    configuration = c;
    // Store ids a and b with 3, 7 and 2 and all conditions required log as
    // "configure(a,b,3,7,2,all)".
    record(QStringLiteral("configure(%1,%2,%3,%4,%5,%6)")
               .arg(c.androidStoreId, c.iosStoreId)
               .arg(c.launchesUntilPrompt)
               .arg(c.daysUntilPrompt)
               .arg(c.daysBeforeReminding)
               .arg(c.requireAllConditions ? QStringLiteral("all") : QStringLiteral("any")));
}

void FakeRatingPrompt::countLaunch()
{
    ++launches;
    record(QStringLiteral("countLaunch"));
}
