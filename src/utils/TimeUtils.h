#pragma once

#include <QString>

#include <functional>

// The clock in Unix seconds and its texts: how long ago or how long until, and dates written
// with a Unicode date pattern. Always English ("en-US"), in the device's local time zone.
class TimeUtils
{
public:
    using Clock = std::function<double()>; // milliseconds since the Unix epoch

    TimeUtils() = delete;

    // Now in whole Unix seconds, rounded to the nearest (not down).
    static double timestamp();

    // "1 minute, 30 seconds": at most `precision` non-zero units of the time since / until
    // `timestamp` (Unix seconds). Not-a-number is a caller's error: logged, and "" returned.
    static QString timeSince(double timestamp, int precision = 2);
    static QString timeUntil(double timestamp, int precision = 2);

    // `format` is a Unicode date pattern ("MMMM yyyy", "d", ", yyyy"). The pattern alone
    // decides the text; showTime is kept for callers and changes nothing.
    static QString dateToString(double timestamp, const QString &format, bool showTime = true);

    // Tests: replaces the system clock; an empty function restores it.
    static void setClock(Clock clock);

private:
    static double nowMilliseconds();
    static QString durationText(double seconds, int precision);
};
