// The real decode path: QR pictures made with zxing-cpp's writer go as video frames into the
// same sink the camera feeds.
#include "platform/DesktopQRScanner.h"
#include "platform/QRFrameDecoder.h"
#include "platform/QRFramePipeline.h"

#include "TestSupport.h"

#include <ZXing/BitMatrix.h>
#include <ZXing/CharacterSet.h>
#include <ZXing/MultiFormatWriter.h>

#include <QPainter>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QVideoFrame>
#include <QVideoFrameFormat>

#include <gtest/gtest.h>

using testsupport::waitFor;

namespace {

// Draws the code as black on white with a margin of two modules. The image takes its size from the
// matrix, which need not equal the requested side, and is filled through scanLine because rows may
// be padded.
QImage qrPicture(const std::wstring &text, int side)
{
    const ZXing::BitMatrix matrix = ZXing::MultiFormatWriter(ZXing::BarcodeFormat::QRCode).setMargin(2).setEncoding(ZXing::CharacterSet::UTF8).encode(text, side, side);
    QImage image(matrix.width(), matrix.height(), QImage::Format_Grayscale8);
    for (int y = 0; y < matrix.height(); ++y) {
        uchar *line = image.scanLine(y);
        for (int x = 0; x < matrix.width(); ++x)
            line[x] = matrix.get(x, y) ? 0 : 255;
    }
    return image;
}

// A 1280×720 camera picture: a grey table with the card on it, turned, with the sensor's grain.
QImage cameraPicture(const QImage &code, qreal angle = 0, int noise = 0)
{
    QImage frame(1280, 720, QImage::Format_ARGB32);
    frame.fill(QColor(0x80, 0x78, 0x70));
    {
        QPainter painter(&frame);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // With the origin moved to the centre of the frame, the rotation turns the card about its
        // own middle, and drawing at minus half the size centres it. A code of side 300 gets a
        // white card of 340, 20 on each side.
        painter.translate(640, 360);
        painter.rotate(angle);
        painter.fillRect(QRectF(-code.width() / 2.0 - 20, -code.height() / 2.0 - 20, code.width() + 40, code.height() + 40), Qt::white);
        painter.drawImage(QPointF(-code.width() / 2.0, -code.height() / 2.0), code);
    }
    if (noise > 0) {
        // The fixed seed gives the same grain on every run, so a failure can be repeated.
        QRandomGenerator random(7);
        for (int y = 0; y < frame.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(frame.scanLine(y));
            for (int x = 0; x < frame.width(); ++x) {
                // For a noise of 40, bounded(81) gives 0 to 80, and subtracting 40 makes it -40 to
                // 40. The clamp below keeps the sum within a byte.
                const int d = int(random.bounded(2 * noise + 1)) - noise;
                const int g = qBound(0, qGray(line[x]) + d, 255);
                line[x] = qRgb(g, g, g);
            }
        }
        // The lens softens the sensor's grain.
        frame = frame.scaled(640, 360, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                    .scaled(1280, 720, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    return frame;
}

// On a little-endian machine an ARGB32 pixel lies in memory as blue, green, red, alpha, which is
// the BGRA layout, so rows can be copied unchanged.
QVideoFrame bgraFrame(const QImage &picture)
{
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    QVideoFrame frame(QVideoFrameFormat(argb.size(), QVideoFrameFormat::Format_BGRA8888));
    frame.map(QVideoFrame::WriteOnly);
    // Rows are copied one at a time because the frame's stride may be larger than the picture's 4
    // bytes per pixel.
    for (int y = 0; y < argb.height(); ++y)
        memcpy(frame.bits(0) + y * frame.bytesPerLine(0), argb.constScanLine(y), size_t(argb.width() * 4));
    frame.unmap();
    return frame;
}

// What most webcams give: the luminance plane, then the chroma at half size.
QVideoFrame nv12Frame(const QImage &picture)
{
    const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
    QVideoFrame frame(QVideoFrameFormat(grey.size(), QVideoFrameFormat::Format_NV12));
    frame.map(QVideoFrame::WriteOnly);
    for (int y = 0; y < grey.height(); ++y)
        memcpy(frame.bits(0) + y * frame.bytesPerLine(0), grey.constScanLine(y), size_t(grey.width()));
    // A chroma value of 128 is neutral, so the frame is pure grey. The plane has one row for two
    // rows of luminance, 360 for a height of 720.
    memset(frame.bits(1), 128, size_t(frame.bytesPerLine(1) * grey.height() / 2));
    frame.unmap();
    return frame;
}

} // namespace

TEST(QRDecode, CameraFramesThroughTheSink)
{
    const QImage code = qrPicture(L"QUELM-7H3K-22PX", 300);
    // An empty text means that the decode must end without a code. The other rows expect the exact
    // text back, with markup neither stripped nor escaped.
    const struct
    {
        const char *what;
        QVideoFrame frame;
        std::optional<QString> text;
    } cases[] = {
        {"plain", bgraFrame(cameraPicture(code)), QStringLiteral("QUELM-7H3K-22PX")},
        {"plain, luminance plane", nv12Frame(cameraPicture(code)), QStringLiteral("QUELM-7H3K-22PX")},
        {"turned a little", bgraFrame(cameraPicture(code, 17)), QStringLiteral("QUELM-7H3K-22PX")},
        {"upside down", nv12Frame(cameraPicture(code, 180)), QStringLiteral("QUELM-7H3K-22PX")},
        {"small in the picture", nv12Frame(cameraPicture(qrPicture(L"QUELM-7H3K-22PX", 110))), QStringLiteral("QUELM-7H3K-22PX")},
        {"with noise", nv12Frame(cameraPicture(code, 8, 40)), QStringLiteral("QUELM-7H3K-22PX")},
        {"UTF-8 and markup as read", nv12Frame(cameraPicture(qrPicture(L"<b>カード</b>", 300))), QStringLiteral("<b>カード</b>")},
        {"no code at all", nv12Frame(cameraPicture(QImage(300, 300, QImage::Format_Grayscale8))), std::nullopt},
    };
    for (const auto &c : cases) {
        // A pipeline per case keeps the signal counts at zero to begin with, and no decode from an
        // earlier case can be in flight.
        QRFramePipeline pipeline;
        pipeline.setActive(true);
        QSignalSpy found(&pipeline, &QRFramePipeline::codeFound);
        QSignalSpy finished(&pipeline, &QRFramePipeline::decodeFinished);
        pipeline.sink()->setVideoFrame(c.frame);
        // Waits for the end of the decode, which is signalled whether or not a code was found. The
        // count of found codes is therefore final when it is checked next, and a frame without a
        // code needs no timeout.
        ASSERT_TRUE(waitFor([&] { return finished.size() == 1; }, 10000)) << c.what;
        if (c.text) {
            ASSERT_EQ(found.size(), 1) << c.what;
            EXPECT_EQ(found.first().first().toString(), *c.text) << c.what;
        } else {
            EXPECT_TRUE(found.isEmpty()) << c.what;
        }
    }
}

TEST(QRDecode, FramesWhileADecodeRunsAreDroppedNotQueued)
{
    QRFramePipeline pipeline;
    pipeline.setActive(true);
    QSignalSpy found(&pipeline, &QRFramePipeline::codeFound);
    QSignalSpy finished(&pipeline, &QRFramePipeline::decodeFinished);
    const QImage picture = cameraPicture(qrPicture(L"ABC", 300));
    // The result comes back through the event loop, so these all meet a decode in flight. Each
    // frame is a new one, as from a camera (a sink ignores the frame it already holds).
    for (int i = 0; i < 10; ++i)
        pipeline.sink()->setVideoFrame(nv12Frame(picture));
    // The first frame starts the decode and the other nine are dropped. The counters are read
    // before the event loop runs, so the decode still counts as running.
    EXPECT_EQ(pipeline.decodesStarted(), 1);
    EXPECT_EQ(pipeline.framesDropped(), 9);
    ASSERT_TRUE(waitFor([&] { return finished.size() == 1; }, 10000));
    EXPECT_EQ(found.size(), 1);
    // Free again: the next frame is decoded.
    pipeline.sink()->setVideoFrame(nv12Frame(picture));
    // The count goes up inside setVideoFrame, so no waiting is needed to see that the pipeline
    // accepted the frame.
    EXPECT_EQ(pipeline.decodesStarted(), 2);
    ASSERT_TRUE(waitFor([&] { return finished.size() == 2; }, 10000));
}

TEST(QRDecode, NothingArrivesOnceInactive)
{
    QRFramePipeline pipeline;
    QSignalSpy found(&pipeline, &QRFramePipeline::codeFound);
    QSignalSpy finished(&pipeline, &QRFramePipeline::decodeFinished);
    const QImage picture = cameraPicture(qrPicture(L"ABC", 300));

    pipeline.sink()->setVideoFrame(nv12Frame(picture));
    // A pipeline begins inactive, and a frame given to it then must not start a decode.
    EXPECT_EQ(pipeline.decodesStarted(), 0) << "never started";

    // A decode that was running when the scan stopped is thrown away.
    pipeline.setActive(true);
    pipeline.sink()->setVideoFrame(nv12Frame(picture));
    // Comes before the event loop can deliver the result. The decode still reports that it
    // finished, which gives the test something to wait for, but its code must not be announced.
    pipeline.setActive(false);
    ASSERT_TRUE(waitFor([&] { return finished.size() == 1; }, 10000));
    EXPECT_TRUE(found.isEmpty());
}

TEST(QRDecode, PreviewGetsEveryFrame)
{
    QRFramePipeline pipeline;
    QVideoSink preview;
    QSignalSpy shown(&preview, &QVideoSink::videoFrameChanged);
    pipeline.setPreview(&preview);
    // The pipeline was not made active, so the preview does not depend on scanning. The frame is
    // passed on within the call, hence no wait.
    pipeline.sink()->setVideoFrame(nv12Frame(cameraPicture(qrPicture(L"ABC", 300))));
    EXPECT_EQ(shown.size(), 1);
}

TEST(QRDecode, NoCameraMeansUnsupported)
{
    // This machine has no camera; a scan must not start on it.
    DesktopQRScanner scanner;
    // With a camera attached the expectations below would not hold and a real scan could start, so
    // the test is skipped.
    if (scanner.isSupported())
        GTEST_SKIP() << "a camera is attached";
    EXPECT_EQ(scanner.authorisationStatus(), CameraAuthorisation::Unknown);
    EXPECT_FALSE(scanner.startScan({}, {}, {}, nullptr));
    EXPECT_FALSE(scanner.isScanning());
}
