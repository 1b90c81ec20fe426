/*
 * Tests the reading of texture atlas maps and the loading of asset files. The TextureAtlas tests
 * parse a map held in memory. The AssetManager tests write files into a scratch directory, enqueue
 * them by file name, start loadQueue and wait for its callback, since results are there only on a
 * later turn of the event loop; lookups then go by base name or texture name. Pictures are loaded
 * plain, prefetched, damaged and split into bands, and must give the same pixels or, when damaged,
 * an empty picture.
 */
#include "core/AssetManager.h"
#include "core/TextureAtlas.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

namespace {

// The frames are listed as 10, 02, 01 so that sorting has something to do, and only frame-01 is
// trimmed. All rectangles lie inside the 16x16 pictures used with this map.
const char *kAtlas = R"(<?xml version="1.0" encoding="UTF-8"?>
<TextureAtlas imagePath="assets.png" scale="2">
  <SubTexture name="icon-back" x="0" y="0" width="4" height="6"/>
  <SubTexture name="eclipse-loader/frame-10" x="4" y="0" width="2" height="2"/>
  <SubTexture name="eclipse-loader/frame-02" x="6" y="0" width="2" height="2"/>
  <SubTexture name="eclipse-loader/frame-01" x="8" y="0" width="2" height="2"
              frameX="-1" frameY="-2" frameWidth="4" frameHeight="5"/>
</TextureAtlas>)";

TEST(TextureAtlas, ReadsRectanglesFramesAndScale)
{
    TextureAtlas atlas;
    QString error;
    ASSERT_TRUE(atlas.parse(kAtlas, &error, QSize(16, 16))) << qPrintable(error);
    EXPECT_EQ(atlas.imagePath(), "assets.png");
    EXPECT_EQ(atlas.scale(), 2.0);
    const SubTexture *back = atlas.texture("icon-back");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->region, QRect(0, 0, 4, 6));
    EXPECT_FALSE(back->frame.has_value());
    const SubTexture *first = atlas.texture("eclipse-loader/frame-01");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(*first->frame, QRect(-1, -2, 4, 5));
    // The size before trimming, taken from the frame, not the 2x2 size of the stored region.
    EXPECT_EQ(first->frameSize(), QSize(4, 5));
    EXPECT_EQ(atlas.texture("missing"), nullptr);
}

TEST(TextureAtlas, PrefixGivesFramesInNameOrder)
{
    TextureAtlas atlas;
    ASSERT_TRUE(atlas.parse(kAtlas));
    // The order is plain name order. It matches the frame order because the numbers are
    // zero-padded.
    EXPECT_EQ(atlas.names("eclipse-loader/frame-"),
              (QStringList{"eclipse-loader/frame-01", "eclipse-loader/frame-02", "eclipse-loader/frame-10"}));
}

TEST(TextureAtlas, TrimmedPictureGetsItsFrameBack)
{
    TextureAtlas atlas;
    ASSERT_TRUE(atlas.parse(kAtlas));
    QImage img(16, 16, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    // The frame starts at (-1, -2) from the region, so the region's corner, stored at (8, 0), must
    // land at (1, 2) in the restored 4x5 picture. Pixel (0, 0) then lies in the margin and stays
    // transparent.
    img.setPixelColor(8, 0, Qt::blue); // top-left of the trimmed region
    atlas.setImage(img);
    const QImage pic = atlas.picture("eclipse-loader/frame-01");
    EXPECT_EQ(pic.size(), QSize(4, 5));
    EXPECT_EQ(pic.pixelColor(1, 2), QColor(Qt::blue));
    EXPECT_EQ(pic.pixelColor(0, 0).alpha(), 0);
}

TEST(TextureAtlas, MalformedMapsAreRefused)
{
    // The "outside picture" row is refused only because of the 16x16 size passed to parse: 10 + 10
    // reaches 20. The other rows are wrong in the map itself.
    const struct { const char *what; const char *xml; } rows[] = {
        {"not xml", "<TextureAtlas><SubTexture"},
        {"wrong root", "<Atlas/>"},
        {"empty", ""},
        {"missing width", R"(<TextureAtlas><SubTexture name="a" x="0" y="0" height="1"/></TextureAtlas>)"},
        {"negative size", R"(<TextureAtlas><SubTexture name="a" x="0" y="0" width="-1" height="1"/></TextureAtlas>)"},
        {"outside picture", R"(<TextureAtlas><SubTexture name="a" x="10" y="10" width="10" height="10"/></TextureAtlas>)"},
        {"nameless", R"(<TextureAtlas><SubTexture x="0" y="0" width="1" height="1"/></TextureAtlas>)"},
        {"bad scale", R"(<TextureAtlas scale="0"/>)"},
    };
    for (const auto &r : rows) {
        TextureAtlas atlas;
        EXPECT_FALSE(atlas.parse(r.xml, nullptr, QSize(16, 16))) << r.what;
    }
}

class AssetManagerFixture : public ::testing::Test
{
protected:
    void write(const QString &name, const QByteArray &bytes)
    {
        QFile f(dir.file(name));
        // A failed ASSERT returns from this helper only, and the calling test carries on.
        // WriteOnly truncates, so writing the same name again replaces the old content.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    testsupport::ScratchDir dir;
};

TEST_F(AssetManagerFixture, CompletionComesOnALaterTurnEvenForAnEmptyQueue)
{
    AssetManager assets(dir.path());
    bool done = false;
    assets.loadQueue([&] { done = true; });
    // The callback must not run inside loadQueue, even with nothing to load, so callers can rely
    // on one order of events.
    EXPECT_FALSE(done);
    // The wait also keeps "done" alive until the callback, which holds a reference to it, has run.
    ASSERT_TRUE(testsupport::waitFor([&] { return done; }));
}

TEST_F(AssetManagerFixture, LoadsAtlasAndJsonByBaseNameAndSkipsBrokenFiles)
{
    QImage img(16, 16, QImage::Format_ARGB32);
    img.fill(Qt::green);
    ASSERT_TRUE(img.save(dir.file("assets.png")));
    write("assets.xml", kAtlas);
    write("translations.json", R"({"menu": {"home": {"en": "Home"}}})");
    write("broken.json", "{");
    AssetManager assets(dir.path());
    // The map may come before its picture.
    for (const char *name : {"assets.xml", "assets.png", "translations.json", "broken.json", "missing.png"})
        assets.enqueue(name);
    bool done = false;
    assets.loadQueue([&] { done = true; });
    // The broken and the missing file must not hold up the queue; completion is still reported and
    // the good files are usable.
    ASSERT_TRUE(testsupport::waitFor([&] { return done; }));
    ASSERT_NE(assets.texture("icon-back"), nullptr);
    EXPECT_EQ(assets.picture("icon-back").pixelColor(0, 0), QColor(Qt::green));
    EXPECT_EQ(assets.textureNames("eclipse-loader/").size(), 3);
    EXPECT_EQ(assets.json("translations")["menu"]["home"]["en"].toString(), "Home");
    EXPECT_TRUE(assets.json("broken").isNull());

    AtlasImageProvider provider([&] { return &assets; });
    QSize size;
    // The size parameter receives the picture's own 4x6, while the returned image is scaled to the
    // requested 8x12.
    const QImage served = provider.requestImage("icon-back", &size, QSize(8, 12));
    EXPECT_EQ(size, QSize(4, 6));
    EXPECT_EQ(served.size(), QSize(8, 12));
    EXPECT_TRUE(provider.requestImage("nope", &size, {}).isNull());
}

// The pixels come from the pool, whether the picture was prefetched before the manager asked for
// it or not; a picture whose header reads but whose pixels don't gives empty pictures, not a crash.
TEST_F(AssetManagerFixture, PicturesDecodedOnThePoolServeTheSamePixels)
{
    QImage img(16, 16, QImage::Format_ARGB32);
    img.fill(QColor(20, 40, 60, 128));
    ASSERT_TRUE(img.save(dir.file("assets.png")));
    QFile png(dir.file("assets.png"));
    ASSERT_TRUE(png.open(QIODevice::ReadOnly));
    const QByteArray good = png.readAll();
    png.close();
    write("assets.xml", kAtlas);
    const struct
    {
        const char *what;
        bool prefetch;
        bool brokenBody;
    } cases[] = {
        {"decoded when loaded", false, false},
        {"prefetched", true, false},
        {"header reads, pixels don't", false, true},
    };
    // Read from the converted image because premultiplying by alpha 128 rounds the channels, so
    // the colour that comes back need not be exactly (20, 40, 60).
    const QColor expected = img.convertToFormat(QImage::Format_ARGB32_Premultiplied).pixelColor(0, 0);
    for (const auto &c : cases) {
        // The copy detaches when a byte is changed, so the good bytes stay intact for the other
        // cases.
        QByteArray bytes = good;
        // Six bytes on from "IDAT" skips the four letters and the two-byte zlib header and hits
        // the compressed data. The header chunk before it is untouched, so the picture's size can
        // still be read.
        if (c.brokenBody) // the pixel data's checksum no longer holds
            bytes[bytes.indexOf("IDAT") + 6] = char(bytes[bytes.indexOf("IDAT") + 6] ^ 0x5A);
        write("assets.png", bytes);
        // Runs before the manager exists, so the manager has to pick up work that was started
        // without it.
        if (c.prefetch)
            AssetManager::prefetch(dir.file("assets.png"));
        // A new manager for each case, so nothing loaded for the previous one can answer.
        AssetManager assets(dir.path());
        assets.enqueue("assets.png");
        assets.enqueue("assets.xml");
        bool done = false;
        assets.loadQueue([&] { done = true; });
        ASSERT_TRUE(testsupport::waitFor([&] { return done; })) << c.what;
        const QImage picture = assets.picture("icon-back");
        if (c.brokenBody) {
            EXPECT_TRUE(picture.isNull()) << c.what;
            continue;
        }
        ASSERT_NE(assets.texture("icon-back"), nullptr) << c.what;
        EXPECT_EQ(picture.size(), QSize(4, 6)) << c.what;
        EXPECT_EQ(picture.format(), QImage::Format_ARGB32_Premultiplied) << c.what;
        EXPECT_EQ(picture.pixelColor(0, 0), expected) << c.what;
    }
}

// A picture written also in bands beside it is put together from them; bands that don't make up
// the picture (another width, rows missing) leave the picture itself to be decoded.
TEST_F(AssetManagerFixture, PictureBandsDecodedSideBySideMakeUpTheSamePicture)
{
    // Red follows the row, green the column and alpha the row again, with the largest values 225,
    // 225 and 190. All pixels differ, so a band that is shifted, swapped or repeated cannot
    // compare equal.
    QImage whole(16, 16, QImage::Format_ARGB32);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            whole.setPixelColor(x, y, QColor(y * 15, x * 15, 100, 40 + y * 10));
    const QImage expected = whole.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    write("assets.xml", kAtlas);
    const struct
    {
        const char *what;
        // Cut from the whole picture and saved as strip 0, 1, 2 and so on. Heights 6 + 6 + 4 make
        // the full 16 rows, 6 + 6 leaves four missing, and the 8 wide pair has all the rows but
        // half the width.
        QList<QRect> bands;
        bool prefetch;
    } cases[] = {
        {"three bands", {{0, 0, 16, 6}, {0, 6, 16, 6}, {0, 12, 16, 4}}, false},
        {"three bands, prefetched", {{0, 0, 16, 6}, {0, 6, 16, 6}, {0, 12, 16, 4}}, true},
        {"rows missing", {{0, 0, 16, 6}, {0, 6, 16, 6}}, false},
        {"another width", {{0, 0, 8, 8}, {0, 8, 8, 8}}, false},
        {"one band alone is not a set", {{0, 0, 16, 16}}, false},
    };
    for (const auto &c : cases) {
        // Strips of the previous case have to go first: its third band, left in the directory,
        // would complete the two bands of "rows missing".
        for (const QString &old : QDir(dir.path()).entryList({"assets.strip*"}))
            QFile::remove(dir.file(old));
        ASSERT_TRUE(whole.save(dir.file("assets.png")));
        for (int i = 0; i < c.bands.size(); ++i)
            ASSERT_TRUE(whole.copy(c.bands[i]).save(dir.file(QStringLiteral("assets.strip%1.png").arg(i))));
        if (c.prefetch)
            AssetManager::prefetch(dir.file("assets.png"));
        AssetManager assets(dir.path());
        assets.enqueue("assets.png");
        assets.enqueue("assets.xml");
        bool done = false;
        assets.loadQueue([&] { done = true; });
        ASSERT_TRUE(testsupport::waitFor([&] { return done; })) << c.what;
        ASSERT_TRUE(assets.atlas("assets")) << c.what;
        // The same image is expected from usable bands and from the fallback to the whole picture.
        EXPECT_EQ(assets.atlas("assets")->image(), expected) << c.what;
    }

    // Put together straight from bands: exactly their rows, or nothing.
    const QImage top = expected.copy(0, 0, 16, 10);
    const QImage bottom = expected.copy(0, 10, 16, 6);
    // 10 + 6 rows fill a height of 16 exactly. The calls below must give a null image: one row
    // short of 17, a null band although the first alone covers the 10 rows, and bands of two pixel
    // formats.
    EXPECT_EQ(AssetManager::joinStrips({top, bottom}, {16, 16}), expected);
    EXPECT_TRUE(AssetManager::joinStrips({top, bottom}, {16, 17}).isNull());
    EXPECT_TRUE(AssetManager::joinStrips({top, QImage()}, {16, 10}).isNull());
    EXPECT_TRUE(AssetManager::joinStrips({top, bottom.convertToFormat(QImage::Format_RGB32)}, {16, 16}).isNull());
}

} // namespace
