/*
 * Brings a picture or video frame down to one plane of brightness bytes, which decodeLuminance
 * hands to ZXing. Frames in the listed YUV formats are read in place from mapped memory; the rest
 * go through a greyscale QImage.
 */
#include "platform/QRFrameDecoder.h"

#ifndef ZX_USE_UTF8
#define ZX_USE_UTF8
#endif
#include <ZXing/ReadBarcode.h>

#include <QVideoFrame>

namespace QRFrameDecoder {

std::optional<QString> decodeLuminance(const uchar *data, int width, int height, int rowStride, int pixelStride)
{
    if (!data || width <= 0 || height <= 0)
        return std::nullopt;
    // The view copies nothing, so data must outlive the read. Both strides are in bytes: from row
    // to row, and from pixel to pixel.
    const ZXing::ImageView view(data, width, height, ZXing::ImageFormat::Lum, rowStride, pixelStride);
    const auto hints = ZXing::DecodeHints().setFormats(ZXing::BarcodeFormat::QRCode).setTryHarder(true).setTryRotate(true);
    const ZXing::Result result = ZXing::ReadBarcode(view, hints);
    if (!result.isValid())
        return std::nullopt;
    return QString::fromStdString(result.text());
}

std::optional<QString> decode(const QImage &image)
{
    if (image.isNull())
        return std::nullopt;
    const QImage grey = image.format() == QImage::Format_Grayscale8 ? image : image.convertToFormat(QImage::Format_Grayscale8);
    // The row stride is not the width: QImage pads rows to four bytes, so 30 grey pixels take 32.
    return decodeLuminance(grey.constBits(), grey.width(), grey.height(), int(grey.bytesPerLine()));
}

std::optional<QString> decode(const QVideoFrame &input)
{
    QVideoFrame frame = input;
    if (!frame.isValid())
        return std::nullopt;
    const QVideoFrameFormat::PixelFormat format = frame.pixelFormat();
    int pixelStride = 0;
    int offset = 0;
    switch (format) {
    // In these formats plane 0 holds brightness alone, one byte per pixel.
    case QVideoFrameFormat::Format_NV12:
    case QVideoFrameFormat::Format_NV21:
    case QVideoFrameFormat::Format_YUV420P:
    case QVideoFrameFormat::Format_YUV422P:
    case QVideoFrameFormat::Format_YV12:
    case QVideoFrameFormat::Format_Y8:
    case QVideoFrameFormat::Format_IMC1:
    case QVideoFrameFormat::Format_IMC2:
    case QVideoFrameFormat::Format_IMC3:
    case QVideoFrameFormat::Format_IMC4:
        pixelStride = 1;
        break;
    case QVideoFrameFormat::Format_YUYV:
        pixelStride = 2;
        break;
    // Bytes run U Y V Y, so brightness sits at 1, 3, 5: start at 1, step 2.
    case QVideoFrameFormat::Format_UYVY:
        pixelStride = 2;
        offset = 1;
        break;
    default:
        break;
    }
    if (pixelStride > 0 && frame.map(QVideoFrame::ReadOnly)) {
        const auto text = decodeLuminance(frame.bits(0) + offset, frame.width(), frame.height(), frame.bytesPerLine(0), pixelStride);
        // Unmapped only after the decode, which reads the mapped memory; the text is a copy of its
        // own.
        frame.unmap();
        return text;
    }
    // Also taken when a listed format could not be mapped.
    return decode(frame.toImage());
}

} // namespace QRFrameDecoder
