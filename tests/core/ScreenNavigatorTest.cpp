/*
 * Drives the real navigator through its stack of ids, its transitions and the screens it builds on
 * demand. The fixture registers four screens, makes SPLASH the root, and lets the tests compare
 * the stack with what is visible and with how often the hooks ran. The stack changes within the
 * call, whereas visibility and position settle when the transition ends. Tests therefore set the
 * duration to zero or wait until the navigator is no longer busy.
 */
#include "core/OrvendiScreen.h"
#include "core/ScreenNavigator.h"

#include "TestSupport.h"

#include <QQuickWindow>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using T = ScreenNavigator::Transition;

class Screen : public OrvendiScreen
{
public:
    int shows = 0;
    int hides = 0;

protected:
    void onScreenShown() override
    {
        OrvendiScreen::onScreenShown();
        ++shows;
    }
    void onScreenHidden() override
    {
        OrvendiScreen::onScreenHidden();
        ++hides;
    }
};

class NavigatorFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window.resize(540, 960);
        nav.setParentItem(window.contentItem());
        // Set by hand, because a parent item does not resize its children, and screens are fitted
        // to the navigator's size.
        nav.setSize({540, 960});
        for (const char *id : {"SPLASH", "HOME", "DETAIL", "CARD"}) {
            screens[id] = std::make_unique<Screen>();
            // CARD alone brings its own pair, the first for being pushed and the second for being
            // popped. The QLatin1String makes this a comparison of text instead of two pointers.
            nav.addScreen(id, screens[id].get(), id == QLatin1String("CARD") ? T::CoverUp : T::Default,
                          id == QLatin1String("CARD") ? T::RevealDown : T::Default);
        }
        nav.setRootScreenID("SPLASH");
    }
    // Asks the items themselves and not the navigator, so a screen left visible by mistake shows
    // up even when the stack is right.
    QStringList visibleScreens() const
    {
        QStringList out;
        for (const auto &[id, screen] : screens) {
            if (screen->isVisible())
                out << id;
        }
        out.sort();
        return out;
    }

    QQuickWindow window;
    ScreenNavigator nav;
    // Owns the screens, as the navigator is handed raw pointers. Declared last, the map is
    // destroyed first, while navigator and window still exist.
    std::map<QString, std::unique_ptr<Screen>> screens;
};

TEST_F(NavigatorFixture, StackOperations)
{
    // With no duration each operation has settled when it returns, so the loop can check
    // visibility without waiting.
    nav.setTransitionDuration(0);
    // The steps share one navigator and build on each other. Replacing the top turns HOME, DETAIL
    // into HOME, SPLASH, and the last step reduces that to CARD alone.
    const struct { const char *what; std::function<void(ScreenNavigator &)> act; QStringList stack; } steps[] = {
        {"root", [](ScreenNavigator &) {}, {"SPLASH"}},
        {"pop on the root does nothing", [](ScreenNavigator &n) { n.popScreen(); }, {"SPLASH"}},
        {"set root", [](ScreenNavigator &n) { n.setRootScreenID("HOME"); }, {"HOME"}},
        {"push", [](ScreenNavigator &n) { n.pushScreen("DETAIL"); }, {"HOME", "DETAIL"}},
        {"push another", [](ScreenNavigator &n) { n.pushScreen("CARD"); }, {"HOME", "DETAIL", "CARD"}},
        {"unknown id is ignored", [](ScreenNavigator &n) { n.pushScreen("NOPE"); }, {"HOME", "DETAIL", "CARD"}},
        {"pop", [](ScreenNavigator &n) { n.popScreen(); }, {"HOME", "DETAIL"}},
        {"replace the top", [](ScreenNavigator &n) { n.replaceScreen("SPLASH"); }, {"HOME", "SPLASH"}},
        {"pop to root and replace", [](ScreenNavigator &n) { n.popToRootAndReplace("CARD"); }, {"CARD"}},
    };
    for (const auto &s : steps) {
        s.act(nav);
        EXPECT_EQ(nav.stack(), s.stack) << s.what;
        EXPECT_EQ(nav.activeScreenID(), s.stack.last()) << s.what;
        EXPECT_EQ(visibleScreens(), QStringList{s.stack.last()}) << s.what;
        EXPECT_TRUE(screens[s.stack.last()]->shown()) << s.what;
    }
}

TEST_F(NavigatorFixture, EachTransitionShowsAndHidesOnce)
{
    nav.setTransitionDuration(0);
    nav.setRootScreenID("HOME");
    nav.pushScreen("DETAIL");
    nav.popScreen();
    EXPECT_EQ(screens["DETAIL"]->shows, 1);
    EXPECT_EQ(screens["DETAIL"]->hides, 1);
    // HOME is shown as the root and again after the pop, and hidden once by the push between them.
    EXPECT_EQ(screens["HOME"]->shows, 2);
    EXPECT_EQ(screens["HOME"]->hides, 1);
}

TEST_F(NavigatorFixture, PushAndPopInOneTurnEndWhereTheStackSays)
{
    nav.setRootScreenID("HOME");
    nav.pushScreen("SPLASH", T::FadeIn);
    // Comes before the event loop has run, so the fade-in of the push is cut short. HOME must
    // still end up visible and fully opaque.
    nav.popScreen(T::FadeOut);
    EXPECT_EQ(nav.stack(), QStringList{"HOME"});
    ASSERT_TRUE(testsupport::waitFor([&] { return !nav.busy(); }));
    EXPECT_EQ(visibleScreens(), QStringList{"HOME"});
    EXPECT_FALSE(screens["SPLASH"]->shown());
    EXPECT_DOUBLE_EQ(screens["HOME"]->opacity(), 1.0);
}

TEST_F(NavigatorFixture, TransitionPlaysThenSettles)
{
    nav.setRootScreenID("HOME");
    nav.pushScreen("CARD"); // its own cover-up
    EXPECT_TRUE(nav.busy());
    EXPECT_EQ(visibleScreens(), (QStringList{"CARD", "HOME"})); // both while it plays
    // The cover-up starts below its final place and slides up to y 0.
    EXPECT_GT(screens["CARD"]->y(), 0);
    EXPECT_EQ(nav.activeScreenID(), "CARD"); // the stack changed at once
    ASSERT_TRUE(testsupport::waitFor([&] { return !nav.busy(); }));
    EXPECT_EQ(visibleScreens(), QStringList{"CARD"});
    EXPECT_DOUBLE_EQ(screens["CARD"]->y(), 0);

    // An interrupted transition ends at once and the next one plays from a clean state.
    nav.popScreen();
    // The pop is still sliding CARD down at this point. Starting the next transition must put CARD
    // back at y 0 and hide it, with no events processed in between.
    nav.pushScreen("DETAIL");
    EXPECT_DOUBLE_EQ(screens["CARD"]->y(), 0);
    EXPECT_FALSE(screens["CARD"]->isVisible());
    ASSERT_TRUE(testsupport::waitFor([&] { return !nav.busy(); }));
    EXPECT_EQ(visibleScreens(), QStringList{"DETAIL"});
    EXPECT_EQ(nav.stack(), (QStringList{"HOME", "DETAIL"}));
}

TEST_F(NavigatorFixture, ScreenMadeOnFirstUseComesOnceWithItsOwnTransitions)
{
    int made = 0;
    std::unique_ptr<Screen> later;
    // The function keeps the new screen in later and hands out a raw pointer, so ownership stays
    // with the test. The counter shows when and how often it is called.
    nav.addScreenOnFirstUse(
        "LATER",
        [&]() -> OrvendiScreen * {
            ++made;
            later = std::make_unique<Screen>();
            return later.get();
        },
        T::CoverUp, T::RevealDown);
    nav.addScreenOnFirstUse("BROKEN", [&]() -> OrvendiScreen * {
        ++made;
        return nullptr;
    });
    nav.setRootScreenID("HOME");
    // The id counts as known from the start, although nothing has been built for it.
    EXPECT_TRUE(nav.hasScreen("LATER"));
    EXPECT_FALSE(nav.isScreenMade("LATER"));
    EXPECT_EQ(made, 0);

    nav.pushScreen("LATER");
    ASSERT_EQ(made, 1);
    // Fatal, because the lines below dereference the pointer.
    ASSERT_TRUE(later);
    EXPECT_EQ(later->parentItem(), &nav);
    EXPECT_EQ(later->size(), nav.size());
    EXPECT_EQ(nav.activeScreenID(), "LATER");
    EXPECT_GT(later->y(), 0); // its own cover-up plays
    ASSERT_TRUE(testsupport::waitFor([&] { return !nav.busy(); }));
    EXPECT_EQ(later->shows, 1);
    EXPECT_TRUE(later->isVisible());
    EXPECT_FALSE(screens["HOME"]->isVisible());

    nav.popScreen();
    ASSERT_TRUE(testsupport::waitFor([&] { return !nav.busy(); }));
    EXPECT_EQ(nav.getScreen("LATER"), later.get());
    EXPECT_EQ(made, 1); // reused, never made again
    EXPECT_FALSE(later->isVisible());

    // A screen that fails to be made is never pushed, as one that failed at start.
    nav.pushScreen("BROKEN");
    // The counter goes from 1 to 2: the function was tried and returned null, so the push is
    // dropped and the stack stays as it was.
    EXPECT_EQ(made, 2);
    EXPECT_EQ(nav.stack(), QStringList{"HOME"});
    EXPECT_FALSE(nav.hasScreen("BROKEN"));
    EXPECT_EQ(nav.getScreen("BROKEN"), nullptr);
    // After the failure the id is forgotten, so asking for the screen does not call the function a
    // second time.
    EXPECT_EQ(made, 2);
}

} // namespace
