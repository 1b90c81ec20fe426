/*
 * Turns a map describing one price source into a logo address and a formatted total, or into "N/A"
 * when there is no map to show.
 */
#include "ui/renderers/SetValuationSourceRenderer.h"

#include "network/Loose.h"
#include "utils/Utils.h"

SetValuationSourceRenderer::SetValuationSourceRenderer(QQuickItem *parent)
    : ListItemRenderer(parent)
{
    // Set before initialize reads it, so the row doesn't ask for mouse presses.
    _canBeTriggered = false;
}

QString SetValuationSourceRenderer::priceTextFor(const QVariantMap &source)
{
    // Yen is tested first and so wins over is_euro; it also takes its amount from total_yen
    // instead of total.
    if (Loose::truthy(source.value(QStringLiteral("is_yen"))))
        return Utils::formatCurrency(Loose::toNumber(source.value(QStringLiteral("total_yen"))), true, QStringLiteral("¥"));
    const QString sign = Loose::truthy(source.value(QStringLiteral("is_euro"))) ? QStringLiteral("€") : QStringLiteral("$");
    return Utils::formatCurrency(Loose::toNumber(source.value(QStringLiteral("total"))), true, sign);
}

void SetValuationSourceRenderer::renderData()
{
    const QVariantMap source = rowData().toMap();
    // An item that isn't a map converts to an empty one and ends up here too.
    if (source.isEmpty()) {
        m_logoSource.clear();
        m_priceText = QStringLiteral("N/A");
    } else {
        m_logoSource = Loose::toText(source.value(QStringLiteral("image")));
        m_priceText = priceTextFor(source);
    }
    emit contentChanged();
}
