/*
 * Serves atlas pictures to QML, plain or tinted, through image URLs. tinted() packs colour, alpha
 * and name into a URL, and the provider hands that id to tintedPicture(), which unpacks it and
 * calls tint(). The two must agree on the order of the parts.
 */
#include "ui/components/TeskIcons.h"

#include "core/AssetManager.h"
#include "core/BaseApplication.h"

#include <QPainter>
#include <QQmlEngine>

QString TeskIcons::atlas(const QString &name) const
{
    return QStringLiteral("image://atlas/") + name;
}

QString TeskIcons::tinted(const QString &name, const QColor &tint, qreal alpha) const
{
    // The leading # is cut off because it would start a URL fragment. Red at alpha 0.5 for
    // "icons/star" ends in ff0000/0.5/icons/star.
    return QStringLiteral("image://%1/%2/%3/%4")
        .arg(PROVIDER_ID, tint.name(QColor::HexRgb).mid(1), QString::number(alpha, 'g', 3), name);
}

QImage TeskIcons::tint(const QImage &picture, const QColor &tint, qreal alpha)
{
    // Colours here are not premultiplied, so they can be scaled apart from alpha.
    QImage out = picture.convertToFormat(QImage::Format_ARGB32);
    const int tr = tint.red(), tg = tint.green(), tb = tint.blue();
    for (int y = 0; y < out.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x) {
            const QRgb p = line[x];
            // A channel of 200 under a tint of 128 becomes 200 * 128 / 255 = 100; alpha 255 at 0.5
            // rounds to 128. White leaves colours unchanged.
            line[x] = qRgba(qRed(p) * tr / 255, qGreen(p) * tg / 255, qBlue(p) * tb / 255,
                            int(qAlpha(p) * alpha + 0.5));
        }
    }
    return out;
}

QImage TeskIcons::tintedPicture(const QString &id)
{
    const QStringList parts = id.split(QLatin1Char('/'));
    if (parts.size() < 3 || !BaseApplication::assets)
        return {};
    const QColor color(QLatin1Char('#') + parts.at(0));
    const qreal alpha = parts.at(1).toDouble();
    // The name may itself contain slashes, so the remaining parts are joined again.
    const QImage picture = BaseApplication::assets->picture(parts.mid(2).join(QLatin1Char('/')));
    if (picture.isNull() || !color.isValid())
        return {};
    return tint(picture, color, alpha);
}

QImage TintedAtlasProvider::requestImage(const QString &id, QSize *size, const QSize &requestedSize)
{
    return AtlasImageProvider::fitToRequest(TeskIcons::tintedPicture(id), size, requestedSize);
}

void TeskIcons::installImageProviders(QQmlEngine *engine)
{
    if (!engine)
        return;
    // The engine takes ownership of a provider; the check keeps repeated calls from replacing one
    // already in use.
    if (!engine->imageProvider(QStringLiteral("atlas")))
        engine->addImageProvider(QStringLiteral("atlas"), new AtlasImageProvider([] { return BaseApplication::assets.get(); }));
    if (!engine->imageProvider(PROVIDER_ID))
        engine->addImageProvider(PROVIDER_ID, new TintedAtlasProvider);
}

TeskIcons *TeskIcons::create(QQmlEngine *qmlEngine, QJSEngine *)
{
    installImageProviders(qmlEngine);
    return new TeskIcons;
}
