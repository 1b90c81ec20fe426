// The set detail screen with its filters, selection and dialogs against the development
// gateway's demo catalogue, through real taps and keys on the offscreen window.
#include "ScreensFixture.h"

#include "core/AppConfig.h"
#include "core/TextureCache.h"
#include "modals/ModalCollectionSettings.h"
#include "modals/ModalResetCollection.h"
#include "modals/ModalSetValuation.h"
#include "modals/TeskAlert.h"
#include "modals/TeskModalContainer.h"
#include "network/AMFLoader.h"
#include "objects/TeskCard.h"
#include "objects/TeskCollection.h"
#include "objects/TeskDB.h"
#include "objects/TeskSeries.h"
#include "objects/TeskSet.h"
#include "objects/TeskUser.h"
#include "platform/NativeDefaults.h"
#include "platform/PlatformServices.h"
#include "screens/ScreenCardDetail.h"
#include "screens/ScreenSeriesDetail.h"
#include "screens/ScreenSetDetail.h"
#include "ui/base/RemoteCalls.h"
#include "ui/components/TeskImageLoader.h"
#include "ui/renderers/CardListTextRenderer.h"
#include "ui/renderers/CardListThumbRenderer.h"
#include "ui/renderers/SetListRenderer.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QTest>

using testsupport::waitFor;

namespace {

class SetDetailScreen : public ScreensFixture
{
protected:
    ScreenCardDetail *cardDetail() const
    {
        return qobject_cast<ScreenCardDetail *>(navigator->getScreen(TeskScreen::SCREEN_CARD_DETAIL));
    }
    void SetUp() override
    {
        ScreensFixture::SetUp();
        screen = qobject_cast<ScreenSetDetail *>(navigator->getScreen(TeskScreen::SCREEN_SET_DETAIL));
        ASSERT_TRUE(screen);
        // Without a write delay a tick reaches the collection's file soon, which the tests reading
        // it through storedIds() wait for.
        Mirabind::database->collection()->setWriteDelay(0);
    }
    template <typename T>
    QList<T *> onScreen()
    {
        QList<T *> rows;
        for (T *row : itemsOf<T>(screen)) {
            // Rows cut by the window's edge count too; those wholly above or below are left out,
            // though the list may keep them in the scene.
            const QRectF rect = row->mapRectToScene(row->boundingRect());
            if (rect.bottom() > 0 && rect.top() < window->height())
                rows << row;
        }
        return rows;
    }
    TeskSeries *firstSeries() const { return Mirabind::database->getSeries(TeskDB::LANGUAGE_ENGLISH).first(); }
    // Opens the first series, then its set at `index`, by taps; waits for the cards.
    void openSet(int index = 0)
    {
        app->showSeries(firstSeries());
        settle();
        const QList<SetListRenderer *> tiles = itemsOf<SetListRenderer>(detail);
        ASSERT_GT(tiles.size(), index);
        tap(tiles[index]);
        ASSERT_EQ(navigator->activeScreenID(), TeskScreen::SCREEN_SET_DETAIL);
        ASSERT_TRUE(waitFor([&] { return !screen->loading() && screen->cardsModel()->count() > 0; }, 20000));
        settle();
    }
    void shot(const QString &name)
    {
        settle();
        waitFor(
            [&] {
                const QList<TeskImageLoader *> images = itemsOf<TeskImageLoader>(app);
                return std::none_of(images.begin(), images.end(),
                                    [](TeskImageLoader *i) { return i->status() == TeskImageLoader::Status::Loading; });
            },
            10000);
        saveShot(name);
    }

    // Places on the window, from the Part's lengths.
    qreal mb() const { return Mirabind::MENUBAR_HEIGHT; }
    qreal cw() const { return screen->getContentWidth(); }
    // The middle of a filter button, where index 1 is the centre one. With a content width of 540
    // the step is floor(162.5) = 162, so the buttons lie at x = 108, 270 and 432. The y value
    // follows containerY(), so it holds with the header collapsed or not.
    QPointF filterButton(int index) const
    {
        const qreal barHeight = std::floor(Mirabind::STAGE_HEIGHT_PROPORTIONAL * 0.045 + 0.5);
        return {cw() / 2 + (index - 1) * std::floor(cw() * 0.3 + 0.5), screen->topInset() + screen->containerY() + barHeight / 2};
    }
    // Index 0 switches the view, index 1 selects or deselects. In a window 960 high f is
    // floor(58.1) = 58, so the panel starts at 960 - 87 = 873 and the tap goes to y = 902. With a
    // content width of 540 the two buttons lie 97.2 left and right of the middle.
    QPointF floatingButton(int index) const
    {
        const qreal f = std::floor(window->height() * 0.06 + 0.5);
        return {cw() / 2 + (index == 0 ? -1 : 1) * 0.2 * 0.9 * cw(), window->height() - 1.5 * f + f / 2};
    }
    // The middle of a header tile, counted from the centre one at index 2. On a stage 540 wide a
    // tile is 81 and the gap 16, so indexes 3 and 4 lie 97 and 194 right of the middle. The height
    // is taken from the starting position of the card area, so the header must not be collapsed
    // when this is tapped.
    QPointF infoTile(int index) const
    {
        const qreal s = BaseApplication::stageWidth;
        const qreal bar = std::floor(Mirabind::STAGE_HEIGHT_PROPORTIONAL * 0.09 + 0.5);
        const qreal y = screen->topInset() + screen->startingYPosition() - std::floor(mb() * 0.5 + 0.5) - bar / 2;
        return {cw() / 2 + (index - 2) * (std::floor(s * 0.15 + 0.5) + std::floor(s * 0.03 + 0.5)), y};
    }
    // The middle of a square one menu bar high, a quarter of that from the right edge. With a bar
    // of 60 and a width of 540 that is x = 495, 36 below the top inset.
    QPointF searchButton() const { return {cw() - 0.25 * mb() - mb() / 2, screen->topInset() + 0.1 * mb() + mb() / 2}; }
    // Half a menu bar above the highest place the card area reaches, so the point stays uncovered
    // when the header is collapsed.
    QPointF logoPoint() const { return {cw() / 2, screen->topInset() + screen->targetYPosition() - mb() / 2}; }
    // The points above are measured on the window, so they are mapped from the app item. A
    // negative x would fall under tap()'s rule for the middle.
    void tapAt(QPointF point) { tap(app, point); }
    // Confirms the alert on top with its first button.
    void confirm(const QString &title)
    {
        // The alert may come only after an answer from the gateway, hence the wait. Its title is
        // checked before the button is chosen, so an unexpected alert is never confirmed by
        // mistake.
        ASSERT_TRUE(waitFor([&] { return topAlert() != nullptr; }, 10000));
        ASSERT_EQ(topAlert()->title(), title);
        topAlert()->choose(0);
        settle();
    }
    void tick(CardListRenderer *row)
    {
        tap(row->btnCheck());
        dismissAlerts(); // a guest's first tick brings a caution
    }
    QList<TeskCard *> inView() const
    {
        QList<TeskCard *> cards;
        // Plain pointers come out, so a test can compare the list directly with cards taken from
        // the set, order included.
        for (const auto &card : screen->cardsInView())
            cards << card.data();
        return cards;
    }
    template <typename T>
    T *shownDialog() const
    {
        // Gives the first match from the bottom of the layer, or null when no such dialog is up;
        // an alert above it does not hide it.
        for (QQuickItem *item : app->popUpLayer()->children()) {
            if (auto *dialog = qobject_cast<T *>(item))
                return dialog;
        }
        return nullptr;
    }
    // Registers a user through the app's own client; the global handler signs it in.
    void signIn(const QString &name, const QString &password)
    {
        AMFLoaderEventPtr outcome;
        Mirabind::amfLoader->makeRequest("TeskUser.register", {name, name + "@example.org", password},
                                         [&](const AMFLoaderEventPtr &e) { outcome = e; });
        // There are two stages: the answer to the request, then the sign-in and the loading of the
        // user's collection. A tick made before the second has ended could meet a collection that
        // is still being read.
        ASSERT_TRUE(waitFor([&] { return outcome != nullptr; }, 20000));
        ASSERT_TRUE(outcome->success) << outcome->errorString.toStdString();
        ASSERT_TRUE(waitFor([&] { return Mirabind::user->loggedIn() && !Mirabind::database->collection()->isLoading(); }, 10000));
        dismissAlerts();
    }
    QStringList storedIds() const
    {
        const QString name = Mirabind::database->collection()->fileName();
        // The collection names its file either absolutely or relative to the storage directory. A
        // file that cannot be opened, such as one not yet written, gives an empty list, so callers
        // can poll until the ids are there.
        QFile file(QDir::isAbsolutePath(name) ? name : QDir(AppConfig::instance().storageDir()).filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QJsonDocument::fromJson(file.readAll()).toVariant().toMap().value("cards").toMap().keys();
    }

    ScreenSetDetail *screen = nullptr;
};

} // namespace

TEST_F(SetDetailScreen, OpenASetFromASeriesSwitchViewsAndOpenACard)
{
    ASSERT_NO_FATAL_FAILURE(openSet());
    TeskSet *set = screen->set();
    ASSERT_TRUE(set);
    EXPECT_EQ(screen->dateText(), ScreenSetDetail::releaseDateText(set->date_released));
    EXPECT_EQ(screen->cardCountText(), QString::number(int(set->card_count)) + " CARDS");
    EXPECT_EQ(screen->collectionText(), "0%");
    EXPECT_TRUE(screen->gridView());

    // Three tiles to a row, in set order.
    QList<CardListThumbRenderer *> tiles = onScreen<CardListThumbRenderer>();
    // Six tiles are two full rows. The first and third share a y value and the fourth lies lower,
    // which together prove three to a row.
    ASSERT_GE(tiles.size(), 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(tiles[i]->card(), set->cards()[i]);
    EXPECT_EQ(tiles[0]->mapToScene({0, 0}).y(), tiles[2]->mapToScene({0, 0}).y());
    EXPECT_GT(tiles[3]->mapToScene({0, 0}).y(), tiles[2]->mapToScene({0, 0}).y());

    tapAt(floatingButton(0));
    EXPECT_FALSE(screen->gridView());
    // A lookup sees visible items only, so an empty list means the grid is hidden or gone once the
    // list view is up.
    EXPECT_TRUE(onScreen<CardListThumbRenderer>().isEmpty());
    QList<CardListTextRenderer *> rows = onScreen<CardListTextRenderer>();
    ASSERT_GE(rows.size(), 3);
    EXPECT_EQ(rows[1]->card(), set->cards()[1]);

    tap(rows[1], {rows[1]->width() * 0.4, rows[1]->height() / 2});
    ASSERT_EQ(navigator->activeScreenID(), TeskScreen::SCREEN_CARD_DETAIL);
    EXPECT_EQ(cardDetail()->card(), set->cards()[1]);
    // Under All the pager takes in the whole set, not just the rows on the window.
    EXPECT_EQ(cardDetail()->pagerModel()->count(), set->cards().size());
    navigator->popScreen();
    settle();
    // The list view stays for the next set too; the filter goes back to All.
    screen->setFilterIndex(SetCardFilter::Need);
    navigator->popScreen();
    settle();
    ASSERT_NO_FATAL_FAILURE(openSet(1));
    EXPECT_FALSE(screen->gridView());
    EXPECT_EQ(screen->filterIndex(), SetCardFilter::All);
    EXPECT_EQ(inView().size(), screen->set()->cards().size());
}

TEST_F(SetDetailScreen, ASetNeverFetchedShowsItsLoadingPanelUntilTheCardsArrive)
{
    // The delay has to be armed before the set is opened. It holds the cards back long enough for
    // the loading panel to be seen; otherwise they might be there by the time settle() returns.
    gateway->hooks().arm({GatewayHooks::Action::Delay, "Mirabind.fetchSets", 1500, 10});
    // The last set has not been opened in this test, so its cards still have to be fetched.
    TeskSet *set = firstSeries()->sets().last();
    app->showSet(set);
    settle();
    ASSERT_EQ(navigator->activeScreenID(), TeskScreen::SCREEN_SET_DETAIL);
    EXPECT_TRUE(screen->loading());
    EXPECT_EQ(screen->cardsModel()->count(), 0);
    ASSERT_TRUE(waitFor([&] { return !screen->loading(); }, 20000));
    EXPECT_EQ(screen->cardsModel()->count(), set->cards().size());
    EXPECT_GT(screen->cardsModel()->count(), 0);
}

TEST_F(SetDetailScreen, UnderHaveAnUntickedCardStaysInViewUntilTheNextFiltering)
{
    ASSERT_NO_FATAL_FAILURE(openSet());
    const QList<TeskCard *> cards = screen->set()->cards();
    QList<CardListThumbRenderer *> tiles = onScreen<CardListThumbRenderer>();
    ASSERT_GE(tiles.size(), 3);
    // The first and third cards are ticked and the second is left out, so the Have view must close
    // a gap and keep the set's order.
    tick(tiles[0]);
    tick(tiles[2]);
    ASSERT_TRUE(cards[0]->in_collection() && cards[2]->in_collection());

    tapAt(filterButton(SetCardFilter::Have));
    EXPECT_EQ(screen->filterIndex(), SetCardFilter::Have);
    EXPECT_EQ(inView(), (QList<TeskCard *>{cards[0], cards[2]}));
    EXPECT_FALSE(screen->selectAllForm()) << "every card in view is owned";
    EXPECT_EQ(screen->selectText(), "Deselect All");

    // The filter has changed which rows exist, so the tiles are fetched again before one is
    // tapped.
    tiles = onScreen<CardListThumbRenderer>();
    ASSERT_EQ(tiles.size(), 2);
    tick(tiles[0]);
    EXPECT_FALSE(cards[0]->in_collection());
    EXPECT_EQ(onScreen<CardListThumbRenderer>().size(), 2) << "no filtering on a tick";
    EXPECT_FALSE(screen->selectAllForm()) << "a tick does not set the button";

    // The pager: the owned cards in set order, and the tapped card though it is no longer owned.
    tap(tiles[0], {tiles[0]->width() / 2, tiles[0]->height() * 0.6});
    ASSERT_EQ(navigator->activeScreenID(), TeskScreen::SCREEN_CARD_DETAIL);
    // Two cards: the third of the set, still owned, and the first, which is in only because it was
    // the one tapped.
    EXPECT_EQ(cardDetail()->pagerModel()->count(), 2);
    navigator->popScreen();
    settle();
    EXPECT_EQ(screen->filterIndex(), SetCardFilter::Have);
    EXPECT_EQ(inView(), QList<TeskCard *>{cards[2]}) << "showing the screen again renders and filters";

    tapAt(filterButton(SetCardFilter::Need));
    // One card is still owned, so Need shows all the others.
    EXPECT_EQ(inView().size(), cards.size() - 1);
    EXPECT_TRUE(screen->selectAllForm());
    // A short view never stays under a collapsed header.
    EXPECT_EQ(screen->containerY(), screen->startingYPosition());
}

TEST_F(SetDetailScreen, SelectAllAfterConfirmingWritesTheCollectionAndTheSeriesFollows)
{
    ASSERT_NO_FATAL_FAILURE(openSet());
    TeskSet *set = screen->set();
    const QList<TeskCard *> cards = set->cards();
    // Read before anything is selected, so that the rise of the series' percentage can be seen
    // afterwards.
    const double seriesBefore = firstSeries()->collectionPercentage();

    EXPECT_EQ(screen->selectText(), "Select All");
    tapAt(floatingButton(1));
    ASSERT_NO_FATAL_FAILURE(confirm("Select All?"));
    // The confirmation is gone by now; what may follow is the caution a guest gets on first owning
    // a card.
    dismissAlerts();
    for (TeskCard *card : cards)
        ASSERT_TRUE(card->in_collection()) << card->name.toStdString();
    EXPECT_EQ(screen->selectText(), "Deselect All");
    EXPECT_EQ(screen->collectionText(), QString::number(set->collectionPercentage()) + "%");
    EXPECT_GT(firstSeries()->collectionPercentage(), seriesBefore);
    // The file is written after the call returns, even without a delay, so it is polled until it
    // has one id for each card.
    ASSERT_TRUE(waitFor([&] { return storedIds().size() == cards.size(); }, 10000)) << storedIds().size();
    EXPECT_TRUE(storedIds().contains(QString::number(cards.last()->id)));

    // Under a search, deselect-all unticks exactly the cards in view.
    tapAt(searchButton());
    ASSERT_TRUE(screen->searchShown());
    typeText(cards[0]->name.left(4));
    const QList<TeskCard *> found = inView();
    ASSERT_FALSE(found.isEmpty());
    // The search must leave some cards out, or deselecting those in view could not be told from
    // deselecting all.
    ASSERT_LT(found.size(), cards.size());
    tapAt(floatingButton(1));
    ASSERT_NO_FATAL_FAILURE(confirm("Deselect All?"));
    for (TeskCard *card : cards)
        EXPECT_EQ(card->in_collection(), !found.contains(card)) << card->name.toStdString();
    EXPECT_EQ(inView(), found) << "no filtering after a select";
    // What was not found stays stored: with 100 cards in the set and 3 found, the file must come
    // down to 97 ids.
    ASSERT_TRUE(waitFor([&] { return storedIds().size() == cards.size() - found.size(); }, 10000));

    // Cancel closes the search, empties its text and shows every card again.
    tapAt({cw() / 2 + 0.9 * cw() / 2 - 0.1 * 0.9 * cw(), screen->topInset() + std::floor(mb() * 0.25 + 0.5) + mb() / 2});
    EXPECT_FALSE(screen->searchShown());
    EXPECT_EQ(screen->searchText(), "");
    EXPECT_EQ(inView().size(), cards.size());
}

TEST_F(SetDetailScreen, TheHeaderCollapsesAsTheCardsScrollUpAndComesBackOnTheLogo)
{
    ASSERT_NO_FATAL_FAILURE(openSet());
    const qreal start = screen->startingYPosition();
    const qreal target = screen->targetYPosition();
    ASSERT_GT(start, target);
    EXPECT_EQ(screen->containerY(), start);

    // A slow drag upwards: the card area slides over the header first.
    QPoint from(int(cw() / 2), int(window->height() * 0.7));
    QTest::mousePress(window.get(), Qt::LeftButton, Qt::NoModifier, from);
    const int steps = 30;
    // A tenth of the collapse distance, rounded up. If the header has 195 to go, a step is 20:
    // after five steps the drag has covered 100 and the header is about halfway, and the thirty
    // steps make 600, which leaves plenty for scrolling the cards.
    const int stepLength = int(std::ceil((start - target) / 10.0));
    for (int i = 1; i <= steps; ++i) {
        // Many small moves with a pause and event processing in between make this a drag; one jump
        // would skip the halfway state checked below.
        QTest::mouseMove(window.get(), from - QPoint(0, i * stepLength), 16);
        testsupport::processEvents(1);
        if (i == 5) {
            EXPECT_LT(screen->containerY(), start);
            EXPECT_GT(screen->containerY(), target);
            EXPECT_NEAR(screen->lastScrollPosition(), 0, stepLength) << "the list waits while the header collapses";
        }
    }
    QTest::mouseRelease(window.get(), Qt::LeftButton, Qt::NoModifier, from - QPoint(0, steps * stepLength), 16);
    settle();
    EXPECT_EQ(navigator->activeScreenID(), TeskScreen::SCREEN_SET_DETAIL) << "a drag opens no card";
    EXPECT_EQ(screen->containerY(), target);
    EXPECT_GT(screen->lastScrollPosition(), 0) << "then the cards scroll";

    // Leaving and coming back shows the header, with the list where it was.
    const double kept = screen->lastScrollPosition();
    navigator->pushScreen(TeskScreen::SCREEN_CARD_DETAIL);
    settle();
    navigator->popScreen();
    settle();
    // The two positions are independent: coming back opens the header in full while the list keeps
    // its scroll position.
    EXPECT_EQ(screen->containerY(), start);
    EXPECT_EQ(screen->lastScrollPosition(), kept);

    tapAt(logoPoint());
    // Both positions are polled, since the way back need not be finished when the tap returns.
    ASSERT_TRUE(waitFor([&] { return screen->lastScrollPosition() == 0 && screen->containerY() == start; }, 3000));
}

// Scrolled to its end, the grid and the list each show their last card clear of the floating
// panel, whose top lies 1.5 panel heights above the bottom of the window.
TEST_F(SetDetailScreen, TheLastRowScrollsOutFromUnderTheFloatingPanel)
{
    ASSERT_NO_FATAL_FAILURE(openSet());
    // In a window 960 high the panel is 58 high, so its top lies at 960 - 87 = 873, and the last
    // card must end there or above.
    const qreal panelTop = window->height() - 1.5 * std::floor(window->height() * 0.06 + 0.5);
    TeskCard *last = screen->set()->cards().last();
    for (const bool grid : {true, false}) {
        SCOPED_TRACE(grid ? "grid" : "list");
        // The toggle is tapped only if the other view is up, so the loop does not depend on which
        // one the screen starts with.
        if (screen->gridView() != grid)
            tapAt(floatingButton(0));
        ASSERT_EQ(screen->gridView(), grid);
        // Finger drags upwards until the list goes no further.
        double before = -1;
        // Starting from -1 lets the first drag happen at position 0. The loop ends when a drag no
        // longer changes the position, or after twelve drags of 500 each, so a list that never
        // rests cannot hang the test.
        for (int i = 0; i < 12 && screen->lastScrollPosition() != before; ++i) {
            before = screen->lastScrollPosition();
            const QPoint from(int(cw() / 2), int(window->height() * 0.75));
            QTest::mousePress(window.get(), Qt::LeftButton, Qt::NoModifier, from);
            for (int step = 1; step <= 20; ++step)
                QTest::mouseMove(window.get(), from - QPoint(0, step * 25), 30);
            QTest::mouseRelease(window.get(), Qt::LeftButton, Qt::NoModifier, from - QPoint(0, 500), 300);
            // The condition never holds, so this is a pause that keeps the scene running while the
            // list comes to rest.
            waitFor([&] { settle(); return false; }, 700); // the rebound
        }
        QQuickItem *lastRow = nullptr;
        // The common base type of the rows finds the last card in the grid and in the list alike.
        for (CardListRenderer *row : onScreen<CardListRenderer>()) {
            if (row->card() == last)
                lastRow = row;
        }
        ASSERT_TRUE(lastRow) << "the last card is in view";
        EXPECT_LE(lastRow->mapRectToScene(lastRow->boundingRect()).bottom(), panelTop);
    }
}

TEST_F(SetDetailScreen, TheCollectionTileOpensTheSettingsAndTheirCountingFollows)
{
    ASSERT_NO_FATAL_FAILURE(openSet());
    TeskSet *set = screen->set();
    NativeDefaults &defaults = PlatformServices::nativeDefaults();
    // Remembered at the start, to show at the end that a dialog opened from a set leaves this
    // setting alone.
    const bool showUncollected = defaults.getBoolean(ModalCollectionSettings::SHOW_UNCOLLECTED);
    // Own every secret rare only: the percentage counts them only while secrets count.
    for (TeskCard *card : set->cards()) {
        if (TeskCard::isSecretRarity(card->rarity))
            card->setInCollection(true);
    }
    dismissAlerts();
    // The demo set must hold at least one secret card, or the change of counting below would prove
    // nothing.
    ASSERT_GT(set->cards_have(), 0);

    tapAt(infoTile(3));
    auto *settings = shownDialog<ModalCollectionSettings>();
    ASSERT_TRUE(settings);
    EXPECT_FALSE(settings->showSetsGroup());
    EXPECT_EQ(settings->includeSecrets(), Mirabind::COLLECTION_INCLUDE_SECRETS);

    // A tap on the variants switch writes the key; the switch still follows the dialog after it.
    QList<QQuickItem *> switches;
    for (QQuickItem *item : itemsOf<QQuickItem>(settings)) {
        if (QByteArray(item->metaObject()->className()).startsWith("TeskSwitch"))
            switches << item;
    }
    // The switches come from top to bottom, and the first one is the variants switch.
    ASSERT_EQ(switches.size(), 2) << "no switch for the sets group";
    const bool variants = settings->includeVariants();
    tap(switches[0]);
    // One tap has to show in three places: the dialog's property, the stored default and the value
    // the app counts with.
    EXPECT_EQ(settings->includeVariants(), !variants);
    EXPECT_EQ(defaults.getBoolean(ModalCollectionSettings::SHOW_VARIANTS), !variants);
    EXPECT_EQ(Mirabind::COLLECTION_INCLUDE_VARIANTS, !variants);
    // Set from code after a tap by hand: in QML a control that assigns its own value loses its
    // binding, and the switch would then stay where the tap left it.
    settings->setIncludeVariants(variants);
    settle();
    EXPECT_EQ(switches[0]->property("checked").toBool(), variants);

    settings->setIncludeSecrets(!Mirabind::COLLECTION_INCLUDE_SECRETS);
    EXPECT_EQ(defaults.getBoolean(ModalCollectionSettings::SHOW_SECRETS), settings->includeSecrets());
    EXPECT_EQ(Mirabind::COLLECTION_INCLUDE_SECRETS, settings->includeSecrets()) << "the shell follows the write";
    settings->onTapDone();
    settle();
    EXPECT_FALSE(shownDialog<ModalCollectionSettings>());
    // The tile must show the percentage worked out under the new counting, without the set being
    // opened again.
    EXPECT_EQ(screen->collectionText(), QString::number(set->collectionPercentage()) + "%");
    EXPECT_EQ(defaults.getBoolean(ModalCollectionSettings::SHOW_UNCOLLECTED), showUncollected) << "never touched";

    // The next showing follows a change made elsewhere.
    defaults.setBoolean(ModalCollectionSettings::SHOW_VARIANTS, !Mirabind::COLLECTION_INCLUDE_VARIANTS);
    tapAt(infoTile(3));
    ASSERT_EQ(shownDialog<ModalCollectionSettings>(), settings) << "made once and reused";
    EXPECT_EQ(settings->includeVariants(), Mirabind::COLLECTION_INCLUDE_VARIANTS);
}

TEST_F(SetDetailScreen, TheValueTileValuesOwnedCardsSignedOutThenSignedIn)
{
    ASSERT_NO_FATAL_FAILURE(openSet());
    TeskSet *set = screen->set();
    tapAt(infoTile(4));
    ASSERT_TRUE(topAlert());
    // With no owned card the tile ends in an alert, before any valuation is asked for.
    EXPECT_EQ(topAlert()->title(), ScreenSetDetail::NO_CARDS_TITLE);
    EXPECT_EQ(topAlert()->message(), ScreenSetDetail::NO_CARDS_TEXT);
    dismissAlerts();

    QList<CardListThumbRenderer *> tiles = onScreen<CardListThumbRenderer>();
    tick(tiles[0]);
    tick(tiles[1]);
    tapAt(infoTile(4));
    auto *valuation = shownDialog<ModalSetValuation>();
    ASSERT_TRUE(valuation);
    // The order is fixed: first the disclaimer, then the notice that no figures are stored yet,
    // whose first button fetches them.
    ASSERT_NO_FATAL_FAILURE(confirm(ModalSetValuation::DISCLAIMER_TITLE));
    ASSERT_NO_FATAL_FAILURE(confirm(ModalSetValuation::NO_DATA_TITLE));
    ASSERT_TRUE(waitFor([&] { return valuation->valuesModel()->count() > 0 && !app->loadingShown(); }, 20000));
    EXPECT_TRUE(valuation->averageText().startsWith("$"));
    EXPECT_NE(valuation->averageText(), "$0.00");
    EXPECT_NE(valuation->lastUpdatedText(), "N/A");
    const QString guestKey = ModalSetValuation::storageKey(set->id, Mirabind::user->userid);
    // A guest has no real user id, so either ending is accepted for the key.
    EXPECT_TRUE(guestKey.endsWith("_NaN") || guestKey.endsWith("_0")) << guestKey.toStdString();
    // As many valuations must be stored as the dialog lists, so that opening it again can show the
    // same figures.
    EXPECT_EQ(PlatformServices::nativeDefaults().getObject(guestKey).toMap().value("valuations").toList().size(),
              valuation->valuesModel()->count());
    const QString shownAverage = valuation->averageText();
    valuation->closeModal();
    settle();

    // Opened again: no disclaimer, the stored figures at once.
    tapAt(infoTile(4));
    // No alert at all means that the disclaimer was remembered and that stored figures were found.
    // The pointer from the first opening still serves, as the dialog is reused.
    EXPECT_EQ(topAlert(), nullptr);
    EXPECT_EQ(valuation->averageText(), shownAverage);
    valuation->closeModal();
    settle();

    // Signed in: another key, so nothing stored; the server's copy of the collection is empty yet.
    ASSERT_NO_FATAL_FAILURE(signIn("valuer", "a long pass"));
    tiles = onScreen<CardListThumbRenderer>();
    tick(tiles[0]);
    // The new card has to reach the server first, because a signed-in user's valuation depends on
    // the server's copy of the collection.
    ASSERT_TRUE(waitFor([] { return Mirabind::database->collection()->pendingAdded().isEmpty(); }, 10000));
    tapAt(infoTile(4));
    // Only the notice about missing figures comes now; the disclaimer was accepted earlier in this
    // test and is not asked again.
    ASSERT_NO_FATAL_FAILURE(confirm(ModalSetValuation::NO_DATA_TITLE));
    ASSERT_TRUE(waitFor([&] { return valuation->valuesModel()->count() > 0 && !app->loadingShown(); }, 20000));
    EXPECT_TRUE(PlatformServices::nativeDefaults()
                    .getObject(ModalSetValuation::storageKey(set->id, Mirabind::user->userid))
                    .isValid());
}

TEST_F(SetDetailScreen, AnAnswerWithoutValuationsSaysSoClosesAndStoresNothing)
{
    ASSERT_NO_FATAL_FAILURE(signIn("unsynced", "a long pass"));
    ASSERT_NO_FATAL_FAILURE(openSet());
    // The server empties its copy behind the app's back; the device still owns the card.
    tick(onScreen<CardListThumbRenderer>()[0]);
    ASSERT_TRUE(waitFor([] { return Mirabind::database->collection()->pendingAdded().isEmpty(); }, 10000));
    AMFLoaderEventPtr cleared;
    // The request goes out directly, not through the reset dialog, so the app's own collection is
    // not emptied along with the server's.
    Mirabind::amfLoader->makeRequest("TeskUser.clearCollection", {"a long pass"}, [&](const AMFLoaderEventPtr &e) { cleared = e; });
    ASSERT_TRUE(waitFor([&] { return cleared != nullptr; }, 10000));
    ASSERT_TRUE(cleared->success);
    ASSERT_GT(screen->set()->cards_have(), 0);
    tapAt(infoTile(4));
    ASSERT_NO_FATAL_FAILURE(confirm(ModalSetValuation::DISCLAIMER_TITLE));
    ASSERT_NO_FATAL_FAILURE(confirm(ModalSetValuation::NO_DATA_TITLE));
    // The alert comes after the answer, and other alerts may be up before it, so the wait is for
    // its message and not just for any alert.
    ASSERT_TRUE(waitFor([&] { return topAlert() && topAlert()->message() == ModalSetValuation::NO_DATA_RETURNED; }, 10000))
        << (topAlert() ? topAlert()->message().toStdString() : "no alert");
    EXPECT_EQ(topAlert()->title(), ModalSetValuation::NO_DATA_TITLE);
    EXPECT_FALSE(app->loadingShown());
    EXPECT_FALSE(shownDialog<ModalSetValuation>());
    EXPECT_FALSE(PlatformServices::nativeDefaults()
                     .getObject(ModalSetValuation::storageKey(screen->set()->id, Mirabind::user->userid))
                     .isValid());
}

TEST_F(SetDetailScreen, AValuationThatFailsClosesTheDialogAndKeepsTheStoredOne)
{
    ASSERT_NO_FATAL_FAILURE(openSet());
    tick(onScreen<CardListThumbRenderer>()[0]);
    // Armed before the tile is tapped, so the valuation call gets no answer and the short timeout
    // ends it.
    gateway->hooks().arm({GatewayHooks::Action::Drop, "Mirabind.fetchCollectionValuation", 0, 1});
    Mirabind::amfLoader->setTimeout(300);
    tapAt(infoTile(4));
    ASSERT_NO_FATAL_FAILURE(confirm(ModalSetValuation::DISCLAIMER_TITLE));
    ASSERT_NO_FATAL_FAILURE(confirm(ModalSetValuation::NO_DATA_TITLE));
    ASSERT_TRUE(waitFor([&] { return topAlert() != nullptr && topAlert()->message() == RemoteCalls::TIMEOUT_TEXT; }, 10000));
    EXPECT_FALSE(app->loadingShown());
    EXPECT_FALSE(shownDialog<ModalSetValuation>());
    // Nothing was stored for this set before, so the key must still be empty after the failed
    // call.
    EXPECT_FALSE(PlatformServices::nativeDefaults()
                     .getObject(ModalSetValuation::storageKey(screen->set()->id, Mirabind::user->userid))
                     .isValid());
}

TEST_F(SetDetailScreen, AResetWithAWrongPasswordKeepsTheCollectionAndTheRightOneEmptiesIt)
{
    ASSERT_NO_FATAL_FAILURE(signIn("resetter", "right password"));
    ASSERT_NO_FATAL_FAILURE(openSet());
    tick(onScreen<CardListThumbRenderer>()[0]);
    TeskCollection *collection = Mirabind::database->collection();
    ASSERT_EQ(collection->numCardsInCollection(), 1);

    auto *reset = ModalResetCollection::create(app->context());
    ASSERT_TRUE(reset);
    // The guarded pointer turns null when the dialog is deleted, so the checks below can tell an
    // open dialog from a disposed one without touching freed memory.
    QPointer<ModalResetCollection> watched(reset);
    app->showModal(reset);
    settle();
    EXPECT_TRUE(reset->descriptionText().endsWith("Enter your password to confirm"));
    // With the field empty the dialog only asks for the password, and the collection stays as it
    // is.
    reset->onTapReset();
    ASSERT_TRUE(topAlert());
    EXPECT_EQ(topAlert()->message(), ModalResetCollection::ENTER_PASSWORD);
    dismissAlerts();

    typeText("wrong one");
    EXPECT_EQ(reset->password(), "wrong one");
    // The delay leaves time to look at the dialog during the call; without it the answer could
    // arrive while key() settles.
    gateway->hooks().arm({GatewayHooks::Action::Delay, "TeskUser.clearCollection", 500, 1});
    key(Qt::Key_Return);
    EXPECT_FALSE(reset->canClose()) << "no closing while the call is in flight";
    // This is a request to close the topmost pop-up, which the dialog has to refuse while its call
    // runs.
    app->popUpLayer()->attemptPop();
    EXPECT_TRUE(watched && reset->layer());
    ASSERT_TRUE(waitFor([&] { return reset->canClose(); }, 10000));
    EXPECT_FALSE(app->loadingShown());
    // A refused password is cleared from the field, which is why the right one can be typed below
    // without deleting anything first.
    EXPECT_EQ(reset->password(), "");
    EXPECT_EQ(collection->numCardsInCollection(), 1);
    EXPECT_TRUE(watched && reset->layer()) << "the dialog stays open";

    typeText("right password");
    key(Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return topAlert() && topAlert()->message() == ModalResetCollection::RESET_DONE; }, 10000));
    EXPECT_EQ(collection->numCardsInCollection(), 0);
    EXPECT_FALSE(app->loadingShown());
    EXPECT_NE(navigator->activeScreenID(), TeskScreen::SCREEN_SPLASH);
    // Settling delivers the deferred deletes, so the dialog is really gone before the guarded
    // pointer is checked.
    settle();
    EXPECT_FALSE(watched) << "disposed on close";
    EXPECT_EQ(screen->collectionText(), "0%");
}

TEST_F(SetDetailScreen, AGuestResetsByTypingDeleteInAnyCase)
{
    ASSERT_NO_FATAL_FAILURE(openSet());
    tick(onScreen<CardListThumbRenderer>()[0]);
    // Kept so that the reset can be seen to replace the cache. The limit is read now, because
    // after the reset the old pointer serves for comparison only.
    TextureCache *cardsBefore = Mirabind::cardCache;
    const int limit = cardsBefore->maxUnretainedTextures();
    auto *reset = ModalResetCollection::create(app->context());
    ASSERT_TRUE(reset);
    app->showModal(reset);
    settle();
    EXPECT_TRUE(reset->descriptionText().endsWith("Type DELETE to confirm"));
    // The trailing space makes the word wrong: upper and lower case do not matter, but the text is
    // not trimmed.
    typeText("DELETE ");
    reset->onTapReset();
    ASSERT_TRUE(topAlert());
    EXPECT_EQ(topAlert()->message(), ModalResetCollection::TYPE_DELETE);
    EXPECT_EQ(reset->password(), "") << "the field is emptied";
    dismissAlerts();
    EXPECT_EQ(Mirabind::database->collection()->numCardsInCollection(), 1);

    typeText("DeLeTe");
    key(Qt::Key_Return);
    // There is no wait here, unlike after the signed-in reset: a guest's collection is emptied
    // without a call to the server, so the alert is up once the key has settled.
    ASSERT_TRUE(topAlert());
    EXPECT_EQ(topAlert()->message(), ModalResetCollection::RESET_DONE);
    EXPECT_EQ(Mirabind::database->collection()->numCardsInCollection(), 0);
    EXPECT_NE(Mirabind::cardCache, cardsBefore) << "a new texture cache";
    // The new cache starts empty but must keep the limit of the one it replaces.
    EXPECT_EQ(Mirabind::cardCache->maxUnretainedTextures(), limit);
    EXPECT_EQ(Mirabind::cardCache->size(), 0);
}
