/*
 * Fills a series row from the TeskSeries object in the row data: the name in the interface
 * language, the logo, and two colours derived from one accent. The set tiles use displayName()
 * too, so a change of the language rule reaches both.
 */
#include "ui/renderers/SeriesListRenderer.h"

#include "objects/TeskSeries.h"
#include "resources/TeskFont.h"
#include "utils/LocaleLang.h"

SeriesListRenderer::SeriesListRenderer(QQuickItem *parent)
    : ListItemRenderer(parent)
{
}

QString SeriesListRenderer::logoCacheDirectory() const
{
    return pictures() ? pictures()->logoCacheDirectory() : QString();
}

TeskSeries *SeriesListRenderer::teskSet() const
{
    return qobject_cast<TeskSeries *>(_data.value<QObject *>());
}

QString SeriesListRenderer::displayName(const TeskSet &set, const QString &interfaceLanguage)
{
    return interfaceLanguage == LocaleLang::Japanese ? set.name_jp : set.name;
}

uint32_t SeriesListRenderer::darken(uint32_t rgb, double factor)
{
    // With factor 0.8, channel 0xFF becomes 204 and 0x80 becomes 102 (from 102.4).
    const auto channel = [&](int shift) { return uint32_t(double((rgb >> shift) & 0xFF) * factor) & 0xFF; };
    return (channel(16) << 16) | (channel(8) << 8) | channel(0);
}

void SeriesListRenderer::renderData()
{
    m_labelText.clear();
    m_logoSource.clear();
    TeskSeries *series = teskSet();
    // Without a series the colours and font keep their former values, so hasSeries is what tells
    // QML that the row is empty.
    m_hasSeries = series;
    if (series) {
        m_labelFace = TeskFont::PrimaryFont();
        m_labelText = displayName(*series, LocaleLang::language());
        m_labelColor = QColor::fromRgb(darken(series->accent_color, 0.8));
        m_accentColor = QColor::fromRgb(series->accent_color);
        m_logoSource = series->logo_url_local();
    }
    emit contentChanged();
}
