#include "LayoutMetrics.h"

#include <cmath>

namespace {
double roundHalfUp(double x)
{
    return std::floor(x + 0.5);
}
} // namespace

LayoutMetrics LayoutMetrics::forStage(double stageWidth, double stageHeight)
{
    LayoutMetrics m;
    m.stageHeightProportional = stageHeight;
    if (stageHeight > 0 && stageWidth / stageHeight < 0.55)
        m.stageHeightProportional = roundHalfUp(stageWidth / 0.56);
    m.menubarHeight = roundHalfUp(m.stageHeightProportional * 0.065);
    m.menuWidth = roundHalfUp(stageWidth * 0.8);
    m.defaultSize = m.stageHeightProportional * 0.018;
    return m;
}
