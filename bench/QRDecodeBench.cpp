// Decoding one 1280×720 camera frame that holds a QR code, as the scanner's worker does: from a
// frame whose luminance plane is read in place (NV12, what webcams give), and from a BGRA frame
// that goes through a picture first.
#include "platform/QRFrameDecoder.h"

#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

#include <QGuiApplication>
#include <QPainter>
#include <QVideoFrame>
#include <QVideoFrameFormat>

#include <benchmark/benchmark.h>

namespace {

QImage cameraPicture(bool withCode)
{
    QImage frame(1280, 720, QImage::Format_ARGB32);
    frame.fill(QColor(0x80, 0x78, 0x70));
    QPainter painter(&frame);
    // The white square is centred on (640, 360) and stands in for the quiet zone that setMargin(0)
    // leaves out. A 300-pixel code turned by 12 degrees reaches about 150 × (0.978 + 0.208) = 178
    // pixels from the centre, just inside the square's 180.
    painter.fillRect(QRect(460, 180, 360, 360), Qt::white);
    if (withCode) {
        const ZXing::BitMatrix matrix = ZXing::MultiFormatWriter(ZXing::BarcodeFormat::QRCode).setMargin(0).encode(std::string("QUELM-7H3K-22PX-91QA"), 300, 300);
        QImage code(matrix.width(), matrix.height(), QImage::Format_Grayscale8);
        for (int y = 0; y < matrix.height(); ++y)
            for (int x = 0; x < matrix.width(); ++x)
                code.scanLine(y)[x] = matrix.get(x, y) ? 0 : 255;
        // The origin moves to the frame's centre before the turn, so the code rotates about its
        // own middle.
        painter.translate(640, 360);
        painter.rotate(12);
        painter.drawImage(QPointF(-code.width() / 2.0, -code.height() / 2.0), code);
    }
    return frame;
}

QVideoFrame frameOf(const QImage &picture, QVideoFrameFormat::PixelFormat format)
{
    QVideoFrame frame(QVideoFrameFormat(picture.size(), format));
    frame.map(QVideoFrame::WriteOnly);
    if (format == QVideoFrameFormat::Format_NV12) {
        const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
        // Copied row by row, because a plane's bytesPerLine can be larger than the picture's
        // width.
        for (int y = 0; y < grey.height(); ++y)
            memcpy(frame.bits(0) + y * frame.bytesPerLine(0), grey.constScanLine(y), size_t(grey.width()));
        // NV12 keeps its colour in a second plane of half the height, 360 rows here; 128 is
        // neutral, which leaves the picture grey.
        memset(frame.bits(1), 128, size_t(frame.bytesPerLine(1) * grey.height() / 2));
    } else {
        // On a little-endian machine ARGB32 pixels lie in memory as B, G, R, A, the order
        // Format_BGRA8888 expects.
        const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < argb.height(); ++y)
            memcpy(frame.bits(0) + y * frame.bytesPerLine(0), argb.constScanLine(y), size_t(argb.width() * 4));
    }
    frame.unmap();
    return frame;
}

void decode(benchmark::State &state, QVideoFrameFormat::PixelFormat format, bool withCode)
{
    const QVideoFrame frame = frameOf(cameraPicture(withCode), format);
    // One untimed decode checks that a result comes back exactly when a code was drawn, so a
    // failed decode is never reported as a timing.
    if (QRFrameDecoder::decode(frame).has_value() != withCode) {
        state.SkipWithError("unexpected decode result");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(QRFrameDecoder::decode(frame));
}

void BM_DecodeNV12WithCode(benchmark::State &state) { decode(state, QVideoFrameFormat::Format_NV12, true); }
void BM_DecodeBGRAWithCode(benchmark::State &state) { decode(state, QVideoFrameFormat::Format_BGRA8888, true); }
// The white square is still drawn, so this times a decode that finds nothing.
void BM_DecodeNV12WithoutCode(benchmark::State &state) { decode(state, QVideoFrameFormat::Format_NV12, false); }

} // namespace

BENCHMARK(BM_DecodeNV12WithCode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeBGRAWithCode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeNV12WithoutCode)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // Must come before QGuiApplication is constructed, which picks the platform plugin; offscreen
    // needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
