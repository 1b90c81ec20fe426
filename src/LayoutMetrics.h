#pragma once

// The proportional layout: lengths are fractions of the stage width or of the proportional
// stage height (the height a 0.56 aspect ratio gives on tall screens).
struct LayoutMetrics
{
    double stageHeightProportional = 0;
    double menubarHeight = 0;
    double menuWidth = 0;
    double defaultSize = 0; // the base text size, not rounded

    static LayoutMetrics forStage(double stageWidth, double stageHeight);
};
