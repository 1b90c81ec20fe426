/*
 * Keeps a picture and paints it, smoothly scaled, into the rectangle from coverRect, which the
 * crop uses too; a null image paints nothing.
 */
#include "modals/AvatarPicture.h"

#include "modals/AvatarCrop.h"

#include <QPainter>

AvatarPicture::AvatarPicture(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setClip(true);
}

void AvatarPicture::setImage(const QImage &image)
{
    m_image = image;
    update();
}

void AvatarPicture::paint(QPainter *painter)
{
    if (m_image.isNull())
        return;
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(avatarcrop::coverRect(QSizeF(m_image.size()), size()), m_image);
}
