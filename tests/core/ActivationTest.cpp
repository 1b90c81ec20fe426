/*
 * Checks two things that depend on whether the application is active: the wrapper's display, which
 * is created, stopped, restarted or replaced, and the tracker's deferred work. The wrapper cases
 * are a table of steps played against a fresh tracker, with the end state compared afterwards. The
 * tracker is installed as the shared instance before a wrapper is made and removed before it is
 * destroyed. The tests of deferred work use a local tracker and need no wrapper.
 */
#include "core/ActivationTracker.h"
#include "core/ApplicationWrapper.h"

#include "AppStateGuard.h"

#include <QQuickItem>
#include <QQuickWindow>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Makes the wrapper observable: it counts how often a root is asked for, records both activation
// events by their type text, and lets a test raise the fatal display error from outside.
class TestWrapper : public ApplicationWrapper
{
public:
    int rootsMade = 0;
    QStringList events;

    TestWrapper()
    {
        addEventListener(APPLICATION_ACTIVATED, this, [this](const Event &e) { events << e.type; });
        addEventListener(APPLICATION_DEACTIVATED, this, [this](const Event &e) { events << e.type; });
    }
    void fatalError() { onDisplayFatalError(QStringLiteral("device lost")); }

protected:
    QQuickItem *createRoot(QQmlEngine *) override
    {
        ++rootsMade;
        return new QQuickItem;
    }
};

enum class Step { Activate, Deactivate, Join, Fatal };
using State = ApplicationWrapper::DisplayState;

struct Case
{
    const char *name;
    bool startsActive;
    std::vector<Step> steps;
    State state;
    int displaysCreated;
    bool applicationActive;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Case.
// Without it a failing case would be printed as raw bytes.
void PrintTo(const Case &c, std::ostream *os)
{
    *os << c.name;
}

class ActivationSequence : public ::testing::TestWithParam<Case>
{
protected:
    void SetUp() override
    {
        // The flag is static and outlives a test. Starting from false means that a case expecting
        // true has seen it set during the case.
        state.setApplicationActive(false);
        tracker = std::make_unique<ActivationTracker>(GetParam().startsActive);
        ActivationTracker::setInstance(tracker.get());
    }
    // Runs before the fixture's members are destroyed, so the shared instance never points at a
    // deleted tracker.
    void TearDown() override { ActivationTracker::setInstance(nullptr); }
    AppStateGuard state;
    std::unique_ptr<ActivationTracker> tracker;
};

// Plays the steps in order on one wrapper and looks only at the end. Join stands for the wrapper's
// start(), which may come before or after the first activation.
TEST_P(ActivationSequence, DisplayFollowsTheApplication)
{
    const Case &c = GetParam();
    TestWrapper wrapper;
    for (Step step : c.steps) {
        switch (step) {
        case Step::Activate: tracker->setActive(true); break;
        case Step::Deactivate: tracker->setActive(false); break;
        case Step::Join: wrapper.start(); break;
        case Step::Fatal: wrapper.fatalError(); break;
        }
    }
    EXPECT_EQ(wrapper.displayState(), c.state);
    EXPECT_EQ(wrapper.displaysCreated(), c.displaysCreated);
    EXPECT_EQ(ApplicationWrapper::APPLICATION_ACTIVE, c.applicationActive);
    // However often the display is made, the root is made once.
    EXPECT_EQ(wrapper.rootsMade, c.displaysCreated > 0 ? 1 : 0);
    if (c.state == State::Running) {
        ASSERT_NE(wrapper.displayFramework(), nullptr);
        EXPECT_EQ(wrapper.root()->window(), wrapper.displayFramework());
    }
}

using S = Step;
// The count tells a restart from a replacement. Join, Deactivate, Activate ends with 1 display,
// the same one running again. Join, Fatal, Deactivate, Activate ends with 2, because the failed
// display is not reused. A fatal error alone stays Failed with 1: a new display waits for the next
// activation.
INSTANTIATE_TEST_SUITE_P(
    Sequences, ActivationSequence,
    ::testing::Values(
        Case{"JoinWhileActiveCreatesAtOnce", true, {S::Join}, State::Running, 1, true},
        Case{"ActivationBeforeJoinOnlySetsTheFlag", false, {S::Activate}, State::None, 0, true},
        Case{"ActivationBeforeJoinThenJoinCreates", false, {S::Activate, S::Join}, State::Running, 1, true},
        Case{"JoinWhileInactiveWaits", false, {S::Join}, State::None, 0, false},
        Case{"JoinAfterDeactivationWaitsForActivation", true, {S::Deactivate, S::Join}, State::None, 0, false},
        Case{"JoinAfterDeactivationCreatesAtActivation", true, {S::Deactivate, S::Join, S::Activate},
             State::Running, 1, true},
        Case{"DeactivationBeforeAnyDisplay", true, {S::Deactivate}, State::None, 0, false},
        Case{"DeactivationStopsTheDisplay", true, {S::Join, S::Deactivate}, State::Stopped, 1, false},
        Case{"ActivationRestartsTheDisplay", true, {S::Join, S::Deactivate, S::Activate}, State::Running, 1, true},
        Case{"FatalErrorWithoutActivationMakesNothing", true, {S::Join, S::Fatal}, State::Failed, 1, true},
        Case{"FatalErrorThenActivationMakesANewDisplay", true, {S::Join, S::Fatal, S::Deactivate, S::Activate},
             State::Running, 2, true}),
    [](const ::testing::TestParamInfo<Case> &info) { return std::string(info.param.name); });

// The wrapper is never started, so the events don't depend on a display. The type texts are
// written out instead of taken from the constants, so a change of spelling in a constant fails
// here.
TEST(ActivationEvents, WrapperAnnouncesBothWaysWithTheKeptSpelling)
{
    AppStateGuard state;
    state.setApplicationActive(false);
    ActivationTracker tracker(true);
    ActivationTracker::setInstance(&tracker);
    {
        // The inner scope destroys the wrapper while the tracker is still installed.
        TestWrapper wrapper;
        tracker.setActive(false);
        tracker.setActive(true);
        EXPECT_EQ(wrapper.events, (QStringList{"application_dractivated", "application_activated"}));
    }
    ActivationTracker::setInstance(nullptr);
}

TEST(ActivationTracker, RunsWorkAtOnceWhileActiveAndInOrderAtTheNextActivation)
{
    ActivationTracker tracker(false);
    QStringList ran;
    tracker.runWhenActive([&] { ran << "theme"; });
    tracker.runWhenActive([&] { ran << "screens"; });
    EXPECT_TRUE(ran.isEmpty());
    tracker.setActive(true);
    EXPECT_EQ(ran, (QStringList{"theme", "screens"}));
    // Now active with nothing waiting, so the work runs inside the call.
    tracker.runWhenActive([&] { ran << "start"; });
    EXPECT_EQ(ran.last(), "start");
}

// "a" queues "c" while the tracker is already active and emptying its queue. "c" must not run at
// once, because "b" was queued earlier and is still waiting.
TEST(ActivationTracker, WorkQueuedByWorkKeepsItsPlace)
{
    ActivationTracker tracker(false);
    QStringList ran;
    tracker.runWhenActive([&] {
        ran << "a";
        tracker.runWhenActive([&] { ran << "c"; });
    });
    tracker.runWhenActive([&] { ran << "b"; });
    tracker.setActive(true);
    EXPECT_EQ(ran, (QStringList{"a", "b", "c"}));
}

// The active state is looked at again between two pieces of work. After "a" switches it off, "b"
// stays queued, and the next activation goes on with "b" without repeating "a".
TEST(ActivationTracker, DeactivationInTheMiddleHoldsTheRest)
{
    ActivationTracker tracker(false);
    QStringList ran;
    tracker.runWhenActive([&] {
        ran << "a";
        tracker.setActive(false);
    });
    tracker.runWhenActive([&] { ran << "b"; });
    tracker.setActive(true);
    EXPECT_EQ(ran, QStringList{"a"});
    tracker.setActive(true);
    EXPECT_EQ(ran, (QStringList{"a", "b"}));
}

// The platforms differ in one state: an inactive application, one that has merely lost the focus,
// counts as active on a desktop but not on a mobile device.
TEST(ActivationTracker, StatesThatCountAsActive)
{
    struct Row { Qt::ApplicationState state; bool mobile; bool active; };
    const Row rows[] = {
        {Qt::ApplicationActive, true, true},     {Qt::ApplicationInactive, true, false},
        {Qt::ApplicationSuspended, true, false}, {Qt::ApplicationHidden, true, false},
        {Qt::ApplicationActive, false, true},    {Qt::ApplicationInactive, false, true},
        {Qt::ApplicationSuspended, false, false},
    };
    for (const Row &r : rows)
        EXPECT_EQ(ActivationTracker::countsAsActive(r.state, r.mobile), r.active) << r.state << " mobile=" << r.mobile;
}

} // namespace
