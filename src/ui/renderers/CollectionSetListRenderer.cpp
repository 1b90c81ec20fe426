/*
 * Shows a set in the collection tree: pictures, localized name, owned count, percentage and
 * loading state. setRowData accepts a set but refuses a series, moves the update listener and sets
 * the percentage at once. The remaining content is filled in by renderData, which runs in the
 * polish after a change of item and directly on each collection update from the set. It finishes
 * with renderLoading, which asks the tree's store about this set's id.
 */
#include "ui/renderers/CollectionSetListRenderer.h"

#include "objects/TeskDB.h"
#include "objects/TeskSeries.h"
#include "objects/TeskSet.h"
#include "resources/TeskFont.h"
#include "ui/renderers/SeriesListRenderer.h"
#include "ui/renderers/TreeRowOwner.h"
#include "utils/LocaleLang.h"

#include <cmath>

CollectionSetListRenderer::CollectionSetListRenderer(QQuickItem *parent)
    : TreeItemRenderer(parent)
{
}

CollectionSetListRenderer::~CollectionSetListRenderer()
{
    // The listener captures this, so it must be gone before the row is; a set destroyed earlier
    // has already made the pointer null.
    if (m_set)
        m_set->removeEventListeners(this);
}

QString CollectionSetListRenderer::countTextOf(double have, double total)
{
    // Cuts fractions and writes no separators: 3.0 and 1020.0 give "3/1020". A value that isn't
    // finite must not reach the integer cast, whose result would be undefined, so it is written as
    // "NaN".
    const auto whole = [](double v) { return std::isfinite(v) ? QString::number(qint64(v)) : QStringLiteral("NaN"); };
    return whole(have) + QLatin1Char('/') + whole(total);
}

void CollectionSetListRenderer::setRowData(const QVariant &data)
{
    TreeItemRenderer::setRowData(data);
    if (!isDataInvalid())
        return;
    // Removed from the old set before m_set changes. This also covers the same set coming again
    // while the data is still invalid, which would otherwise leave two listeners.
    if (m_set)
        m_set->removeEventListeners(this);
    auto *object = data.value<QObject *>();
    // A series is a set too, but never a set row.
    m_set = qobject_cast<TeskSeries *>(object) ? nullptr : qobject_cast<TeskSet *>(object);
    if (!m_set) {
        listenToLoads(false);
        return;
    }
    m_set->addEventListener(TeskSet::COLLECTION_UPDATED, this, [this](const Event &) { renderData(); });
    setPercentage(m_set->collectionPercentage());
    listenToLoads(!m_set.isNull());
}

void CollectionSetListRenderer::renderData()
{
    if (!m_set)
        return;
    m_logoSource = m_set->logo_url_local();
    m_symbolSource = m_set->symbol_url_local();
    setPercentage(m_set->collectionPercentage());
    m_nameFace = TeskFont::PrimaryFont();
    m_nameText = SeriesListRenderer::displayName(*m_set, LocaleLang::language());
    m_countText = countTextOf(m_set->cards_have(), m_set->cards_total());
    // One signal serves all the text and picture properties, so it comes after the last of them is
    // assigned and bindings never read a half-filled row.
    emit contentChanged();
    renderLoading();
}

void CollectionSetListRenderer::renderLoading()
{
    TeskDB *db = database();
    if (!m_set || !db) {
        // Off the store that went; on again when a tree with a store comes.
        listenToLoads(!m_set.isNull());
        setLoading(false);
        return;
    }
    setLoading(db->isSetLoading(m_set->id));
}

void CollectionSetListRenderer::setPercentage(double value)
{
    // Cuts the fraction, so 66.7 shows as 66, and turns NaN or infinity into 0.
    const int p = std::isfinite(value) ? int(value) : 0;
    if (p == m_percentage)
        return;
    m_percentage = p;
    emit percentageChanged();
}

void CollectionSetListRenderer::setLoading(bool on)
{
    if (on == m_loading)
        return;
    m_loading = on;
    emit loadingChanged();
}
