/*
 * Prepares a price history in two stages. rows sorts the entries and copies into each the price of
 * its older neighbour; renderData later sees a single entry and can still choose the colour of its
 * change. A list that skipped rows would show each price as risen, for want of the "older" key.
 */
#include "ui/renderers/PriceHistoryRenderer.h"

#include "network/Loose.h"
#include "utils/MathUtils.h"
#include "utils/TimeUtils.h"
#include "utils/Utils.h"

#include <algorithm>

namespace {
const QString kDate = QStringLiteral("date");
const QString kPrice = QStringLiteral("price");
const QString kOlder = QStringLiteral("older");
} // namespace

PriceHistoryRenderer::PriceHistoryRenderer(QQuickItem *parent)
    : ListItemRenderer(parent)
{
}

QString PriceHistoryRenderer::dateText(double date)
{
    return TimeUtils::dateToString(date, QStringLiteral("MMMM "))
        + MathUtils::getOrdinalSuffix(TimeUtils::dateToString(date, QStringLiteral("d")))
        + TimeUtils::dateToString(date, QStringLiteral(", yyyy"));
}

QRgb PriceHistoryRenderer::changeColor(double price, std::optional<double> olderPrice)
{
    if (!olderPrice)
        return ROSE;
    if (*olderPrice > price)
        return FELL;
    if (*olderPrice < price)
        return ROSE;
    return SAME;
}

QVariantList PriceHistoryRenderer::rows(const QVariantList &history)
{
    QVariantList sorted = history;
    // Stable, so entries with the same date keep the order they came in.
    std::stable_sort(sorted.begin(), sorted.end(), [](const QVariant &a, const QVariant &b) {
        return Loose::toNumber(a.toMap().value(kDate)) > Loose::toNumber(b.toMap().value(kDate));
    });
    // Stops before the last entry, and does nothing for an empty list or a single one. Prices 5,
    // 7, 6 from the newest down get "older" 7, 6 and none, which colours them FELL, ROSE, ROSE.
    for (qsizetype i = 0; i + 1 < sorted.size(); ++i) {
        QVariantMap entry = sorted.at(i).toMap();
        entry.insert(kOlder, sorted.at(i + 1).toMap().value(kPrice));
        sorted[i] = entry;
    }
    return sorted;
}

void PriceHistoryRenderer::renderData()
{
    // Rows are reused, so the former entry's texts must go even when the new item is empty.
    m_dateText.clear();
    m_priceText.clear();
    // The constants have no alpha byte; fromRgb ignores alpha and gives an opaque colour.
    m_priceColor = QColor::fromRgb(SAME);
    const QVariantMap entry = _data.toMap();
    if (!entry.isEmpty()) {
        const double price = Loose::toNumber(entry.value(kPrice));
        m_dateText = dateText(Loose::toNumber(entry.value(kDate)));
        m_priceText = Utils::formatCurrency(price, true);
        // Tests for the key itself, so that a missing older price isn't compared as if it were a
        // number.
        const std::optional<double> older = entry.contains(kOlder)
            ? std::optional<double>(Loose::toNumber(entry.value(kOlder)))
            : std::nullopt;
        m_priceColor = QColor::fromRgb(changeColor(price, older));
    }
    emit contentChanged();
}
