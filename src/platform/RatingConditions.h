#pragma once

#include "platform/RatingPromptService.h"

#include <QtGlobal>

// What the rating prompt remembers across runs (times in Unix seconds, 0 for never).
struct RatingState
{
    int launches = 0;
    qint64 firstLaunch = 0;
    qint64 lastPrompt = 0;
    // The user rated or declined: never ask again.
    bool finished = false;
};

// Whether the prompt is due at a moment: the launch and day thresholds (both, or either one),
// and, once the prompt has shown, the reminder interval since it last showed.
class RatingConditions
{
public:
    static bool isDue(const RatingState &state, const RatingConfiguration &configuration, qint64 now);
};
