/*
 * Rounding and number-to-text conversion without any state. toText takes Qt's shortest scientific
 * form apart and places the decimal point itself, so the result doesn't depend on a locale;
 * groupThousands works on text, not on a number.
 */
#include "utils/Numbers.h"

#include <QLocale>

#include <cmath>

namespace Numbers {

double round(double x)
{
    return std::floor(x + 0.5);
}

QString toText(double x)
{
    if (std::isnan(x))
        return QStringLiteral("NaN");
    if (std::isinf(x))
        return x > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    if (x == 0)
        return QStringLiteral("0");

    // Shortest round-trip digits, then placed the way script engines write numbers.
    const QString sci = QString::number(std::fabs(x), 'e', QLocale::FloatingPointShortest);
    const qsizetype e = sci.indexOf(QLatin1Char('e'));
    QString digits = sci.left(e);
    digits.remove(QLatin1Char('.'));
    const int exponent = sci.mid(e + 1).toInt();
    const int k = int(digits.size());
    // n is how many digits stand before the decimal point, k how many there are. 1200 has digits
    // "12" and n = 4, so two zeros are appended; 12.5 has "125" and n = 2, so the point goes
    // inside; 0.0015 has "15" and n = -2, so two zeros follow "0.".
    const int n = exponent + 1;

    QString text;
    if (k <= n && n <= 21) {
        text = digits + QString(n - k, QLatin1Char('0'));
    } else if (0 < n && n <= 21) {
        text = digits.left(n) + QLatin1Char('.') + digits.mid(n);
    } else if (-6 < n && n <= 0) {
        text = QStringLiteral("0.") + QString(-n, QLatin1Char('0')) + digits;
    } else {
        text = digits.left(1);
        if (k > 1)
            text += QLatin1Char('.') + digits.mid(1);
        text += (n - 1 >= 0 ? QStringLiteral("e+") : QStringLiteral("e-")) + QString::number(std::abs(n - 1));
    }
    return x < 0 ? QLatin1Char('-') + text : text;
}

QString groupThousands(const QString &digits)
{
    for (const QChar c : digits) {
        if (!c.isDigit())
            return digits; // "NaN", "Infinity", exponent forms: nothing to group
    }
    QString grouped = digits;
    // Works from the right so that an inserted comma doesn't shift the positions still to come:
    // "1234567" becomes "1234,567", then "1,234,567". Stopping at 0 avoids a leading comma for
    // "123".
    for (qsizetype i = grouped.size() - 3; i > 0; i -= 3)
        grouped.insert(i, QLatin1Char(','));
    return grouped;
}

} // namespace Numbers
