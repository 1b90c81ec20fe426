/*
 * Turns 0xRRGGBB numbers into colours and gives C++ and QML one shared object, which is a child of
 * the application and stays out of the QML engine's ownership.
 */
#include "resources/TeskColor.h"

#include <QCoreApplication>
#include <QJSEngine>

QColor TeskColor::color(uint rgb, qreal alpha)
{
    QColor c = QColor::fromRgb(QRgb(rgb));
    c.setAlphaF(float(alpha));
    return c;
}

TeskColor::TeskColor(QObject *parent)
    : QObject(parent)
{
}

TeskColor *TeskColor::instance()
{
    static TeskColor *self = new TeskColor(QCoreApplication::instance());
    return self;
}

TeskColor *TeskColor::create(QQmlEngine *, QJSEngine *)
{
    TeskColor *self = instance();
    QJSEngine::setObjectOwnership(self, QJSEngine::CppOwnership);
    return self;
}
