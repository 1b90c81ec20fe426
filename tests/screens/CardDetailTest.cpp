// The card detail against the development gateway's demo catalogue, through real taps and
// drags on the offscreen window: paging, the drawer, ticking cards and variants, prices, their
// history and the shop links.
#include "AppStateGuard.h"
#include "ScreensFixture.h"

#include "DevGateway.h"
#include "GatewayHooks.h"
#include "modals/ModalVariantDetail.h"
#include "modals/TeskModalContainer.h"
#include "objects/TeskCard.h"
#include "objects/TeskCardVariant.h"
#include "objects/TeskCollection.h"
#include "objects/TeskDB.h"
#include "objects/TeskSeries.h"
#include "objects/TeskSet.h"
#include "screens/ScreenCardDetail.h"
#include "screens/ScreenSeries.h"
#include "ui/CardPriceHistoryPanel.h"
#include "ui/ScreenDrawers.h"
#include "ui/TeskMenuBar.h"
#include "ui/components/TeskImageLoader.h"
#include "ui/renderers/CardDetailRenderer.h"
#include "ui/renderers/CardListSearchRenderer.h"
#include "ui/renderers/CardPriceListRenderer.h"
#include "ui/renderers/CardVariantListRenderer.h"
#include "ui/renderers/PriceHistoryRenderer.h"
#include "utils/LocaleLang.h"
#include "utils/Utils.h"

#include <QTest>

using testsupport::waitFor;

namespace {

// The tests act on the window by mouse at points worked out from the screen's own geometry, then
// compare the screen with the card, its set and the collection. The helpers open a card, swipe the
// pager, aim at a tab and find the rows that are really in view.
class CardDetail : public ScreensFixture
{
protected:
    void SetUp() override
    {
        ScreensFixture::SetUp();
        // A fatal failure in the base SetUp returns from that method only. Without this check the
        // lines below would run on a fixture that is half built.
        if (HasFatalFailure())
            return;
        screen = qobject_cast<ScreenCardDetail *>(navigator->getScreen(TeskScreen::SCREEN_CARD_DETAIL));
        ASSERT_TRUE(screen);
        // Links are recorded instead of opened, so no browser starts and a test can compare the
        // exact addresses.
        Utils::setUrlOpener([this](const QUrl &url) {
            opened << url.toString();
            return true;
        });
    }
    void TearDown() override
    {
        // The opener holds this fixture's pointer, so it has to be cleared before the fixture goes
        // away.
        Utils::setUrlOpener({});
        ScreensFixture::TearDown();
    }

    // The cards of the first English set, loaded.
    QList<TeskCard *> setCards(int seriesIndex = 0, int setIndex = 0)
    {
        // Both indexes must exist, as at() does not accept one out of range. The defaults take the
        // first set of the first series.
        TeskSet *set = Mirabind::database->getSeries(TeskDB::LANGUAGE_ENGLISH).at(seriesIndex)->sets().at(setIndex);
        set->cards();
        // EXPECT is used because ASSERT cannot stand in a method that returns a value. After a
        // timeout the caller gets whatever cards the set has.
        EXPECT_TRUE(waitFor([&] { return set->cardsLoaded() && catalogueIdle(); }, 20000));
        return set->cards();
    }
    // What the set screen does with a tapped card.
    void open(TeskCard *card, const QList<TeskCard *> &list)
    {
        app->showCard(card, list);
        settle();
        ASSERT_EQ(navigator->activeScreenID(), TeskScreen::SCREEN_CARD_DETAIL);
        dismissGuide();
    }
    // Does nothing when the guide is not up, so open can call it for every card.
    void dismissGuide()
    {
        if (screen->swipeGuideVisible()) {
            tap(screen, {screen->width() / 2, screen->height() / 2});
            ASSERT_TRUE(waitFor([&] { return !screen->swipeGuideVisible(); }));
            waitFor([&] { settle(); return false; }, 300); // its fade
        }
    }
    // The move is split into 12 steps of 16 ms, so the window sees a path with a duration of about
    // 200 ms rather than one jump. From x 320 to 40, step 3 lies at 250, a quarter of the way.
    void drag(QPointF from, QPointF to)
    {
        settle();
        QTest::mousePress(window.get(), Qt::LeftButton, Qt::NoModifier, from.toPoint());
        const int steps = 12;
        for (int i = 1; i <= steps; ++i) {
            QTest::mouseMove(window.get(), (from + (to - from) * i / steps).toPoint(), 16);
        }
        QTest::mouseRelease(window.get(), Qt::LeftButton, Qt::NoModifier, to.toPoint(), 16);
        settle();
    }
    // A swipe across the card pager, right to left for the next card.
    void swipePager(bool next)
    {
        const qreal y = screen->pagerTop() + screen->pagerHeight() / 2;
        const qreal w = window->width();
        // In a window 400 wide, the next card is a drag from x 320 to 40 and the previous one from
        // 80 to 360.
        drag({next ? 0.8 * w : 0.2 * w, y}, {next ? 0.1 * w : 0.9 * w, y});
        waitFor([&] { settle(); return false; }, 400); // the snap to the page
    }
    // A point on the closed drawer's tab bar, on tab i.
    QPointF tabPoint(int i) const
    {
        const qreal drawerTop = screen->pagerTop() + screen->pagerHeight() + screen->drawerOffset();
        // Tab 1 sits in the middle and the others one tab width plus a pixel to either side. In a
        // window 400 wide the width is 108 - 1 = 107, which puts the three points at x 92, 200 and
        // 308. The drawer offset is part of the height, so the point also follows the drawer when
        // it is open.
        const qreal tabWidth = std::round(0.9 * window->width() * 0.3) - 1;
        return {window->width() / 2.0 + (i - 1) * (tabWidth + 1), drawerTop + std::round(0.5 * Mirabind::MENUBAR_HEIGHT) / 2 + 5};
    }
    bool drawerOpen()
    {
        // The drawer takes time to open, so the state is polled for up to two seconds and the
        // outcome is returned for the caller to check.
        return waitFor([&] { return screen->isDrawerOpen(); }, 2000);
    }
    // Keeps the items whose rectangle overlaps the window, since a list or pager can hold rows and
    // pages outside it. The one pixel margin at the sides drops a neighbouring page that merely
    // touches the edge: one ending at x 0.5 does not count.
    template <typename T>
    QList<T *> shown(QQuickItem *root)
    {
        QList<T *> rows;
        for (T *row : itemsOf<T>(root)) {
            const QRectF rect = row->mapRectToScene(row->boundingRect());
            if (rect.right() > 1 && rect.left() < window->width() - 1 && rect.bottom() > 0 && rect.top() < window->height())
                rows << row;
        }
        return rows;
    }

    // The collect check (a QML control) shown under an item.
    QQuickItem *checkIn(QQuickItem *root)
    {
        for (QQuickItem *item : shown<QQuickItem>(root)) {
            // Qt gives a type defined in QML a generated class name with a suffix, so only the
            // start of the name can be compared.
            if (QString::fromLatin1(item->metaObject()->className()).startsWith("TeskCheck"))
                return item;
        }
        return nullptr;
    }

    // Borrowed from the navigator in SetUp and not deleted here.
    ScreenCardDetail *screen = nullptr;
    // The addresses handed to the URL opener, in the order they came.
    QStringList opened;
};

// The steps build on each other: the swipes must end on the first card, because that is the one
// ticked afterwards, and the tick must open the drawer before a tap on the card can close it.
TEST_F(CardDetail, FromASetPageThroughTickAndTheSetFollows)
{
    const QList<TeskCard *> cards = setCards();
    ASSERT_GE(cards.size(), 4);
    TeskSet *set = cards.first()->set();
    EXPECT_FALSE(app->getApplicationData(ScreenCardDetail::SWIPE_GUIDE_SHOWN).toBool());
    // showCard is called directly, because open would dismiss the guide before it could be
    // checked.
    app->showCard(cards[1], cards);
    settle();
    EXPECT_TRUE(screen->swipeGuideVisible()) << "the first showing after installing";
    EXPECT_TRUE(app->getApplicationData(ScreenCardDetail::SWIPE_GUIDE_SHOWN).toBool()) << "stored before it shows";
    tap(screen, {10, screen->height() - 10});
    EXPECT_FALSE(screen->swipeGuideVisible());
    waitFor([&] { settle(); return false; }, 300);

    EXPECT_EQ(screen->card(), cards[1]);
    EXPECT_EQ(screen->pagerModel()->count(), cards.size());
    EXPECT_EQ(screen->nameText(), cards[1]->name);
    EXPECT_EQ(screen->rarityText(), ScreenCardDetail::rarityLine(*cards[1]));
    // Only pages in view are counted, so a neighbour kept ready beside the window does not disturb
    // the check for one page.
    QList<CardDetailRenderer *> pages = shown<CardDetailRenderer>(screen);
    ASSERT_EQ(pages.size(), 1) << "the pager starts on the tapped card's page";
    EXPECT_EQ(pages[0]->card(), cards[1]);

    swipePager(true);
    EXPECT_EQ(screen->card(), cards[2]);
    EXPECT_EQ(screen->nameText(), cards[2]->name);
    swipePager(false);
    // The two swipes back lead from card 2 over card 1 to card 0. The one after them has nowhere
    // to go and must leave the card as it is.
    swipePager(false);
    EXPECT_EQ(screen->card(), cards[0]);
    swipePager(false);
    EXPECT_EQ(screen->card(), cards[0]) << "the first page is the end";

    // The check of the closed drawer ticks the card and opens the drawer.
    const double before = set->cards_have();
    // The tap toggles, so the card has to start unticked for the checks below to mean anything.
    ASSERT_FALSE(cards[0]->in_collection());
    QQuickItem *check = checkIn(screen);
    ASSERT_TRUE(check);
    tap(check);
    EXPECT_TRUE(cards[0]->in_collection());
    EXPECT_TRUE(screen->cardOwned());
    EXPECT_EQ(set->cards_have(), before + 1) << "the set counts the tick";
    EXPECT_TRUE(Mirabind::database->collection()->hasCard(cards[0]->id));
    dismissAlerts(); // the one-time caution of a guest's first tick
    EXPECT_TRUE(drawerOpen());

    // A change made elsewhere moves the check, and a tap on the card closes the drawer.
    cards[0]->setInCollection(false);
    // A fifth of the way down the pager is still on the card and above the open drawer, where a
    // touch would not close it.
    tap(screen, {window->width() / 2.0, screen->pagerTop() + 0.2 * screen->pagerHeight()});
    EXPECT_TRUE(waitFor([&] { return screen->drawerOffset() == 0; }, 2000));
    EXPECT_FALSE(screen->isDrawerOpen());

    // The button is found from the menu bar height: with a height of 100 the tap lands 60 from the
    // right edge and 48 below the top inset.
    tap(screen, {window->width() - 0.6 * Mirabind::MENUBAR_HEIGHT, screen->topInset() + 0.48 * Mirabind::MENUBAR_HEIGHT});
    EXPECT_EQ(navigator->activeScreenID(), TeskScreen::SCREEN_SERIES_ENGLISH) << "the close button";
    EXPECT_EQ(screen->pagerModel()->count(), 0) << "hidden, the pages are let go";
}

TEST_F(CardDetail, FromASearchATickReachesTheSearchRowsAndTheCollection)
{
    english->getMenuBar()->showSearch();
    english->getMenuBar()->onSearchTextChange("Lamplighter");
    english->getMenuBar()->onSearchAccepted();
    // Results alone are not enough: the loading layer must be gone and the catalogue idle, or the
    // tap below could meet a list that still changes.
    ASSERT_TRUE(waitFor([&] { return !english->renderedResults().isEmpty() && !app->loadingShown() && catalogueIdle(); }, 20000));
    settle();
    QList<CardListSearchRenderer *> rows = shown<CardListSearchRenderer>(english);
    ASSERT_GE(rows.size(), 2);
    TeskCard *second = english->renderedResults().at(1);
    // At 0.4 of the width the tap falls on the body of the row, which opens the card, and not on
    // its check.
    tap(rows[1], {rows[1]->width() * 0.4, rows[1]->height() / 2});
    ASSERT_EQ(navigator->activeScreenID(), TeskScreen::SCREEN_CARD_DETAIL);
    EXPECT_EQ(screen->card(), second);
    EXPECT_EQ(screen->pagerModel()->count(), english->renderedResults().size()) << "pages through the results";
    dismissGuide();

    screen->onBtnCheckTap(true);
    dismissAlerts();
    EXPECT_TRUE(second->in_collection());
    EXPECT_TRUE(Mirabind::database->collection()->hasCard(second->id));
    navigator->popScreen();
    // The rows are looked up again after the return, since the earlier pointers may belong to rows
    // that were recycled or deleted while the screen was hidden.
    ASSERT_TRUE(waitFor([&] { settle(); return shown<CardListSearchRenderer>(english).size() >= 2; }, 10000));
    rows = shown<CardListSearchRenderer>(english);
    EXPECT_EQ(rows[1]->card(), second);
    EXPECT_TRUE(rows[1]->checkSelected()) << "the search row shows the tick made on the card";
}

TEST_F(CardDetail, TabsAndPagesMoveTogetherAndAHiddenScreenComesBackClosedOnTheFirstPage)
{
    const QList<TeskCard *> cards = setCards();
    open(cards[0], cards);
    EXPECT_EQ(screen->selectedTab(), 0);
    tap(screen, tabPoint(1));
    EXPECT_EQ(screen->selectedTab(), 1) << "a tap on a tab of the closed drawer acts on the tab";
    EXPECT_TRUE(drawerOpen()) << "and opens the drawer";

    // A drag across the pages turns the page and the tab with it.
    const qreal y = screen->pagerTop() + screen->pagerHeight() + screen->drawerOffset() + 0.5 * screen->drawerHeight();
    // The height of this drag includes the offset of the open drawer, so it runs across the pages
    // inside the drawer and not across the card pager.
    drag({0.85 * window->width(), y}, {0.15 * window->width(), y});
    EXPECT_TRUE(waitFor([&] { return screen->selectedTab() == 2; }, 2000));
    tap(screen, tabPoint(0));
    EXPECT_EQ(screen->selectedTab(), 0);
    EXPECT_TRUE(screen->isDrawerOpen()) << "touches on the open drawer never close it";

    EXPECT_FALSE(app->drawers()->drawersEnabled()) << "no side menu over the card";
    // The screen is left with another tab chosen and the drawer open, so that the first tab and
    // the closed drawer found later prove a reset.
    screen->selectTab(1);
    navigator->popScreen();
    settle();
    EXPECT_TRUE(app->drawers()->drawersEnabled());
    open(cards[0], cards);
    EXPECT_EQ(screen->drawerOffset(), 0);
    EXPECT_FALSE(screen->isDrawerOpen());
    EXPECT_EQ(screen->selectedTab(), 0);
    EXPECT_FALSE(screen->swipeGuideVisible()) << "the guide shows once";
}

TEST_F(CardDetail, PricesLoadOnceThenTheHistoryOpensNewestFirst)
{
    const QList<TeskCard *> cards = setCards();
    open(cards[0], cards);
    ASSERT_TRUE(waitFor([&] { return cards[0]->prices().has_value(); }, 10000));
    settle();
    EXPECT_FALSE(screen->priceLoading());
    // A copy of the list, so the rows can be compared with it whatever the card does later.
    const QList<CardPrice> prices = *cards[0]->prices();
    ASSERT_GE(prices.size(), 1);
    EXPECT_EQ(screen->priceModel()->count(), prices.size());
    EXPECT_EQ(screen->noPricing(), false);

    tap(screen, tabPoint(1));
    ASSERT_TRUE(drawerOpen());
    // The full wait lets the drawer come to rest, because both the count of rows in view and the
    // taps depend on their final places.
    waitFor([&] { settle(); return false; }, 400);
    QList<CardPriceListRenderer *> rows = shown<CardPriceListRenderer>(screen);
    // Fatal on purpose: the loop below uses one index for both lists.
    ASSERT_EQ(rows.size(), prices.size());
    for (int i = 0; i < rows.size(); ++i)
        EXPECT_EQ(rows[i]->priceText(), CardPriceListRenderer::priceText(prices[i]));

    // The logo opens the source's page.
    tap(rows[0], {rows[0]->height() / 2, rows[0]->height() / 2});
    EXPECT_EQ(opened, QStringList{prices[0].url()});

    // The chart button opens the history over the page.
    CardPriceHistoryPanel *panel = screen->priceHistoryPanel();
    ASSERT_TRUE(panel);
    tap(rows[0], {rows[0]->width() - rows[0]->height() / 2, rows[0]->height() / 2});
    EXPECT_TRUE(panel->isUp());
    // The end of loading is not enough by itself, since it would also follow a failed request;
    // there must be entries too.
    ASSERT_TRUE(waitFor([&] { return !panel->loading() && panel->historyModel()->count() > 0; }, 10000));
    waitFor([&] { settle(); return false; }, 400); // its slide up
    EXPECT_NE(panel->highText(), "$0");
    EXPECT_TRUE(panel->highText().startsWith("$")) << "history in dollars whatever the source";
    const QList<PriceHistoryRenderer *> history = shown<PriceHistoryRenderer>(panel);
    ASSERT_GE(history.size(), 2);
    EXPECT_TRUE(history[0]->stripe());
    EXPECT_FALSE(history[1]->stripe());
    const QVariantList items = panel->historyModel()->items();
    // Neighbours are compared in pairs, so three entries give (0, 1) and (1, 2), and equal dates
    // are allowed. Writing i + 1 on the left also ends the loop at once for an empty list.
    for (int i = 0; i + 1 < items.size(); ++i)
        EXPECT_GE(items[i].toMap().value("date").toDouble(), items[i + 1].toMap().value("date").toDouble());

    // Swiping to another card closes the panel.
    swipePager(true);
    EXPECT_EQ(screen->card(), cards[1]);
    EXPECT_FALSE(panel->isUp());
}

TEST_F(CardDetail, AFailedHistoryToastsAndALateAnswerForAnotherSourceIsDropped)
{
    const QList<TeskCard *> cards = setCards();
    open(cards[0], cards);
    ASSERT_TRUE(waitFor([&] { return cards[0]->prices().has_value(); }, 10000));
    const QList<CardPrice> prices = *cards[0]->prices();
    ASSERT_GE(prices.size(), 2);
    CardPriceHistoryPanel *panel = screen->priceHistoryPanel();

    // Counted beforehand, so pop-ups that are already up do not matter and exactly one more is
    // expected.
    const int popUps = app->popUpLayer()->count();
    // The history request is answered with an HTML body, which is no price history. The panel must
    // then close by itself and leave the toast.
    gateway->hooks().arm({GatewayHooks::Action::HtmlBody, "Mirabind.fetchPriceHistory", 0, 1});
    screen->onTapPriceChart(prices[0].row());
    EXPECT_TRUE(panel->isUp());
    ASSERT_TRUE(waitFor([&] { return !panel->isUp(); }, 10000));
    EXPECT_FALSE(panel->loading());
    ASSERT_EQ(app->popUpLayer()->count(), popUps + 1);
    EXPECT_EQ(app->popUpLayer()->topChild()->property("message").toString(), CardPriceHistoryPanel::FAILURE_TEXT);

    // The first source answers late, after the second was asked for: only the second shows.
    gateway->hooks().arm({GatewayHooks::Action::Delay, "Mirabind.fetchPriceHistory", 1500, 1});
    // The first request is held back by 1500 ms and the second is not, so the end of loading
    // belongs to the second.
    screen->onTapPriceChart(prices[0].row());
    screen->onTapPriceChart(prices[1].row());
    ASSERT_TRUE(waitFor([&] { return !panel->loading(); }, 10000));
    const QString second = panel->logoSource();
    // The slash in front of the id keeps a longer id from matching: "/12.png" does not end with
    // "/2.png".
    EXPECT_TRUE(second.endsWith(QStringLiteral("/%1.png").arg(prices[1].id()))) << second.toStdString();
    // Waiting 2000 ms outlasts the delay of 1500 ms, so the late answer has had its chance to
    // replace the logo.
    waitFor([&] { return false; }, 2000); // the late answer arrives
    EXPECT_EQ(panel->logoSource(), second);

    // An answer after the panel was closed fills nothing.
    gateway->hooks().arm({GatewayHooks::Action::Delay, "Mirabind.fetchPriceHistory", 800, 1});
    screen->onTapPriceChart(prices[0].row());
    panel->hide();
    EXPECT_FALSE(panel->loading()) << "closing while it loads removes the loading layer at once";
    // Again longer than the delay, here 1500 ms against 800 ms, so an empty model is not just an
    // answer still on its way.
    waitFor([&] { return false; }, 1500);
    EXPECT_FALSE(panel->isUp());
    EXPECT_EQ(panel->historyModel()->count(), 0);
}

TEST_F(CardDetail, AnUnsafeShopLinkOpensNothing)
{
    // The row needs no card or list here: its data is set by hand and its tap handler called
    // directly.
    CardPriceListRenderer row;
    for (const char *url : {"javascript:alert(1)", "file:///etc/passwd", "mailto:a@example.com", ""}) {
        row.setRowData(QVariantMap{{"id", 1}, {"price", 2}, {"url", url}});
        row.onTapped();
    }
    EXPECT_TRUE(opened.isEmpty());
    // The same row with an https address does open it. This shows that the empty list above comes
    // from the kind of address and not from a row that never opens anything.
    row.setRowData(QVariantMap{{"id", 1}, {"price", 2}, {"url", "https://shop.example/c/1"}});
    row.onTapped();
    EXPECT_EQ(opened, QStringList{"https://shop.example/c/1"});
}

TEST_F(CardDetail, TickAVariantAndOpenItsDialog)
{
    // A card of the demo catalogue with variants.
    TeskCard *withVariants = nullptr;
    QList<TeskCard *> cards;
    // The search ends as soon as a card is found, before another set is loaded, so the list still
    // holds the set of that card and can go to the pager with it.
    for (int s = 0; s < 3 && !withVariants; ++s) {
        cards = setCards(0, s);
        for (TeskCard *card : cards) {
            if (!card->variants().isEmpty()) {
                withVariants = card;
                break;
            }
        }
    }
    ASSERT_TRUE(withVariants) << "the demo catalogue has cards with variants";
    open(withVariants, cards);
    EXPECT_FALSE(screen->noVariants());
    tap(screen, tabPoint(2));
    ASSERT_TRUE(drawerOpen());
    waitFor([&] { settle(); return false; }, 400);
    QList<CardVariantListRenderer *> rows = shown<CardVariantListRenderer>(screen);
    // Fewer rows than variants are accepted, as some may lie outside the window: with 5 variants
    // and 3 rows in view the smaller number is 3. More rows than variants would fail.
    ASSERT_EQ(rows.size(), std::min<qsizetype>(withVariants->variants().size(), rows.size()));
    ASSERT_GE(rows.size(), 1);
    TeskCardVariant *variant = withVariants->variants().first();
    EXPECT_EQ(rows[0]->variant(), variant) << "in the card's order";

    TeskSet *set = withVariants->set();
    // Taken before the tick, to be compared with the total after it.
    const double total = set->cards_total();
    ASSERT_FALSE(variant->in_collection());
    QQuickItem *variantCheck = checkIn(rows[0]);
    ASSERT_TRUE(variantCheck);
    tap(variantCheck);
    dismissAlerts();
    EXPECT_TRUE(variant->in_collection());
    EXPECT_TRUE(rows[0]->owned());
    EXPECT_TRUE(Mirabind::database->collection()->hasCard(variant->id));
    EXPECT_EQ(set->cards_total(), total) << "variants are not counted by default";
    variant->setInCollection(false);
    EXPECT_FALSE(rows[0]->owned()) << "a change made elsewhere moves the check";

    // The tick has been checked by now. The rest needs a variant with a dialog to open, so without
    // one the test ends here as skipped.
    if (!rows[0]->moreShown())
        GTEST_SKIP() << "the first variant has nothing more to show";
    tap(rows[0], {0.5 * rows[0]->height(), rows[0]->height() / 2}); // its thumbnail
    ModalVariantDetail *modal = screen->variantModal();
    ASSERT_TRUE(modal);
    // A pointer to the dialog does not say that it is open; the pop-up layer does. The object also
    // outlives its closing, which is why it can still be read at the end.
    ASSERT_TRUE(app->popUpLayer()->isPopUp(modal));
    EXPECT_EQ(modal->card(), variant);
    EXPECT_EQ(modal->descriptionText(), CardVariantListRenderer::descriptionOf(*variant));
    EXPECT_TRUE(modal->spinning());
    // Half the width serves for both directions, as the picture is at the top: in a dialog 400
    // wide the tap is at (200, 200).
    tap(modal, {modal->width() / 2, modal->width() / 2}); // on the picture
    EXPECT_FALSE(app->popUpLayer()->isPopUp(modal));
    EXPECT_FALSE(modal->spinning()) << "off the stage it lets the picture go";
    EXPECT_TRUE(modal->imageSource().isEmpty());
}

} // namespace

namespace {

TEST_F(CardDetail, ALanguageChangeRelabelsTheTabsNoticesAndHistoryLabels)
{
    const QList<TeskCard *> cards = setCards();
    open(cards[0], cards);
    // Reads the label anew at each call, so the same call shows the text before and after the
    // change.
    const auto label = [&](int i) { return screen->tabLabels().at(i)->text(); };
    EXPECT_EQ(label(1), LocaleLang::localize("carddetail.pricing"));
    AppStateGuard state;
    state.setLanguage(LocaleLang::Japanese);
    settle();
    const QStringList keys{"carddetail.card_info", "carddetail.pricing", "carddetail.variants"};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(label(i), LocaleLang::localize(keys[i])) << i;
    // The comparisons above would also hold if both sides had stayed English, so this one proves
    // that the language did change.
    EXPECT_NE(label(1), "Pricing");
    EXPECT_EQ(screen->fetchingText()->text(), LocaleLang::localize("carddetail.fetching_prices").toUpper());
    EXPECT_EQ(screen->noVariantsText()->text(), LocaleLang::localize("carddetail.novariants"));
    EXPECT_EQ(screen->priceHistoryPanel()->lblAvg(), LocaleLang::localize("carddetail.average").toUpper());
    // Going back checks the labels against fixed English texts and shows that they follow a second
    // change as well.
    state.setLanguage(LocaleLang::English);
    settle();
    EXPECT_EQ(screen->fetchingText()->text(), "FETCHING PRICES");
    EXPECT_EQ(screen->priceHistoryPanel()->lblHigh(), "HIGH");
}

} // namespace
