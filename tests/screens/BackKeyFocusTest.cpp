// The back key (Escape on the desktop) still reaches the root after the keyboard focus sat in a
// field that has gone: a dialog closed in any of its ways, or a screen left through the drawer.
#include "ScreensFixture.h"

#include "modals/ModalLogin.h"
#include "modals/TeskModalContainer.h"
#include "network/AMFLoader.h"
#include "network/AMFLoaderEvent.h"
#include "objects/TeskUser.h"
#include "platform/FakeSecureStore.h"
#include "platform/PlatformServices.h"
#include "screens/ScreenAccount.h"
#include "ui/MainMenu.h"
#include "modals/TeskAlert.h"
#include "ui/TeskMenuBar.h"
#include "utils/LocaleLang.h"

#include <functional>

using testsupport::waitFor;

namespace {

// Each test puts the focus into a text field, takes that field away and then presses Escape at the
// root. The exit question is the proof that the key was heard.
class BackKeyFocus : public ScreensFixture
{
protected:
    void SetUp() override
    {
        // In place before the base set-up, so whatever that starts already uses the fake store.
        PlatformServices::install(std::make_unique<FakeSecureStore>());
        ASSERT_NO_FATAL_FAILURE(ScreensFixture::SetUp());
        // An account made by another device, to sign in with.
        AMFLoader other(gateway->baseUrl(), 20);
        // Filled in by the callback below, so the set-up has to wait until it is set before
        // reading it.
        AMFLoaderEventPtr outcome;
        other.makeRequest("TeskUser.register", {userName, "holder@example.org", password},
                          [&](const AMFLoaderEventPtr &e) { outcome = e; });
        ASSERT_TRUE(waitFor([&] { return outcome != nullptr; }, 20000));
        ASSERT_TRUE(outcome->success);
        // Kept for the account test, which signs in from this answer without going through a
        // dialog. The dialog test uses the name and password instead.
        registered = outcome->params.toMap();
    }

    // Null when no dialog is up, and also when something else lies on top of it.
    ModalLogin *login() const { return qobject_cast<ModalLogin *>(app->popUpLayer()->topChild()); }
    bool idle() const { return !app->loadingShown(); }
    // Escape at the root asks to leave; the question is answered "Cancel".
    void expectExitPromptOnEscape(const char *after)
    {
        // With a pop-up still open, Escape would go to that and say nothing about the root.
        ASSERT_EQ(app->popUpLayer()->count(), 0) << after;
        key(Qt::Key_Escape);
        TeskAlert *alert = topAlert();
        if (!alert) {
            // Recorded without leaving the test, so one failing way of closing does not hide the
            // result of the ways after it.
            ADD_FAILURE() << "Escape does nothing " << after;
            // The next case starts from a root that hears the keys.
            app->forceActiveFocus();
            return;
        }
        EXPECT_EQ(alert->title(), "Exit application") << after;
        // "Cancel" keeps the app running and clears the question away, which the next case needs.
        alert->choose(int(alert->labels().indexOf("Cancel")));
        settle();
    }
    void openDrawer()
    {
        auto *screen = qobject_cast<TeskScreenWithMenu *>(navigator->getScreen(navigator->activeScreenID()));
        ASSERT_TRUE(screen);
        TeskMenuBar *bar = screen->getMenuBar();
        tap(bar, {bar->height() / 2, bar->height() / 2});
        // Later taps aim at items inside the drawer, so it must have stopped moving, with its left
        // edge at 0.
        ASSERT_TRUE(waitFor([&] { return app->mainMenu()->mapToScene({0, 0}).x() == 0; })) << "the drawer slides in";
    }

    const QString userName = QStringLiteral("holder_1");
    const QString password = QStringLiteral("a long pass");
    QVariantMap registered;
};

} // namespace

TEST_F(BackKeyFocus, EscapeAtTheRootAsksToLeaveAfterATypedInDialogClosesInAnyWay)
{
    using Close = std::function<void(ModalLogin *)>;
    struct Case
    {
        const char *what;
        Close close;
    };
    // The sign-in comes last because it changes the user for good; the cases before it need a
    // guest. The loop types the name each time, so that case adds just the password.
    const Case cases[] = {
        {"after Escape closed it", [&](ModalLogin *) { key(Qt::Key_Escape); }},
        {"after its cross closed it",
         [&](ModalLogin *dialog) {
             const QList<QQuickItem *> crosses = components(dialog, "TeskModalCloseButton");
             ASSERT_EQ(crosses.size(), 1);
             tap(crosses.first());
         }},
        {"after a tap on its backdrop closed it",
         [&](ModalLogin *dialog) {
             const QRectF panel = dialog->mapRectToScene(dialog->boundingRect());
             // Makes sure there is backdrop under the panel, since the tap goes 5 pixels above the
             // window's lower edge. In a window 800 high with the panel ending at 780, the gap is
             // 20 and the tap is at 795.
             ASSERT_GT(window->height() - panel.bottom(), 10);
             tap(app, {window->width() / 2.0, window->height() - 5.0});
         }},
        {"after a sign-in closed it",
         [&](ModalLogin *dialog) {
             typeInto(dialog, 1, password);
             tapButton(dialog, LocaleLang::localize("account.login"));
             ASSERT_TRUE(waitFor([&] { return Mirabind::user->loggedIn() && idle(); }, 15000));
             settle();
         }},
    };
    for (const Case &c : cases) {
        app->showLoginDialog();
        settle();
        ModalLogin *dialog = login();
        ASSERT_TRUE(dialog) << c.what;
        typeInto(dialog, 0, userName);
        // Shows that the field really held the focus. Otherwise the case would pass without
        // testing what happens when a focused field goes.
        ASSERT_EQ(dialog->username(), userName) << c.what << ": the field took the keys";
        ASSERT_NO_FATAL_FAILURE(c.close(dialog)) << c.what;
        // The dialog has to be gone and the navigator at rest, because a sign-in also changes the
        // screen underneath.
        ASSERT_TRUE(waitFor([&] { settle(); return !login() && !navigator->busy(); }, 5000)) << c.what;
        ASSERT_NO_FATAL_FAILURE(expectExitPromptOnEscape(c.what));
    }
    EXPECT_TRUE(Mirabind::user->loggedIn());
    // The sign-in replaced the root, so the last exit question was asked from the account screen
    // and not from the first one.
    EXPECT_EQ(navigator->stack(), QStringList{TeskScreen::SCREEN_ACCOUNT});
}

TEST_F(BackKeyFocus, EscapeAtTheRootAsksToLeaveAfterTypingOnTheAccountScreenAndLeavingThroughTheDrawer)
{
    // Signs in directly from the registration's answer, so no dialog has held the focus before and
    // the account field is the one under test.
    Mirabind::user->setUserData(registered.value("user").toMap(), registered.value("sessionid").toString());
    app->showAccount();
    settle();
    auto *account = qobject_cast<ScreenAccount *>(navigator->getScreen(TeskScreen::SCREEN_ACCOUNT));
    ASSERT_EQ(navigator->activeScreenID(), TeskScreen::SCREEN_ACCOUNT);
    typeInto(account, 1, "typed");
    ASSERT_EQ(account->password(), "typed");

    ASSERT_NO_FATAL_FAILURE(openDrawer());
    const QList<QQuickItem *> footer = components(app->mainMenu(), "MainMenuButton");
    ASSERT_EQ(footer.size(), 2);
    tap(footer.at(0));
    ASSERT_TRUE(waitFor([&] { settle(); return !app->isMenuOpen() && !navigator->busy(); }, 5000));
    // The stack holds the settings alone: the drawer put a new root in place, so Escape has no
    // screen to go back to and must ask to leave.
    ASSERT_EQ(navigator->stack(), QStringList{TeskScreen::SCREEN_SETTINGS});
    // Typed with no field chosen. If the old field still had the focus, its text would grow to
    // "typedmore".
    typeText("more");
    EXPECT_EQ(account->password(), "typed") << "keys went on into the field of a screen no longer shown";
    ASSERT_NO_FATAL_FAILURE(expectExitPromptOnEscape("after the account screen was left"));
}
