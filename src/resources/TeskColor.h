#pragma once

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

// The colours that recur across the screens (0xRRGGBB).
class TeskColor : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QColor BLUE READ blue CONSTANT)
    Q_PROPERTY(QColor BLUE_CHECK READ blueCheck CONSTANT)
    Q_PROPERTY(QColor GREEN_MONEY READ greenMoney CONSTANT)
    Q_PROPERTY(QColor RED_ERROR READ redError CONSTANT)
    Q_PROPERTY(QColor ORANGE READ orange CONSTANT)
    Q_PROPERTY(QColor GRAY_TEXT READ grayText CONSTANT)
    Q_PROPERTY(QColor GRAY_DARK READ grayDark CONSTANT)
    Q_PROPERTY(QColor GRAY_LIGHT READ grayLight CONSTANT)
    Q_PROPERTY(QColor GRAY_LINE READ grayLine CONSTANT)
    Q_PROPERTY(QColor BLACK READ black CONSTANT)
    Q_PROPERTY(QColor WHITE READ white CONSTANT)

public:
    static constexpr uint BLUE = 0x00B5FF;
    static constexpr uint BLUE_CHECK = 0x00B5FF;
    static constexpr uint GREEN_MONEY = 0x7ED321;
    static constexpr uint RED_ERROR = 0xFB493B;
    static constexpr uint ORANGE = 0xFB493B;
    static constexpr uint GRAY_TEXT = 0xAAAAAA;
    static constexpr uint GRAY_DARK = 0x161616;
    // Tiles, search fields and other light panels on a white screen.
    static constexpr uint GRAY_LIGHT = 0xF8F8F8;
    // Dividers and the tabs not chosen.
    static constexpr uint GRAY_LINE = 0xC5C5C5;
    static constexpr uint BLACK = 0x000000;
    static constexpr uint WHITE = 0xFFFFFF;

    // An opaque colour from 0xRRGGBB, optionally with an alpha of 0 to 1.
    static QColor color(uint rgb, qreal alpha = 1.0);

    static TeskColor *instance();
    // Returns what instance() returns, so both languages share one object; neither engine argument
    // is used.
    static TeskColor *create(QQmlEngine *qmlEngine, QJSEngine *jsEngine);

private:
    // Not default-constructible, so that QML takes the one instance from create().
    explicit TeskColor(QObject *parent);

    static QColor blue() { return color(BLUE); }
    static QColor blueCheck() { return color(BLUE_CHECK); }
    static QColor greenMoney() { return color(GREEN_MONEY); }
    static QColor redError() { return color(RED_ERROR); }
    static QColor orange() { return color(ORANGE); }
    static QColor grayText() { return color(GRAY_TEXT); }
    static QColor grayDark() { return color(GRAY_DARK); }
    static QColor grayLight() { return color(GRAY_LIGHT); }
    static QColor grayLine() { return color(GRAY_LINE); }
    static QColor black() { return color(BLACK); }
    static QColor white() { return color(WHITE); }
};
