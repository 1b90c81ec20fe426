/*
 * Fills a set tile from the TeskSet object in the row data and adds a release strip while the
 * set's release time lies ahead. Texts and picture sources are cleared first, so a tile given
 * other data does not keep those of the set before it. The strip is decided at each render against
 * the clock at that moment.
 */
#include "ui/renderers/SetListRenderer.h"

#include "objects/TeskSet.h"
#include "resources/TeskFont.h"
#include "ui/renderers/SeriesListRenderer.h"
#include "utils/LocaleLang.h"
#include "utils/TimeUtils.h"

#include <QDateTime>

#include <cmath>

SetListRenderer::SetListRenderer(QQuickItem *parent)
    : ListItemRenderer(parent)
{
}

QString SetListRenderer::logoCacheDirectory() const
{
    return pictures() ? pictures()->logoCacheDirectory() : QString();
}

TeskSet *SetListRenderer::teskSet() const
{
    return qobject_cast<TeskSet *>(_data.value<QObject *>());
}

QString SetListRenderer::monthDayYear(double unixSeconds)
{
    // floor() rounds towards the past also before 1970: -0.5 becomes second -1, where a plain cast
    // would give 0.
    const QDate date = QDateTime::fromSecsSinceEpoch(qint64(std::floor(unixSeconds))).date();
    return QStringLiteral("%1/%2/%3").arg(date.month()).arg(date.day()).arg(date.year());
}

std::optional<QString> SetListRenderer::releaseStripText(double dateReleased, double now, const QString &releases)
{
    // The negated test also yields no strip for a NaN date; a set released exactly now gets none
    // either.
    if (!(dateReleased > now))
        return std::nullopt;
    return releases + QLatin1Char(' ') + monthDayYear(dateReleased);
}

void SetListRenderer::componentComplete()
{
    ListItemRenderer::componentComplete();
    // The tile fills itself once when it is built.
    invalidateData();
}

void SetListRenderer::renderData()
{
    m_logoSource.clear();
    m_labelText.clear();
    m_symbolSource.clear();
    m_releaseShown = false;
    m_releaseText.clear();
    TeskSet *set = teskSet();
    m_hasSet = set;
    if (set) {
        m_labelFace = TeskFont::PrimaryFont();
        m_labelText = SeriesListRenderer::displayName(*set, LocaleLang::language());
        m_logoSource = set->logo_url_local();
        m_symbolSource = set->symbol_url_local();
        const auto strip = releaseStripText(set->date_released, TimeUtils::timestamp(),
                                            LocaleLang::localize(QStringLiteral("setdetail.releases"),
                                                                 QStringLiteral("Releases")));
        // Flag and text come from the same optional, so a hidden strip has an empty text.
        m_releaseShown = strip.has_value();
        m_releaseText = strip.value_or(QString());
    }
    emit contentChanged();
}
