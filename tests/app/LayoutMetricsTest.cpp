/*
 * Checks the sizes computed for four stage shapes on both sides of the 0.55 width-to-height limit.
 */
#include "LayoutMetrics.h"

#include <gtest/gtest.h>

namespace {

TEST(LayoutMetrics, ProportionalHeightAndBars)
{
    // In each row the menu is 0.8 of the width and the text 0.018 of shp: 964 * 0.018 = 17.352.
    const struct { double w, h, shp, menubar, menu, text; } rows[] = {
        {540, 1136, 964, 63, 432, 17.352},   // tall: 540 / 0.56, rounded
        {375, 667, 667, 43, 300, 12.006},    // ratio 0.5622 keeps the height
        {540, 960, 960, 62, 432, 17.28},     // the desktop window
        {550, 1000, 1000, 65, 440, 18},      // 0.55 exactly is not below
    };
    for (const auto &r : rows) {
        const LayoutMetrics m = LayoutMetrics::forStage(r.w, r.h);
        EXPECT_DOUBLE_EQ(m.stageHeightProportional, r.shp) << r.w << "x" << r.h;
        EXPECT_DOUBLE_EQ(m.menubarHeight, r.menubar) << r.w << "x" << r.h;
        EXPECT_DOUBLE_EQ(m.menuWidth, r.menu) << r.w << "x" << r.h;
        EXPECT_NEAR(m.defaultSize, r.text, 1e-9) << r.w << "x" << r.h;
    }
}

} // namespace
