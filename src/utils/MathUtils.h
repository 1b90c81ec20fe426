#pragma once

#include <QString>

// Random whole numbers, English ordinal endings and file sizes as text.
class MathUtils
{
public:
    MathUtils() = delete;

    // round(random in [0, 1) × (max − min)) + min: for whole ends, every whole number from min
    // to max, the two ends half as often as each number between.
    static double randRange(double min, double max);

    // The number followed by "st", "nd", "rd" or "th" ("1st", "12th", "22nd").
    static QString getOrdinalSuffix(int number);
    static QString getOrdinalSuffix(const QString &number);

    // A size with two decimals and its unit, no blank between: "1.50Kb", "953.67MB".
    static QString bytesToString(double bytes);
};
