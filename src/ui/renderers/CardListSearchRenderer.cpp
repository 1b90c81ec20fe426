/*
 * Fills a search row's texts and thumbnail from its card; the two static helpers build the strings
 * without needing a row.
 */
#include "ui/renderers/CardListSearchRenderer.h"

#include "objects/TeskCard.h"
#include "objects/TeskSet.h"

CardListSearchRenderer::CardListSearchRenderer(QQuickItem *parent)
    : CardListRenderer(parent)
{
}

QString CardListSearchRenderer::secondLine(const TeskCard &card)
{
    const TeskSet *set = card.set();
    // Set "Base", prefix "A" and number "4" give "Base #A4"; a card without a set gives " #A4".
    return (set ? set->name : QString()) + QStringLiteral(" #") + card.card_number_prefix + card.card_number;
}

QString CardListSearchRenderer::thumbnailSource(const QString &thumbUrl)
{
    if (thumbUrl.isEmpty())
        return {};
    return thumbUrl + QStringLiteral("?crop=250,250&crop_gravity=north");
}

void CardListSearchRenderer::fillFromCard(TeskCard &card)
{
    m_nameText = card.name;
    m_secondText = secondLine(card);
    m_picture = thumbnailSource(card.thumb_url);
    // The fallback is named only when there is no thumbnail address.
    m_pictureFallback = m_picture.isEmpty() ? QStringLiteral("no-image-small-black") : QString();
}
