/*
 * Logs configure and countLaunch in call order, while configuration and launches hold the latest
 * state for a test to read.
 */
#pragma once

#include "platform/RatingPromptService.h"

#include <QStringList>

#include <functional>

// Test double: records the configuration and every counted launch.
class FakeRatingPrompt : public RatingPromptService
{
public:
    bool supported = true;
    QStringList calls;
    // Gets each entry with a prefix, as "rating.countLaunch"; left empty, it is skipped.
    std::function<void(const QString &)> recorder;
    RatingConfiguration configuration;
    int launches = 0;

    bool isSupported() const override { return supported; }
    void configure(const RatingConfiguration &configuration) override;
    void countLaunch() override;

private:
    void record(const QString &call);
};
