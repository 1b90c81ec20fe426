// The desktop's Apple sign-in stand-in, the picked-file reader and the PNG encoder.
#include "platform/DesktopAppleSignIn.h"
#include "platform/DesktopPhotoLibrary.h"
#include "platform/PhotoFile.h"
#include "platform/PngEncoder.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QSignalSpy>

namespace {

// Bitwise CRC-32 as PNG chunks use it, lowest bit first, starting from all ones and inverted at
// the end. The term 0u - (crc & 1u) is all ones when the low bit is set and 0 otherwise, so the
// polynomial is applied without a branch.
quint32 crc32(const QByteArray &bytes)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : bytes) {
        crc ^= quint8(byte);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

TEST(DesktopAppleSignIn, OfferedOnlyWithTheDevelopmentSettingAndThenAnswersWithTheGatewaysCode)
{
    DesktopAppleSignIn none({});
    EXPECT_FALSE(none.offered(false));
    EXPECT_FALSE(none.offered(true));
    // The spy is attached before start() so that it would also catch a signal sent from inside the
    // call.
    QSignalSpy refused(&none, &AppleSignInService::failed);
    none.start({"email"});
    EXPECT_EQ(refused.count(), 0) << "answered later, never inside start";
    ASSERT_TRUE(testsupport::waitFor([&] { return refused.count() == 1; }));

    DesktopAppleSignIn standIn(QStringLiteral("orchard"));
    EXPECT_TRUE(standIn.offered(false));
    QSignalSpy authorized(&standIn, &AppleSignInService::authorized);
    standIn.start({"email"});
    ASSERT_TRUE(testsupport::waitFor([&] { return authorized.count() == 1; }));
    // The code is the setting itself behind a fixed prefix.
    EXPECT_EQ(authorized.first().first().toString(), "dev-apple:orchard");
}

TEST(PhotoFile, APickedFileIsReadOnlyWhenItIsAPictureOfASafeSize)
{
    testsupport::ScratchDir dir;
    QImage picture(4000, 3000, QImage::Format_RGB32);
    picture.fill(Qt::green);
    ASSERT_TRUE(picture.save(dir.file("big.png")));
    // Carries a picture's extension over plain text, so a reader that went by the file name would
    // accept it.
    QFile notes(dir.file("notes.png"));
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write("not a picture at all");
    notes.close();
    // A PNG header that claims 60000 × 60000 pixels.
    QByteArray huge = PngEncoder::encode(QImage(2, 2, QImage::Format_RGB32));
    // 60000 is 0xEA60, written as four bytes with the highest first, as PNG stores its numbers.
    const char side[] = {0, 0, char(0xEA), 0x60};
    // The header chunk's width starts at byte 16 and its height at byte 20, after the 8-byte
    // signature, the chunk length and the chunk type.
    huge.replace(16, 4, side, 4);
    huge.replace(20, 4, side, 4);
    // The checksum covers the chunk type and its 13 data bytes, 17 bytes from offset 12, and is
    // stored at offset 29. Without a new one the file would count as damaged, and the size limit
    // would not be what rejects it.
    const quint32 crc = crc32(huge.mid(12, 17));
    const char crcBytes[] = {char(crc >> 24), char(crc >> 16), char(crc >> 8), char(crc)};
    huge.replace(29, 4, crcBytes, 4);
    QFile bomb(dir.file("bomb.png"));
    ASSERT_TRUE(bomb.open(QIODevice::WriteOnly));
    bomb.write(huge);
    // Closing writes out the buffered bytes before the file is read back.
    bomb.close();

    const photofile::Result read = photofile::read(dir.file("big.png"), QSize(540, 960));
    EXPECT_TRUE(read.error.isEmpty());
    EXPECT_EQ(read.image.size(), QSize(1280, 960)) << "no larger than covering the display";
    EXPECT_TRUE(photofile::read(dir.file("notes.png"), QSize(540, 960)).image.isNull());
    EXPECT_FALSE(photofile::read(dir.file("notes.png"), QSize(540, 960)).error.isEmpty());
    const photofile::Result tooLarge = photofile::read(dir.file("bomb.png"), QSize(540, 960));
    EXPECT_TRUE(tooLarge.image.isNull());
    EXPECT_EQ(tooLarge.error, "That picture is too large to use");
    EXPECT_FALSE(photofile::read(dir.file("missing.png"), QSize(540, 960)).error.isEmpty());
}

TEST(DesktopPhotoPicker, OpensInTheFirstPicturesFolderThereIsElseInTheHomeFolder)
{
    testsupport::ScratchDir home;
    QDir(home.path()).mkpath("Pictures");
    // A plain file, so that its path exists without being a folder; a check for mere existence
    // would wrongly choose it.
    QFile file(home.file("Photos"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const QString pictures = home.file("Pictures");
    const struct
    {
        const char *what;
        QStringList locations;
        QString expected;
    } cases[] = {
        {"the pictures folder", {pictures}, pictures},
        {"one that is missing is passed over", {home.file("Missing"), pictures}, pictures},
        {"a file of that name is no folder", {home.file("Photos")}, home.path()},
        {"none there: home", {home.file("Missing")}, home.path()},
        {"no pictures location at all: home", {}, home.path()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DesktopPhotoPicker::pictureFolder(c.locations, home.path()), c.expected) << c.what;
}

// The larger of the two side ratios decides, so the picture covers the display on both sides. For
// 3000 × 4000 on 1080 × 1920 these are 0.36 and 0.48, and 0.48 gives 1440 × 1920. The 300 × 200
// picture would need 4.8 and is left as it is.
TEST(PhotoFile, CoverSizeOnlyEverShrinks)
{
    EXPECT_EQ(photofile::coverSize({4000, 3000}, {540, 960}), QSize(1280, 960));
    EXPECT_EQ(photofile::coverSize({3000, 4000}, {1080, 1920}), QSize(1440, 1920));
    EXPECT_EQ(photofile::coverSize({300, 200}, {540, 960}), QSize(300, 200));
}

TEST(PngEncoder, EncodesAwayFromTheCallAndAnswersOncePerEncode)
{
    PngEncoder encoder;
    QSignalSpy encoded(&encoder, &ImageEncoderService::encoded);
    QSignalSpy failed(&encoder, &ImageEncoderService::failed);
    QImage square(120, 120, QImage::Format_ARGB32_Premultiplied);
    square.fill(Qt::magenta);
    encoder.encodePng(square);
    // A null image has nothing to encode and must still be answered, through failed.
    encoder.encodePng(QImage());
    // The two answers come through different signals, so the wait needs one of each and does not
    // depend on their order.
    ASSERT_TRUE(testsupport::waitFor([&] { return encoded.count() == 1 && failed.count() == 1; }));
    const QByteArray png = encoded.first().first().toByteArray();
    EXPECT_TRUE(png.startsWith("\x89PNG"));
    EXPECT_EQ(QImage::fromData(png, "PNG").size(), QSize(120, 120));
}

} // namespace
