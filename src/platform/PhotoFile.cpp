/*
 * Tests a picked file from the cheapest check to the dearest, then decodes it at the size
 * coverSize gives. A Result carries either an image or an error text.
 */
#include "platform/PhotoFile.h"

#include <QFileInfo>
#include <QImageReader>

#include <algorithm>
#include <cmath>

namespace photofile {

QSize coverSize(const QSize &imageSize, const QSize &displaySize)
{
    if (imageSize.isEmpty() || displaySize.isEmpty())
        return imageSize;
    // The larger ratio wins so that both sides cover: 4000x2000 on a 1000x1000 display gives
    // max(0.25, 0.5), so 2000x1000.
    const double scale = std::max(double(displaySize.width()) / imageSize.width(),
                                  double(displaySize.height()) / imageSize.height());
    if (scale >= 1)
        return imageSize;
    // Rounding up keeps a side from ending a pixel short of the display.
    return {std::max(1, int(std::ceil(imageSize.width() * scale))), std::max(1, int(std::ceil(imageSize.height() * scale)))};
}

Result read(const QString &path, const QSize &displaySize)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return {{}, QStringLiteral("The picture could not be found")};
    if (info.size() > kMaxFileBytes)
        return {{}, QStringLiteral("That picture is too large to use")};
    QImageReader reader(path);
    reader.setAutoTransform(true);
    if (!reader.canRead())
        return {{}, QStringLiteral("That file is not a picture that can be read")};
    const QSize size = reader.size();
    // Widened to 64 bits before multiplying, as the product of two int sides can overflow an int.
    if (size.isValid() && qint64(size.width()) * size.height() > kMaxPixels)
        return {{}, QStringLiteral("That picture is too large to use")};
    if (size.isValid())
        reader.setScaledSize(coverSize(size, displaySize));
    QImage image = reader.read();
    if (image.isNull())
        return {{}, QStringLiteral("That file is not a picture that can be read")};
    return {image, {}};
}

} // namespace photofile
