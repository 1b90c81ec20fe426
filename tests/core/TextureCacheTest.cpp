/*
 * Tests a picture cache that counts how many views show a key. Adding with the default flag or
 * retaining raises the count, and releasing lowers it. A key at zero is held as unretained, up to
 * a limit, and beyond that the one released longest ago is dropped. The pictures are squares of 1
 * to 4 pixels, so a size check tells which one came back.
 */
#include "core/TextureCache.h"

#include <gtest/gtest.h>

namespace {

QImage picture(int side)
{
    // A new QImage holds uninitialised pixels, so it is filled before use.
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(Qt::red);
    return image;
}

TEST(TextureCache, KeepsUpToTheLimitOfUnshownTexturesDroppingTheLongestReleased)
{
    TextureCache cache(2);
    for (const char *key : {"a", "b", "c"})
        cache.addTexture(key, picture(1));
    EXPECT_EQ(cache.size(), 3); // all shown: none is dropped

    cache.releaseTexture("a");
    cache.releaseTexture("b");
    EXPECT_EQ(cache.unretainedCount(), 2);
    // The third release goes over the limit of 2, so a, released first, is dropped.
    cache.releaseTexture("c");
    EXPECT_FALSE(cache.hasTexture("a"));
    EXPECT_TRUE(cache.hasTexture("b"));
    EXPECT_TRUE(cache.hasTexture("c"));

    // Shown again, then released: the newest once more.
    EXPECT_FALSE(cache.retainTexture("b").isNull());
    // The false adds d unretained, beside c. Releasing b then makes three, and c has waited
    // longest.
    cache.addTexture("d", picture(2), false);
    cache.releaseTexture("b");
    EXPECT_FALSE(cache.hasTexture("c"));
    EXPECT_TRUE(cache.hasTexture("d"));
    EXPECT_TRUE(cache.hasTexture("b"));
}

TEST(TextureCache, ATextureStaysWhileAnyViewShowsIt)
{
    // With a limit of 0 a texture goes at its last release. The add counts one view and the retain
    // a second, so two releases are needed.
    TextureCache cache(0);
    cache.addTexture("logo", picture(4));
    EXPECT_EQ(cache.retainTexture("logo").size(), QSize(4, 4));
    EXPECT_EQ(cache.retainCount("logo"), 2);
    cache.releaseTexture("logo");
    EXPECT_TRUE(cache.hasTexture("logo"));
    cache.releaseTexture("logo");
    EXPECT_FALSE(cache.hasTexture("logo"));
    cache.releaseTexture("logo"); // an extra release changes nothing
    EXPECT_TRUE(cache.retainTexture("logo").isNull());
    EXPECT_EQ(cache.retainCount("logo"), 0);
}

TEST(TextureCache, TheLimitCanChangeWhileRunning)
{
    // The caching switch moves the limits between 10/20/10 and 1/1/1.
    TextureCache cache(20);
    for (int i = 0; i < 20; ++i)
        cache.addTexture(QString::number(i), picture(1), false);
    cache.addTexture("shown", picture(1));
    EXPECT_EQ(cache.unretainedCount(), 20);

    // Lowering the limit drops 19 of the 20 unretained textures at once, without waiting for a
    // release.
    cache.setMaxUnretainedTextures(1);
    EXPECT_EQ(cache.maxUnretainedTextures(), 1);
    EXPECT_EQ(cache.unretainedCount(), 1);
    EXPECT_TRUE(cache.hasTexture("19")); // the newest survives
    EXPECT_TRUE(cache.hasTexture("shown"));
    EXPECT_EQ(cache.size(), 2);

    cache.setMaxUnretainedTextures(20);
    for (int i = 0; i < 5; ++i)
        cache.addTexture(QString("n%1").arg(i), picture(1), false);
    // Key 19 survived the cut, and n0 to n4 make six.
    EXPECT_EQ(cache.unretainedCount(), 6);
}

TEST(TextureCache, ReplacingOrRemovingATextureKeepsTheCountsRight)
{
    TextureCache cache(1);
    cache.addTexture("a", picture(1));
    cache.addTexture("a", picture(3)); // a second view shows the new picture
    EXPECT_EQ(cache.retainCount("a"), 2);
    EXPECT_EQ(cache.retainTexture("a").size(), QSize(3, 3));

    cache.addTexture("b", picture(1), false);
    cache.removeTexture("b");
    cache.removeTexture("a");
    EXPECT_EQ(cache.size(), 0);
    EXPECT_EQ(cache.unretainedCount(), 0);
    cache.addTexture("c", picture(1), false);
    EXPECT_TRUE(cache.hasTexture("c"));
    cache.clear();
    EXPECT_EQ(cache.size(), 0);
}

} // namespace
