/*
 * Gives the current time, describes distances between moments in words and formats dates. Every
 * reading of the present goes through nowMilliseconds, so one replaced clock steers them all.
 * timeSince turns its past moment into a future one and passes it to timeUntil, which hands whole
 * seconds to durationText. dateToString stands apart: it translates the caller's pattern with
 * qtFormatFor before Qt formats the date. Timestamps are in seconds, the clock in milliseconds.
 */
#include "utils/TimeUtils.h"

#include "utils/Numbers.h"

#include <QDateTime>
#include <QLocale>
#include <QStringList>

#include <cmath>

namespace {

// The one shared clock slot, created on first use. While it is unset, nowMilliseconds reads the
// system clock.
TimeUtils::Clock &clockOverride()
{
    static TimeUtils::Clock clock;
    return clock;
}

// Unicode date-pattern letters written as Qt's date format; everything else is kept literally.
QString qtFormatFor(const QString &pattern)
{
    QString out;
    QString literal;
    // Literal text is collected until a field or the end, then quoted in one piece, because two
    // quoted pieces side by side would read as an escaped quote in between. Quoting also stops Qt
    // from taking literal letters as fields: "MMM d" becomes MMM' 'd.
    auto flushLiteral = [&] {
        if (literal.isEmpty())
            return;
        out += QLatin1Char('\'') + QString(literal).replace(QLatin1String("'"), QLatin1String("''")) + QLatin1Char('\'');
        literal.clear();
    };

    for (qsizetype i = 0; i < pattern.size();) {
        const QChar c = pattern.at(i);
        if (c == QLatin1Char('\'')) {
            // '' is a quote; '...' is quoted text.
            if (i + 1 < pattern.size() && pattern.at(i + 1) == QLatin1Char('\'')) {
                literal += QLatin1Char('\'');
                i += 2;
                continue;
            }
            qsizetype j = i + 1;
            while (j < pattern.size()) {
                if (pattern.at(j) == QLatin1Char('\'')) {
                    if (j + 1 < pattern.size() && pattern.at(j + 1) == QLatin1Char('\'')) {
                        literal += QLatin1Char('\'');
                        j += 2;
                        continue;
                    }
                    break;
                }
                literal += pattern.at(j++);
            }
            // Steps past the closing quote. If the quote is never closed, the rest of the pattern
            // has become literal text and the loop ends.
            i = j + 1;
            continue;
        }
        // A field is a run of the same letter, and its length picks the form. Runs longer than
        // Qt's longest form are cut to it, as Qt would otherwise read the surplus as another
        // field.
        qsizetype run = 1;
        while (i + run < pattern.size() && pattern.at(i + run) == c)
            ++run;
        QString field;
        switch (c.unicode()) {
        case 'M':
            field = QString(std::min<qsizetype>(run, 4), QLatin1Char('M'));
            break;
        case 'd':
        case 'H':
        case 'h':
        case 'm':
        case 's':
            field = QString(std::min<qsizetype>(run, 2), c);
            break;
        case 'y':
            field = run == 2 ? QStringLiteral("yy") : QStringLiteral("yyyy");
            break;
        case 'E':
            field = run >= 4 ? QStringLiteral("dddd") : QStringLiteral("ddd");
            break;
        case 'a':
            field = QStringLiteral("AP");
            break;
        default:
            literal += QString(run, c);
            i += run;
            continue;
        }
        flushLiteral();
        out += field;
        i += run;
    }
    flushLiteral();
    return out;
}

} // namespace

double TimeUtils::nowMilliseconds()
{
    const Clock &clock = clockOverride();
    return clock ? clock() : double(QDateTime::currentMSecsSinceEpoch());
}

void TimeUtils::setClock(Clock clock)
{
    clockOverride() = std::move(clock);
}

double TimeUtils::timestamp()
{
    return Numbers::round(nowMilliseconds() / 1000.0);
}

QString TimeUtils::timeUntil(double timestamp, int precision)
{
    if (std::isnan(timestamp)) {
        qWarning("TimeUtils: timeUntil requires a valid timestamp");
        return {};
    }
    // The exact current time is subtracted and the result rounded once: 100 seen at 98.5 leaves
    // 1.5, hence 2 seconds, where rounding the current time first would leave 1. A moment already
    // past comes out negative and reads "0 seconds".
    return durationText(Numbers::round(timestamp - nowMilliseconds() / 1000.0), precision);
}

QString TimeUtils::timeSince(double timestamp, int precision)
{
    if (std::isnan(timestamp)) {
        qWarning("TimeUtils: timeSince requires a valid timestamp");
        return {};
    }
    const double now = TimeUtils::timestamp();
    // Mirrors the past moment to the same distance ahead, so both directions share one wording: at
    // 1000, a timestamp of 940 becomes 1060 and reads "1 minute".
    const double elapsed = Numbers::round(now - timestamp);
    return timeUntil(now + elapsed, precision);
}

QString TimeUtils::durationText(double remaining, int precision)
{
    static const struct
    {
        double seconds;
        const char *name;
    } units[] = {
        {31536000, "year"}, {2592000, "month"}, {86400, "day"}, {3600, "hour"}, {60, "minute"}, {1, "second"},
    };

    if (remaining == 0)
        return QStringLiteral("0 seconds");
    QStringList taken;
    double rest = remaining;
    for (const auto &unit : units) {
        // A negative remainder would floor to -1 or less; the lower bound of 0 makes such units
        // count as absent.
        const double count = std::max(0.0, std::floor(rest / unit.seconds));
        rest -= count * unit.seconds;
        if (count <= 0)
            continue;
        // Units with a count of zero don't use up the precision, and what lies beyond it is
        // dropped, not rounded: 90061 seconds at precision 2 gives "1 day, 1 hour", leaving out
        // the minute and second.
        if (int(taken.size()) >= precision)
            break;
        taken << Numbers::toText(count) + QLatin1Char(' ') + QLatin1String(unit.name) + (count == 1 ? QString() : QStringLiteral("s"));
    }
    if (taken.isEmpty())
        return QStringLiteral("0 seconds");
    return taken.join(QStringLiteral(", "));
}

QString TimeUtils::dateToString(double timestamp, const QString &format, bool showTime)
{
    Q_UNUSED(showTime)
    const QDateTime moment = QDateTime::fromMSecsSinceEpoch(qint64(std::floor(timestamp * 1000.0)), Qt::LocalTime);
    // The fixed locale keeps month and day names in English whatever the interface language is;
    // the moment itself is shown in the device's time zone.
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(moment, qtFormatFor(format));
}
