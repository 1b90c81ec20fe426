#pragma once

#include "platform/ImageEncoderService.h"

// QImage's own PNG writer on the global thread pool; the same on every platform.
class PngEncoder : public ImageEncoderService
{
    Q_OBJECT

public:
    using ImageEncoderService::ImageEncoderService;

    bool isSupported() const override { return true; }
    void encodePng(const QImage &image) override;

    // The PNG bytes, or empty when the bitmap can't be written.
    static QByteArray encode(const QImage &image);
};
