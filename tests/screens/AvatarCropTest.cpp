// The crop window's moves and resizes, and the square cut from the picture as the stage shows it.
#include "modals/AvatarCrop.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QPainter>

namespace avatarcrop {
// Readable failure messages.
void PrintTo(const Window &w, std::ostream *os)
{
    *os << "{x " << w.x << ", y " << w.y << ", side " << w.side << "}";
}
} // namespace avatarcrop

namespace {

using avatarcrop::Handle;
using avatarcrop::Window;

// The stage is 540 wide and 960 tall, so a window of side 200 can reach x 340 and y 760 at most.
const QSizeF kStage(540, 960);

TEST(AvatarCrop, MovesAndResizesFollowTheirCorner)
{
    // The right edge of this window is at 300 and its bottom edge at 500. A handle on the left or
    // top has to keep those two values while x or y changes.
    const Window start{100, 300, 200};
    // With a corner handle, the larger of the two movements sets the change in side. Top left by
    // (3, -30) grows by 30: side 230, x 100 - 30 = 70, y 300 - 30 = 270. In the last row a side of
    // 600 is cut to 540, and y is 0 (600 - 600), not the 60 that would have kept the bottom edge.
    const struct
    {
        const char *what;
        Window from;
        Handle handle;
        double dx, dy;
        Window expected;
    } cases[] = {
        {"a drag moves", start, Handle::None, 10, -20, {110, 280, 200}},
        {"a drag stops at the left edge", start, Handle::None, -500, 0, {0, 300, 200}},
        {"a drag stops at the bottom edge", start, Handle::None, 0, 2000, {100, 760, 200}},
        {"a drag stops at the right and top edges", start, Handle::None, 900, -900, {340, 0, 200}},
        {"top left outwards: the bottom right stays", start, Handle::TopLeft, -20, -5, {80, 280, 220}},
        {"top left, the vertical decides", start, Handle::TopLeft, 3, -30, {70, 270, 230}},
        {"equal components: the horizontal decides", start, Handle::TopRight, 10, -10, {100, 290, 210}},
        {"top right, the vertical decides", start, Handle::TopRight, 5, -40, {100, 260, 240}},
        {"bottom right grows", start, Handle::BottomRight, 30, 10, {100, 300, 230}},
        {"bottom left grows to the left", start, Handle::BottomLeft, -25, 5, {75, 300, 225}},
        {"top left inwards past the smallest: 100, the bottom right kept", start, Handle::TopLeft, 150, 150, {200, 400, 100}},
        {"top right inwards past the smallest", start, Handle::TopRight, -150, 150, {100, 400, 100}},
        {"bottom right inwards past the smallest", start, Handle::BottomRight, -150, -150, {100, 300, 100}},
        {"bottom left inwards past the smallest", start, Handle::BottomLeft, 150, -150, {200, 300, 100}},
        {"outwards past the stage width: as wide as the stage, pushed back on", start, Handle::BottomRight, 500, 0,
         {0, 300, 540}},
        {"top left past the stage width", {300, 400, 200}, Handle::TopLeft, -400, 0, {0, 0, 540}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(avatarcrop::step(c.from, c.handle, c.dx, c.dy, kStage), c.expected) << c.what;
}

TEST(AvatarCrop, TheWindowNeverLeavesTheStageOverManyMoves)
{
    Window w{200, 400, 216};
    const Handle handles[] = {Handle::None, Handle::TopLeft, Handle::TopRight, Handle::BottomRight, Handle::BottomLeft};
    // The window is fed back into the next step, so small errors would add up. The remainders give
    // dx from -60 to 60 and dy from -70 to 70, and i % 5 takes the handles in turn.
    for (int i = 0; i < 500; ++i) {
        const double dx = ((i * 37) % 121) - 60;
        const double dy = ((i * 53) % 141) - 70;
        w = avatarcrop::step(w, handles[i % 5], dx, dy, kStage);
        // ASSERT stops at the first bad step. Later steps start from that window, so their
        // failures would only repeat it.
        ASSERT_GE(w.side, avatarcrop::kMinSide) << i;
        ASSERT_LE(w.side, kStage.width()) << i;
        ASSERT_GE(w.x, 0) << i;
        ASSERT_GE(w.y, 0) << i;
        ASSERT_LE(w.x + w.side, kStage.width()) << i;
        ASSERT_LE(w.y + w.side, kStage.height()) << i;
    }
}

TEST(AvatarCrop, TheCropIsCutFromThePictureAsTheStageShowsIt)
{
    // A landscape picture covers the tall stage by its height: 400×200 is drawn 1920×960, so
    // the stage shows its middle 540 pixels; the left and right halves are red and blue.
    QImage picture(400, 200, QImage::Format_RGB32);
    picture.fill(Qt::red);
    // The painter is a temporary that ends with this statement, so the blue half is finished
    // before the picture is read.
    QPainter(&picture).fillRect(200, 0, 200, 200, Qt::blue);
    const QRectF cover = avatarcrop::coverRect(picture.size(), kStage);
    // The scale is the larger of 540 / 400 = 1.35 and 960 / 200 = 4.8. The width becomes 400 × 4.8
    // = 1920, centred at x (540 - 1920) / 2 = -690.
    EXPECT_EQ(cover, QRectF(-690, 0, 1920, 960));

    const QImage crop = avatarcrop::crop(picture, kStage, {100.4, 300, 200.9});
    ASSERT_EQ(crop.size(), QSize(200, 200)) << "whole pixels of the window's side, never scaled";
    // Crop x 10 is about stage x 110, which is picture x (110 + 690) / 4.8, about 167, in the red
    // half. Crop x 190 falls at about 204, just inside the blue half.
    EXPECT_EQ(QColor(crop.pixel(10, 100)), QColor(Qt::red));
    EXPECT_EQ(QColor(crop.pixel(190, 100)), QColor(Qt::blue)) << "the stage's centre line lies near x 170 of the crop";
    EXPECT_EQ(QColor(crop.pixel(160, 100)), QColor(Qt::red));
}

} // namespace
