#pragma once

#include "utils/DisplayUtilsImage.h"

#include <QColor>
#include <QObject>
#include <QPainterPath>
#include <QtQml/qqmlregistration.h>

#include <optional>

class QQmlEngine;
class QJSEngine;

// Rounded shapes drawn in code. Two ways of giving corner sizes, never to be mixed up:
// createRoundedRectangle and create9ScaleRectangle take the width of the corner ellipse (the
// visible radius is half of it: a bar's height gives a pill); every other operation takes true
// radii. Colours are 24-bit RGB numbers, alphas 0 to 1. Textures are drawn with QPainter,
// antialiased, at the given device pixel ratio.
//
// QML views use the components named after the operations (RoundedRectangle,
// RoundRectangleCanvas, NineScaleRectangle, NineScaleRectangleComplex); they get their
// pictures from the "displayutils" image provider, which this singleton installs on its engine.
class DisplayUtils : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    static inline const QString PROVIDER_ID = QStringLiteral("displayutils");

    static DisplayUtilsImage createRoundedRectangle(qreal width, qreal height, qreal borderRadius,
                                                    quint32 backgroundColor = 0xFFFFFF, qreal backgroundAlpha = 1,
                                                    quint32 borderColor = 0, qreal borderAlpha = 0,
                                                    qreal devicePixelRatio = 1);
    // The outline of a rectangle with rounded corners (true radii; 0 leaves a corner square,
    // a corner not given takes borderRadius). Note the corner order: top-right, bottom-right,
    // bottom-left.
    static QPainterPath createRoundRectangleCanvas(qreal width, qreal height, qreal borderRadius,
                                                   std::optional<qreal> radiusTopRight = {},
                                                   std::optional<qreal> radiusBottomRight = {},
                                                   std::optional<qreal> radiusBottomLeft = {});
    static DisplayUtilsImage create9ScaleRectangle(qreal borderRadius, quint32 color = 0xFFFFFF, qreal alpha = 1,
                                                   quint32 borderColor = 0, qreal borderAlpha = 0,
                                                   qreal devicePixelRatio = 1);
    // Note the corner order: top-left, top-right, bottom-left, bottom-right.
    static DisplayUtilsImage create9ScaleRectangleComplex(qreal radiusTopLeft, qreal radiusTopRight,
                                                          qreal radiusBottomLeft, qreal radiusBottomRight,
                                                          quint32 color = 0xFFFFFF, qreal devicePixelRatio = 1);

    // Masks a picture in place: pixels outside the rounded outline become transparent.
    // The vector mask has a hard edge; the smooth one keeps the pixels where an antialiased
    // drawing of the outline is at least 0.6 opaque.
    static void addRoundedMask(QImage &target, qreal radius = 5);
    static void addRoundedMaskSmooth(QImage &target, qreal radius = 5);

    // Draws the picture an "image://displayutils/<id>" address names; a null image for an
    // unknown id. devicePixelRatio scales the drawing, never its device-independent size; an
    // address that names its own ratio ("dpr") keeps it.
    static DisplayUtilsImage imageForId(const QString &id, qreal devicePixelRatio = 1);

    static DisplayUtils *create(QQmlEngine *qmlEngine, QJSEngine *jsEngine);
    // Registers the image provider on an engine that has none yet.
    static void installImageProvider(QQmlEngine *engine);

    // Addresses for the QML components.
    Q_INVOKABLE QString roundedRectangleSource(qreal width, qreal height, qreal borderRadius,
                                               const QColor &backgroundColor, qreal backgroundAlpha,
                                               const QColor &borderColor, qreal borderAlpha) const;
    // Nine-slice pictures are drawn at `ratio` (a BorderImage cannot ask for a size).
    Q_INVOKABLE QString nineScaleRectangleSource(qreal borderRadius, const QColor &color, qreal alpha,
                                                 const QColor &borderColor, qreal borderAlpha, qreal ratio = 1) const;
    Q_INVOKABLE QString nineScaleRectangleComplexSource(qreal radiusTopLeft, qreal radiusTopRight,
                                                        qreal radiusBottomLeft, qreal radiusBottomRight,
                                                        const QColor &color, qreal ratio = 1) const;
    // The side of the nine-slice grid (the radius, at least 5).
    Q_INVOKABLE qreal nineScaleGrid(qreal radius) const;

private:
    // Made only through create(), which installs the image provider first.
    DisplayUtils() = default;
};
