/*
 * Fills a card's grid tile: fillFromCard writes the caption and the picture choice into inherited
 * members, both worked out by static helpers that use only their arguments.
 */
#include "ui/renderers/CardListThumbRenderer.h"

#include "objects/TeskCard.h"

CardListThumbRenderer::CardListThumbRenderer(QQuickItem *parent)
    : CardListRenderer(parent)
{
}

// Empty while the row has no picture caches; picturesChanged makes bindings read it again once
// they are set.
QString CardListThumbRenderer::cacheDirectory() const
{
    return pictures() ? pictures()->cardCacheDirectory() : QString();
}

// Prefix "SV", number "12" and name "Fern" give "#SV12 - Fern".
QString CardListThumbRenderer::caption(const TeskCard &card)
{
    return QLatin1Char('#') + card.card_number_prefix + card.card_number + QStringLiteral(" - ") + card.name;
}

CardListThumbRenderer::Picture CardListThumbRenderer::pictureFor(const QString &thumbUrlLocal)
{
    if (!thumbUrlLocal.isEmpty())
        return {thumbUrlLocal, {}, 1};
    return {{}, QStringLiteral("no-image-small"), 0.25};
}

void CardListThumbRenderer::fillFromCard(TeskCard &card)
{
    m_nameText = caption(card);
    const Picture picture = pictureFor(card.thumb_url_local());
    m_picture = picture.source;
    m_pictureFallback = picture.fallback;
    m_pictureAlpha = picture.alpha;
}
