/*
 * Encodes during the call but signals the outcome later, from the event loop.
 */
#include "platform/FakeImageEncoder.h"

#include <QMetaObject>

void FakeImageEncoder::encodePng(const QImage &image)
{
    ++encodes;
    const bool fail = failNext > 0;
    if (fail)
        --failNext;
    // Empty bytes stand for failure, so a picture PngEncoder returns nothing for also ends in
    // failed.
    const QByteArray png = fail ? QByteArray() : PngEncoder::encode(image);
    QMetaObject::invokeMethod(this, [this, png] {
        if (png.isEmpty())
            emit failed(QStringLiteral("The picture could not be encoded"));
        else
            emit encoded(png);
    }, Qt::QueuedConnection);
}
