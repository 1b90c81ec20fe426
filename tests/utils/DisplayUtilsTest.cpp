#include "utils/DisplayUtils.h"
#include "utils/DisplayUtilsImageProvider.h"

#include "TestSupport.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <gtest/gtest.h>

namespace {

int alphaAt(const QImage &image, int x, int y)
{
    return qAlpha(image.pixel(x, y));
}

// The colour of an opaque pixel, exactly.
QRgb rgbAt(const QImage &image, int x, int y)
{
    return image.pixel(x, y) & 0xFFFFFF;
}

} // namespace

TEST(DisplayUtils, RoundedRectangleSizeIsRoundedToWholePixels)
{
    const DisplayUtilsImage image = DisplayUtils::createRoundedRectangle(100.4, 40.6, 10);
    EXPECT_EQ(image.image().size(), QSize(100, 41));
    EXPECT_EQ(image.size(), QSizeF(100, 41));
    EXPECT_FALSE(image.hasScale9Grid());
}

TEST(DisplayUtils, RoundedRectangleCornersAreClearEdgesAndCentreOpaque)
{
    const QImage img = DisplayUtils::createRoundedRectangle(100, 40, 20, 0x00B5FF).image();
    // The corner ellipse is 20 wide: a radius of 10.
    EXPECT_EQ(alphaAt(img, 0, 0), 0);
    EXPECT_EQ(alphaAt(img, 99, 39), 0);
    EXPECT_EQ(alphaAt(img, 1, 1), 0);    // outside a radius-10 arc
    EXPECT_EQ(alphaAt(img, 4, 4), 255);  // inside it (it would be outside a radius-20 arc)
    EXPECT_EQ(alphaAt(img, 50, 0), 255); // top edge
    EXPECT_EQ(alphaAt(img, 0, 20), 255); // left edge
    EXPECT_EQ(alphaAt(img, 50, 20), 255);
    EXPECT_EQ(rgbAt(img, 50, 20), 0x00B5FFu);
    // Antialiased: the arc has partly covered pixels.
    bool partial = false;
    for (int x = 0; x < 10 && !partial; ++x) {
        const int a = alphaAt(img, x, 1);
        partial = a > 0 && a < 255;
    }
    EXPECT_TRUE(partial);
}

TEST(DisplayUtils, CornerSizeOfTheHeightGivesAPill)
{
    const QImage img = DisplayUtils::createRoundedRectangle(120, 40, 40).image();
    // Round ends of radius 20: the middle of the left end is filled, its corners are not.
    EXPECT_EQ(alphaAt(img, 1, 20), 255);
    EXPECT_EQ(alphaAt(img, 3, 3), 0);
    EXPECT_EQ(alphaAt(img, 20, 0), 255);
    EXPECT_LT(alphaAt(img, 5, 5), 255); // a radius-20 arc passes (5.86, 5.86)
}

TEST(DisplayUtils, BorderIsAOnePixelRingUnderTheBackground)
{
    const QImage img = DisplayUtils::createRoundedRectangle(60, 30, 10, 0xFFFFFF, 1, 0x00B5FF, 1).image();
    EXPECT_EQ(rgbAt(img, 30, 0), 0x00B5FFu); // the ring
    EXPECT_EQ(alphaAt(img, 30, 0), 255);
    EXPECT_EQ(rgbAt(img, 30, 1), 0xFFFFFFu); // the background inside it
    EXPECT_EQ(rgbAt(img, 30, 15), 0xFFFFFFu);

    // Seen through a clear background, the border colour fills the whole inside.
    const QImage clear = DisplayUtils::createRoundedRectangle(60, 30, 10, 0xFFFFFF, 0, 0x000000, 0.5).image();
    EXPECT_NEAR(alphaAt(clear, 30, 15), 128, 1);
    EXPECT_EQ(rgbAt(clear, 30, 15), 0x000000u);
}

TEST(DisplayUtils, NineScaleTakesAtLeastFive)
{
    const struct
    {
        qreal radius;
        int side;
        qreal grid;
    } cases[] = {{2, 15, 5}, {5, 15, 5}, {12, 36, 12}};
    for (const auto &c : cases) {
        const DisplayUtilsImage image = DisplayUtils::create9ScaleRectangle(c.radius);
        EXPECT_EQ(image.image().size(), QSize(c.side, c.side)) << c.radius;
        EXPECT_EQ(image.scale9Grid(), QMarginsF(c.grid, c.grid, c.grid, c.grid)) << c.radius;
    }
    // The corner ellipse is 12 wide (radius 6): the corner pixel is clear, the centre opaque.
    const QImage img = DisplayUtils::create9ScaleRectangle(12, 0x112233, 1).image();
    EXPECT_EQ(alphaAt(img, 0, 0), 0);
    EXPECT_EQ(alphaAt(img, 3, 3), 255);
    EXPECT_EQ(rgbAt(img, 18, 18), 0x112233u);
}

TEST(DisplayUtils, NineScaleOutline)
{
    const QImage img = DisplayUtils::create9ScaleRectangle(12, 0xFFFFFF, 1, 0x000000, 1).image();
    EXPECT_EQ(rgbAt(img, 18, 0), 0x000000u);
    EXPECT_EQ(alphaAt(img, 18, 0), 255);
    EXPECT_EQ(rgbAt(img, 18, 1), 0xFFFFFFu);
    EXPECT_EQ(rgbAt(img, 18, 18), 0xFFFFFFu);
}

TEST(DisplayUtils, ComplexNineScaleRoundsOnlyTheGivenCorners)
{
    const DisplayUtilsImage image = DisplayUtils::create9ScaleRectangleComplex(8, 8, 0, 0, 0xFF0000);
    const QImage img = image.image();
    ASSERT_EQ(img.size(), QSize(24, 24));
    EXPECT_EQ(image.scale9Grid(), QMarginsF(8, 8, 8, 8));
    EXPECT_EQ(alphaAt(img, 0, 0), 0);    // top-left rounded (true radius 8)
    EXPECT_EQ(alphaAt(img, 23, 0), 0);   // top-right rounded
    EXPECT_EQ(alphaAt(img, 0, 23), 255); // bottom corners square
    EXPECT_EQ(alphaAt(img, 23, 23), 255);
    EXPECT_EQ(rgbAt(img, 12, 12), 0xFF0000u);
    // A true radius: (1.5, 1.5) lies outside a radius-8 arc but inside a radius-4 one.
    EXPECT_EQ(alphaAt(DisplayUtils::create9ScaleRectangleComplex(0, 0, 0, 8).image(), 22, 22), 0);

    EXPECT_EQ(DisplayUtils::create9ScaleRectangleComplex(1, 0, 2, 0).image().size(), QSize(15, 15));
}

TEST(DisplayUtils, CanvasRoundsOnlyTheCornersWithARadius)
{
    const QPainterPath onlyTopLeft = DisplayUtils::createRoundRectangleCanvas(100, 50, 10, 0, 0, 0);
    EXPECT_FALSE(onlyTopLeft.contains(QPointF(1, 1)));
    EXPECT_TRUE(onlyTopLeft.contains(QPointF(99.5, 0.5)));
    EXPECT_TRUE(onlyTopLeft.contains(QPointF(99.5, 49.5)));
    EXPECT_TRUE(onlyTopLeft.contains(QPointF(0.5, 49.5)));
    EXPECT_TRUE(onlyTopLeft.contains(QPointF(5, 5)));

    // Corners not given take borderRadius; the order is top-right, bottom-right, bottom-left.
    const QPainterPath mixed = DisplayUtils::createRoundRectangleCanvas(100, 50, 10, {}, 20);
    EXPECT_FALSE(mixed.contains(QPointF(98.5, 1.5)));   // top-right took 10
    EXPECT_FALSE(mixed.contains(QPointF(96, 46)));      // bottom-right 20
    EXPECT_TRUE(mixed.contains(QPointF(96, 46) - QPointF(4, 4)));
    EXPECT_FALSE(mixed.contains(QPointF(1.5, 48.5)));   // bottom-left took 10
    EXPECT_EQ(mixed.boundingRect(), QRectF(0, 0, 100, 50));
}

TEST(DisplayUtils, DrawsAtThePixelRatio)
{
    const DisplayUtilsImage image = DisplayUtils::createRoundedRectangle(50, 20, 20, 0x00FF00, 1, 0, 0, 2);
    EXPECT_EQ(image.image().size(), QSize(100, 40));
    EXPECT_EQ(image.size(), QSizeF(50, 20));
    EXPECT_EQ(alphaAt(image.image(), 0, 0), 0);
    EXPECT_EQ(alphaAt(image.image(), 50, 20), 255);
    EXPECT_EQ(alphaAt(image.image(), 6, 6), 255); // a radius of 10 device-independent pixels = 20 pixels

    const DisplayUtilsImage nine = DisplayUtils::create9ScaleRectangle(2, 0xFFFFFF, 1, 0, 0, 3);
    EXPECT_EQ(nine.image().size(), QSize(45, 45));
    EXPECT_EQ(nine.scale9Grid(), QMarginsF(5, 5, 5, 5));
}

TEST(DisplayUtils, MasksKeepOnlyTheRoundedShape)
{
    QImage vector(40, 40, QImage::Format_RGB32);
    vector.fill(QColor(0x336699));
    QImage smoothed = vector;

    DisplayUtils::addRoundedMask(vector, 20); // a circle
    EXPECT_EQ(alphaAt(vector, 0, 0), 0);
    EXPECT_EQ(alphaAt(vector, 20, 20), 255);
    EXPECT_EQ(rgbAt(vector, 20, 20), 0x336699u);
    EXPECT_EQ(alphaAt(vector, 1, 20), 255);

    DisplayUtils::addRoundedMaskSmooth(smoothed, 20);
    EXPECT_EQ(alphaAt(smoothed, 0, 0), 0);
    EXPECT_EQ(alphaAt(smoothed, 39, 39), 0);
    EXPECT_EQ(rgbAt(smoothed, 20, 20), 0x336699u);
    // The threshold leaves every pixel either kept whole or cleared.
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 40; ++x) {
            const int a = alphaAt(smoothed, x, y);
            ASSERT_TRUE(a == 0 || a == 255) << x << "," << y;
        }
    }
    // A pixel whose centre is just outside the circle but mostly covered is kept.
    EXPECT_EQ(alphaAt(smoothed, 20, 0), 255);
}

TEST(DisplayUtils, ProviderDrawsWhatTheAddressNamesAtTheAskedScale)
{
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData(R"(import QtQml
import Mirabind
QtObject {
    property string address: DisplayUtils.roundedRectangleSource(100.4, 40.6, 40, "#00B5FF", 1, "black", 0)
})",
                      QUrl("qrc:/Mirabind/DisplayUtilsAddressProbe.qml"));
    std::unique_ptr<QObject> object(component.create());
    ASSERT_TRUE(object) << qPrintable(component.errorString());
    EXPECT_NE(engine.imageProvider(DisplayUtils::PROVIDER_ID), nullptr);
    const QString address = object->property("address").toString();
    ASSERT_TRUE(address.startsWith("image://displayutils/")) << qPrintable(address);
    const QString id = address.mid(QStringLiteral("image://displayutils/").size());

    DisplayUtilsImageProvider provider;
    QSize size;
    const QImage once = provider.requestImage(id, &size, QSize());
    EXPECT_EQ(size, QSize(100, 41));
    EXPECT_EQ(rgbAt(once, 50, 20), 0x00B5FFu);
    // The same address always gives the same picture (a texture can be made again from it).
    EXPECT_EQ(provider.requestImage(id, &size, QSize()), once);
    const QImage doubled = provider.requestImage(id, &size, QSize(200, 82));
    EXPECT_EQ(size, QSize(200, 82));
    EXPECT_EQ(alphaAt(doubled, 0, 0), 0);
    EXPECT_EQ(alphaAt(doubled, 100, 41), 255);

    EXPECT_TRUE(provider.requestImage("nothing?w=1", &size, QSize()).isNull());
}

TEST(DisplayUtils, ComponentsShowTheirShapesInAWindow)
{
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData(R"(import QtQuick
import Mirabind
Item {
    width: 200; height: 200
    Rectangle { anchors.fill: parent; color: "black" }
    RoundedRectangle { x: 0; y: 0; width: 100; height: 40; cornerSize: 40; backgroundColor: "#00B5FF" }
    NineScaleRectangle { x: 0; y: 50; width: 150; height: 60; cornerSize: 20; color: "#FF0000" }
    NineScaleRectangleComplex { x: 0; y: 120; width: 80; height: 30; radiusTopLeft: 10; radiusTopRight: 10; color: "#00FF00" }
    RoundRectangleCanvas { x: 100; y: 120; width: 90; height: 70; borderRadius: 20; radiusBottomRight: 0; rectColor: "#FFFF00" }
})",
                      QUrl("qrc:/Mirabind/DisplayUtilsProbe.qml"));
    std::unique_ptr<QQuickItem> root(qobject_cast<QQuickItem *>(component.create()));
    ASSERT_TRUE(root) << qPrintable(component.errorString());

    QQuickWindow window;
    window.resize(200, 200);
    root->setParentItem(window.contentItem());
    window.show();

    QImage shot;
    ASSERT_TRUE(testsupport::waitFor([&] {
        shot = window.grabWindow();
        return !shot.isNull() && rgbAt(shot, 50, 20) == 0x00B5FFu && rgbAt(shot, 75, 80) == 0xFF0000u
               && rgbAt(shot, 40, 140) == 0x00FF00u && rgbAt(shot, 145, 155) == 0xFFFF00u;
    }));
    shot = shot.scaled(200, 200); // device-independent pixels at any window scale

    EXPECT_EQ(rgbAt(shot, 0, 0), 0x000000u);     // the pill's corner shows what lies behind
    EXPECT_EQ(rgbAt(shot, 1, 20), 0x00B5FFu);    // its round end
    EXPECT_EQ(rgbAt(shot, 1, 51), 0x000000u);    // the panel's corner
    EXPECT_EQ(rgbAt(shot, 148, 80), 0xFF0000u);  // its stretched edge
    EXPECT_EQ(rgbAt(shot, 1, 121), 0x000000u);   // rounded top-left
    EXPECT_EQ(rgbAt(shot, 1, 148), 0x00FF00u);   // square bottom-left
    EXPECT_EQ(rgbAt(shot, 101, 121), 0x000000u); // the canvas' rounded top-left
    EXPECT_EQ(rgbAt(shot, 189, 189), 0xFFFF00u); // its square bottom-right
    EXPECT_EQ(rgbAt(shot, 101, 189), 0x000000u); // its rounded bottom-left

    // Without caching the textures go with their items: one more frame lets the scene graph
    // delete them.
    root.reset();
    testsupport::processEvents();
    window.grabWindow();
}
