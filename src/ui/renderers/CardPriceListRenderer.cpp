/*
 * Shows one price record and handles the taps on its parts. The record stays in the inherited
 * _data as a map, and a CardPrice is built from it whenever one is needed, so no parsed copy can
 * fall behind the row. renderData turns it into three strings and announces them with one signal.
 * onTapped and onTapChart work from _data directly and don't depend on renderData having run.
 */
#include "ui/renderers/CardPriceListRenderer.h"

#include "utils/TimeUtils.h"
#include "utils/Utils.h"

#include <QUrl>

#include <cmath>

CardPriceListRenderer::CardPriceListRenderer(QQuickItem *parent)
    : ListItemRenderer(parent)
{
}

void CardPriceListRenderer::initialize()
{
    // Only the logo, the texts and the chart button act on taps.
    _canBeTriggered = false;
    // The flag must be down before this call, because the base reads it here to decide whether the
    // item accepts the left button.
    ListItemRenderer::initialize();
}

bool CardPriceListRenderer::hasPrice() const
{
    // The row may come through the view as a script value; its map is what counts.
    return !_data.toMap().isEmpty();
}

QString CardPriceListRenderer::currencySymbol() const
{
    return hasPrice() ? CardPrice(_data.toMap()).currencySymbol() : QStringLiteral("$");
}

QString CardPriceListRenderer::priceText(const CardPrice &price)
{
    const double amount = price.is_yen() ? price.price_yen() : price.price();
    return Utils::formatCurrency(amount, true, price.currencySymbol());
}

QString CardPriceListRenderer::updatedText(const CardPrice &price)
{
    // A time that is NaN or infinite gives an empty string, so no age is worked out from it.
    const double updated = price.date_updated();
    if (!std::isfinite(updated))
        return {};
    return QStringLiteral("Updated ") + TimeUtils::timeSince(updated, 1) + QStringLiteral(" ago");
}

bool CardPriceListRenderer::isShopLink(const QString &url)
{
    const QUrl address(url, QUrl::StrictMode);
    const QString scheme = address.scheme().toLower();
    return address.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        && !address.host().isEmpty();
}

void CardPriceListRenderer::renderData()
{
    // Rows are reused while scrolling, so a row without a price must drop the texts and logo of
    // the one before.
    m_priceText.clear();
    m_descriptionText.clear();
    m_logoSource.clear();
    if (hasPrice()) {
        const CardPrice price(_data.toMap());
        m_priceText = priceText(price);
        m_descriptionText = updatedText(price);
        m_logoSource = price.image();
    }
    emit contentChanged();
}

void CardPriceListRenderer::onTapped()
{
    if (!hasPrice())
        return;
    const QString url = CardPrice(_data.toMap()).url();
    if (url.isEmpty())
        return;
    if (!isShopLink(url)) {
        qWarning("CardPriceListRenderer: a price source's link that is not a web address was not opened");
        return;
    }
    Utils::openUrl(url);
}

void CardPriceListRenderer::onTapChart()
{
    // Emitted directly, since _canBeTriggered being off stops only the base's own mouse handling.
    emit triggered(_data);
}
