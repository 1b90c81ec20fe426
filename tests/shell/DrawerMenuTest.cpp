#include "AppStateGuard.h"
#include "ShellFixture.h"

#include "objects/TeskUser.h"
#include "screens/TeskScreenWithMenu.h"
#include "ui/MainMenu.h"
#include "ui/MenuItemRenderer.h"
#include "ui/ScreenDrawers.h"
#include "utils/LocaleLang.h"

#include <QDir>
#include <QTest>

namespace {

class DrawerMenu : public ShellFixture
{
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        // Stored before the first load ends, because that is the moment the what's-new dialog is
        // offered, and these tests want nothing lying over the drawer.
        app->setApplicationData(Mirabind::SHOWN_WHATS_NEW + Mirabind::WHATS_NEW_LAST_UPDATED, true);
        finishFirstLoad();
    }
    MainMenu *menu() const { return app->mainMenu(); }
    QList<MenuItemRenderer *> rows() const
    {
        QList<MenuItemRenderer *> found = menu()->findChildren<MenuItemRenderer *>();
        // findChildren() promises no order by index, so the sort is what lets a test write
        // rows().at(1) for the row with index 1.
        std::sort(found.begin(), found.end(), [](auto *a, auto *b) { return a->index() < b->index(); });
        return found;
    }
    // Opens the drawer and waits until it has slid in.
    void openDrawer()
    {
        app->showMenu();
        // The menu's left edge reaches scene x 0 only at the end of the slide; a tap sent earlier
        // would aim at a row still moving. ASSERT_TRUE needs a void function and on a timeout
        // leaves this helper only.
        ASSERT_TRUE(testsupport::waitFor([&] { return menu()->mapToScene({0, 0}).x() == 0; }));
        settle();
    }
    QStringList choices;
};

TEST_F(DrawerMenu, TapsOnRowsHeaderAndButtons)
{
    QObject context;
    menu()->events()->addEventListener(MainMenu::CHANGE, &context, [&](const Event &e) {
        // An event without a screenID, or with an empty one, is recorded as an empty string. The
        // guest's header tap expects exactly that: one entry, but no screen named.
        choices << e.data.toMap().value("screenID").toString();
    });
    bool loginShown = false;
    struct Step
    {
        const char *what;
        std::function<void()> act;
        QStringList choices; // raised by this step
        QString screen;
        int selected;
        bool drawerOpen;
    };
    // The steps run in order and build on each other. The second row's tap leaves selection 1, so
    // tapping it again raises no CHANGE and leaves the drawer open. Settings then sets the
    // selection to -1, which is why the first row counts as a new choice afterwards.
    const Step steps[] = {
        {"at start the first row is selected", [] {}, {}, "SERIES_ENGLISH", 0, false},
        {"a tap on the second row", [&] { openDrawer(); tap(rows().at(1)); }, {"SERIES_JAPANESE"}, "SERIES_JAPANESE", 1, false},
        {"a tap on the selected row does nothing", [&] { openDrawer(); tap(rows().at(1)); }, {}, "SERIES_JAPANESE", 1, true},
        {"Settings clears the selection", [&] { menu()->onTapSettings(); }, {"SETTINGS"}, "SETTINGS", -1, false},
        {"so the first row chooses again", [&] { openDrawer(); tap(rows().at(0)); }, {"SERIES_ENGLISH"}, "SERIES_ENGLISH", 0, false},
        {"a guest's header tap: the sign-in dialog, the screen stays",
         [&] { openDrawer(); menu()->onTapUser(); settle(); loginShown = closeLoginDialog(); }, {""}, "SERIES_ENGLISH", -1, false},
        {"a signed-in user's header tap opens the account",
         [&] { signIn(); menu()->onTapUser(); }, {"MY_ACCOUNT"}, "MY_ACCOUNT", -1, false},
        {"About", [&] { menu()->onTapAbout(); }, {"ABOUT"}, "ABOUT", -1, false},
        {"the collection row", [&] { openDrawer(); tap(rows().at(3)); }, {"MY_COLLECTION"}, "MY_COLLECTION", 3, false},
        {"home by other means moves the highlight along", [&] { app->showHome(); }, {}, "SERIES_ENGLISH", 0, false},
        {"so the collection row works again", [&] { openDrawer(); tap(rows().at(3)); }, {"MY_COLLECTION"}, "MY_COLLECTION", 3, false},
        {"the header's menu button opens the drawer", [&] {
             static_cast<TeskScreenWithMenu *>(nav()->getScreen("MY_COLLECTION"))->getMenuBar()->onTapMenu();
         }, {}, "MY_COLLECTION", 3, true},
        {"a tap beside the drawer closes it", [&] { tap(QPointF(530, 480)); }, {}, "MY_COLLECTION", 3, false},
    };
    for (const Step &step : steps) {
        choices.clear();
        step.act();
        settle();
        EXPECT_EQ(choices, step.choices) << step.what;
        // A stack of exactly one entry shows that a drawer choice replaces what was there instead
        // of pushing onto it.
        EXPECT_EQ(nav()->stack(), QStringList{step.screen}) << step.what;
        EXPECT_EQ(menu()->selectedIndex(), step.selected) << step.what;
        // With a selection of -1 no row index matches, so the loop then demands that no row is
        // highlighted.
        for (MenuItemRenderer *row : rows())
            EXPECT_EQ(row->isSelected(), row->index() == step.selected) << step.what;
        EXPECT_EQ(app->isMenuOpen(), step.drawerOpen) << step.what;
        app->hideMenu();
    }
    EXPECT_TRUE(loginShown);
}

TEST_F(DrawerMenu, HeaderFollowsTheUserAndTheLanguage)
{
    const struct { const char *language; } languages[] = {{"en"}, {"ja"}, {"de"}};
    AppStateGuard state;
    for (const auto &l : languages) {
        state.setLanguage(l.language);
        Mirabind::user->clearUserData();
        EXPECT_EQ(menu()->username(), LocaleLang::localize("peekmenu.guest")) << l.language;
        EXPECT_EQ(menu()->subtext(), LocaleLang::localize("peekmenu.register_login")) << l.language;
        EXPECT_EQ(menu()->avatarSource(), "") << l.language;
        EXPECT_EQ(menu()->settingsLabel(), LocaleLang::localize("peekmenu.settings")) << l.language;
        EXPECT_EQ(menu()->aboutLabel(), LocaleLang::localize("peekmenu.about")) << l.language;
        settle();
        EXPECT_EQ(rows().at(2)->labelText(), LocaleLang::localize("peekmenu.code_scanner")) << l.language;
        Mirabind::user->setUserData({{"userid", 7}, {"username", "ash"}, {"avatar_url", "https://example.org/a.png"}}, "S1");
        EXPECT_EQ(menu()->username(), "ash") << l.language;
        EXPECT_EQ(menu()->subtext(), LocaleLang::localize("peekmenu.manage_account").toUpper()) << l.language;
        EXPECT_EQ(menu()->avatarSource(), "https://example.org/a.png") << l.language;
    }
}

TEST_F(DrawerMenu, ADragFromTheLeftEdgeOpensTheDrawerUnlessItIsSwitchedOff)
{
    auto drag = [&](int toX) {
        // The press lands 2 pixels from the edge and the moves follow in steps of 40: for 100 they
        // are 10, 50 and 90, for 400 they run from 10 to 370. The release happens at the target
        // itself.
        QTest::mousePress(window.get(), Qt::LeftButton, {}, QPoint(2, 400));
        for (int x = 10; x <= toX; x += 40)
            QTest::mouseMove(window.get(), QPoint(x, 400));
        QTest::mouseRelease(window.get(), Qt::LeftButton, {}, QPoint(toX, 400));
        settle();
    };
    drag(100);
    EXPECT_FALSE(app->isMenuOpen()) << "not far enough";
    // The same drag to 400 succeeds after enableMenu(), so it is the switch that stops this one
    // and not the distance.
    app->disableMenu();
    drag(400);
    EXPECT_FALSE(app->isMenuOpen()) << "switched off";
    app->enableMenu();
    drag(400);
    EXPECT_TRUE(app->isMenuOpen());
}

TEST_F(DrawerMenu, Gallery)
{
    auto save = [&](const QString &name) {
        settle();
        QDir().mkpath(MIRABIND_GALLERY_DIR);
        EXPECT_TRUE(window->grabWindow().save(QDir(MIRABIND_GALLERY_DIR).filePath(name + ".png")));
    };
    save("shell-series");
    openDrawer();
    save("shell-drawer-guest");
    signIn();
    save("shell-drawer-signed-in");
    app->hideMenu();
    // Waits for the drawer to finish sliding out, or part of it could still be in the splash
    // picture.
    ASSERT_TRUE(testsupport::waitFor([&] { return !menu()->isVisible(); }));
    app->showSplash("Loading Data");
    save("shell-splash");
    app->hideSplash();
    app->showToast("Collection synced");
    app->setShowLoading(true);
    save("shell-toast-loading");
}

} // namespace
