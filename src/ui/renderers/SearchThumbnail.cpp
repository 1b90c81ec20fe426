/*
 * Paints the loaded picture, or the placeholder asset while there is none, scaled to cover the
 * item and clipped to it.
 */
#include "ui/renderers/SearchThumbnail.h"

#include "core/AssetManager.h"
#include "core/BaseApplication.h"

#include <QPainter>

SearchThumbnail::SearchThumbnail(QQuickItem *parent)
    : TeskImageLoader(false, {}, parent)
{
    setTextureCacheName(QStringLiteral("thumb"));
    setCrop(true);
    setMipmap(true);
}

QRectF SearchThumbnail::fillTarget(QSizeF picture, QRectF bounds)
{
    if (picture.isEmpty() || bounds.isEmpty())
        return {};
    // A 100 × 200 picture in a 50 × 50 square is drawn at 50 × 100 from the top, so its lower half
    // is cut off.
    const QSizeF drawn = picture.scaled(bounds.size(), Qt::KeepAspectRatioByExpanding);
    return {QPointF(bounds.center().x() - drawn.width() / 2, bounds.top()), drawn};
}

void SearchThumbnail::paint(QPainter *painter)
{
    QImage shown = picture();
    if (shown.isNull() && !placeholder().isEmpty() && BaseApplication::assets)
        shown = BaseApplication::assets->picture(placeholder());
    const QRectF target = fillTarget(shown.size(), boundingRect());
    if (target.isEmpty())
        return;
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    // The target can be larger than the item, so without the clip it would spill over its
    // neighbours.
    painter->setClipRect(boundingRect());
    painter->drawImage(target, shown);
}
