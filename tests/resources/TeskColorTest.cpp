/*
 * Checks that the colour constants have the expected values in C++ and reach QML unchanged. A
 * small QML object copies each constant into a colour property, and a table then compares both
 * sides with the same literal.
 */
#include "resources/TeskColor.h"

#include <QQmlComponent>
#include <QQmlEngine>

#include <gtest/gtest.h>

namespace {

TEST(TeskColor, ThePaletteInCppAndQml)
{
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nimport Mirabind\n"
                      "QtObject {\n"
                      "  property color blue: TeskColor.BLUE\n"
                      "  property color blueCheck: TeskColor.BLUE_CHECK\n"
                      "  property color money: TeskColor.GREEN_MONEY\n"
                      "  property color error: TeskColor.RED_ERROR\n"
                      "  property color orange: TeskColor.ORANGE\n"
                      "  property color grayText: TeskColor.GRAY_TEXT\n"
                      "  property color grayDark: TeskColor.GRAY_DARK\n"
                      "}\n",
                      QUrl("qrc:/TeskColorTest.qml"));
    // Creation gives null if the import or a constant cannot be resolved, and the assertion then
    // prints the QML error. The object is declared after the engine, so it is destroyed first.
    std::unique_ptr<QObject> object(component.create());
    ASSERT_TRUE(object) << component.errorString().toStdString();

    struct Case
    {
        const char *property;
        uint cpp;
        uint value;
    };
    const Case cases[] = {
        {"blue", TeskColor::BLUE, 0x00B5FF},           {"blueCheck", TeskColor::BLUE_CHECK, 0x00B5FF},
        {"money", TeskColor::GREEN_MONEY, 0x7ED321},   {"error", TeskColor::RED_ERROR, 0xFB493B},
        {"orange", TeskColor::ORANGE, 0xFB493B},       {"grayText", TeskColor::GRAY_TEXT, 0xAAAAAA},
        {"grayDark", TeskColor::GRAY_DARK, 0x161616},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(c.cpp, c.value) << c.property;
        // fromRgb ignores the alpha byte and makes an opaque colour, so the QML side must be
        // opaque too.
        EXPECT_EQ(object->property(c.property).value<QColor>(), QColor::fromRgb(c.value)) << c.property;
    }
    // The tolerance leaves room for an alpha rounded to eight bits: 229/255 is 0.898 and 230/255
    // is 0.902.
    EXPECT_NEAR(TeskColor::color(TeskColor::BLUE, 0.9).alphaF(), 0.9, 0.005);
}

} // namespace
