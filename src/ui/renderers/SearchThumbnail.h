#pragma once

#include "ui/components/TeskImageLoader.h"

// The search row's picture: never saved to the disk cache, shared through the thumbnail texture
// cache, filling its square and cropped, aligned to the top and centred across.
class SearchThumbnail : public TeskImageLoader
{
    Q_OBJECT
    QML_ELEMENT

public:
    explicit SearchThumbnail(QQuickItem *parent = nullptr);

    // Where a picture of that size is drawn in the bounds.
    static QRectF fillTarget(QSizeF picture, QRectF bounds);

    void paint(QPainter *painter) override;
};
