/*
 * Tests the atlas packer by round trip: pictures built in memory are packed, described as XML,
 * parsed again by TextureAtlas and compared with the originals pixel for pixel. Other tests read
 * the packed image directly to check its padding, feed in sets that must be refused with a
 * message, and check how a picture is cut into horizontal bands. No image file is read, so the
 * reader is handed the packed image through setImage after it has parsed the map.
 */
#include "AtlasPacker.h"

#include "core/TextureAtlas.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace {

QImage solid(QSize size, QColor color)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(color);
    return image;
}

// A picture with a transparent margin around a two-coloured core, so trimming and edges show.
QImage sprite()
{
    // The core is 10x6 at (3, 5), which leaves margins of 3 left, 7 right and 5 above and below.
    // The left and right margins differ, so a core put back on the wrong side would not compare
    // equal.
    QImage image(20, 16, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.fillRect(QRect(3, 5, 10, 6), Qt::red);
    // Painted over the red, so only the first of the six core rows is blue. Padding copied from
    // any other row shows up as a wrong colour.
    p.fillRect(QRect(3, 5, 10, 1), Qt::blue);
    return image;
}

TEST(AtlasPacker, PacksWithoutOverlapAndRestoresEveryPicture)
{
    QList<AtlasPacker::Input> inputs{
        {"opaque", solid(QSize(30, 12), Qt::green)},
        {"sprite", sprite()},
        {"blank", solid(QSize(8, 8), Qt::transparent)},
        {"dir/frame-01", solid(QSize(5, 40), Qt::yellow)},
    };
    // Names are zero-padded, many-00 to many-11, and sizes grow from 17x9 to 28x20. Each picture
    // has its own size and colour, so two entries exchanged by mistake cannot pass the comparison
    // below.
    for (int i = 0; i < 12; ++i)
        inputs.push_back({QStringLiteral("many-%1").arg(i, 2, 10, QLatin1Char('0')), solid(QSize(17 + i, 9 + i), QColor(i * 20, 0, 255))});
    const QList<AtlasPacker::Input> originals = inputs;
    const int padding = 2;
    QString error;
    const auto atlas = AtlasPacker::pack(inputs, {padding, 4096, true}, &error);
    ASSERT_TRUE(atlas) << qPrintable(error);
    // All 16 inputs need an entry, including the fully transparent one, which has nothing left to
    // trim to.
    ASSERT_EQ(atlas->entries.size(), originals.size());

    // Padded boxes are disjoint and inside the picture.
    for (int i = 0; i < atlas->entries.size(); ++i) {
        // A region does not include its padding. The 30x12 picture therefore claims 34x16 pixels,
        // and disjoint boxes leave at least four pixels between two neighbouring regions.
        const QRect a = atlas->entries[i].region.adjusted(-padding, -padding, padding, padding);
        EXPECT_TRUE(atlas->image.rect().contains(a)) << qPrintable(atlas->entries[i].name);
        for (int j = i + 1; j < atlas->entries.size(); ++j)
            EXPECT_FALSE(a.intersects(atlas->entries[j].region.adjusted(-padding, -padding, padding, padding)))
                << qPrintable(atlas->entries[i].name) << " / " << qPrintable(atlas->entries[j].name);
    }

    // Through the app's own reader, each picture comes back pixel for pixel at its full size.
    TextureAtlas reader;
    // Passing the image size lets the parser also refuse rectangles that reach outside the
    // picture.
    ASSERT_TRUE(reader.parse(AtlasPacker::toXml(*atlas, "test.png", 3), &error, atlas->image.size())) << qPrintable(error);
    reader.setImage(atlas->image);
    EXPECT_EQ(reader.scale(), 3.0);
    EXPECT_EQ(reader.imagePath(), "test.png");
    for (const auto &input : originals) {
        const QImage back = reader.picture(input.name).convertToFormat(QImage::Format_ARGB32_Premultiplied);
        EXPECT_EQ(back, input.image.convertToFormat(QImage::Format_ARGB32_Premultiplied)) << qPrintable(input.name);
    }

    // The sprite was trimmed to its core, and its frame puts the core back where it was.
    const SubTexture *s = reader.texture("sprite");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->region.size(), QSize(10, 6));
    ASSERT_TRUE(s->frame);
    // The frame is measured from the trimmed region's corner: the core sat 3 right and 5 down, so
    // the full 20x16 picture begins at (-3, -5).
    EXPECT_EQ(*s->frame, QRect(-3, -5, 20, 16));
    EXPECT_FALSE(reader.texture("opaque")->frame) << "an untrimmed picture needs no frame";
}

TEST(AtlasPacker, PaddingRepeatsTheEdgePixels)
{
    const auto atlas = AtlasPacker::pack({{"sprite", sprite()}, {"opaque", solid(QSize(6, 6), Qt::green)}}, {3, 4096, true});
    ASSERT_TRUE(atlas);
    for (const auto &e : atlas->entries) {
        const QRect r = e.region;
        // Steps through the whole padding width, outward from two opposite corners and once
        // diagonally. QRect::right() and bottom() are the last pixels inside, so adding 1 gives
        // the first padding pixel.
        for (int i = 1; i <= 3; ++i) {
            EXPECT_EQ(atlas->image.pixel(r.left() - i, r.top()), atlas->image.pixel(r.left(), r.top())) << qPrintable(e.name);
            EXPECT_EQ(atlas->image.pixel(r.right() + i, r.bottom()), atlas->image.pixel(r.right(), r.bottom())) << qPrintable(e.name);
            EXPECT_EQ(atlas->image.pixel(r.left(), r.top() - i), atlas->image.pixel(r.left(), r.top())) << qPrintable(e.name);
            EXPECT_EQ(atlas->image.pixel(r.right() + i, r.bottom() + i), atlas->image.pixel(r.right(), r.bottom())) << qPrintable(e.name);
        }
    }
    // The sprite's top row is blue: the rows above it repeat blue, not the red inside.
    const auto &s = atlas->entries[1].name == "sprite" ? atlas->entries[1] : atlas->entries[0];
    EXPECT_EQ(QColor(atlas->image.pixel(s.region.left() + 4, s.region.top() - 2)), QColor(Qt::blue));
}

TEST(AtlasPacker, RefusesWhatItCannotPack)
{
    struct Case
    {
        const char *why;
        QList<AtlasPacker::Input> inputs;
        int maxSize;
    };
    // The third case fits one by one but not together: two 200 pixel squares need 400 in one
    // direction, and the limit is 256.
    const Case cases[] = {
        {"two pictures of one name", {{"a", solid(QSize(4, 4), Qt::red)}, {"a", solid(QSize(4, 4), Qt::blue)}}, 4096},
        {"a picture wider than the largest atlas", {{"wide", solid(QSize(300, 4), Qt::red)}}, 256},
        {"more pictures than fit", {{"a", solid(QSize(200, 200), Qt::red)}, {"b", solid(QSize(200, 200), Qt::red)}}, 256},
        {"a picture without pixels", {{"empty", QImage()}}, 4096},
    };
    for (const Case &c : cases) {
        QString error;
        EXPECT_FALSE(AtlasPacker::pack(c.inputs, {2, c.maxSize, true}, &error)) << c.why;
        EXPECT_FALSE(error.isEmpty()) << c.why;
    }
}

TEST(AtlasPacker, StripBandsCoverEveryRowOnceTopToBottom)
{
    // Heights are the rows divided by the bands, rounded up, with the remainder in the last band:
    // 1986 / 4 gives 497, three of those take 1491, and 495 are left.
    const struct { QSize size; int count; QList<int> heights; } rows[] = {
        {{2048, 1986}, 4, {497, 497, 497, 495}},
        {{10, 8}, 4, {2, 2, 2, 2}},
        {{10, 3}, 4, {1, 1, 1}}, // fewer rows than bands asked
        {{10, 7}, 1, {7}},
        {{0, 0}, 4, {}},
    };
    for (const auto &r : rows) {
        const QList<QRect> bands = AtlasPacker::stripBands(r.size, r.count);
        QList<int> heights;
        int top = 0;
        for (const QRect &band : bands) {
            // Each band must start where the one before ended, so a gap or an overlap fails here;
            // the list of heights then settles the number of bands and the total.
            EXPECT_EQ(band.top(), top);
            EXPECT_EQ(band.width(), r.size.width());
            heights << band.height();
            top += band.height();
        }
        EXPECT_EQ(heights, r.heights) << r.size.width() << "x" << r.size.height() << " in " << r.count;
    }
}

} // namespace
