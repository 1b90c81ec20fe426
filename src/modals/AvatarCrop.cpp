/*
 * The geometry of the square crop window, and the rendering of the crop itself. Every result of
 * step passes through clamp, so no movement can leave the window in a position clamp would change.
 * crop places the picture with coverRect, as the on-screen picture does, so a window means the
 * same part of the picture in both.
 */
#include "modals/AvatarCrop.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace avatarcrop {

Window clamp(Window w, const QSizeF &stage)
{
    // The inner max keeps the upper bound from falling below 0, which std::clamp does not allow; a
    // window larger than the stage is pinned at 0.
    w.x = std::clamp(w.x, 0.0, std::max(0.0, stage.width() - w.side));
    w.y = std::clamp(w.y, 0.0, std::max(0.0, stage.height() - w.side));
    return w;
}

Window step(Window w, Handle handle, double dx, double dy, const QSizeF &stage)
{
    if (handle == Handle::None) {
        w.x += dx;
        w.y += dy;
        return clamp(w, stage);
    }
    // The sign with which dx follows dy on this corner's diagonal.
    const double diagonal = (handle == Handle::TopLeft || handle == Handle::BottomRight) ? 1 : -1;
    // The larger movement wins and the other is derived from it: at TopRight, (10, 3) becomes (10,
    // -10), so the side grows by 10 and y falls by 10, which keeps the bottom edge in place.
    if (std::abs(dx) >= std::abs(dy))
        dy = diagonal * dx;
    else
        dx = diagonal * dy;
    // How the side follows dx: the left corners grow when moved left.
    const double growth = (handle == Handle::TopLeft || handle == Handle::BottomLeft) ? -1 : 1;
    // A movement past the minimum is cut to the part that just reaches it: at TopLeft, side 120
    // and dx 50 give dx = -1 * (100 - 120) = 20, and the side ends at 100.
    if (w.side + growth * dx < kMinSide) {
        dx = growth * (kMinSide - w.side);
        dy = diagonal * dx;
    }
    w.side += growth * dx;
    switch (handle) {
    case Handle::TopLeft:
        w.x += dx;
        w.y += dy;
        break;
    case Handle::TopRight:
        w.y += dy;
        break;
    case Handle::BottomLeft:
        w.x += dx;
        break;
    default:
        break;
    }
    w.side = std::max(w.side, kMinSide);
    if (w.side > stage.width())
        w.side = stage.width();
    return clamp(w, stage);
}

QRectF coverRect(const QSizeF &imageSize, const QSizeF &stage)
{
    if (imageSize.isEmpty() || stage.isEmpty())
        return {};
    // The larger ratio leaves no gap: a 200 x 100 image on a 300 x 300 stage scales by max(1.5, 3)
    // = 3 to 600 x 300 and starts at x = -150.
    const double scale = std::max(stage.width() / imageSize.width(), stage.height() / imageSize.height());
    const QSizeF drawn = imageSize * scale;
    return {(stage.width() - drawn.width()) / 2, (stage.height() - drawn.height()) / 2, drawn.width(), drawn.height()};
}

QImage crop(const QImage &picture, const QSizeF &stage, const Window &window)
{
    const int side = int(std::floor(window.side));
    if (picture.isNull() || side <= 0 || stage.isEmpty())
        return {};
    QImage onStage(stage.toSize(), QImage::Format_ARGB32_Premultiplied);
    onStage.fill(Qt::transparent);
    {
        // The block destroys this painter, which ends painting on onStage before that image is
        // itself drawn below.
        QPainter painter(&onStage);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(coverRect(QSizeF(picture.size()), stage), picture);
    }
    QImage out(side, side, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter painter(&out);
    painter.drawImage(QPointF(-window.x, -window.y), onStage);
    return out;
}

} // namespace avatarcrop
