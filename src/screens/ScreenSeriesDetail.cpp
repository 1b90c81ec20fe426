/*
 * Presents one series by copying its logo, years and sets into the properties and list model that
 * the view reads. renderSeries always rebuilds all of this from _series, whether the trigger is
 * the first build, a language change, a showing or a new series. Hiding empties the rendered
 * content but keeps the series and its scroll offset for the next showing.
 */
#include "screens/ScreenSeriesDetail.h"

#include "core/ViewFactory.h"
#include "objects/TeskSeries.h"
#include "objects/TeskSet.h"
#include "resources/TeskFont.h"
#include "ui/base/AppContext.h"

#include <QDateTime>

#include <cmath>

ScreenSeriesDetail::ScreenSeriesDetail(QQuickItem *parent)
    : TeskScreen(parent)
{
}

ScreenSeriesDetail *ScreenSeriesDetail::create(QQuickItem *parent)
{
    return createView<ScreenSeriesDetail>(QStringLiteral("ScreenSeriesDetailView"), parent);
}

TeskSeries *ScreenSeriesDetail::series() const
{
    return _series;
}

QString ScreenSeriesDetail::logoCacheDirectory() const
{
    return application ? application->logoCacheDirectory() : QString();
}

void ScreenSeriesDetail::setListPosition(qreal position)
{
    if (qFuzzyCompare(m_listPosition + 1, position + 1))
        return;
    m_listPosition = position;
    emit listPositionChanged();
}

QString ScreenSeriesDetail::yearSpanText(double dateReleased, double dateEnd)
{
    // Times are seconds since 1970, rounded down to whole seconds. NaN and infinity can't be
    // converted to an integer, so they become the text "NaN".
    const auto year = [](double t) {
        if (!std::isfinite(t))
            return QStringLiteral("NaN");
        return QString::number(QDateTime::fromSecsSinceEpoch(qint64(std::floor(t))).date().year());
    };
    const QString start = year(dateReleased);
    const QString end = year(dateEnd);
    // Years 2016 and 2019 give "2016 - 2019", while an end in 2016 or a missing end gives "2016".
    // A missing start with an end in 2019 gives "NaN - 2019".
    if (end.isEmpty() || end == start || end == QLatin1String("NaN"))
        return start;
    return start + QStringLiteral(" - ") + end;
}

void ScreenSeriesDetail::setSeries(TeskSeries *series)
{
    if (_series == series)
        return;
    _series = series;
    // Reset before rendering, which requests this offset. While hidden nothing is rendered here,
    // as onScreenShown does it.
    lastScrollPosition = 0;
    emit seriesChanged();
    emit backgroundColorChanged();
    update();
    if (isShown)
        renderSeries();
}

uint ScreenSeriesDetail::backgroundColor() const
{
    return _series ? _series->accent_color : 0xFFFFFF;
}

void ScreenSeriesDetail::initialize()
{
    TeskScreen::initialize();
    m_built = true;
    renderSeries();
}

void ScreenSeriesDetail::clearRender()
{
    m_logoSource.clear();
    m_yearText.clear();
    m_model.clear();
}

void ScreenSeriesDetail::renderSeries()
{
    clearRender();
    // Before initialize has run, or without a series, the cleared values are still announced so
    // that the view drops the old ones.
    if (!_series || !m_built) {
        emit renderedChanged();
        return;
    }
    emit backgroundColorChanged();
    update();
    m_logoSource = _series->logo_url_local();
    m_yearFace = TeskFont::Default();
    m_yearText = yearSpanText(_series->date_released, _series->date_end);
    emit renderedChanged();
    // The rows go in before the position is requested, since an empty grid has nothing to scroll
    // to.
    m_model.setRecords(_series->sets());
    emit positionRequested(lastScrollPosition, false);
}

void ScreenSeriesDetail::onLanguageChanged()
{
    TeskScreen::onLanguageChanged();
    renderSeries();
}

void ScreenSeriesDetail::onScreenShown()
{
    renderSeries();
    TeskScreen::onScreenShown();
}

void ScreenSeriesDetail::onScreenHidden()
{
    // Read before clearRender empties the grid, which can move its position.
    lastScrollPosition = m_listPosition;
    clearRender();
    emit renderedChanged();
    TeskScreen::onScreenHidden();
}

void ScreenSeriesDetail::onTapBack()
{
    events()->dispatchEvent(GO_BACK);
}

void ScreenSeriesDetail::onTapLogo()
{
    emit positionRequested(0, true);
}

void ScreenSeriesDetail::onTapTile(const QVariant &item)
{
    if (auto *set = qobject_cast<TeskSet *>(item.value<QObject *>()))
        showSet(set);
}

void ScreenSeriesDetail::showSet(TeskSet *set)
{
    if (application)
        application->showSet(set);
}
