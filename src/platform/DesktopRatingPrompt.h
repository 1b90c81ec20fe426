#pragma once

#include "platform/RatingConditions.h"
#include "platform/RatingPromptService.h"

#include <QList>

#include <functional>

// Desktop has no store prompt: the launches and every prompt the app would show are recorded
// in the app's storage ("RatingPrompt.json"); a recorded prompt counts as "remind me later".
class DesktopRatingPrompt : public RatingPromptService
{
public:
    using Clock = std::function<qint64()>; // Unix seconds

    explicit DesktopRatingPrompt(const QString &storageDir, Clock clock = {});

    bool isSupported() const override { return true; }
    void configure(const RatingConfiguration &configuration) override { m_configuration = configuration; }
    void countLaunch() override;

    RatingState state() const { return m_state; }
    // When the prompt would have shown, oldest first.
    QList<qint64> promptRequests() const { return m_requests; }
    QString filePath() const { return m_path; }

private:
    void load();
    void store() const;

    QString m_path;
    Clock m_clock;
    RatingConfiguration m_configuration;
    RatingState m_state;
    QList<qint64> m_requests;
};
