#pragma once

#include <QImage>
#include <QRectF>
#include <QSizeF>

// The square crop window of the avatar editor as plain values: where it stands on the stage
// and how one touch movement moves or resizes it.
namespace avatarcrop {

inline constexpr double kMinSide = 100;

enum class Handle { None, TopLeft, TopRight, BottomRight, BottomLeft };

struct Window
{
    double x = 0;
    double y = 0;
    double side = 0;
    bool operator==(const Window &) const = default;
};

// One movement (dx, dy) of a touch: a drag moves the window (Handle::None); a corner handle
// resizes it along that corner's diagonal, the opposite corner kept. The side stays between
// kMinSide and the stage width, and the window wholly on the stage.
Window step(Window window, Handle handle, double dx, double dy, const QSizeF &stage);
// Holds the window on the stage.
Window clamp(Window window, const QSizeF &stage);

// Where a picture of imageSize is drawn to cover the stage, its proportions kept and centred.
QRectF coverRect(const QSizeF &imageSize, const QSizeF &stage);
// The crop as the stage shows it: the picture drawn to cover a stage-sized bitmap, then the
// window's square copied out pixel for pixel, its side truncated to whole pixels.
QImage crop(const QImage &picture, const QSizeF &stage, const Window &window);

} // namespace avatarcrop
