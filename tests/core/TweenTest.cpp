/*
 * Runs tweens on a bare QQuickItem through the event loop and checks the end values, the single
 * completion callback and the easing used for names it does not know.
 */
#include "core/Tween.h"

#include "TestSupport.h"

#include <QAbstractAnimation>
#include <QPointer>
#include <QQuickItem>

#include <gtest/gtest.h>

namespace {

TEST(Tween, ReachesTheEndValuesAndCompletesOnce)
{
    QQuickItem item;
    int completed = 0;
    // The QPointer turns null once the animation is deleted, which shows the clean-up without
    // keeping the object alive.
    QPointer<QAbstractAnimation> animation =
        tween(&item, 0.05, {{"x", 120}, {"opacity", 0.25}, {"transition", "linear"}}, [&] { ++completed; });
    ASSERT_TRUE(animation);
    ASSERT_TRUE(testsupport::waitFor([&] { return completed == 1; }));
    EXPECT_DOUBLE_EQ(item.x(), 120);
    EXPECT_DOUBLE_EQ(item.opacity(), 0.25);
    // The deletion may come after the callback, so it gets up to a second of its own.
    testsupport::waitFor([&] { return animation.isNull(); }, 1000);
    EXPECT_TRUE(animation.isNull()); // it cleans up after itself
    EXPECT_EQ(completed, 1);
}

TEST(Tween, UnknownPropertiesAndTransitionsAreHarmless)
{
    QQuickItem item;
    bool done = false;
    tween(&item, 0, {{"noSuchProperty", 3}, {"y", 7}, {"transition", "wobble"}}, [&] { done = true; });
    ASSERT_TRUE(testsupport::waitFor([&] { return done; }));
    EXPECT_DOUBLE_EQ(item.y(), 7);
    EXPECT_EQ(easingFor("wobble").type(), QEasingCurve::OutQuad);
    EXPECT_EQ(easingFor("").type(), QEasingCurve::OutQuad);
    EXPECT_EQ(easingFor("easeOutBack").type(), QEasingCurve::OutBack);
}

} // namespace
