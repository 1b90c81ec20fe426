#include "ShellFixture.h"
#include "AppView.h"

#include "modals/TeskAlert.h"
#include "modals/TeskModal.h"
#include "modals/TeskModalContainer.h"
#include "objects/TeskCard.h"
#include "objects/TeskSeries.h"
#include "objects/TeskSet.h"
#include "screens/ScreenCardDetail.h"
#include "screens/ScreenSeriesDetail.h"
#include "screens/ScreenSetDetail.h"
#include "screens/ScreenTable.h"
#include "screens/TeskScreen.h"
#include "ui/base/AppContext.h"

#include <functional>

namespace {

class PlainDialog : public TeskModal
{
public:
    explicit PlainDialog(bool blockClose)
    {
        _blockClose = blockClose;
        testsupport::frameTestDialog(this, qmlEngine(Mirabind::instance));
    }
};

class Navigation : public ShellFixture
{
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        // Ends the splash, so each test starts with SERIES_ENGLISH as the only entry on the stack.
        finishFirstLoad();
    }
    // Asking for the screen also makes it if it has not been made yet, so this is no way to test
    // whether it exists.
    ScreenCardDetail *cardDetail() const { return qobject_cast<ScreenCardDetail *>(nav()->getScreen("CARD_DETAIL")); }

    // The detail screens are handed the addresses of these objects and must give the same pointers
    // back. As fixture members they outlive the test body, and gtest runs TearDown() before it
    // destroys them.
    TeskSeries series{QVariantMap{{"id", 1}, {"name", "Scarlet Skies"}}};
    TeskSet set{QVariantMap{{"id", 11}, {"name", "Paldea Sparks"}}};
    TeskCard card{QVariantMap{{"id", 101}, {"name", "Sprigatito"}, {"set_id", 11}}};
    TeskCard neighbour{QVariantMap{{"id", 102}, {"name", "Floragato"}, {"set_id", 11}}};
    QPointer<PlainDialog> dialog; // the pop-up layer owns it once shown
};

TEST_F(Navigation, ActionsAgainstTheStackAndWhatIsShown)
{
    using Action = std::function<void()>;
    bool loginShown = false;
    struct Step
    {
        const char *what;
        Action act;
        QStringList stack;
        bool drawerOpen;
        int popUps;
    };
    // Each step starts from the state the previous one left, so rows cannot be reordered or
    // dropped alone. In "back closes the dialog, nothing else" the drawer is opened with the
    // dialog up: one back key takes the pop-ups from 1 to 0 while drawerOpen stays true. The next
    // step therefore has to hide the drawer itself. Later, a stack of four screens shrinks to
    // SETTINGS alone after a drawer choice.
    const Step steps[] = {
        {"a series pushes its detail", [&] { app->showSeries(&series); }, {"SERIES_ENGLISH", "SERIES_DETAIL"}, false, 0},
        {"a set pushes its detail", [&] { app->showSet(&set); }, {"SERIES_ENGLISH", "SERIES_DETAIL", "SET_DETAIL"}, false, 0},
        {"a null card does nothing", [&] { app->showCard(nullptr); }, {"SERIES_ENGLISH", "SERIES_DETAIL", "SET_DETAIL"}, false, 0},
        {"a card pushes its detail", [&] { app->showCard(&card, {&card, &neighbour}); },
         {"SERIES_ENGLISH", "SERIES_DETAIL", "SET_DETAIL", "CARD_DETAIL"}, false, 0},
        {"the card detail leaves by its close", [&] { cardDetail()->events()->dispatchEvent("close"); },
         {"SERIES_ENGLISH", "SERIES_DETAIL", "SET_DETAIL"}, false, 0},
        {"a BACK of a screen not shown pops nothing", [&] { qobject_cast<TeskScreen *>(nav()->getScreen("SERIES_DETAIL"))->events()->dispatchEvent("BACK"); },
         {"SERIES_ENGLISH", "SERIES_DETAIL", "SET_DETAIL"}, false, 0},
        {"the set detail leaves by BACK", [&] { qobject_cast<TeskScreen *>(nav()->getScreen("SET_DETAIL"))->events()->dispatchEvent("BACK"); },
         {"SERIES_ENGLISH", "SERIES_DETAIL"}, false, 0},
        {"the drawer opens over a detail", [&] { app->showMenu(); }, {"SERIES_ENGLISH", "SERIES_DETAIL"}, true, 0},
        {"back closes the open drawer, the stack stays", [&] { key(Qt::Key_Back); }, {"SERIES_ENGLISH", "SERIES_DETAIL"}, false, 0},
        {"a dialog opens", [&] { dialog = new PlainDialog(false); app->showModal(dialog); },
         {"SERIES_ENGLISH", "SERIES_DETAIL"}, false, 1},
        {"back closes the dialog, nothing else", [&] { app->showMenu(); key(Qt::Key_Back); }, {"SERIES_ENGLISH", "SERIES_DETAIL"}, true, 0},
        {"a dialog that blocks closing", [&] { app->hideMenu(); dialog = new PlainDialog(true); app->showModal(dialog); },
         {"SERIES_ENGLISH", "SERIES_DETAIL"}, false, 1},
        {"back over it does nothing at all", [&] { app->showMenu(); key(Qt::Key_Back); }, {"SERIES_ENGLISH", "SERIES_DETAIL"}, true, 1},
        {"its own close still closes it", [&] { dialog->closeModal(false, true); app->hideMenu(); }, {"SERIES_ENGLISH", "SERIES_DETAIL"}, false, 0},
        {"an alert keeps the back key", [&] { app->showAlert("Hello"); key(Qt::Key_Back); }, {"SERIES_ENGLISH", "SERIES_DETAIL"}, false, 1},
        {"the alert answered, back pops the detail", [&] { topAlert()->chooseLast(); settle(); key(Qt::Key_Back); },
         {"SERIES_ENGLISH"}, false, 0},
        {"back on the root asks to exit", [&] { key(Qt::Key_Back); }, {"SERIES_ENGLISH"}, false, 1},
        {"back while it asks does nothing", [&] { key(Qt::Key_Back); }, {"SERIES_ENGLISH"}, false, 1},
        {"cancel stays", [&] { topAlert()->choose(1); }, {"SERIES_ENGLISH"}, false, 0},
        {"a drawer choice from a deep stack leaves only it",
         [&] { app->showSeries(&series); app->showSet(&set); app->showCard(&card); app->mainMenu()->onTapSettings(); },
         {"SETTINGS"}, false, 0},
        {"the home after a sign-out", [&] { app->showHome(); }, {"SERIES_ENGLISH"}, false, 0},
        {"the account for a guest: the sign-in dialog, the stack stays",
         [&] { app->showAccount(); settle(); loginShown = closeLoginDialog(); }, {"SERIES_ENGLISH"}, false, 0},
        {"the account for a signed-in user from the collection",
         [&] { signIn(); app->mainMenu()->selectIndex(3); app->showSeries(&series); app->showAccount(); }, {"MY_ACCOUNT"}, false, 0},
    };
    for (const Step &step : steps) {
        step.act();
        settle();
        EXPECT_EQ(nav()->stack(), step.stack) << step.what;
        // Only the top of the stack may be visible. last() needs a non-empty list, so a step must
        // name at least one screen.
        EXPECT_EQ(visibleScreens(), QStringList{step.stack.last()}) << step.what;
        EXPECT_TRUE(nav()->getScreen(step.stack.last())->shown()) << step.what;
        EXPECT_EQ(app->isMenuOpen(), step.drawerOpen) << step.what;
        // popUps is a yes-or-no value: two pop-ups at once would also count as 1.
        EXPECT_EQ(popUpCount() > 0 ? 1 : 0, step.popUps) << step.what;
    }
    EXPECT_TRUE(loginShown);
    // The table raises the exit prompt but answers it with choose(1), "Cancel", so the exit
    // handler must not have run.
    EXPECT_EQ(exits, 0);
}

// A screen or dialog without the context would stay silent: no alerts, no calls, no navigation.
TEST_F(Navigation, EveryScreenOfTheTableAndEveryDialogShownIsHandedTheApplicationsContext)
{
    // Without this check two null contexts would compare equal below and the test would pass for
    // nothing.
    ASSERT_TRUE(app->context());
    for (const ScreenRow &row : screenTable()) {
        // getScreen() makes the screens that have not been shown yet, so the loop also covers
        // those wired late.
        auto *screen = qobject_cast<TeskScreen *>(nav()->getScreen(row.id));
        ASSERT_TRUE(screen) << qPrintable(row.id);
        EXPECT_EQ(screen->context(), app->context()) << qPrintable(row.id);
    }
    dialog = new PlainDialog(false);
    // A new dialog has no context of its own; the check after showModal() then proves that showing
    // it is what hands the context over.
    EXPECT_FALSE(dialog->context());
    app->showModal(dialog);
    settle();
    EXPECT_EQ(dialog->context(), app->context());

    // What the context does is the application's own.
    app->context()->showSet(&set);
    settle();
    EXPECT_EQ(nav()->activeScreenID(), "SET_DETAIL");
    // Comparing addresses shows that the call through the context reached the screen with this
    // very set, not merely that a set detail opened.
    EXPECT_EQ(qobject_cast<ScreenSetDetail *>(nav()->getScreen("SET_DETAIL"))->set(), &set);
}

TEST_F(Navigation, TheStartMakesOnlyTheSplashAndTheSeriesListsTheOthersComeWiredWhenFirstAsked)
{
    const QStringList madeAtStart{TeskScreen::SCREEN_SPLASH, TeskScreen::SCREEN_SERIES_ENGLISH, TeskScreen::SCREEN_SERIES_JAPANESE};
    for (const QString &id : {TeskScreen::SCREEN_SPLASH, TeskScreen::SCREEN_SERIES_ENGLISH, TeskScreen::SCREEN_SERIES_JAPANESE,
                              TeskScreen::SCREEN_SERIES_DETAIL, TeskScreen::SCREEN_SET_DETAIL, TeskScreen::SCREEN_CARD_DETAIL,
                              TeskScreen::SCREEN_QR_SCANNER, TeskScreen::SCREEN_COLLECTION, TeskScreen::SCREEN_ACCOUNT,
                              TeskScreen::SCREEN_SETTINGS, TeskScreen::SCREEN_ABOUT}) {
        EXPECT_TRUE(nav()->hasScreen(id)) << qPrintable(id);
        // The loop asks hasScreen() and isScreenMade() only, because getScreen() would make the
        // screen and spoil the answer. The Japanese list is expected here although it has not been
        // shown.
        EXPECT_EQ(nav()->isScreenMade(id), madeAtStart.contains(id)) << qPrintable(id);
    }

    // Made on the drawer's choice, its own "peek_menu" opens the drawer as a screen made at start does.
    app->mainMenu()->onTapSettings();
    settle();
    // Must come before the getScreen() below, which would otherwise make the screen itself and
    // hide that the drawer's choice had not.
    ASSERT_TRUE(nav()->isScreenMade(TeskScreen::SCREEN_SETTINGS));
    EXPECT_EQ(nav()->stack(), QStringList{TeskScreen::SCREEN_SETTINGS});
    qobject_cast<TeskScreen *>(nav()->getScreen(TeskScreen::SCREEN_SETTINGS))->events()->dispatchEvent(TeskScreen::PEEK_MENU);
    settle();
    EXPECT_TRUE(app->isMenuOpen());
}

TEST_F(Navigation, TheExitPromptEndsTheApplicationOnExit)
{
    key(Qt::Key_Back);
    TeskAlert *alert = topAlert();
    // The pointer is used right after, so a missing prompt has to end the test here.
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "Exit application");
    EXPECT_EQ(alert->message(), "Are you sure you want to exit?");
    EXPECT_EQ(alert->labels(), (QStringList{"Exit", "Cancel"}));
    alert->chooseLast(); // the cross: "Cancel"
    settle();
    EXPECT_EQ(exits, 0);
    key(Qt::Key_Back);
    ASSERT_TRUE(topAlert());
    // Index 0 is the first label, "Exit". The application's exit handler then runs, which in this
    // fixture only raises the counter from 0 to 1.
    topAlert()->choose(0);
    settle();
    EXPECT_EQ(exits, 1);
}

TEST_F(Navigation, OnTheDesktopEscapeIsTheBackKey)
{
    app->showSeries(&series);
    app->showMenu();
    settle();
    // Three presses walk down the layers: the first shuts the drawer and keeps both screens, the
    // second pops the detail, the third finds only the root and asks to exit.
    key(Qt::Key_Escape);
    settle();
    EXPECT_FALSE(app->isMenuOpen());
    EXPECT_EQ(nav()->stack(), (QStringList{"SERIES_ENGLISH", "SERIES_DETAIL"}));
    key(Qt::Key_Escape);
    settle();
    EXPECT_EQ(nav()->stack(), QStringList{"SERIES_ENGLISH"});
    key(Qt::Key_Escape);
    ASSERT_TRUE(topAlert());
    EXPECT_EQ(topAlert()->title(), "Exit application");
    topAlert()->choose(0);
    settle();
    EXPECT_EQ(exits, 1);
}

TEST_F(Navigation, DetailScreensShowWhatTheyWereGiven)
{
    app->showSeries(&series);
    // Read without settle(): the object must be in place as soon as the show call returns.
    EXPECT_EQ(qobject_cast<ScreenSeriesDetail *>(nav()->getScreen("SERIES_DETAIL"))->series(), &series);
    app->showSet(&set);
    EXPECT_EQ(qobject_cast<ScreenSetDetail *>(nav()->getScreen("SET_DETAIL"))->set(), &set);
    app->showCard(&card, {&card, &neighbour});
    EXPECT_EQ(cardDetail()->card(), &card);
    // The list passed along, the card and its neighbour, fills the pager, hence 2.
    EXPECT_EQ(cardDetail()->pagerModel()->count(), 2);
    // Its close button leaves the detail.
    cardDetail()->onTapClose();
    settle();
    EXPECT_EQ(nav()->activeScreenID(), "SET_DETAIL");
}

TEST_F(Navigation, TransitionsCutShortStillEndWhereTheStackSays)
{
    // The fixture sets the duration to 0, so nothing could be cut short without this. The four
    // actions below follow each other with no wait between them. The stack grows to three with the
    // set, back drops the set, and the card takes its place as third entry.
    nav()->setTransitionDuration(0.25);
    app->showSeries(&series);
    app->showSet(&set);
    key(Qt::Key_Back);
    app->showCard(&card);
    settle();
    EXPECT_EQ(nav()->stack(), (QStringList{"SERIES_ENGLISH", "SERIES_DETAIL", "CARD_DETAIL"}));
    // The stack is already right while a transition still runs; what is visible and where it
    // stands can only be judged once the navigator is idle.
    ASSERT_TRUE(testsupport::waitFor([&] { return !nav()->busy(); }));
    EXPECT_EQ(visibleScreens(), QStringList{"CARD_DETAIL"});
    // A slide that was interrupted and never finished would leave the screen off its origin.
    EXPECT_EQ(nav()->getScreen("CARD_DETAIL")->position(), QPointF(0, 0));
}

} // namespace
