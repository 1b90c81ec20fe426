/*
 * Turns a stage size into lengths: 540 by 960 (ratio 0.5625) keeps its height, while 540 by 1200
 * (0.45) counts as about 964 high.
 */
#include "LayoutMetrics.h"

#include "utils/Numbers.h"

LayoutMetrics LayoutMetrics::forStage(double stageWidth, double stageHeight)
{
    LayoutMetrics m;
    m.stageHeightProportional = stageHeight;
    if (stageHeight > 0 && stageWidth / stageHeight < 0.55)
        m.stageHeightProportional = Numbers::round(stageWidth / 0.56);
    m.menubarHeight = Numbers::round(m.stageHeightProportional * 0.065);
    m.menuWidth = Numbers::round(stageWidth * 0.8);
    m.defaultSize = m.stageHeightProportional * 0.018;
    return m;
}
