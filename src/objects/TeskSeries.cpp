/*
 * Builds a series' sets and set collections from its row and turns the sets' percentages into one
 * figure. setData fills the plain set fields first, then colour and language, because the new sets
 * copy both. A change in a set reaches the series as COLLECTION_UPDATED, which refreshes a
 * percentage already computed and goes out again as the series' own event.
 */
#include "objects/TeskSeries.h"

#include "network/Loose.h"
#include "objects/TeskCollection.h"
#include "objects/TeskDB.h"
#include "objects/TeskSetCollection.h"
#include "utils/Numbers.h"

#include <algorithm>
#include <cmath>

namespace {
// Largest release first; rows without a date go last, so the order stays a strict one.
template<typename Record>
void sortNewestFirst(QList<Record *> &records)
{
    std::stable_sort(records.begin(), records.end(), [](const Record *a, const Record *b) {
        const double x = a->date_released;
        const double y = b->date_released;
        // NaN compares false both ways, so without this branch it would tie with 300 and with 500
        // although these differ, which std::stable_sort does not allow. 300, NaN, 500 becomes 500,
        // 300, NaN.
        if (std::isnan(x) || std::isnan(y))
            return !std::isnan(x) && std::isnan(y);
        return x > y;
    });
}
} // namespace

// The base gets an empty row because a virtual call from its constructor would reach only
// TeskSet::setData; in this body the override runs and the members exist.
TeskSeries::TeskSeries(const QVariantMap &data, const CatalogueContext *context, QObject *parent)
    : TeskSet({}, context, parent)
{
    if (!data.isEmpty())
        setData(data);
}

uint32_t TeskSeries::accentColorOf(const QVariant &value)
{
    QString text = Loose::toText(value);
    if (!value.isValid())
        return 0;
    const qsizetype hash = text.indexOf(u'#');
    // "#1A2B3C" becomes "0x1A2B3C", which gives 1715004.
    if (hash >= 0)
        text.replace(hash, 1, QStringLiteral("0x"));
    return Loose::toUint32(Loose::toNumber(text));
}

void TeskSeries::setData(const QVariantMap &data)
{
    const bool firstRow = !m_built;
    m_built = true;
    TeskSet::setData(data);
    // A plain set row for the series' id (a full load fetches series ids as sets) carries no
    // colour or language; the series keeps its own instead of turning Japanese and colourless.
    if (firstRow || data.contains(QStringLiteral("accent_color")))
        accent_color = accentColorOf(data.value(QStringLiteral("accent_color")));
    if (firstRow || data.contains(QStringLiteral("language")))
        language = Loose::toNumber(data.value(QStringLiteral("language")));
    // Starts again from the series' own date, so date_end can also move back when the sets are
    // replaced.
    date_end = date_released;

    const bool hasSets = data.contains(QStringLiteral("sets"));
    const bool hasCollections = data.contains(QStringLiteral("collections"));
    // A row with neither key keeps the present sets. A row with just one key replaces both lists,
    // and the one it lacks ends up empty.
    if (!hasSets && !hasCollections) {
        for (const TeskSet *set : std::as_const(m_sets))
            date_end = std::max(date_end, set->date_released);
        return;
    }

    // Replaced sets live on as children of this object, so they would keep triggering recounts if
    // still listened to.
    for (TeskSet *set : std::as_const(m_sets))
        set->removeEventListener(COLLECTION_UPDATED, this);
    m_sets.clear();
    const QVariantList setRows = data.value(QStringLiteral("sets")).toList();
    m_sets.reserve(setRows.size());
    for (const QVariant &row : setRows) {
        auto *set = new TeskSet(row.toMap(), catalogueContext(), this);
        // A set's own row never fills these two fields, so they are copied once it is built.
        set->language = language;
        set->accent_color = accent_color;
        if (set->date_released > date_end)
            date_end = set->date_released;
        set->addEventListener(COLLECTION_UPDATED, this, [this](const Event &) { onSetCollectionUpdated(); });
        m_sets.append(set);
    }
    sortNewestFirst(m_sets);

    m_collections.clear();
    const QVariantList collectionRows = data.value(QStringLiteral("collections")).toList();
    for (const QVariant &row : collectionRows) {
        auto *collection = new TeskSetCollection(row.toMap(), catalogueContext(), this);
        collection->language = language;
        collection->accent_color = accent_color;
        m_collections.append(collection);
    }
    sortNewestFirst(m_collections);
}

QList<TeskSet *> TeskSeries::sets_collected() const
{
    QList<TeskSet *> collected;
    const TeskDB *db = context().database;
    const TeskCollection *collection = db ? db->collection() : nullptr;
    if (!collection)
        return collected;
    for (TeskSet *set : m_sets) {
        if (collection->hasCardFromSet(set->id))
            collected.append(set);
    }
    return collected;
}

// Sets weigh the same whatever their size: 50, 25 and 100 give 175 / 300 * 100 = 58.33, so 58.
double TeskSeries::meanPercentage(const QList<double> &percentages)
{
    if (percentages.isEmpty())
        return 0;
    double sum = 0;
    for (const double p : percentages)
        sum += p;
    return Numbers::round(sum / (double(percentages.size()) * 100) * 100);
}

double TeskSeries::computePercentage()
{
    QList<double> percentages;
    percentages.reserve(m_sets.size());
    // A set without loaded cards counts as 0 here and starts its load; its later
    // COLLECTION_UPDATED brings the recount.
    for (TeskSet *set : std::as_const(m_sets))
        percentages.append(set->collectionPercentage());
    return meanPercentage(percentages);
}

double TeskSeries::collectionPercentage()
{
    // Kept while the sets count as they did when it was computed.
    if (!m_percentage || m_percentageRound != context().countingRound) {
        m_percentageRound = context().countingRound;
        m_percentage = computePercentage();
    }
    return *m_percentage;
}

void TeskSeries::onSetCollectionUpdated()
{
    // With no figure read yet there is nothing to refresh, and computing one would start loads
    // nobody asked for.
    if (m_percentage) {
        m_percentageRound = context().countingRound;
        m_percentage = computePercentage();
    }
    announce(COLLECTION_UPDATED);
}

void TeskSeries::detach()
{
    for (TeskSet *set : std::as_const(m_sets))
        set->removeEventListener(COLLECTION_UPDATED, this);
    TeskSet::detach();
}
