/*
 * Follows the splash through the first catalogue load, a failed load with its retry, a push over
 * another screen and a refresh with transitions playing. The tests drive it by dispatching the
 * store's series events by hand or by calling showSplash and hideSplash, then compare the
 * navigator's stack, the visible screens, the status text and the drawers. finishFirstLoad has to
 * come before any step that needs the English series screen at the bottom of the stack.
 */
#include "ShellFixture.h"

#include "modals/ModalWhatsNew.h"
#include "modals/TeskModalContainer.h"
#include "objects/TeskDB.h"
#include "screens/ScreenSplash.h"
#include "ui/MainMenu.h"
#include "ui/ScreenDrawers.h"

namespace {

class Splash : public ShellFixture
{
protected:
    // GoogleTest runs the constructor before SetUp, so the flag is already false when the
    // application starts.
    Splash() { whatsNewSeen = false; }
    ScreenSplash *splash() const { return app->splash(); }
    QString whatsNewKey() const { return ModalWhatsNew::gateKey(); }
    bool whatsNewShown() const { return qobject_cast<ModalWhatsNew *>(app->popUpLayer()->topChild()); }
};

TEST_F(Splash, TheFirstLoadShowsTheStatusThenLeavesTheSeriesAndOffersWhatsNew)
{
    // The store's first "series_loading" has come (its fetch hangs on this gateway).
    EXPECT_EQ(splash()->status(), "LOADING DATA");
    EXPECT_EQ(nav()->stack(), QStringList{"SPLASH"});
    EXPECT_EQ(visibleScreens(), QStringList{"SPLASH"});
    EXPECT_FALSE(app->drawers()->drawersEnabled());
    finishFirstLoad();
    EXPECT_EQ(nav()->stack(), QStringList{"SERIES_ENGLISH"});
    EXPECT_EQ(visibleScreens(), QStringList{"SERIES_ENGLISH"});
    EXPECT_TRUE(app->drawers()->drawersEnabled());
    EXPECT_TRUE(whatsNewShown());
}

TEST_F(Splash, TheDrawerIsShutAndOutOfSightFromTheFirstFrame)
{
    MainMenu *menu = app->mainMenu();
    ASSERT_TRUE(menu);
    EXPECT_FALSE(app->isMenuOpen());
    EXPECT_FALSE(menu->isVisible());
    // This is the menu's right edge in scene coordinates. At 0 or less the whole menu lies left of
    // the scene's origin: one 300 wide placed at -300 gives exactly 0.
    EXPECT_LE(menu->mapToScene({menu->width(), 0}).x(), 0);
    settle();
    EXPECT_FALSE(menu->isVisible()); // no slide shut either
    // It still slides out when asked.
    finishFirstLoad();
    app->showMenu();
    // The slide takes time, so the test waits until the left edge has reached 0, which is the menu
    // fully out.
    ASSERT_TRUE(testsupport::waitFor([&] { return menu->mapToScene({0, 0}).x() == 0; }));
    EXPECT_TRUE(menu->isVisible());
}

TEST_F(Splash, WhatsNewIsOfferedOnlyWhileItsReleaseKeyIsUnset)
{
    // The key is set after the application has started and must still count, so it can't be judged
    // at start-up alone.
    app->setApplicationData(whatsNewKey(), true);
    finishFirstLoad();
    EXPECT_FALSE(whatsNewShown());
}

TEST_F(Splash, PushedOverAScreenWithItsTextThenUncovered)
{
    app->setApplicationData(whatsNewKey(), true);
    finishFirstLoad();
    // The menu is opened first so that the splash has something to shut; otherwise the isMenuOpen
    // check below would prove nothing.
    app->showMenu();
    app->showSplash("Clearing Data");
    settle();
    EXPECT_EQ(nav()->stack(), (QStringList{"SERIES_ENGLISH", "SPLASH"}));
    EXPECT_EQ(visibleScreens(), QStringList{"SPLASH"});
    EXPECT_EQ(splash()->status(), "CLEARING DATA");
    EXPECT_FALSE(app->isMenuOpen());
    EXPECT_FALSE(app->drawers()->drawersEnabled());

    // A second showSplash while the splash is up changes its text and pushes no second entry, so
    // one hideSplash is enough to uncover the series.
    app->showSplash("Loading Data");
    EXPECT_EQ(nav()->stack(), (QStringList{"SERIES_ENGLISH", "SPLASH"}));
    EXPECT_EQ(splash()->status(), "LOADING DATA");

    app->hideSplash();
    settle();
    EXPECT_EQ(nav()->stack(), QStringList{"SERIES_ENGLISH"});
    EXPECT_EQ(visibleScreens(), QStringList{"SERIES_ENGLISH"});
    EXPECT_TRUE(app->drawers()->drawersEnabled());

    // With the splash gone, a hide does nothing and offers nothing.
    app->setApplicationData(whatsNewKey(), QVariant());
    // The key is unset again by now, so it can't be what keeps the dialog away.
    app->hideSplash();
    EXPECT_EQ(nav()->stack(), QStringList{"SERIES_ENGLISH"});
    EXPECT_FALSE(whatsNewShown());
}

TEST_F(Splash, WithoutAnySeriesListAFailedLoadKeepsLoadingDataUpForTheRetry)
{
    // The second round fails after a retry has been announced, and must leave the same state as
    // the first failure.
    for (int attempt = 0; attempt < 2; ++attempt) {
        Mirabind::database->dispatchEvent(TeskDB::SERIES_LOAD_FAIL);
        settle();
        EXPECT_EQ(nav()->stack(), QStringList{"SPLASH"}) << attempt;
        EXPECT_EQ(visibleScreens(), QStringList{"SPLASH"}) << attempt;
        EXPECT_EQ(splash()->status(), "LOADING DATA") << attempt;
        EXPECT_FALSE(app->drawers()->drawersEnabled()) << attempt;
        Mirabind::database->dispatchEvent(TeskDB::SERIES_LOADING); // the retry
    }
    finishFirstLoad();
    EXPECT_EQ(nav()->stack(), QStringList{"SERIES_ENGLISH"});
    EXPECT_TRUE(app->drawers()->drawersEnabled());
}

// Back in front, the user on "Loading Data" doesn't wait for the retry's pause.
TEST_F(Splash, AnActivationSendsAWaitingSeriesRetryAtOnceUnderLoadingData)
{
    int loadings = 0;
    QObject context;
    Mirabind::database->addEventListener(TeskDB::SERIES_LOADING, &context, [&](const Event &) { ++loadings; });
    Mirabind::database->dispatchEvent(TeskDB::SERIES_LOAD_FAIL);
    // A positive value means that a retry is waiting, and -1 below means none. Without one
    // waiting, the activation would have nothing to send.
    ASSERT_GT(Mirabind::database->scheduledSeriesRetry(), 0);
    tracker.setActive(false);
    EXPECT_EQ(loadings, 0);
    tracker.setActive(true);
    EXPECT_EQ(loadings, 1) << "sent at once, not after the pause";
    EXPECT_EQ(Mirabind::database->scheduledSeriesRetry(), -1);
    settle();
    EXPECT_EQ(nav()->stack(), QStringList{"SPLASH"});
    EXPECT_EQ(splash()->status(), "LOADING DATA");

    // With no retry waiting, an activation sends nothing.
    tracker.setActive(false);
    tracker.setActive(true);
    EXPECT_EQ(loadings, 1);
}

// A failing refresh: the store's own listener answers the failure with a new load, whose
// "series_loading" comes while the splash is still up; then the splash closes, in one turn,
// with the transitions playing.
TEST_F(Splash, ShownAndHiddenWithinOneCallStaysConsistent)
{
    finishFirstLoad();
    // SetUp made transitions instant. They need a real duration here, or the splash would have
    // fully arrived before it is told to leave.
    nav()->setTransitionDuration(0.25);
    QObject context;
    bool relayed = false;
    Mirabind::database->addEventListener(TeskDB::SERIES_LOAD_FAIL, &context, [&](const Event &) { relayed = true; });
    Mirabind::database->dispatchEvent(TeskDB::SERIES_LOADING);
    Mirabind::database->dispatchEvent(TeskDB::SERIES_LOAD_FAIL);
    EXPECT_TRUE(relayed);
    // The stack is right at once, while the screens catch up during the transition; that is why
    // visibility is checked only after the navigator is no longer busy.
    EXPECT_EQ(nav()->stack(), QStringList{"SERIES_ENGLISH"});
    ASSERT_TRUE(testsupport::waitFor([&] { return !nav()->busy(); }));
    settle();
    EXPECT_EQ(visibleScreens(), QStringList{"SERIES_ENGLISH"});
    // A transition cut short could leave a screen visible but half faded or with a stale shown
    // flag, so visibility alone isn't enough.
    EXPECT_TRUE(nav()->getScreen("SERIES_ENGLISH")->shown());
    EXPECT_FALSE(splash()->shown());
    EXPECT_EQ(nav()->getScreen("SERIES_ENGLISH")->opacity(), 1);
    EXPECT_TRUE(app->drawers()->drawersEnabled());

    // The same with a pushed splash popped by the back key first: the later end finds none.
    app->showSplash("Loading Data");
    key(Qt::Key_Back);
    Mirabind::database->dispatchEvent(TeskDB::SERIES_LOADED);
    ASSERT_TRUE(testsupport::waitFor([&] { return !nav()->busy(); }));
    EXPECT_EQ(nav()->stack(), QStringList{"SERIES_ENGLISH"});
    EXPECT_EQ(visibleScreens(), QStringList{"SERIES_ENGLISH"});
}

TEST_F(Splash, AStatusSetBeforeItIsBuiltIsShownInCapitals)
{
    std::unique_ptr<ScreenSplash> fresh(ScreenSplash::create());
    ASSERT_TRUE(fresh);
    fresh->setStatus("Clearing Data");
    // This sets only the visual parent, so the unique_ptr still owns the item and deletes it when
    // the test ends.
    fresh->setParentItem(app);
    settle();
    QStringList texts;
    // An item without a text property answers with an invalid QVariant and is skipped. The
    // comparison below expects a single text, so a stray label would fail it as well.
    for (QQuickItem *item : fresh->findChildren<QQuickItem *>()) {
        if (const QVariant text = item->property("text"); text.isValid())
            texts << text.toString();
    }
    EXPECT_EQ(texts, QStringList{"CLEARING DATA"});
}

} // namespace
