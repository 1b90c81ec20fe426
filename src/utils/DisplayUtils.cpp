#include "utils/DisplayUtils.h"

#include "utils/DisplayUtilsImageProvider.h"
#include "utils/Numbers.h"

#include <QJSEngine>
#include <QPainter>
#include <QQmlEngine>
#include <QUrlQuery>

#include <algorithm>
#include <cmath>

namespace {

// The smallest margin of a nine-scale tile, which makes the smallest tile 15 × 15 and leaves a
// centre of 5 to stretch.
constexpr qreal kMinimumGrid = 5;

QColor colorOf(quint32 rgb, qreal alpha)
{
    // Bits above the lower 24 are dropped, so an alpha byte in rgb has no effect; opacity comes
    // from the alpha argument alone, where 1.5 counts as 1.
    QColor color = QColor::fromRgb(rgb & 0xFFFFFF);
    color.setAlphaF(float(std::clamp(alpha, 0.0, 1.0)));
    return color;
}

// A transparent picture of the device-independent size at the pixel ratio.
QImage canvas(QSizeF logical, qreal ratio)
{
    // Written as a negated test so that NaN falls back to 1 as well as zero and negative ratios.
    if (!(ratio > 0))
        ratio = 1;
    // Rounds to whole pixels: a width of 10.5 at ratio 1.5 is 15.75 and becomes 16. A side that
    // ends up at zero gives a null image.
    const QSize pixels(qMax(0, qRound(logical.width() * ratio)), qMax(0, qRound(logical.height() * ratio)));
    if (pixels.isEmpty())
        return {};
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    // Painters on this image now work in device-independent units, so the drawing code uses the
    // same coordinates at any ratio.
    image.setDevicePixelRatio(ratio);
    // A new QImage of a given size holds uninitialised pixels, so the fill is needed before
    // anything is blended onto it.
    image.fill(Qt::transparent);
    return image;
}

void smooth(QPainter &painter)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Without this the default pen would outline each filled shape in black.
    painter.setPen(Qt::NoPen);
}

// A rectangle with its own true radius at each corner (0 keeps a corner square).
QPainterPath cornersPath(const QRectF &r, qreal tl, qreal tr, qreal br, qreal bl)
{
    // Goes clockwise from the top left. Qt counts arc angles counter-clockwise from three o'clock,
    // so the top right corner starts at 90 and sweeps -90 to end at 0. The radii are not limited
    // here: two on the same side must not add up to more than its length.
    QPainterPath path;
    path.moveTo(r.left() + tl, r.top());
    path.lineTo(r.right() - tr, r.top());
    // arcTo() takes the box of the whole ellipse, hence twice the radius: radius 4 at a right edge
    // of 30 gives a box from x 22 to 30.
    if (tr > 0)
        path.arcTo(QRectF(r.right() - 2 * tr, r.top(), 2 * tr, 2 * tr), 90, -90);
    path.lineTo(r.right(), r.bottom() - br);
    if (br > 0)
        path.arcTo(QRectF(r.right() - 2 * br, r.bottom() - 2 * br, 2 * br, 2 * br), 0, -90);
    path.lineTo(r.left() + bl, r.bottom());
    if (bl > 0)
        path.arcTo(QRectF(r.left(), r.bottom() - 2 * bl, 2 * bl, 2 * bl), 270, -90);
    path.lineTo(r.left(), r.top() + tl);
    if (tl > 0)
        path.arcTo(QRectF(r.left(), r.top(), 2 * tl, 2 * tl), 180, -90);
    path.closeSubpath();
    return path;
}

// The corner ellipse is ellipse × ellipse, so its radii are half of that.
void fillEllipseCornered(QPainter &painter, const QRectF &rect, qreal ellipse, const QColor &color)
{
    // A value of 10 makes corners of radius 5 here, while cornersPath() would draw them with
    // radius 10.
    painter.setBrush(color);
    painter.drawRoundedRect(rect, ellipse / 2, ellipse / 2, Qt::AbsoluteSize);
}

QString hexOf(const QColor &color)
{
    // Alpha is left out, and leading zeros are restored: pure green gives "ff00" and then
    // "00ff00".
    return QString::number(color.rgb() & 0xFFFFFF, 16).rightJustified(6, QLatin1Char('0'));
}

QString num(qreal value)
{
    return Numbers::toText(value);
}

} // namespace

DisplayUtilsImage DisplayUtils::createRoundedRectangle(qreal width, qreal height, qreal borderRadius,
                                                       quint32 backgroundColor, qreal backgroundAlpha,
                                                       quint32 borderColor, qreal borderAlpha, qreal devicePixelRatio)
{
    const qreal w = Numbers::round(width);
    const qreal h = Numbers::round(height);
    QImage image = canvas(QSizeF(w, h), devicePixelRatio);
    // A size that rounds to nothing ends here, as a painter cannot begin on a null image.
    if (image.isNull())
        return {};
    QPainter painter(&image);
    smooth(painter);
    if (borderAlpha > 0) {
        // The inner fill goes over the border colour: a ring seen through a clear background.
        fillEllipseCornered(painter, QRectF(0, 0, w, h), borderRadius, colorOf(borderColor, borderAlpha));
        // Inset by one unit on each side, which makes the border one unit wide: a 100 × 40
        // rectangle gets a 98 × 38 fill.
        fillEllipseCornered(painter, QRectF(1, 1, w - 2, h - 2), borderRadius, colorOf(backgroundColor, backgroundAlpha));
    } else {
        fillEllipseCornered(painter, QRectF(0, 0, w, h), borderRadius, colorOf(backgroundColor, backgroundAlpha));
    }
    painter.end();
    return DisplayUtilsImage(image);
}

QPainterPath DisplayUtils::createRoundRectangleCanvas(qreal width, qreal height, qreal borderRadius,
                                                      std::optional<qreal> radiusTopRight,
                                                      std::optional<qreal> radiusBottomRight,
                                                      std::optional<qreal> radiusBottomLeft)
{
    // A corner that is left out takes borderRadius, while an explicit 0 keeps it square.
    return cornersPath(QRectF(0, 0, width, height), borderRadius, radiusTopRight.value_or(borderRadius),
                       radiusBottomRight.value_or(borderRadius), radiusBottomLeft.value_or(borderRadius));
}

DisplayUtilsImage DisplayUtils::create9ScaleRectangle(qreal borderRadius, quint32 color, qreal alpha,
                                                      quint32 borderColor, qreal borderAlpha, qreal devicePixelRatio)
{
    // The margins are r wide but the drawn corners reach only r / 2, so they stay within the
    // unstretched part. Radius 8 gives a 24 × 24 tile with corners of 4; radius 2 is raised to 5
    // and gives 15 × 15.
    const qreal r = std::max(borderRadius, kMinimumGrid);
    const qreal side = 3 * r;
    QImage image = canvas(QSizeF(side, side), devicePixelRatio);
    QPainter painter(&image);
    smooth(painter);
    fillEllipseCornered(painter, QRectF(0, 0, side, side), r, colorOf(color, alpha));
    if (borderAlpha > 0) {
        QPen pen(colorOf(borderColor, borderAlpha));
        pen.setWidthF(1);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        // A pen is centred on its path, so the half-unit inset keeps the one-unit stroke wholly
        // inside the tile.
        painter.drawRoundedRect(QRectF(0.5, 0.5, side - 1, side - 1), r / 2, r / 2, Qt::AbsoluteSize);
    }
    painter.end();
    return DisplayUtilsImage(image, QMarginsF(r, r, r, r));
}

DisplayUtilsImage DisplayUtils::create9ScaleRectangleComplex(qreal radiusTopLeft, qreal radiusTopRight,
                                                             qreal radiusBottomLeft, qreal radiusBottomRight,
                                                             quint32 color, qreal devicePixelRatio)
{
    // The largest radius sets all four margins, so each corner fits in its own. Radii 0, 12, 4 and
    // 4 give margins of 12 and a 36 × 36 tile; the minimum widens only the grid, never a corner.
    const qreal l = std::max({radiusTopLeft, radiusTopRight, radiusBottomLeft, radiusBottomRight, kMinimumGrid});
    const qreal side = 3 * l;
    QImage image = canvas(QSizeF(side, side), devicePixelRatio);
    QPainter painter(&image);
    smooth(painter);
    painter.setBrush(colorOf(color, 1));
    // The order changes here: this method takes bottom left before bottom right, but cornersPath()
    // goes clockwise and wants bottom right first.
    painter.drawPath(cornersPath(QRectF(0, 0, side, side), radiusTopLeft, radiusTopRight, radiusBottomRight,
                                 radiusBottomLeft));
    painter.end();
    return DisplayUtilsImage(image, QMarginsF(l, l, l, l));
}

void DisplayUtils::addRoundedMask(QImage &target, qreal radius)
{
    if (target.isNull())
        return;
    // The target needs an alpha channel, or the cut corners could not become transparent.
    if (target.format() != QImage::Format_ARGB32_Premultiplied)
        target.convertTo(QImage::Format_ARGB32_Premultiplied);
    // A hard-edged stencil, the way a vector mask cuts.
    QImage mask = canvas(target.deviceIndependentSize(), target.devicePixelRatio());
    {
        // The block ends this painter before the mask is drawn onto the target.
        QPainter painter(&mask);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        painter.drawPath(cornersPath(QRectF(QPointF(0, 0), target.deviceIndependentSize()), radius, radius, radius, radius));
    }
    QPainter painter(&target);
    // Keeps the target in proportion to the mask's alpha: unchanged inside the shape, clear
    // outside. The mask's colour plays no part.
    painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    painter.drawImage(QPointF(0, 0), mask);
}

void DisplayUtils::addRoundedMaskSmooth(QImage &target, qreal radius)
{
    if (target.isNull())
        return;
    if (target.format() != QImage::Format_ARGB32_Premultiplied)
        target.convertTo(QImage::Format_ARGB32_Premultiplied);
    QImage mask = canvas(target.deviceIndependentSize(), target.devicePixelRatio());
    {
        QPainter painter(&mask);
        smooth(painter);
        painter.setBrush(Qt::white);
        painter.drawPath(cornersPath(QRectF(QPointF(0, 0), target.deviceIndependentSize()), radius, radius, radius, radius));
    }
    // A mask pixel of alpha 152 clears the target pixel and one of 153 leaves it whole, so the
    // smooth mask decides where the cut runs but adds no half-transparent edge.
    constexpr int threshold = 153; // 0.6 of 255
    for (int y = 0; y < target.height(); ++y) {
        // Reading rows as QRgb relies on the 32-bit format set above, which canvas() uses too. The
        // mask matches the target pixel for pixel, since canvas() multiplies the logical size by
        // the same ratio again.
        auto *pixels = reinterpret_cast<QRgb *>(target.scanLine(y));
        const auto *maskPixels = reinterpret_cast<const QRgb *>(mask.constScanLine(y));
        for (int x = 0; x < target.width(); ++x) {
            if (qAlpha(maskPixels[x]) < threshold)
                pixels[x] = 0;
        }
    }
}

DisplayUtilsImage DisplayUtils::imageForId(const QString &id, qreal devicePixelRatio)
{
    // In "nineScale?r=8&c=ff0000" the part before the question mark chooses the method and the
    // rest is its query.
    const QString operation = id.section(QLatin1Char('?'), 0, 0);
    const QUrlQuery query(id.section(QLatin1Char('?'), 1));
    // A missing, unreadable or infinite value takes the fallback, so the picture is still drawn.
    auto number = [&](const char *key, qreal fallback = 0) {
        bool ok = false;
        const qreal value = query.queryItemValue(QLatin1String(key)).toDouble(&ok);
        return ok && std::isfinite(value) ? value : fallback;
    };
    // Colours are hexadecimal digits without a leading #, as hexOf() writes them.
    auto rgb = [&](const char *key, quint32 fallback) {
        bool ok = false;
        const quint32 value = query.queryItemValue(QLatin1String(key)).toUInt(&ok, 16);
        return ok ? value : fallback;
    };

    if (operation == QLatin1String("roundedRectangle")) {
        return createRoundedRectangle(number("w"), number("h"), number("r"), rgb("bg", 0xFFFFFF), number("bga", 1),
                                      rgb("bc", 0), number("ba"), devicePixelRatio);
    }
    // A dpr in the id wins over the ratio passed in, and an unreadable one counts as 1. Rounded
    // rectangles have returned by now: their URLs carry no dpr and they use the passed ratio.
    const qreal ratio = query.hasQueryItem(QStringLiteral("dpr")) ? number("dpr", 1) : devicePixelRatio;
    if (operation == QLatin1String("nineScale")) {
        return create9ScaleRectangle(number("r"), rgb("c", 0xFFFFFF), number("a", 1), rgb("bc", 0), number("ba"),
                                     ratio);
    }
    if (operation == QLatin1String("nineScaleComplex")) {
        return create9ScaleRectangleComplex(number("tl"), number("tr"), number("bl"), number("br"),
                                            rgb("c", 0xFFFFFF), ratio);
    }
    return {};
}

DisplayUtils *DisplayUtils::create(QQmlEngine *qmlEngine, QJSEngine *)
{
    installImageProvider(qmlEngine);
    return new DisplayUtils;
}

void DisplayUtils::installImageProvider(QQmlEngine *engine)
{
    // Looked up first, so that a second call does not replace a provider already in use. The
    // engine takes ownership of the new one.
    if (engine && !engine->imageProvider(PROVIDER_ID))
        engine->addImageProvider(PROVIDER_ID, new DisplayUtilsImageProvider);
}

QString DisplayUtils::roundedRectangleSource(qreal width, qreal height, qreal borderRadius,
                                             const QColor &backgroundColor, qreal backgroundAlpha,
                                             const QColor &borderColor, qreal borderAlpha) const
{
    // hexOf() drops the colour's own alpha, so it is multiplied into the opacity: a
    // half-transparent colour with backgroundAlpha 0.5 is sent as 0.25. Sizes are rounded as in
    // createRoundedRectangle(), so widths of 99.8 and 100.1 give the same URL.
    return QStringLiteral("image://%1/roundedRectangle?w=%2&h=%3&r=%4&bg=%5&bga=%6&bc=%7&ba=%8")
        .arg(PROVIDER_ID, num(Numbers::round(width)), num(Numbers::round(height)), num(borderRadius),
             hexOf(backgroundColor), num(backgroundAlpha * backgroundColor.alphaF()), hexOf(borderColor),
             num(borderAlpha * borderColor.alphaF()));
}

QString DisplayUtils::nineScaleRectangleSource(qreal borderRadius, const QColor &color, qreal alpha,
                                               const QColor &borderColor, qreal borderAlpha, qreal ratio) const
{
    // With the ratio in the URL, a change of pixel ratio makes a new URL and so a newly drawn
    // tile.
    return QStringLiteral("image://%1/nineScale?r=%2&c=%3&a=%4&bc=%5&ba=%6&dpr=%7")
        .arg(PROVIDER_ID, num(borderRadius), hexOf(color), num(alpha * color.alphaF()), hexOf(borderColor),
             num(borderAlpha * borderColor.alphaF()), num(ratio));
}

QString DisplayUtils::nineScaleRectangleComplexSource(qreal radiusTopLeft, qreal radiusTopRight,
                                                      qreal radiusBottomLeft, qreal radiusBottomRight,
                                                      const QColor &color, qreal ratio) const
{
    return QStringLiteral("image://%1/nineScaleComplex?tl=%2&tr=%3&bl=%4&br=%5&c=%6&dpr=%7")
        .arg(PROVIDER_ID, num(radiusTopLeft), num(radiusTopRight), num(radiusBottomLeft), num(radiusBottomRight),
             hexOf(color), num(ratio));
}

qreal DisplayUtils::nineScaleGrid(qreal radius) const
{
    // Gives the margin the tiles are built with, for use as the border in QML. For a complex tile,
    // pass the largest of its four radii.
    return std::max(radius, kMinimumGrid);
}
