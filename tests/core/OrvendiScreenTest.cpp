/*
 * Drives screens through a minimal navigator and taps through a real window, checking which hooks
 * and callbacks run and how often. A screen gets its navigator and id from setOwner(); each show()
 * then stores an id and emits changed(), and the screens work out from it whether they have come
 * up or gone down. The lifecycle tests share one activation tracker and one log of hook calls. The
 * tap tests that send input need their window exposed before any mouse or touch event.
 */
#include "core/ActivationTracker.h"
#include "core/OrvendiScreen.h"
#include "core/ScreenNavigatorBase.h"
#include "core/TapSprite.h"

#include "TestSupport.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Keeps no history: "pop to A" in the steps below is simply show("A") again.
class FakeNavigator : public ScreenNavigatorBase
{
public:
    QString active;
    QString activeScreenID() const override { return active; }
    void show(const QString &id)
    {
        // Stored before the signal, since a directly connected slot runs inside the emit and would
        // otherwise read the previous id from activeScreenID().
        active = id;
        // Emitted even when the id has not changed, so showing the same screen again is a real
        // notice that must cause no hook.
        emit changed();
    }
};

class LoggingScreen : public OrvendiScreen
{
public:
    explicit LoggingScreen(QStringList *log, QString name)
        : m_log(log), m_name(std::move(name)) {}
    // Hides the item's own width(), so a.width() in these tests is the recorded stage width, not
    // the item's geometry.
    int width() const { return stageWidth; }

protected:
    void onScreenShown() override
    {
        OrvendiScreen::onScreenShown();
        *m_log << m_name + ":shown";
    }
    void onScreenHidden() override
    {
        OrvendiScreen::onScreenHidden();
        *m_log << m_name + ":hidden";
    }

private:
    QStringList *m_log;
    QString m_name;
};

class ScreenLifecycle : public ::testing::Test
{
protected:
    void SetUp() override { ActivationTracker::setInstance(&tracker); }
    // The tracker is a member of the fixture, so the global pointer to it is taken back before it
    // is destroyed.
    void TearDown() override { ActivationTracker::setInstance(nullptr); }

    ActivationTracker tracker{true};
    FakeNavigator nav;
    QStringList log;
};

TEST_F(ScreenLifecycle, NavigationChangesRunEachHookOncePerTransition)
{
    LoggingScreen a(&log, "A"), b(&log, "B");
    a.setOwner(&nav, "A");
    b.setOwner(&nav, "B");

    // Each row starts from the state the row before it left, so their order matters: "same screen
    // again" expects nothing only because A is already up.
    const struct { const char *action; const char *activeId; QStringList expected; } steps[] = {
        {"first screen", "A", {"A:shown"}},
        {"same screen again", "A", {}},
        {"push B", "B", {"A:hidden", "B:shown"}},
        {"pop to A", "A", {"B:hidden", "A:shown"}},
        {"nothing active", "", {"A:hidden"}},
    };
    for (const auto &step : steps) {
        log.clear();
        nav.show(step.activeId);
        // Each screen answers the one notice on its own; their order among screens is not promised.
        QStringList sorted = log, expected = step.expected;
        // Sorting drops the order but keeps duplicates, so a hook that runs twice still fails the
        // comparison.
        sorted.sort();
        expected.sort();
        EXPECT_EQ(sorted, expected) << step.action;
    }
}

TEST_F(ScreenLifecycle, ReleasedScreenIsHidden)
{
    LoggingScreen a(&log, "A");
    a.setOwner(&nav, "A");
    nav.show("A");
    a.releaseFromOwner();
    EXPECT_EQ(log, (QStringList{"A:shown", "A:hidden"}));
    EXPECT_FALSE(a.shown());
    log.clear();
    nav.show("A"); // no id any more: not this screen
    EXPECT_TRUE(log.isEmpty());
}

TEST_F(ScreenLifecycle, DeactivationTogglesActiveOnlyWhileShown)
{
    LoggingScreen a(&log, "A"), b(&log, "B");
    a.setOwner(&nav, "A");
    b.setOwner(&nav, "B");
    nav.show("A");
    EXPECT_TRUE(a.active());
    log.clear();
    tracker.setActive(false);
    EXPECT_FALSE(a.active());
    tracker.setActive(true);
    EXPECT_TRUE(a.active());
    EXPECT_TRUE(log.isEmpty()); // no show or hide for activation
    EXPECT_FALSE(b.active());   // hidden screens hear nothing

    // Moves the notice to B: A was active earlier, yet must stay inactive when the tracker comes
    // back on.
    nav.show("B");
    tracker.setActive(false);
    tracker.setActive(true);
    EXPECT_FALSE(a.active());
    EXPECT_TRUE(b.active());
}

TEST_F(ScreenLifecycle, StageSizeFollowsResizeOnlyWhileShown)
{
    QQuickWindow window;
    window.resize(540, 960);
    LoggingScreen a(&log, "A");
    a.setOwner(&nav, "A");
    a.setParentItem(window.contentItem());
    // Entering the window records its size even for a screen not yet shown.
    EXPECT_EQ(a.width(), 540);
    window.resize(600, 960); // hidden: not recorded
    EXPECT_EQ(a.width(), 540);
    nav.show("A");
    window.resize(640, 960);
    EXPECT_EQ(a.width(), 640);
}

struct TapFixture : ::testing::Test
{
    QQuickWindow window;
    void SetUp() override
    {
        window.resize(200, 200);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
};

TEST_F(TapFixture, TapInsideCallsBackAndAPressThatLeavesDoesNot)
{
    int taps = 0;
    TapSprite area(QRectF(10, 10, 50, 50), [&] { ++taps; });
    area.setParentItem(window.contentItem());
    QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, QPoint(30, 30));
    EXPECT_EQ(taps, 1);
    // The area spans 10 to 60 both ways, so this press starts inside and its release at 150 falls
    // outside.
    QTest::mousePress(&window, Qt::LeftButton, Qt::NoModifier, QPoint(30, 30));
    QTest::mouseRelease(&window, Qt::LeftButton, Qt::NoModifier, QPoint(150, 150));
    EXPECT_EQ(taps, 1);
    QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, QPoint(150, 150));
    EXPECT_EQ(taps, 1);

    static QPointingDevice *touch = QTest::createTouchDevice();
    // A touch sequence is sent when its temporary is destroyed, so press and release arrive as two
    // separate events.
    QTest::touchEvent(&window, touch).press(0, QPoint(20, 20));
    QTest::touchEvent(&window, touch).release(0, QPoint(20, 20));
    EXPECT_EQ(taps, 2);
}

TEST_F(TapFixture, QmlTappedHandlerRunsOncePerTapOnItsOwnArea)
{
    QQmlEngine engine;
    QQmlComponent component(&engine);
    component.setData(R"(
        import QtQuick
        import Mirabind
        Item {
            property var got: []
            TapSprite { x: 0; y: 0; width: 50; height: 50
                        onTapped: got = got.concat(["two"]) }
            TapSprite { x: 100; y: 0; width: 50; height: 50
                        onTapped: got = got.concat(["none"]) }
        })", QUrl());
    // The visual parent set below does not own the item; this pointer does, and being declared
    // last it goes before the component and the engine.
    std::unique_ptr<QObject> root(component.create());
    ASSERT_TRUE(root) << qPrintable(component.errorString());
    auto *item = qobject_cast<QQuickItem *>(root.get());
    item->setParentItem(window.contentItem());
    QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, QPoint(25, 25));
    EXPECT_EQ(item->property("got").toStringList(), (QStringList{"two"}));
    QTest::mouseClick(&window, Qt::LeftButton, Qt::NoModifier, QPoint(125, 25));
    EXPECT_EQ(item->property("got").toStringList(), (QStringList{"two", "none"}));
}

TEST(TapSprite, NotOnTheStageReactsToNothing)
{
    TapSprite area(QRectF(0, 0, 10, 10), [] {});
    EXPECT_EQ(area.acceptedMouseButtons(), Qt::NoButton);
    EXPECT_FALSE(area.acceptTouchEvents());
}

} // namespace
