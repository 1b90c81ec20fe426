// Refreshing the catalogue while screens show its records: each screen goes on with the records
// of the new list, the replaced records are released (this build runs under ASan, so a screen
// that read one would fail here), and ticks made afterwards still reach the collection.
#include "ScreensFixture.h"

#include "objects/TeskCard.h"
#include "objects/TeskCollection.h"
#include "objects/TeskDB.h"
#include "objects/TeskSeries.h"
#include "objects/TeskSet.h"
#include "objects/TeskSetCollection.h"
#include "screens/ScreenCollection.h"
#include "screens/ScreenSeries.h"
#include "screens/ScreenSeriesDetail.h"
#include "screens/ScreenSetDetail.h"
#include "ui/renderers/CardListRenderer.h"
#include "ui/renderers/CollectionSeriesListRenderer.h"
#include "ui/renderers/CollectionSetListRenderer.h"
#include "ui/renderers/CollectionTreeModel.h"
#include "ui/renderers/RecordWatch.h"
#include "ui/renderers/SeriesListRenderer.h"
#include "ui/renderers/SetListRenderer.h"

#include <QPointer>

using testsupport::waitFor;

namespace {

class CatalogueRefresh : public ScreensFixture
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ScreensFixture::SetUp());
        db = Mirabind::database;
        setDetail = qobject_cast<ScreenSetDetail *>(navigator->getScreen(TeskScreen::SCREEN_SET_DETAIL));
        collection = qobject_cast<ScreenCollection *>(navigator->getScreen(TeskScreen::SCREEN_COLLECTION));
        ASSERT_TRUE(setDetail && collection);
        db->collection()->setWriteDelay(0);
        // After the screens' own listeners, and before the replaced records go.
        db->addEventListener(TeskDB::EVENT_SERIES_LOADED, app, [this](const Event &) {
            ++loads;
            heldAtAnnouncement.clear();
            for (QObject *record : shownRecords())
                heldAtAnnouncement << record;
        });
        note();
    }

    // The records the screen in front shows through its list, tree or set.
    QList<QObject *> shownRecords() const
    {
        QVariantList items;
        const QString front = navigator->activeScreenID();
        if (front == TeskScreen::SCREEN_SERIES_ENGLISH) {
            items = english->listModel()->items();
        } else if (front == TeskScreen::SCREEN_SERIES_DETAIL) {
            items = detail->listModel()->items();
            items << QVariant::fromValue(static_cast<QObject *>(detail->series()));
        } else if (front == TeskScreen::SCREEN_SET_DETAIL) {
            items << QVariant::fromValue(static_cast<QObject *>(setDetail->set()));
        } else if (front == TeskScreen::SCREEN_COLLECTION) {
            items = collection->treeModel()->visibleItems();
        }
        QList<QObject *> records;
        for (const QVariant &item : std::as_const(items))
            records << RecordWatch::recordOf(item);
        return records;
    }

    // Every series, set and set collection of the catalogue as the store holds it now.
    QList<TeskSet *> catalogue() const
    {
        QList<TeskSet *> records;
        for (const int language : {TeskDB::LANGUAGE_ENGLISH, TeskDB::LANGUAGE_JAPANESE}) {
            for (TeskSeries *series : db->getSeries(language)) {
                records << series;
                for (TeskSet *set : series->sets())
                    records << set;
                for (TeskSetCollection *set : series->collections())
                    records << set;
            }
        }
        return records;
    }
    void note()
    {
        for (TeskSet *record : catalogue())
            seen << record;
    }
    qsizetype alive() const
    {
        return std::count_if(seen.begin(), seen.end(), [](const QPointer<TeskSet> &record) { return !record.isNull(); });
    }
    // The series list comes again from the server. A refresh covers the screen in front with
    // the splash, which hides and shows it again; a list that arrives otherwise (the fetch after
    // a stale series file) reaches it while it stays shown.
    enum class Arrival { UnderTheSplash, WhileShown };
    void refresh(Arrival arrival)
    {
        const int before = loads;
        const QString front = navigator->activeScreenID();
        db->refreshDatabase();
        if (arrival == Arrival::WhileShown) {
            app->hideSplash();
            ASSERT_EQ(navigator->activeScreenID(), front);
        }
        ASSERT_TRUE(waitFor([&] { return loads > before && !app->loadingShown(); }, 20000));
        ASSERT_EQ(navigator->activeScreenID(), front);
        // By the time the list was announced the screen had moved to its new records.
        EXPECT_TRUE(arrival == Arrival::UnderTheSplash || !heldAtAnnouncement.isEmpty());
        for (const QPointer<QObject> &record : std::as_const(heldAtAnnouncement))
            EXPECT_TRUE(record) << "a screen still showed a replaced record";
        settle();
        note();
    }
    void refreshBothWays()
    {
        ASSERT_NO_FATAL_FAILURE(refresh(Arrival::UnderTheSplash));
        ASSERT_NO_FATAL_FAILURE(refresh(Arrival::WhileShown));
    }
    TeskSeries *firstSeries() const { return db->getSeries(TeskDB::LANGUAGE_ENGLISH).first(); }

    TeskDB *db = nullptr;
    ScreenSetDetail *setDetail = nullptr;
    ScreenCollection *collection = nullptr;
    QList<QPointer<TeskSet>> seen;
    QList<QPointer<QObject>> heldAtAnnouncement;
    int loads = 0;
};

} // namespace

TEST_F(CatalogueRefresh, ScreensGoOnWithTheNewRecordsAndTheReplacedOnesAreReleased)
{
    const qsizetype oneCatalogue = catalogue().size();
    ASSERT_GT(oneCatalogue, 2);

    // The series list.
    ASSERT_NO_FATAL_FAILURE(refreshBothWays());
    QList<TeskSeries *> rowsShown;
    for (SeriesListRenderer *row : itemsOf<SeriesListRenderer>(english)) {
        if (row->teskSet())
            rowsShown << row->teskSet();
    }
    ASSERT_FALSE(rowsShown.isEmpty());
    for (TeskSeries *series : std::as_const(rowsShown))
        EXPECT_TRUE(db->getSeries(TeskDB::LANGUAGE_ENGLISH).contains(series));

    // A series detail.
    app->showSeries(firstSeries());
    settle();
    const double seriesID = detail->series()->id;
    ASSERT_NO_FATAL_FAILURE(refreshBothWays());
    ASSERT_EQ(navigator->activeScreenID(), TeskScreen::SCREEN_SERIES_DETAIL);
    EXPECT_EQ(detail->series(), db->fetchSet(seriesID));
    EXPECT_EQ(detail->series(), firstSeries());
    const QList<SetListRenderer *> tiles = itemsOf<SetListRenderer>(detail);
    ASSERT_FALSE(tiles.isEmpty());
    for (SetListRenderer *tile : tiles)
        EXPECT_TRUE(!tile->teskSet() || firstSeries()->sets().contains(tile->teskSet()));

    // A set detail, on a card of which a tick is made afterwards.
    tap(tiles.first());
    ASSERT_EQ(navigator->activeScreenID(), TeskScreen::SCREEN_SET_DETAIL);
    ASSERT_TRUE(waitFor([&] { return !setDetail->loading() && setDetail->cardsModel()->count() > 0; }, 20000));
    settle();
    const double setID = setDetail->set()->id;
    ASSERT_NO_FATAL_FAILURE(refreshBothWays());
    ASSERT_EQ(navigator->activeScreenID(), TeskScreen::SCREEN_SET_DETAIL);
    TeskSet *set = setDetail->set();
    ASSERT_TRUE(set);
    EXPECT_EQ(set, db->fetchSet(setID));
    ASSERT_TRUE(waitFor([&] { return !setDetail->loading() && setDetail->cardsModel()->count() > 0; }, 20000));
    settle();
    const QList<CardListRenderer *> cardRows = itemsOf<CardListRenderer>(setDetail);
    ASSERT_FALSE(cardRows.isEmpty());
    TeskCard *card = cardRows.first()->card();
    ASSERT_TRUE(card);
    EXPECT_EQ(card->set(), set) << "a kept card names the new record of its set";
    ASSERT_FALSE(card->in_collection());
    tap(cardRows.first()->btnCheck());
    dismissAlerts(); // a guest's first tick brings a caution
    EXPECT_TRUE(card->in_collection());
    EXPECT_TRUE(db->collection()->hasCard(card->id));
    EXPECT_TRUE(db->collection()->hasCardFromSet(setID));
    EXPECT_EQ(set->cards_have(), 1);
    EXPECT_EQ(setDetail->collectionText(), QString::number(set->collectionPercentage()) + "%");

    // My Collection, with the series of the owned card open.
    navigator->replaceScreen(TeskScreen::SCREEN_COLLECTION);
    settle();
    dismissAlerts();
    ASSERT_TRUE(waitFor([] { return catalogueIdle(); }, 30000));
    settle();
    ASSERT_FALSE(itemsOf<CollectionSeriesListRenderer>(collection).isEmpty());
    tap(itemsOf<CollectionSeriesListRenderer>(collection).first());
    ASSERT_FALSE(itemsOf<CollectionSetListRenderer>(collection).isEmpty());
    ASSERT_NO_FATAL_FAILURE(refreshBothWays());
    const QList<TeskSet *> now = catalogue();
    const QList<CollectionSeriesListRenderer *> seriesRows = itemsOf<CollectionSeriesListRenderer>(collection);
    ASSERT_FALSE(seriesRows.isEmpty());
    for (CollectionSeriesListRenderer *row : seriesRows)
        EXPECT_TRUE(now.contains(row->series()));
    EXPECT_TRUE(waitFor([&] { return collection->haveText() == "1"; }, 20000)) << "the tick counts in the new catalogue";

    // After eight lists, one catalogue's worth of records is alive.
    EXPECT_EQ(loads, 8);
    EXPECT_EQ(now.size(), oneCatalogue);
    EXPECT_EQ(alive(), oneCatalogue);

    // A tick after the refreshes still reaches the collection.
    TeskSet *again = db->fetchSet(setID);
    ASSERT_TRUE(again);
    again->cards();
    ASSERT_TRUE(waitFor([&] { return again->cardsLoaded(); }, 20000));
    TeskCard *other = again->cards().value(1);
    ASSERT_TRUE(other);
    other->setInCollection(true);
    EXPECT_TRUE(db->collection()->hasCard(other->id));
    EXPECT_EQ(again->cards_have(), 2);
}
