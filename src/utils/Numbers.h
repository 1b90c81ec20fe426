#pragma once

#include <QString>

// The app's one rounding rule and its one way of writing a number as text. Every place that
// rounds for display or turns a number into text goes through these, so they agree.
namespace Numbers {

// The nearest whole number, halves rounded up: round(2.5) == 3, round(-2.5) == -2.
double round(double x);

// The shortest text that reads back as the same number: "NaN", "Infinity", "-Infinity",
// whole numbers without a fraction ("12", not "12.0"), -0 as "0", and an exponent ("1e+21",
// "1e-7") only for very large or very small magnitudes.
QString toText(double x);

// Groups the digits of a whole number's text by "," in threes from the right.
QString groupThousands(const QString &digits);

} // namespace Numbers
