/*
 * Checks which paths the writer's command handler accepts and how raw pixels become PNG or JPEG
 * files. Most tests build a TeskWorkerMain on the test's own thread and call saveFile or saveImage
 * directly, so the returned bool can be compared with the disk at once. One test goes through
 * TeskWorker's channel instead, where send() only tells that a message was handed over and the
 * disk has to show the outcome.
 */
#include "workers/TeskWorkerMain.h"
#include "core/AppConfig.h"
#include "workers/TeskWorker.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>

#include <gtest/gtest.h>

namespace {

QString storageDir()
{
    return AppConfig::instance().storageDir();
}

QString inStorage(const QString &relative)
{
    // The running test's name becomes the folder, so equal file names in two tests don't meet.
    // current_test_info() is null outside a running test, so call this only from a test body.
    const auto *test = ::testing::UnitTest::GetInstance()->current_test_info();
    return QDir(storageDir()).filePath(QString("%1/%2").arg(test->name(), relative));
}

// Pixels as the senders give them: A, R, G, B per pixel, not premultiplied.
QByteArray argbBytes(const QList<QRgb> &pixels)
{
    QByteArray bytes;
    // 0x8000FF00 becomes the bytes 80 00 FF 00. Appending them one by one keeps this order on any
    // byte order of the machine.
    for (QRgb p : pixels) {
        bytes.append(char(qAlpha(p)));
        bytes.append(char(qRed(p)));
        bytes.append(char(qGreen(p)));
        bytes.append(char(qBlue(p)));
    }
    return bytes;
}

QVariantMap saveImage(const QString &path, int width, int height, const QByteArray &pixels)
{
    return {{"action", "saveImage"}, {"filename", path}, {"width", width}, {"height", height}, {"pixels", pixels}};
}

TEST(TeskWorkerMain, MadeOnTheInterfaceThreadItHasNoChannel)
{
    TeskWorkerMain main;
    main.processCommand(); // nothing to take, nothing happens
    const QString path = inStorage("direct.txt");
    EXPECT_TRUE(main.saveFile({{"filename", path}, {"filedata", "x"}}));
    EXPECT_TRUE(QFile::exists(path));
}

TEST(TeskWorkerMain, NamesThatLeaveTheStorageDirectoryAreRefused)
{
    // cleanPath drops a trailing slash, so root + "-evil" below is a true sibling and not a child.
    const QString root = QDir::cleanPath(storageDir());
    struct Case
    {
        const char *what;
        QString name;
        bool inside;
    };
    // pathInside answers with an empty string for a refused name. "/json/../cache/./a.png"
    // resolves to cache/a.png and stays inside, while "/json/../../escape.json" ends one level
    // above root. The sibling case catches a prefix comparison made without the separating slash.
    const Case cases[] = {
        {"a file in a folder", root + "/json/sets/3.json", true},
        {"dot segments that stay inside", root + "/json/../cache/./a.png", true},
        {"a relative name is taken from the storage directory", "json/series.json", true},
        {"climbing out", root + "/json/../../escape.json", false},
        {"a relative climb", "../escape.json", false},
        {"another absolute place", QDir::tempPath() + "/elsewhere.json", false},
        {"a sibling whose name starts the same", root + "-evil/x.json", false},
        {"the storage directory itself", root, false},
        {"the storage directory with a slash", root + "/", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(!TeskWorkerMain::pathInside(root, c.name).isEmpty(), c.inside) << c.what;

    TeskWorkerMain main;
    const QString outside = QDir(root).filePath("../TeskWorkerMain-escape.txt");
    EXPECT_FALSE(main.saveFile({{"filename", outside}, {"filedata", "nope"}}));
    // The inner saveImage is the helper above that builds the message; the outer one is the method
    // under test.
    EXPECT_FALSE(main.saveImage(saveImage(QDir(root).filePath("../escape.png"), 1, 1, argbBytes({0xFF000000}))));
    EXPECT_FALSE(QFile::exists(outside));
    EXPECT_FALSE(QFile::exists(QDir(root).filePath("../escape.png")));
}

TEST(TeskWorkerMain, ThroughTheChannelAPathOutsideIsDroppedAndTheWriterGoesOn)
{
    TeskWorker worker;
    ASSERT_TRUE(testsupport::waitFor([&] { return worker.ready(); }));
    const QString outside = QDir(storageDir()).filePath("../TeskWorkerMain-channel-escape.txt");
    EXPECT_TRUE(worker.send({{"action", "saveFile"}, {"filename", outside}, {"filedata", "nope"}}));
    // This second message is the barrier: once its file exists, the refused one before it has been
    // handled, so the missing outside file means something.
    const QString next = inStorage("next.txt");
    EXPECT_TRUE(worker.send({{"action", "saveFile"}, {"filename", next}, {"filedata", "yes"}}));
    ASSERT_TRUE(testsupport::waitFor([&] { return QFile::exists(next); }));
    EXPECT_FALSE(QFile::exists(outside));
    EXPECT_TRUE(worker.ready());
}

TEST(TeskWorkerMain, APngKeepsEveryPixelWithItsOwnAlpha)
{
    // 3 x 2, rows top to bottom; half-transparent colours must not be darkened.
    const QList<QRgb> pixels{0xFFFF0000, 0x8000FF00, 0x000000FF, 0xFF123456, 0x40FFFFFF, 0xC0804020};
    const QString path = inStorage("cache/logos/set.png");
    TeskWorkerMain main;
    // The second pixel, half-transparent green 0x8000FF00, would come back with green near 0x80 if
    // its colour were multiplied by its alpha on the way.
    ASSERT_TRUE(main.saveImage(saveImage(path, 3, 2, argbBytes(pixels))));

    QImageReader reader(path);
    EXPECT_EQ(reader.format(), "png");
    const QImage image = reader.read().convertToFormat(QImage::Format_ARGB32);
    ASSERT_EQ(image.size(), QSize(3, 2));
    // Index 4 is x = 1, y = 1, the 0x40FFFFFF pixel. PNG is lossless, so the comparison can be
    // exact.
    for (int i = 0; i < pixels.size(); ++i) {
        const QRgb got = image.pixel(i % 3, i / 3);
        // A fully transparent pixel has no colour worth keeping.
        if (qAlpha(pixels[i]) == 0)
            EXPECT_EQ(qAlpha(got), 0) << i;
        else
            EXPECT_EQ(got, pixels[i]) << i << ": " << std::hex << got;
    }
}

TEST(TeskWorkerMain, TheExtensionChoosesTheFormat)
{
    const QByteArray pixels = argbBytes({0xFF336699, 0xFF336699, 0xFF336699, 0xFF336699});
    struct Case
    {
        const char *name;
        QByteArray format; // empty: nothing written
    };
    // The match ignores case and looks at the last extension alone: "g.png.txt" counts as txt. A
    // name without a dot, or with nothing after it, is refused as well.
    const Case cases[] = {
        {"a.jpg", "jpeg"},  {"b.JPG", "jpeg"}, {"c.jpeg", "jpeg"}, {"d.PNG", "png"},
        {"e.gif", ""},      {"f", ""},         {"g.png.txt", ""},  {"h.", ""},
    };
    TeskWorkerMain main;
    for (const Case &c : cases) {
        const QString path = inStorage(c.name);
        EXPECT_EQ(main.saveImage(saveImage(path, 2, 2, pixels)), !c.format.isEmpty()) << c.name;
        EXPECT_EQ(QFile::exists(path), !c.format.isEmpty()) << c.name;
        if (c.format.isEmpty())
            continue;
        QImageReader reader(path);
        EXPECT_EQ(reader.format(), c.format) << c.name;
        // Blue 0x99 is 153, so 150 to 156 passes.
        const QImage image = reader.read();
        EXPECT_EQ(image.size(), QSize(2, 2)) << c.name;
        // JPEG at full quality stays close to the colour.
        EXPECT_NEAR(qBlue(image.pixel(0, 0)), 0x99, 3) << c.name;
    }
}

TEST(TeskWorkerMain, ImagesWithMissingOrShortDataWriteNothing)
{
    const QByteArray four = argbBytes({0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000});
    struct Case
    {
        const char *what;
        QVariantMap message;
    };
    const QString path = inStorage("bad.png");
    // A 2 x 2 picture needs 2 * 2 * 4 = 16 bytes, so 15 is one short. Zero and negative sides need
    // a check of their own, because the 0 or -16 bytes they ask for are fewer than the 16
    // supplied. The overflow case is written out by hand because the helper takes int sides; 2^40
    // * 2^40 doesn't fit into 64 bits.
    const Case cases[] = {
        {"one byte short", saveImage(path, 2, 2, four.left(15))},
        {"no pixels", saveImage(path, 2, 2, {})},
        {"no width", saveImage(path, 0, 2, four)},
        {"a negative height", saveImage(path, 2, -2, four)},
        {"sides whose product overflows", {{"action", "saveImage"}, {"filename", path}, {"width", qint64(1) << 40},
                                           {"height", qint64(1) << 40}, {"pixels", four}}},
        {"no file name", saveImage({}, 2, 2, four)},
    };
    TeskWorkerMain main;
    // The cases share one path, so a file written by an earlier case would also fail the later
    // ones.
    for (const Case &c : cases) {
        EXPECT_FALSE(main.saveImage(c.message)) << c.what;
        EXPECT_FALSE(QFile::exists(path)) << c.what;
    }
}

} // namespace
