/*
 * Small stateless helpers. Random numbers take their rounding from Numbers::round, while the
 * ordinal and size texts are built here directly and don't depend on the interface language.
 */
#include "utils/MathUtils.h"

#include "utils/Numbers.h"

#include <QRandomGenerator>
#include <QStringList>

#include <algorithm>
#include <cmath>

double MathUtils::randRange(double min, double max)
{
    return Numbers::round(QRandomGenerator::global()->generateDouble() * (max - min)) + min;
}

QString MathUtils::getOrdinalSuffix(int number)
{
    return getOrdinalSuffix(QString::number(number));
}

QString MathUtils::getOrdinalSuffix(const QString &number)
{
    // The number is parsed only to choose the ending; the caller's text is returned as given,
    // blanks included. Text that isn't a whole number parses as 0 and gets "th".
    const int value = number.trimmed().toInt();
    if (value >= 10 && value <= 20)
        return number + QStringLiteral("th");
    switch (std::abs(value) % 10) {
    case 1:
        return number + QStringLiteral("st");
    case 2:
        return number + QStringLiteral("nd");
    case 3:
        return number + QStringLiteral("rd");
    default:
        return number + QStringLiteral("th");
    }
}

QString MathUtils::bytesToString(double bytes)
{
    static const QStringList units = {
        QStringLiteral("bytes"), QStringLiteral("Kb"), QStringLiteral("MB"), QStringLiteral("GB"), QStringLiteral("TB"),
        QStringLiteral("PB"), QStringLiteral("EB"), QStringLiteral("ZB"), QStringLiteral("YB"),
    };
    int i = 0;
    // The whole part of the base-1024 logarithm is the unit's index: 1536 gives about 1.06, so
    // index 1 and "1.50Kb". Zero has no finite logarithm and negative sizes have none, so both
    // stay in bytes.
    if (bytes > 0)
        i = int(std::floor(std::log(bytes) / std::log(1024.0)));
    // Below one byte the logarithm turns negative; beyond yottabytes the list ends.
    i = std::clamp(i, 0, int(units.size()) - 1);
    // Qt's fixed notation rounds an exact tie up (1.125 -> "1.13"), as the size texts need.
    return QString::number(bytes / std::pow(1024.0, i), 'f', 2) + units.at(i);
}
