// One newcomer's path through the whole app against the development gateway, from the first start
// to the sign-out, through the drawer, with real taps, drags and keys on the offscreen window; then
// the same user on a second app. After each step only what that step shows is on the window: no
// dialog, alert, toast, loading overlay, drawer or splash left over, and one screen in view.
#include "ScreensFixture.h"

#include "AppView.h"

#include "core/AppConfig.h"
#include "core/TapSprite.h"
#include "modals/ModalCollectionSettings.h"
#include "modals/ModalLogin.h"
#include "modals/ModalResetCollection.h"
#include "modals/ModalScannerViewPort.h"
#include "modals/ModalSetValuation.h"
#include "modals/ModalWhatsNew.h"
#include "modals/TeskAlert.h"
#include "modals/TeskModalContainer.h"
#include "network/AMFLoader.h"
#include "network/AMFLoaderEvent.h"
#include "objects/QRStore.h"
#include "objects/TeskCard.h"
#include "objects/TeskCollection.h"
#include "objects/TeskDB.h"
#include "objects/TeskSeries.h"
#include "objects/TeskSet.h"
#include "objects/TeskUser.h"
#include "platform/FakeQRScanner.h"
#include "platform/FakeSecureStore.h"
#include "platform/PlatformServices.h"
#include "screens/ScreenAbout.h"
#include "screens/ScreenAccount.h"
#include "screens/ScreenCardDetail.h"
#include "screens/ScreenCollection.h"
#include "screens/ScreenQRCodes.h"
#include "screens/ScreenSeries.h"
#include "screens/ScreenSeriesDetail.h"
#include "screens/ScreenSetDetail.h"
#include "screens/ScreenSettings.h"
#include "screens/ScreenSplash.h"
#include "screens/SetCardFilter.h"
#include "screens/TeskScrollPane.h"
#include "ui/CardPriceHistoryPanel.h"
#include "ui/MainMenu.h"
#include "ui/MenuItemRenderer.h"
#include "ui/TeskMenuBar.h"
#include "ui/renderers/CardListThumbRenderer.h"
#include "ui/renderers/CardPriceListRenderer.h"
#include "ui/renderers/CollectionSeriesListRenderer.h"
#include "ui/renderers/CollectionSetListRenderer.h"
#include "ui/renderers/QRListRenderer.h"
#include "ui/renderers/SeriesListRenderer.h"
#include "ui/renderers/SetListRenderer.h"
#include "utils/LocaleLang.h"
#include "workers/TeskWorker.h"

#include <QDir>
#include <QFile>
#include <QTest>

using testsupport::waitFor;

namespace {

// Looks the key up at the moment of the call, so the same key gives a different text after the
// language changes. The settings step relies on this: it compares labels with tr() straight after
// a flag is tapped.
QString tr(const char *key)
{
    return LocaleLang::localize(QString::fromLatin1(key));
}

// The helpers that assert return void, because a fatal assertion in GoogleTest leaves just the
// function it stands in. Callers wrap them in ASSERT_NO_FATAL_FAILURE, otherwise the walk would go
// on from a step that failed.
class AppWalk : public ScreensFixture
{
protected:
    // Set in the constructor because GoogleTest runs that before SetUp, so the flag is in place
    // when the base set-up starts. The test begins by waiting for the what's new dialog.
    AppWalk() { whatsNewSeen = false; }

    void SetUp() override
    {
        // The fake store goes in ahead of the base set-up, so code that runs there already finds
        // it. startSecondApp() keeps the same order with a fresh store.
        PlatformServices::install(std::make_unique<FakeSecureStore>());
        ASSERT_NO_FATAL_FAILURE(ScreensFixture::SetUp());
        // Comes after the base set-up because the database has to exist by then. The delay belongs
        // to this collection object, which is why startSecondApp() sets it again.
        Mirabind::database->collection()->setWriteDelay(0);
    }

    template <typename T>
    T *screen(const QString &id) const
    {
        // The cast gives null when the id leads to a screen of another type, so a wrong pairing of
        // id and type shows up as a null pointer.
        return qobject_cast<T *>(navigator->getScreen(id));
    }
    TeskScreenWithMenu *active() const { return qobject_cast<TeskScreenWithMenu *>(navigator->getScreen(navigator->activeScreenID())); }
    template <typename T>
    T *topPopUp() const
    {
        // Looks at the topmost pop-up alone: a dialog with an alert above it comes back as null
        // here. shownDialog() finds such a dialog.
        return qobject_cast<T *>(app->popUpLayer()->topChild());
    }
    template <typename T>
    T *shownDialog() const
    {
        // Goes through the whole pop-up layer and takes the first match, so a dialog lying under
        // an alert is found too. The valuation step needs this, as its disclaimer covers the
        // dialog.
        for (QQuickItem *item : app->popUpLayer()->children()) {
            if (auto *dialog = qobject_cast<T *>(item))
                return dialog;
        }
        return nullptr;
    }
    // Items of a type that lie on the window.
    template <typename T>
    QList<T *> onWindow(QQuickItem *root)
    {
        QList<T *> found;
        for (T *item : itemsOf<T>(root)) {
            const QRectF rect = item->mapRectToScene(item->boundingRect());
            // Sideways, an item must reach more than one pixel into the window; up and down, any
            // overlap counts. In a window 400 wide, an item whose left edge is at 399 is left out
            // and one at 398 is kept. Visibility and opacity are not looked at.
            if (rect.right() > 1 && rect.left() < window->width() - 1 && rect.bottom() > 0 && rect.top() < window->height())
                found << item;
        }
        return found;
    }
    void answerAlert(const QString &title, const QString &label)
    {
        // Waits for any alert first and compares the title afterwards, so an unexpected alert
        // fails the step instead of being answered by mistake.
        ASSERT_TRUE(waitFor([&] { return topAlert() != nullptr; }, 10000)) << title.toStdString();
        TeskAlert *alert = topAlert();
        ASSERT_EQ(alert->title(), title);
        // Checked before indexOf(), which would give -1 for a missing label and hand choose() an
        // index that matches no button.
        ASSERT_TRUE(alert->labels().contains(label)) << label.toStdString();
        alert->choose(int(alert->labels().indexOf(label)));
        settle();
    }
    void pause(int ms)
    {
        // The condition is false on purpose, so the wait runs for its full time while settle()
        // keeps being called. It serves where a movement has to finish and no state is polled for
        // its end.
        waitFor([&] { settle(); return false; }, ms);
    }
    bool idle() const { return !app->loadingShown(); }

    // Nothing but the screen: no pop-up of any kind, no overlay, drawer or splash, and the
    // other screens out of view.
    void expectOnlyScreen(const QString &id)
    {
        // Closing a pop-up or changing a screen may take several passes, so these conditions are
        // polled for up to ten seconds. The checks below then look once at a window that has come
        // to rest.
        ASSERT_TRUE(waitFor([&] { settle(); return !navigator->busy() && app->popUpLayer()->count() == 0 && idle(); }, 10000))
            << "left on the window over " << id.toStdString() << ": " << app->popUpLayer()->count() << " pop-ups";
        EXPECT_EQ(navigator->activeScreenID(), id);
        EXPECT_FALSE(app->isMenuOpen());
        EXPECT_TRUE(drawerOffWindow()) << "the drawer at " << app->mainMenu()->mapToScene({0, 0}).x();
        EXPECT_FALSE(app->splash() && app->splash()->isVisible());
        for (const QString &other : navigator->stack()) {
            OrvendiScreen *screen = navigator->getScreen(other);
            // A screen on the stack may be hidden by its flag, by zero opacity or by lying outside
            // the window. With a window 400 by 800, one moved to x = -400 ends exactly at 0 and
            // does not intersect, as touching edges do not count.
            const bool inView = screen->isVisible() && screen->opacity() > 0
                && screen->mapRectToScene(screen->boundingRect()).intersects(QRectF(0, 0, window->width(), window->height()));
            // Works in both directions: the named screen has to be in view, and the others on the
            // stack must not be.
            EXPECT_EQ(inView, other == id) << other.toStdString() << " over " << id.toStdString();
        }
        // Screens off the stack are held to a stricter rule: they may not be visible at all, even
        // outside the window. A null screen passes.
        for (const QString &other : allScreens) {
            if (!navigator->stack().contains(other)) {
                OrvendiScreen *screen = navigator->getScreen(other);
                EXPECT_FALSE(screen && screen->isVisible()) << other.toStdString() << " shows off the stack";
            }
        }
    }

    // The drawer, opened by the active screen's menu button.
    void openDrawer()
    {
        TeskMenuBar *bar = active()->getMenuBar();
        ASSERT_TRUE(bar);
        // Treats the menu button as a square at the left end of the bar: with a bar 50 high the
        // tap lands at (25, 25).
        tap(bar, {bar->height() / 2, bar->height() / 2});
        // The drawer has arrived when its left edge is at scene x 0. Tapping a row earlier would
        // aim at a place the row is still moving through.
        ASSERT_TRUE(waitFor([&] { return app->mainMenu()->mapToScene({0, 0}).x() == 0; })) << "the drawer slides in";
        settle();
    }
    bool drawerOffWindow() const
    {
        MainMenu *menu = app->mainMenu();
        // Hidden counts as off, and so does a right edge at or left of 0. A drawer 300 wide is off
        // at x = -300, but at -299 one pixel still shows.
        return !menu->isVisible() || menu->mapRectToScene(menu->boundingRect()).right() <= 0;
    }
    void waitDrawerGone()
    {
        // The open flag alone is not enough, since the drawer may still be sliding and the
        // navigator still changing screens. All three have to settle before the next tap.
        ASSERT_TRUE(waitFor([&] { settle(); return !app->isMenuOpen() && !navigator->busy() && drawerOffWindow(); }, 5000))
            << "the drawer stays at " << app->mainMenu()->mapToScene({0, 0}).x();
    }
    void chooseRow(int index, const QString &expected)
    {
        ASSERT_NO_FATAL_FAILURE(openDrawer());
        QList<MenuItemRenderer *> rows = app->mainMenu()->findChildren<MenuItemRenderer *>();
        // findChildren() follows the object tree, which need not match the order on the window.
        // Sorting by index() makes rows.at(index) the row the caller means.
        std::sort(rows.begin(), rows.end(), [](auto *a, auto *b) { return a->index() < b->index(); });
        // Guards the at() below, which needs an index inside the list, and catches a row added to
        // or dropped from the menu.
        ASSERT_EQ(rows.size(), 4);
        tap(rows.at(index));
        ASSERT_NO_FATAL_FAILURE(waitDrawerGone());
        ASSERT_EQ(navigator->activeScreenID(), expected);
    }
    // Settings (0) or About (1) at the drawer's foot.
    void chooseFooter(int index, const QString &expected)
    {
        ASSERT_NO_FATAL_FAILURE(openDrawer());
        // These are found by component name and, unlike the rows, are not sorted. The index
        // follows the order in which components() returns them.
        const QList<QQuickItem *> buttons = components(app->mainMenu(), "MainMenuButton");
        ASSERT_EQ(buttons.size(), 2);
        tap(buttons.at(index));
        ASSERT_NO_FATAL_FAILURE(waitDrawerGone());
        ASSERT_EQ(navigator->activeScreenID(), expected);
    }
    // The drawer's header: the sign-in dialog for a guest, the account screen once signed in.
    void tapDrawerHeader()
    {
        ASSERT_NO_FATAL_FAILURE(openDrawer());
        const qreal gap = std::round(0.05 * BaseApplication::stageWidth);
        // The header has no item to ask for here, so its middle is worked out from the stage: half
        // a gap, the system bar, then half the header's height. For a stage of 400 by 800 and a
        // system bar of 20, that is 10 + 20 + 28 = 58.
        const qreal y = 0.5 * gap + BaseApplication::OSMenuHeight + std::round(0.07 * BaseApplication::stageHeight) / 2;
        // Returns without waiting for the drawer to leave, because callers look for the dialog
        // first or have their own check to make. They call waitDrawerGone() themselves.
        tap(app->mainMenu(), {Mirabind::MENU_WIDTH / 2, y});
    }
    // Sent as a key press and not as a call to the navigator, so each use also shows that the
    // keyboard focus is where the key can be heard.
    void back() { key(Qt::Key_Escape); }

    // The set screen's places, from its lengths.
    QPointF filterButton(ScreenSetDetail *set, int index) const
    {
        const qreal cw = set->getContentWidth();
        const qreal barHeight = std::floor(Mirabind::STAGE_HEIGHT_PROPORTIONAL * 0.045 + 0.5);
        // Index 1 sits in the middle and its neighbours are 30 percent of the content width away.
        // For a width of 400 the step is 120, so indexes 0, 1 and 2 lie at x = 80, 200 and 320.
        return {cw / 2 + (index - 1) * std::floor(cw * 0.3 + 0.5), set->topInset() + set->containerY() + barHeight / 2};
    }
    QPointF infoTile(ScreenSetDetail *set, int index) const
    {
        const qreal cw = set->getContentWidth();
        const qreal s = BaseApplication::stageWidth;
        const qreal bar = std::floor(Mirabind::STAGE_HEIGHT_PROPORTIONAL * 0.09 + 0.5);
        // The strip of tiles ends half a menu bar above the starting position, so its middle is
        // another half strip further up. The floor of x + 0.5 rounds to whole pixels.
        const qreal y = set->topInset() + set->startingYPosition() - std::floor(Mirabind::MENUBAR_HEIGHT * 0.5 + 0.5) - bar / 2;
        // Here index 2 is the middle tile, and one step is a tile plus its gap. With stage and
        // content both 400 wide, the step is 60 + 12 = 72, which puts tile 3 at x = 272 and tile 4
        // at 344.
        return {cw / 2 + (index - 2) * (std::floor(s * 0.15 + 0.5) + std::floor(s * 0.03 + 0.5)), y};
    }
    QList<TeskCard *> inView(ScreenSetDetail *set) const
    {
        // These are the cards the current filter lets through, whether or not their tiles lie on
        // the window; onWindow() answers that other question. Raw pointers allow a direct
        // comparison with the lists the test keeps.
        QList<TeskCard *> cards;
        for (const auto &card : set->cardsInView())
            cards << card.data();
        return cards;
    }
    // What the server holds for the user, asked by another device of its own.
    QList<qint64> serverCollection(const QString &name, const QString &password)
    {
        // A loader with its own device id and its own login, so the answer comes from the server
        // and not from anything the app under test holds in memory.
        AMFLoader device(gateway->baseUrl(), 20);
        device.addHeader("deviceID", "DEVICE-OTHER");
        const auto call = [&](const QString &method, const QVariantList &args) {
            AMFLoaderEventPtr outcome;
            device.makeRequest(method, args, [&](const AMFLoaderEventPtr &e) { outcome = e; });
            // The request answers later through the callback, so the call blocks here until the
            // outcome is set. EXPECT is used because a fatal assertion cannot stand in a function
            // that returns a value; a failure goes on as an empty map.
            EXPECT_TRUE(waitFor([&] { return outcome != nullptr; }, 20000)) << method.toStdString();
            return outcome && outcome->success ? outcome->params.toMap() : QVariantMap();
        };
        const QVariantMap login = call("TeskUser.login", {name, password});
        // Has to follow the login, because the header carries the session id that the login
        // returned. The next call is made under that session.
        device.addHeader("app", Mirabind::appHeader(true, login.value("sessionid").toString()));
        QList<qint64> ids;
        // Sends two empty lists and 0, so this device reports no cards of its own and reads what
        // comes back as newly added.
        for (const QVariant &id : call("TeskUser.updateCollection", {QVariantList{}, QVariantList{}, 0}).value("newlyAddedCards").toList())
            ids << id.toLongLong();
        // Sorted because the test compares this list with its own sorted ids, and QList equality
        // depends on order.
        std::sort(ids.begin(), ids.end());
        return ids;
    }

    // The second app: the same gateway, a device of its own with an empty storage.
    void startSecondApp()
    {
        // The first app is stopped before the storage directory and the secure store are swapped,
        // so it cannot go on working with the second one's. Both swaps and the gateway setting are
        // done before the new app starts.
        testsupport::stopAppView(engine, window, app);
        AppConfig::instance().setStorageDir(storage.file("second-app"));
        AppConfig::instance().setValue(QStringLiteral("gateway"), gateway->baseUrl());
        PlatformServices::install(std::make_unique<FakeSecureStore>());
        ASSERT_NO_FATAL_FAILURE(testsupport::startAppView(tracker, engine, window, app, true));
        // Asks app->navigator() because the fixture's own navigator pointer still belongs to the
        // stopped app until the next statement.
        ASSERT_TRUE(waitFor([&] { return app->navigator()->stack() == QStringList{TeskScreen::SCREEN_SERIES_ENGLISH}; }, 30000));
        // Pointers taken from the first app do not carry over. The navigator is renewed here; a
        // screen has to be fetched again with screen() before it is used.
        navigator = app->navigator();
        navigator->setTransitionDuration(0);
        Mirabind::database->collection()->setWriteDelay(0);
        settle();
    }

    void signInThroughDialog(const QString &name, const QString &password)
    {
        ASSERT_NO_FATAL_FAILURE(tapDrawerHeader());
        // Fetched while the drawer is still sliding out, so the sign-in dialog is expected to be
        // up as soon as the tap has been handled.
        auto *login = topPopUp<ModalLogin>();
        ASSERT_TRUE(login) << "the guest header opens the sign-in dialog";
        ASSERT_NO_FATAL_FAILURE(waitDrawerGone());
        typeInto(login, 0, name);
        typeInto(login, 1, password);
        tapButton(login, tr("account.login"));
        // Being signed in and having the collection are separate things: this waits for the user
        // and the loading overlay, and the caller waits for the cards.
        ASSERT_TRUE(waitFor([&] { return Mirabind::user->loggedIn() && idle(); }, 15000));
        settle();
    }

    void signOutFromAccount()
    {
        ASSERT_NO_FATAL_FAILURE(tapDrawerHeader());
        ASSERT_NO_FATAL_FAILURE(waitDrawerGone());
        // For a signed-in user the header leads to a screen and not to a dialog, so a guest who
        // got this far would stop here.
        ASSERT_EQ(navigator->activeScreenID(), TeskScreen::SCREEN_ACCOUNT);
        auto *account = screen<ScreenAccount>(TeskScreen::SCREEN_ACCOUNT);
        TeskMenuBar *bar = account->getMenuBar();
        // The sign-out button is taken as a square at the right end of the bar: in a bar of 400 by
        // 50 the tap lands at (375, 25).
        tap(bar, {bar->width() - bar->height() / 2, bar->height() / 2});
        ASSERT_NO_FATAL_FAILURE(answerAlert(tr("account.sign_out") + "?", tr("account.sign_out")));
        ASSERT_TRUE(waitFor([&] { return !Mirabind::user->loggedIn() && idle(); }, 15000));
        settle();
    }

    // expectOnlyScreen() uses this list to find screens that show although they are off the stack.
    // A screen missing from it is checked there just while it is on the stack.
    const QStringList allScreens = {TeskScreen::SCREEN_SERIES_ENGLISH, TeskScreen::SCREEN_SERIES_JAPANESE,
                                    TeskScreen::SCREEN_SERIES_DETAIL,  TeskScreen::SCREEN_SET_DETAIL,
                                    TeskScreen::SCREEN_CARD_DETAIL,    TeskScreen::SCREEN_QR_SCANNER,
                                    TeskScreen::SCREEN_COLLECTION,     TeskScreen::SCREEN_ACCOUNT,
                                    TeskScreen::SCREEN_SETTINGS,       TeskScreen::SCREEN_ABOUT};
    // The same name and password serve the sign-up, the server query and the sign-in on the second
    // app, so the three have to agree.
    const QString userName = QStringLiteral("walker_1");
    const QString password = QStringLiteral("a long walk");
};

} // namespace

// One long test because the steps feed each other: the three cards ticked as a guest are the ones
// filtered, valued, uploaded at sign-up, counted in the collection and found again on the second
// app. The order of the steps therefore matters.
TEST_F(AppWalk, ANewcomerWalksEveryScreenAndDialogFromTheDrawerThenMeetsTheCollectionOnASecondApp)
{
    // Every screen of the table is a real one.
    for (const QString &id : allScreens) {
        OrvendiScreen *built = navigator->getScreen(id);
        ASSERT_TRUE(built) << id.toStdString();
        EXPECT_EQ(qobject_cast<TeskScreen *>(built)->screenID(), id);
    }

    // The first start: the splash has gone and what's new is offered once.
    ASSERT_TRUE(waitFor([&] { return topPopUp<ModalWhatsNew>() != nullptr; }, 10000));
    ModalWhatsNew *whatsNew = topPopUp<ModalWhatsNew>();
    EXPECT_EQ(whatsNew->currentPage(), 0);
    // The dialog is left to finish loading before the back key closes it, so the step covers its
    // content as well as its opening.
    ASSERT_TRUE(waitFor([&] { return whatsNew->isLoaded(); }, 10000));
    back();
    ASSERT_NO_FATAL_FAILURE(expectOnlyScreen(TeskScreen::SCREEN_SERIES_ENGLISH));

    // The English series, as the store holds them, with the totals the list gave them.
    const QList<TeskSeries *> series = Mirabind::database->getSeries(TeskDB::LANGUAGE_ENGLISH);
    ASSERT_GE(series.size(), 2);
    // Copied now as plain numbers, because the collection step later loads the full catalogue and
    // then compares each series' card_count with these.
    QList<double> listedTotals;
    for (TeskSeries *s : series)
        listedTotals << s->card_count;
    EXPECT_GT(listedTotals.first(), 0);
    QList<SeriesListRenderer *> seriesRows = onWindow<SeriesListRenderer>(english);
    ASSERT_FALSE(seriesRows.isEmpty());
    EXPECT_EQ(seriesRows.first()->labelText(), series.first()->name);

    // A series opens its sets; a set its cards.
    tap(seriesRows.first());
    ASSERT_NO_FATAL_FAILURE(expectOnlyScreen(TeskScreen::SCREEN_SERIES_DETAIL));
    EXPECT_EQ(detail->series(), series.first());
    const QList<SetListRenderer *> setTiles = onWindow<SetListRenderer>(detail);
    ASSERT_FALSE(setTiles.isEmpty());
    // Kept as a pointer to the very object: the collection step later looks for a row whose set is
    // this same one.
    TeskSet *set = setTiles.first()->teskSet();
    tap(setTiles.first());
    auto *setDetail = screen<ScreenSetDetail>(TeskScreen::SCREEN_SET_DETAIL);
    // The screen opens before its cards are there, so the step waits until loading has ended and
    // the model has rows.
    ASSERT_TRUE(waitFor([&] { return !setDetail->loading() && setDetail->cardsModel()->count() > 0; }, 20000));
    ASSERT_NO_FATAL_FAILURE(expectOnlyScreen(TeskScreen::SCREEN_SET_DETAIL));
    EXPECT_EQ(setDetail->set(), set);
    const QList<TeskCard *> cards = set->cards();
    // Four is the least the walk can do with: tiles 0, 1 and 3 get ticked and tile 2 stays free.
    ASSERT_GE(cards.size(), 4);

    // Three ticks; the first brings the guest's caution, answered "OK".
    QList<CardListThumbRenderer *> tiles = onWindow<CardListThumbRenderer>(setDetail);
    ASSERT_GE(tiles.size(), 4);
    // Leaves a gap at tile 2, so the Have filter has to pick cards out and cannot pass by showing
    // the first three. The cards are remembered and not the tiles, because the tiles are fetched
    // afresh after filtering.
    const QList<TeskCard *> ticked = {tiles[0]->card(), tiles[1]->card(), tiles[3]->card()};
    tap(tiles[0]->btnCheck());
    ASSERT_NO_FATAL_FAILURE(answerAlert(tr("carddetail.collection_local_warning_title"),
                                        tr("carddetail.collection_local_affirmative")));
    // No alert is answered for the second and third tick. If the caution came again,
    // expectOnlyScreen() below would find it on the window.
    tap(tiles[1]->btnCheck());
    tap(tiles[3]->btnCheck());
    for (TeskCard *card : ticked)
        EXPECT_TRUE(card->in_collection());
    ASSERT_NO_FATAL_FAILURE(expectOnlyScreen(TeskScreen::SCREEN_SET_DETAIL));

    // Have, Need, All.
    tap(app, filterButton(setDetail, SetCardFilter::Have));
    // List equality also checks the order: the filter has to keep the cards in the order the tiles
    // had.
    EXPECT_EQ(inView(setDetail), ticked);
    EXPECT_EQ(onWindow<CardListThumbRenderer>(setDetail).size(), 3);
    tap(app, filterButton(setDetail, SetCardFilter::Need));
    // Together with the loop below, this shows that Need is the exact remainder: of 10 cards with
    // 3 ticked, 7 are left and none of them is a ticked one.
    EXPECT_EQ(inView(setDetail).size(), cards.size() - 3);
    for (TeskCard *card : inView(setDetail))
        EXPECT_FALSE(ticked.contains(card));
    tap(app, filterButton(setDetail, SetCardFilter::All));
    EXPECT_EQ(inView(setDetail).size(), cards.size());

    // The collection tile opens the counting settings; the back key closes them.
    tap(app, infoTile(setDetail, 3));
    ASSERT_TRUE(topPopUp<ModalCollectionSettings>());
    back();
    ASSERT_NO_FATAL_FAILURE(expectOnlyScreen(TeskScreen::SCREEN_SET_DETAIL));

    // A card opens large; its prices, and a source's history over the page.
    tiles = onWindow<CardListThumbRenderer>(setDetail);
    TeskCard *opened = tiles[2]->card();
    // The point must miss the tile's check button, or the tap would tick the card instead of
    // opening it. On a tile of 100 by 140 it is (50, 84).
    tap(tiles[2], {tiles[2]->width() / 2, tiles[2]->height() * 0.6});
    auto *cardDetail = screen<ScreenCardDetail>(TeskScreen::SCREEN_CARD_DETAIL);
    ASSERT_EQ(navigator->activeScreenID(), TeskScreen::SCREEN_CARD_DETAIL);
    EXPECT_EQ(cardDetail->card(), opened);
    // The guide is dealt with only if it shows. It would take the taps meant for the card, so it
    // is tapped away first and given time to go.
    if (cardDetail->swipeGuideVisible()) {
        tap(cardDetail, {cardDetail->width() / 2, cardDetail->height() / 2});
        ASSERT_TRUE(waitFor([&] { return !cardDetail->swipeGuideVisible(); }));
        pause(300);
    }
    ASSERT_NO_FATAL_FAILURE(expectOnlyScreen(TeskScreen::SCREEN_CARD_DETAIL));
    // prices() is an optional and is dereferenced below to count the rows, so it has to hold a
    // value by then.
    ASSERT_TRUE(waitFor([&] { return opened->prices().has_value() && !cardDetail->priceLoading(); }, 10000));
    const qreal drawerTop = cardDetail->pagerTop() + cardDetail->pagerHeight() + cardDetail->drawerOffset();
    // Aims at the handle of the price drawer, just under its top edge. With the edge at 550 and a
    // menu bar of 50, the tap is at 550 + 12.5 + 5 = 567.5.
    tap(cardDetail, {window->width() / 2.0, drawerTop + std::round(0.5 * Mirabind::MENUBAR_HEIGHT) / 2 + 5});
    ASSERT_TRUE(waitFor([&] { return cardDetail->isDrawerOpen(); }, 2000));
    pause(400);
    const QList<CardPriceListRenderer *> priceRows = onWindow<CardPriceListRenderer>(cardDetail);
    // Counting the rows on the window, and not all that exist, shows that the opened drawer brings
    // every price into view.
    ASSERT_EQ(priceRows.size(), opened->prices()->size());
    CardPriceHistoryPanel *history = cardDetail->priceHistoryPanel();
    ASSERT_TRUE(history);
    // The history button is taken as a square at the right end of the row: in a row of 300 by 40
    // the tap lands at (280, 20).
    tap(priceRows[0], {priceRows[0]->width() - priceRows[0]->height() / 2, priceRows[0]->height() / 2});
    EXPECT_TRUE(history->isUp());
    ASSERT_TRUE(waitFor([&] { return !history->loading() && history->historyModel()->count() > 0; }, 10000));
    EXPECT_TRUE(history->highText().startsWith("$"));
    pause(400);
    // The panel's close button slides it down; the back key closes the card.
    tap(history, {history->width() - 0.25 * Mirabind::MENUBAR_HEIGHT, 0.32 * Mirabind::MENUBAR_HEIGHT});
    pause(400);
    EXPECT_FALSE(history->isUp());
    // Closing the panel must not close the card beneath it as well. That takes the separate back
    // key below.
    EXPECT_EQ(navigator->activeScreenID(), TeskScreen::SCREEN_CARD_DETAIL);
    back();
    ASSERT_NO_FATAL_FAILURE(expectOnlyScreen(TeskScreen::SCREEN_SET_DETAIL));

    // The value tile: the disclaimer, then the valuation of the owned cards.
    tap(app, infoTile(setDetail, 4));
    // Needs shownDialog(), as the disclaimer lies above the dialog and topPopUp() would give null.
    auto *valuation = shownDialog<ModalSetValuation>();
    // The button label is read from the alert itself, before answerAlert() starts to wait, so the
    // disclaimer has to be up when the tap returns.
    ASSERT_NO_FATAL_FAILURE(answerAlert(ModalSetValuation::DISCLAIMER_TITLE, topAlert() ? topAlert()->labels().value(0) : QString()));
    // This second alert depends on the data the valuation finds, so it is answered when it comes
    // and not demanded.
    if (TeskAlert *noData = topAlert(); noData && noData->title() == ModalSetValuation::NO_DATA_TITLE) {
        ASSERT_NO_FATAL_FAILURE(answerAlert(ModalSetValuation::NO_DATA_TITLE, noData->labels().value(0)));
    }
    ASSERT_TRUE(valuation);
    ASSERT_TRUE(waitFor([&] { return valuation->valuesModel()->count() > 0 && idle(); }, 20000));
    EXPECT_TRUE(valuation->averageText().startsWith("$"));
    // A dollar sign alone would also fit an empty sum; this shows that real prices went into the
    // average.
    EXPECT_NE(valuation->averageText(), "$0.00");
    back();
    ASSERT_NO_FATAL_FAILURE(expectOnlyScreen(TeskScreen::SCREEN_SET_DETAIL));

    // Back through the series to the list; the drawer leads to the Japanese series.
    back();
    ASSERT_NO_FATAL_FAILURE(expectOnlyScreen(TeskScreen::SCREEN_SERIES_DETAIL));
    back();
    ASSERT_NO_FATAL_FAILURE(expectOnlyScreen(TeskScreen::SCREEN_SERIES_ENGLISH));
    ASSERT_NO_FATAL_FAILURE(chooseRow(1, TeskScreen::SCREEN_SERIES_JAPANESE));
    ASSERT_NO_FATAL_FAILURE(expectOnlyScreen(TeskScreen::SCREEN_SERIES_JAPANESE));
    EXPECT_FALSE(onWindow<SeriesListRenderer>(japanese).isEmpty());

    // The code scanner: its camera button opens the scanner, a code read lands in the list.
    ASSERT_NO_FATAL_FAILURE(chooseRow(2, TeskScreen::SCREEN_QR_SCANNER));
    ASSERT_NO_FATAL_FAILURE(expectOnlyScreen(TeskScreen::SCREEN_QR_SCANNER));
    auto *codes = screen<ScreenQRCodes>(TeskScreen::SCREEN_QR_SCANNER);
    EXPECT_TRUE(itemsOf<QRListRenderer>(codes).isEmpty());
    // The cast is unchecked and holds as long as the installed scanner is the fake one. It lets
    // the test hand in a code without a camera.
    auto *scanner = static_cast<FakeQRScanner *>(&PlatformServices::qrScanner());
    TeskMenuBar *codesBar = codes->getMenuBar();
    tap(codesBar, {codesBar->width() - codesBar->height() / 2, codesBar->height() / 2});
    ModalScannerViewPort *viewPort = topPopUp<ModalScannerViewPort>();
    ASSERT_TRUE(viewPort);
    // The camera has to be running before a code is handed in, as read() reports whether the code
    // was taken.
    ASSERT_TRUE(waitFor([&] { return scanner->isScanning(); }, 5000));
    ASSERT_TRUE(scanner->read("walk-0001"));
    settle();
    EXPECT_EQ(viewPort->codeText(), "walk-0001");
    back();
    ASSERT_NO_FATAL_FAILURE(expectOnlyScreen(TeskScreen::SCREEN_QR_SCANNER));
    EXPECT_FALSE(scanner->isScanning());
    const QList<QRListRenderer *> codeRows = itemsOf<QRListRenderer>(codes);
    ASSERT_EQ(codeRows.size(), 1);
    // The view port shows the code as it was read, while the list holds it in capitals:
    // "walk-0001" becomes "WALK-0001".
    EXPECT_EQ(codeRows.first()->codeText(), "WALK-0001");

    // Sign up through the drawer's guest header; the guest's ticks go up to the server.
    ASSERT_FALSE(Mirabind::user->loggedIn());
    ASSERT_NO_FATAL_FAILURE(tapDrawerHeader());
    auto *login = topPopUp<ModalLogin>();
    ASSERT_TRUE(login);
    ASSERT_NO_FATAL_FAILURE(waitDrawerGone());
    const QList<QQuickItem *> tabBars = components(login, "AccountTabBar");
    ASSERT_FALSE(tabBars.isEmpty());
    // Three quarters across falls in the right-hand one of two equal tabs: at a width of 400 that
    // is x = 300. The selected tab is checked next, because the fields typed into below depend on
    // it.
    tap(tabBars.first(), {tabBars.first()->width() * 0.75, 0.03 * Mirabind::STAGE_HEIGHT_PROPORTIONAL});
    ASSERT_EQ(login->selectedTab(), 1);
    typeInto(login, 0, userName);
    typeInto(login, 1, userName + "@example.org");
    typeInto(login, 2, password);
    tapButton(login, tr("account.create_account"));
    ASSERT_TRUE(waitFor([&] { return Mirabind::user->loggedIn() && idle(); }, 15000));
    const QString sync = tr("settings.sync_collection");
    ASSERT_NO_FATAL_FAILURE(answerAlert(sync + "?", sync));
    // Waits for the title and not just for any alert, since the question answered a moment ago may
    // still be closing.
    ASSERT_TRUE(waitFor([&] { return topAlert() && topAlert()->title() == tr("collection.sync_done_title") && idle(); }, 15000));
    topAlert()->chooseLast();
    settle();
    // The done message is not taken as proof on its own: the list of added cards still pending has
    // to be empty too.
    ASSERT_TRUE(waitFor([] { return Mirabind::database->collection()->pendingAdded().isEmpty(); }, 15000));
    ASSERT_NO_FATAL_FAILURE(expectOnlyScreen(TeskScreen::SCREEN_QR_SCANNER));
    // The dialog that held the keys has gone; the back key still reaches the root.
    back();
    ASSERT_NO_FATAL_FAILURE(answerAlert("Exit application", "Cancel"));
    ASSERT_NO_FATAL_FAILURE(expectOnlyScreen(TeskScreen::SCREEN_QR_SCANNER));
    EXPECT_EQ(Mirabind::database->collection()->numCardsInCollection(), 3);
    EXPECT_EQ(app->mainMenu()->username(), userName);
    QList<qint64> tickedIds;
    for (TeskCard *card : ticked)
        tickedIds << qint64(card->id);
    std::sort(tickedIds.begin(), tickedIds.end());
    // Each poll signs in again from the other device and asks anew, so the check passes as soon as
    // the server has the cards. Both lists are sorted.
    ASSERT_TRUE(waitFor([&] { return serverCollection(userName, password) == tickedIds; }, 15000))
        << "the server holds the guest's ticks";

    // My Collection: the owned cards counted; the full load keeps the series' totals.
    ASSERT_NO_FATAL_FAILURE(chooseRow(3, TeskScreen::SCREEN_COLLECTION));
    auto *collection = screen<ScreenCollection>(TeskScreen::SCREEN_COLLECTION);
    // Opening the collection brings in the whole catalogue, and the counts and totals below are
    // read once that has come to rest.
    ASSERT_TRUE(waitFor([] { return catalogueIdle(); }, 30000));
    ASSERT_NO_FATAL_FAILURE(expectOnlyScreen(TeskScreen::SCREEN_COLLECTION));
    EXPECT_TRUE(collection->totalShown());
    EXPECT_EQ(collection->haveText(), "3");
    for (int i = 0; i < series.size(); ++i)
        EXPECT_EQ(series[i]->card_count, listedTotals[i]) << series[i]->name.toStdString();
    QList<CollectionSeriesListRenderer *> collectionRows = itemsOf<CollectionSeriesListRenderer>(collection);
    ASSERT_FALSE(collectionRows.isEmpty());
    tap(collectionRows.first());
    const QList<CollectionSetListRenderer *> setRows = itemsOf<CollectionSetListRenderer>(collection);
    ASSERT_FALSE(setRows.isEmpty());
    // Matches by pointer, so it also shows that the full load kept the set object the walk opened
    // earlier and did not put a new one in its place.
    const auto shownSet = std::find_if(setRows.begin(), setRows.end(), [&](auto *row) { return row->set() == set; });
    ASSERT_NE(shownSet, setRows.end());
    EXPECT_TRUE((*shownSet)->countText().startsWith("3")) << (*shownSet)->countText().toStdString();

    // Settings: another language re-texts the screen and the drawer; the image cache empties.
    ASSERT_NO_FATAL_FAILURE(chooseFooter(0, TeskScreen::SCREEN_SETTINGS));
    auto *settings = screen<ScreenSettings>(TeskScreen::SCREEN_SETTINGS);
    ASSERT_NO_FATAL_FAILURE(expectOnlyScreen(TeskScreen::SCREEN_SETTINGS));
    QList<TapSprite *> flags;
    for (TapSprite *sprite : itemsOf<TapSprite>(settings)) {
        // The menu bar has tap sprites of its own; leaving them out should leave the six flags, in
        // the order they are tapped by below.
        if (!settings->getMenuBar()->isAncestorOf(sprite))
            flags << sprite;
    }
    ASSERT_EQ(flags.size(), 6);
    tap(flags.at(5)); // en, ja, de, es, pt, fr
    EXPECT_EQ(LocaleLang::language(), "fr");
    EXPECT_EQ(settings->getMenuBar()->title(), tr("peekmenu.settings").toUpper());
    EXPECT_EQ(app->mainMenu()->settingsLabel(), tr("peekmenu.settings"));
    // Without this, the checks above would also pass if the French text were missing and the
    // English one came back for both sides.
    EXPECT_NE(tr("peekmenu.settings"), "Settings");
    EXPECT_EQ(collection->getMenuBar()->title(), tr("peekmenu.my_collection")) << "a screen not shown follows too";
    tap(flags.at(0));
    EXPECT_EQ(LocaleLang::language(), "en");
    EXPECT_EQ(app->mainMenu()->settingsLabel(), "Settings");

    // A worker still busy could write an image after the cache is emptied, and the directory would
    // be back when its absence is checked.
    ASSERT_TRUE(waitFor([&] { return app->teskWorker->idle(); }, 10000));
    // Makes the later check mean something: a directory that was not there before would prove
    // nothing by being gone.
    ASSERT_TRUE(QFileInfo::exists(Mirabind::LOGO_CACHE_DIR())) << "the walk's logos were kept";
    // A file in the same storage but outside the image caches. It has to survive, which shows that
    // clearing stays within the cache directories.
    const QString outside = AppConfig::instance().storageDir() + "/json/qrcodes.json";
    ASSERT_TRUE(QFileInfo::exists(outside));
    QList<QQuickItem *> buttons;
    for (QQuickItem *item : itemsOf<QQuickItem>(settings)) {
        // Compares by class name at run time, so the test needs no header for Qt's own button
        // class.
        if (item->inherits("QQuickButton"))
            buttons << item;
    }
    ASSERT_EQ(buttons.size(), 3); // refresh, reset, clear cache
    // The button lies below the window's edge or near it, so the pane is scrolled first. From an
    // unscrolled pane, a button at y = 900 gives a scroll to 800 and ends up 100 below the top.
    qobject_cast<TeskScrollPane *>(settings->getScrollPane())
        ->scrollTo(buttons[2]->mapToItem(settings->getScrollPane(), QPointF(0, 0)).y() - 100);
    settle();
    tap(buttons[2]);
    ASSERT_NO_FATAL_FAILURE(answerAlert(ScreenSettings::CLEAR_CACHE + "?", ScreenSettings::CLEAR_CACHE));
    EXPECT_FALSE(QFileInfo::exists(Mirabind::LOGO_CACHE_DIR()));
    EXPECT_FALSE(QFileInfo::exists(Mirabind::CARD_CACHE_DIR()));
    EXPECT_TRUE(QFileInfo::exists(outside));
    // The codes are checked in memory as well as on the disk, since clearing could drop either
    // one.
    EXPECT_EQ(Mirabind::qrStore->qrCodes().size(), 1);
    pause(1500); // the switch flips back on
    EXPECT_TRUE(settings->cacheToggle());

    // The reset dialog opens from the settings and leaves by the back key, resetting nothing.
    qobject_cast<TeskScrollPane *>(settings->getScrollPane())
        ->scrollTo(buttons[1]->mapToItem(settings->getScrollPane(), QPointF(0, 0)).y() - 100);
    settle();
    tap(buttons[1]);
    ASSERT_TRUE(topPopUp<ModalResetCollection>());
    back();
    ASSERT_NO_FATAL_FAILURE(expectOnlyScreen(TeskScreen::SCREEN_SETTINGS));
    EXPECT_EQ(Mirabind::database->collection()->numCardsInCollection(), 3);

    // About.
    ASSERT_NO_FATAL_FAILURE(chooseFooter(1, TeskScreen::SCREEN_ABOUT));
    ASSERT_NO_FATAL_FAILURE(expectOnlyScreen(TeskScreen::SCREEN_ABOUT));
    auto *about = screen<ScreenAbout>(TeskScreen::SCREEN_ABOUT);
    EXPECT_FALSE(about->aboutMain()->text().isEmpty());
    EXPECT_TRUE(about->versionLine()->text().contains(BaseApplication::APPVERSION));

    // The account screen from the drawer's header, and the sign-out.
    ASSERT_NO_FATAL_FAILURE(signOutFromAccount());
    // The drawer has to go back to the guest's name, as its header decides by the user what a tap
    // opens.
    EXPECT_EQ(app->mainMenu()->username(), tr("peekmenu.guest"));
    // Passes in whatever screen the sign-out led to, so this asks just that no alert, overlay or
    // drawer is left over it.
    ASSERT_NO_FATAL_FAILURE(expectOnlyScreen(navigator->activeScreenID()));

    // The second app: signed in there, the same collection.
    ASSERT_NO_FATAL_FAILURE(startSecondApp());
    ASSERT_NO_FATAL_FAILURE(expectOnlyScreen(TeskScreen::SCREEN_SERIES_ENGLISH));
    // An empty collection here is what gives the next check its weight: the three cards that
    // follow can come only from the server.
    EXPECT_EQ(Mirabind::database->collection()->numCardsInCollection(), 0);
    ASSERT_NO_FATAL_FAILURE(signInThroughDialog(userName, password));
    ASSERT_TRUE(waitFor([&] { return Mirabind::database->collection()->numCardsInCollection() == 3; }, 15000));
    for (const qint64 id : tickedIds)
        EXPECT_TRUE(Mirabind::database->collection()->hasCard(double(id)));
    ASSERT_NO_FATAL_FAILURE(chooseRow(3, TeskScreen::SCREEN_COLLECTION));
    // Fetched anew, because the pointer from before belongs to a screen of the app that has been
    // stopped.
    collection = screen<ScreenCollection>(TeskScreen::SCREEN_COLLECTION);
    ASSERT_TRUE(waitFor([] { return catalogueIdle(); }, 30000));
    ASSERT_NO_FATAL_FAILURE(expectOnlyScreen(TeskScreen::SCREEN_COLLECTION));
    EXPECT_EQ(collection->haveText(), "3");
    ASSERT_NO_FATAL_FAILURE(signOutFromAccount());
}
