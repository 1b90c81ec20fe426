#pragma once

#include <QImage>
#include <QString>

#include <optional>

class QVideoFrame;

// Reads one QR code (no other symbology) from a picture: the text as UTF-8 read, or none.
namespace QRFrameDecoder {

std::optional<QString> decodeLuminance(const uchar *data, int width, int height, int rowStride, int pixelStride = 1);
std::optional<QString> decode(const QImage &image);
// Reads the luminance plane straight from YUV frames, any other format through a picture.
std::optional<QString> decode(const QVideoFrame &frame);

} // namespace QRFrameDecoder
