#pragma once

#include "platform/PngEncoder.h"

// Test double: encodes for real unless told to fail the next encodes; counts them.
class FakeImageEncoder : public ImageEncoderService
{
    Q_OBJECT

public:
    using ImageEncoderService::ImageEncoderService;

    bool supported = true;
    int failNext = 0;
    int encodes = 0;

    bool isSupported() const override { return supported; }
    void encodePng(const QImage &image) override;
};
