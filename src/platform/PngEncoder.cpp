/*
 * Encodes on a pool thread, then posts the outcome to the encoder's own thread, where the signals
 * are emitted.
 */
#include "platform/PngEncoder.h"

#include <QBuffer>
#include <QPointer>
#include <QThreadPool>

QByteArray PngEncoder::encode(const QImage &image)
{
    QByteArray png;
    if (image.isNull())
        return png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // A failed save may leave part of the data behind; clearing it keeps empty as the one sign of
    // failure.
    if (!image.save(&buffer, "PNG"))
        png.clear();
    return png;
}

void PngEncoder::encodePng(const QImage &image)
{
    const QPointer<PngEncoder> self(this);
    QThreadPool::globalInstance()->start([self, image] {
        const QByteArray png = encode(image);
        if (!self)
            return;
        QMetaObject::invokeMethod(self.data(), [self, png] {
            if (!self)
                return;
            // A null image ends here too, as encode() returns empty for it.
            if (png.isEmpty())
                emit self->failed(QStringLiteral("The picture could not be encoded"));
            else
                emit self->encoded(png);
        }, Qt::QueuedConnection);
    });
}
