// The series list, the card search and the series detail against the development gateway's
// demo catalogue, through real taps and keys on the offscreen window.
#include "AppStateGuard.h"
#include "ScreensFixture.h"

#include "modals/TeskAlert.h"
#include "network/AMFLoader.h"
#include "objects/TeskCard.h"
#include "objects/TeskDB.h"
#include "objects/TeskSeries.h"
#include "screens/ScreenCardDetail.h"
#include "screens/ScreenSeries.h"
#include "screens/ScreenSeriesDetail.h"
#include "screens/ScreenSetDetail.h"
#include "ui/TeskMenuBar.h"
#include "ui/base/RemoteCalls.h"
#include "ui/renderers/CardListSearchRenderer.h"
#include "ui/renderers/SeriesListRenderer.h"
#include "ui/renderers/SetListRenderer.h"
#include "utils/LocaleLang.h"

using testsupport::waitFor;

namespace {

class SeriesScreens : public ScreensFixture
{
protected:
    // Rows of the list that lie on the window.
    template <typename T>
    QList<T *> onScreen(QQuickItem *screen)
    {
        QList<T *> rows;
        for (T *row : itemsOf<T>(screen)) {
            // The scene also holds rows outside the window. One that overlaps it by a part counts:
            // in a window 960 high a row starting at 959 is kept, one starting at 960 is not.
            const QRectF rect = row->mapRectToScene(row->boundingRect());
            if (rect.bottom() > 0 && rect.top() < window->height())
                rows << row;
        }
        return rows;
    }
    bool resultsShown(ScreenSeries *screen)
    {
        // Results alone are not enough: the overlay must be gone and no set may still be waiting
        // for its cards. The outcome is returned rather than asserted, so that the calling test
        // stops at its own line.
        const bool shown = waitFor(
            [&] { return !screen->renderedResults().isEmpty() && !app->loadingShown() && catalogueIdle(); }, 20000);
        settle();
        return shown;
    }
    qreal menubarHeight() const { return Mirabind::MENUBAR_HEIGHT; }
    void tapSearchButton(ScreenSeries *screen)
    {
        // Aims at the middle of a square as high as the bar at its right end: a bar 540 wide and
        // 60 high is tapped at (510, 30).
        tap(screen->getMenuBar(), {screen->getMenuBar()->width() - menubarHeight() / 2, menubarHeight() / 2});
    }
    // Returns once Return has been pressed, without waiting for an answer, because callers wait
    // for different ends: an alert or the results.
    void search(ScreenSeries *screen, const QString &text)
    {
        tapSearchButton(screen);
        ASSERT_TRUE(screen->getMenuBar()->searchShown());
        typeText(text);
        key(Qt::Key_Return);
    }
};

} // namespace

TEST_F(SeriesScreens, OpenASeriesSeeItsSetsAndComeBack)
{
    const QList<TeskSeries *> series = Mirabind::database->getSeries(TeskDB::LANGUAGE_ENGLISH);
    QList<SeriesListRenderer *> rows = onScreen<SeriesListRenderer>(english);
    ASSERT_FALSE(rows.isEmpty());
    // Rows come sorted by their place in the scene, so index i is the i-th from the top. It
    // matches the store's index as long as the list has not been scrolled.
    for (int i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i]->teskSet(), series[i]) << "the store's order";
        EXPECT_EQ(rows[i]->labelText(), series[i]->name);
    }

    // The series is noted before the tap, since afterwards another screen is up and the row is no
    // longer the thing to ask.
    TeskSeries *opened = rows[1]->teskSet();
    tap(rows[1]);
    ASSERT_EQ(navigator->activeScreenID(), TeskScreen::SCREEN_SERIES_DETAIL);
    EXPECT_EQ(detail->series(), opened);
    EXPECT_EQ(detail->yearText(), ScreenSeriesDetail::yearSpanText(opened->date_released, opened->date_end));
    const QList<SetListRenderer *> tiles = onScreen<SetListRenderer>(detail);
    ASSERT_FALSE(tiles.isEmpty());
    const QList<TeskSet *> sets = opened->sets();
    for (int i = 0; i < tiles.size(); ++i)
        EXPECT_EQ(tiles[i]->teskSet(), sets[i]) << "newest first, two to a row";
    if (tiles.size() > 1) {
        // Comparing with the first tile's right edge proves that the two stand side by side, not
        // merely in some order.
        EXPECT_GT(tiles[1]->mapToScene({0, 0}).x(), tiles[0]->mapToScene({0, 0}).x() + tiles[0]->width());
    }

    TeskSet *tapped = tiles.last()->teskSet();
    tap(tiles.last());
    ASSERT_EQ(navigator->activeScreenID(), TeskScreen::SCREEN_SET_DETAIL);
    EXPECT_EQ(qobject_cast<ScreenSetDetail *>(navigator->getScreen(TeskScreen::SCREEN_SET_DETAIL))->set(), tapped);
    navigator->popScreen();
    settle();

    // The back button is the square at the left end of the menu bar, which starts below the top
    // inset.
    tap(detail, {menubarHeight() / 2, detail->topInset() + menubarHeight() / 2});
    EXPECT_EQ(navigator->activeScreenID(), TeskScreen::SCREEN_SERIES_ENGLISH);
    EXPECT_FALSE(onScreen<SeriesListRenderer>(english).isEmpty());

    // The same series again keeps the grid where it was; another one starts at the top.
    tap(onScreen<SeriesListRenderer>(english)[1]);
    // Moves the list without a drag. The position is then read back rather than taken as 100, so
    // the check also holds for a list that stops short of it.
    emit detail->positionRequested(100, false);
    settle();
    const qreal kept = detail->listPosition();
    tap(detail, {menubarHeight() / 2, detail->topInset() + menubarHeight() / 2});
    tap(onScreen<SeriesListRenderer>(english)[1]);
    EXPECT_EQ(detail->listPosition(), kept);
    tap(detail, {menubarHeight() / 2, detail->topInset() + menubarHeight() / 2});
    tap(onScreen<SeriesListRenderer>(english)[0]);
    EXPECT_EQ(detail->listPosition(), 0);
}

TEST_F(SeriesScreens, SearchByNameShowsTheCardsFoundAndOpensThem)
{
    tapSearchButton(english);
    EXPECT_TRUE(english->promptShown());
    EXPECT_FALSE(english->listShown());
    typeText("Lamplighter");
    key(Qt::Key_Return);
    ASSERT_TRUE(resultsShown(english));
    EXPECT_TRUE(english->searchMode());
    EXPECT_TRUE(english->listShown());
    EXPECT_FALSE(english->promptShown());
    for (TeskCard *card : english->renderedResults())
        EXPECT_TRUE(card->name.contains("Lamplighter")) << card->name.toStdString();

    QList<CardListSearchRenderer *> rows = onScreen<CardListSearchRenderer>(english);
    ASSERT_GE(rows.size(), 2);
    EXPECT_EQ(rows[0]->card(), english->renderedResults().first());
    EXPECT_EQ(rows[0]->secondText(), CardListSearchRenderer::secondLine(*rows[0]->card()));
    // At 40% of the width the tap opens the card; the tick button is a separate target, used
    // further down.
    tap(rows[0], {rows[0]->width() * 0.4, rows[0]->height() / 2});
    ASSERT_EQ(navigator->activeScreenID(), TeskScreen::SCREEN_CARD_DETAIL);
    auto *cardDetail = qobject_cast<ScreenCardDetail *>(navigator->getScreen(TeskScreen::SCREEN_CARD_DETAIL));
    ASSERT_TRUE(cardDetail);
    EXPECT_EQ(cardDetail->card(), english->renderedResults().first());
    // The card detail gets all the results to page through, not just the tapped card.
    EXPECT_EQ(cardDetail->pagerModel()->count(), english->renderedResults().size());
    // Coming back shows the same results.
    navigator->popScreen();
    settle();
    ASSERT_TRUE(resultsShown(english));
    rows = onScreen<CardListSearchRenderer>(english);
    ASSERT_GE(rows.size(), 2);
    EXPECT_EQ(rows[0]->card(), english->renderedResults().first());

    // A tick, then the rows are recycled by scrolling to the end and back: each row shows its
    // own card's flag and only the ticked card is owned.
    TeskCard *ticked = rows[1]->card();
    tap(rows[1]->btnCheck());
    ASSERT_TRUE(ticked->in_collection());
    // A position far past any end brings the list to its last rows. The settle before the way back
    // matters: without it the two moves could cancel out and no row would be reused.
    emit english->positionRequested(1e6, false);
    settle();
    emit english->positionRequested(0, false);
    settle();
    for (CardListSearchRenderer *row : onScreen<CardListSearchRenderer>(english))
        EXPECT_EQ(row->checkSelected(), row->card()->in_collection()) << row->nameText().toStdString();
    int owned = 0;
    // Each owned card adds one. The sum is 1 because the fixture's fresh storage starts with
    // nothing owned.
    for (TeskCard *card : english->renderedResults())
        owned += card->in_collection();
    EXPECT_EQ(owned, 1);

    // Closing shows the series again; opening again shows the prompt, whatever arrives meanwhile.
    dismissAlerts(); // the first tick's caution to a guest
    english->getMenuBar()->hideSearch();
    settle();
    EXPECT_FALSE(english->searchMode());
    EXPECT_FALSE(onScreen<SeriesListRenderer>(english).isEmpty());
    tapSearchButton(english);
    // Sent by hand, this stands for a set arriving late. It must not bring the earlier results
    // back over the prompt.
    Mirabind::database->dispatchEvent(TeskDB::EVENT_SET_LOADED);
    settle();
    EXPECT_TRUE(english->promptShown());
    EXPECT_FALSE(english->listShown());
}

TEST_F(SeriesScreens, ASearchWithoutResultsSaysSo)
{
    search(english, "Zzyzx");
    ASSERT_TRUE(waitFor([&] { return topAlert() != nullptr; }, 10000));
    EXPECT_EQ(topAlert()->title(), LocaleLang::localize("search.no_results_title"));
    EXPECT_EQ(topAlert()->message(), LocaleLang::localize("search.no_results_desc"));
    EXPECT_FALSE(app->loadingShown());
    EXPECT_TRUE(english->promptShown());
    EXPECT_FALSE(english->listShown());
    EXPECT_TRUE(english->renderedResults().isEmpty());
}

TEST_F(SeriesScreens, ASearchThatTimesOutEndsTheOverlayWithTheAlert)
{
    // The hook is armed before the search, so the request goes unanswered and the short loader
    // timeout decides how the call ends.
    gateway->hooks().arm({GatewayHooks::Action::Drop, "Mirabind.searchCards", 0, 1});
    Mirabind::amfLoader->setTimeout(300);
    search(english, "Lamplighter");
    ASSERT_TRUE(waitFor([&] { return topAlert() != nullptr; }, 10000));
    EXPECT_EQ(topAlert()->message(), RemoteCalls::TIMEOUT_TEXT);
    EXPECT_FALSE(app->loadingShown());
    EXPECT_TRUE(english->promptShown());
    EXPECT_TRUE(english->renderedResults().isEmpty());

    // The next search gets through.
    dismissAlerts();
    // The timeout goes up again before the retry, or a slow but good answer would count as a
    // failure too. Return alone is enough then, because the field still holds the text.
    Mirabind::amfLoader->setTimeout(10000);
    key(Qt::Key_Return);
    ASSERT_TRUE(resultsShown(english));
}

TEST_F(SeriesScreens, ResultsOfTheJapaneseCatalogueAndNamesInJapanese)
{
    navigator->replaceScreen(TeskScreen::SCREEN_SERIES_JAPANESE);
    settle();
    const QList<TeskSeries *> series = Mirabind::database->getSeries(TeskDB::LANGUAGE_JAPANESE);
    QList<SeriesListRenderer *> rows = onScreen<SeriesListRenderer>(japanese);
    ASSERT_FALSE(rows.isEmpty());
    EXPECT_EQ(rows[0]->teskSet(), series[0]);
    EXPECT_EQ(japanese->getMenuBar()->title(), LocaleLang::localize("peekmenu.sets_japanese"));
    // The guard lives in the test's own scope, so the language goes back before TearDown stops the
    // app.
    AppStateGuard state;
    state.setLanguage(LocaleLang::Japanese);
    settle();
    // The rows are fetched again after the language change; the title's expected text is likewise
    // looked up anew in the language then in force.
    rows = onScreen<SeriesListRenderer>(japanese);
    ASSERT_FALSE(rows.isEmpty());
    EXPECT_EQ(rows[0]->labelText(), series[0]->name_jp);
    EXPECT_EQ(japanese->getMenuBar()->title(), LocaleLang::localize("peekmenu.sets_japanese"));

    tapSearchButton(japanese);
    // The text goes straight to the menu bar, because typeText() sends Latin-1 characters and
    // katakana is outside them.
    japanese->getMenuBar()->onSearchTextChange(QStringLiteral("カ"));
    japanese->getMenuBar()->onSearchAccepted();
    ASSERT_TRUE(resultsShown(japanese));
    // The search started from the Japanese list, so no card of an English set may be among the
    // results.
    for (TeskCard *card : japanese->renderedResults())
        EXPECT_EQ(card->set()->language, TeskDB::LANGUAGE_JAPANESE);
}
