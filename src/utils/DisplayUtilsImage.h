#pragma once

#include <QImage>
#include <QMarginsF>
#include <QSizeF>

// A picture drawn by DisplayUtils: its pixels (at the display's pixel ratio) and, for
// stretchable backgrounds, the nine-slice grid in device-independent pixels. Views show it
// through the "displayutils" image provider with caching off, so its texture lives exactly as
// long as the item that shows it, and the scene graph uploads the same pixels again after a
// lost context.
class DisplayUtilsImage
{
public:
    DisplayUtilsImage() = default;
    explicit DisplayUtilsImage(QImage image, QMarginsF scale9Grid = {})
        : m_image(std::move(image))
        , m_scale9Grid(scale9Grid)
    {
    }

    const QImage &image() const { return m_image; }
    bool isNull() const { return m_image.isNull(); }
    // Device-independent size (the pixels divided by the pixel ratio).
    QSizeF size() const { return m_image.deviceIndependentSize(); }
    QMarginsF scale9Grid() const { return m_scale9Grid; }
    bool hasScale9Grid() const { return !m_scale9Grid.isNull(); }

private:
    QImage m_image;
    QMarginsF m_scale9Grid;
};
