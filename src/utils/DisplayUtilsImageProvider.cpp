/*
 * Turns an image address into pixels by handing the id to DisplayUtils::imageForId, which does the
 * drawing; requestImage only works out the scale to ask for.
 */
#include "utils/DisplayUtilsImageProvider.h"

#include "core/LogText.h"
#include "utils/DisplayUtils.h"

DisplayUtilsImageProvider::DisplayUtilsImageProvider()
    : QQuickImageProvider(QQuickImageProvider::Image)
{
}

QImage DisplayUtilsImageProvider::requestImage(const QString &id, QSize *size, const QSize &requestedSize)
{
    // Drawn once at 1 to learn the device-independent size, then again at the asked scale.
    qreal ratio = 1;
    // Only the width sets the scale: 200 requested for a picture 100 wide gives 2. Without a width
    // the ratio stays 1.
    if (requestedSize.width() > 0) {
        const QSizeF logical = DisplayUtils::imageForId(id).size();
        if (logical.width() > 0)
            ratio = requestedSize.width() / logical.width();
    }
    const DisplayUtilsImage picture = DisplayUtils::imageForId(id, ratio);
    if (picture.isNull())
        qWarning().noquote() << "DisplayUtilsImageProvider: nothing to draw for" << LogText::escaped(id);
    if (size)
        *size = picture.image().size();
    return picture.image();
}
