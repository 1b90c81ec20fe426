#pragma once

#include <QString>

// When the store-rating prompt may show: the app's thresholds and its store identifiers.
struct RatingConfiguration
{
    QString androidStoreId;
    QString iosStoreId;
    int launchesUntilPrompt = 5;
    int daysUntilPrompt = 10;
    int daysBeforeReminding = 7;
    // true: the launch and day thresholds must both be met; false: either one.
    bool requireAllConditions = true;
};

// The store-rating prompt: counts launches and shows the platform's prompt once due.
class RatingPromptService
{
public:
    virtual ~RatingPromptService() = default;

    virtual bool isSupported() const = 0;
    virtual void configure(const RatingConfiguration &configuration) = 0;
    // One more launch; shows the prompt when the conditions are met.
    virtual void countLaunch() = 0;
};
