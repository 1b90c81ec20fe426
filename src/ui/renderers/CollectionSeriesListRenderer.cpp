/*
 * Shows a series in the collection tree with its logo, percentage and loading state. setRowData
 * swaps the listener from one series to the next and sets the percentage straight away; the logo
 * follows when renderData runs. Collection updates from the series go through renderData too,
 * which ends by working out the spinner again. The two setters signal only real changes, so these
 * repeated passes don't disturb the bindings.
 */
#include "ui/renderers/CollectionSeriesListRenderer.h"

#include "objects/TeskDB.h"
#include "objects/TeskSeries.h"
#include "ui/renderers/TreeRowOwner.h"

#include <cmath>

CollectionSeriesListRenderer::CollectionSeriesListRenderer(QQuickItem *parent)
    : TreeItemRenderer(parent)
{
    // Opening shows the figure again, read from the series.
    connect(this, &TreeItemRenderer::stateChanged, this, [this] {
        if (_isOpen && m_series)
            setPercentage(m_series->collectionPercentage());
    });
}

CollectionSeriesListRenderer::~CollectionSeriesListRenderer()
{
    // The listener captures this and must go before the row does; if the series was destroyed
    // first, the QPointer is null and there is nothing to remove.
    if (m_series)
        m_series->removeEventListeners(this);
}

void CollectionSeriesListRenderer::setRowData(const QVariant &data)
{
    TreeItemRenderer::setRowData(data);
    if (!isDataInvalid())
        return;
    // Cleared before the new series is looked at, so a reused row whose item is no series doesn't
    // keep the old figure or spinner.
    setPercentage(0);
    setLoading(false);
    // Done while m_series still points to the old series; afterwards there would be no way to
    // reach its listener.
    if (m_series)
        m_series->removeEventListeners(this);
    m_series = qobject_cast<TeskSeries *>(data.value<QObject *>());
    listenToLoads(!m_series.isNull());
    if (!m_series)
        return;
    m_series->addEventListener(TeskSet::COLLECTION_UPDATED, this, [this](const Event &) { onSeriesUpdated(); });
    setPercentage(m_series->collectionPercentage());
}

void CollectionSeriesListRenderer::renderData()
{
    if (!m_series)
        return;
    m_logoSource = m_series->logo_url_local();
    emit contentChanged();
    setPercentage(m_series->collectionPercentage());
    renderLoading();
}

void CollectionSeriesListRenderer::renderLoading()
{
    TeskDB *db = database();
    if (!m_series || !db) {
        // Off the store that went; on again when a tree with a store comes.
        listenToLoads(!m_series.isNull());
        setLoading(false);
        return;
    }
    bool loading = db->isSetLoading(m_series->id);
    const QList<TeskSet *> sets = m_series->sets();
    // Stops at the first loading set, and doesn't look at the sets at all when the series itself
    // is loading.
    for (int i = 0; !loading && i < sets.size(); ++i)
        loading = db->isSetLoading(sets.at(i)->id);
    setLoading(loading);
}

void CollectionSeriesListRenderer::setPercentage(double value)
{
    // The fraction is cut, not rounded: 99.9 gives 99, so the ring reads 100 only when the value
    // gets there. NaN and infinity give 0.
    const int p = std::isfinite(value) ? int(value) : 0;
    if (p == m_percentage)
        return;
    m_percentage = p;
    emit percentageChanged();
}

void CollectionSeriesListRenderer::setLoading(bool on)
{
    if (on == m_loading)
        return;
    m_loading = on;
    emit loadingChanged();
}
