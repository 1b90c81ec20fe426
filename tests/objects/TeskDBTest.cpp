/*
 * Drives the catalogue store against a scripted gateway: series lists, batches of sets, prices,
 * retries and the records built from the answers. A test scripts the replies, starts a load
 * through a store call or by reading a record, waits for an event and then checks the records and
 * the calls sent. Reading cards or prices answers at once with what is known and asks for what is
 * missing. Events and calls pile up during a test, so expected counts include those of the initial
 * loading unless the list was cleared. Where timing matters, the gateway is held so that a request
 * stays unanswered while the test goes on.
 */
#include "Mirabind.h"
#include "objects/TeskCard.h"
#include "objects/TeskCardVariant.h"
#include "objects/TeskCollection.h"
#include "objects/TeskDB.h"
#include "objects/TeskSeries.h"
#include "objects/TeskSet.h"

#include "CatalogueFixture.h"

#include <QDateTime>
#include <QPointer>
#include <QSet>

#include <gtest/gtest.h>

using testsupport::waitFor;

namespace {

class TeskDBTest : public CatalogueFixture
{
protected:
    // One series (100, English) with the given sets, loaded from the gateway.
    void loadCatalogue(const QList<qint64> &setIDs)
    {
        loadSeries({rows::series(100, 1, 100, setIDs)});
    }
    // Looks through both language lists and gives null for an unknown id. Callers mostly use the
    // result unchecked, so the set must be loaded first. A new series list replaces the records,
    // so a set has to be looked up again after one arrives.
    TeskSet *setNamed(qint64 id)
    {
        for (const double language : {1.0, 2.0}) {
            for (TeskSeries *series : store->getSeries(language)) {
                for (TeskSet *set : series->sets()) {
                    if (set->id == id)
                        return set;
                }
            }
        }
        return nullptr;
    }
    // The ids of every set request in the order sent, batch after batch. Repeats are kept, so
    // comparing with the ids asked for also shows that none went out twice.
    QList<qint64> sentIds() const
    {
        QList<qint64> ids;
        for (const ScriptedCall &call : gateway.callsOf("Mirabind.fetchSets")) {
            for (const QVariant &id : call.arguments.value(0).toList())
                ids << id.toLongLong();
        }
        return ids;
    }
};

} // namespace

TEST_F(TeskDBTest, SeriesFromTheServerAreListedByLanguageNewestFirst)
{
    // The language arrives here as text, and is missing altogether in the next row. Both series
    // belong in the list that is not English.
    QVariantMap textLanguage = rows::series(300, 1, 50, {31});
    textLanguage["language"] = "2";
    QVariantMap noLanguage = rows::series(400, 1, 70, {41});
    noLanguage.remove("language");
    loadSeries({rows::series(100, 1, 10, {11}), textLanguage, rows::series(200, 1, 90, {21}), noLanguage});

    EXPECT_EQ(eventsNamed("series_"), (QStringList{"series_loading", "series_loaded"}));
    QList<double> english, japanese;
    for (const TeskSeries *s : store->getSeries(TeskDB::LANGUAGE_ENGLISH))
        english << s->id;
    // A language number with no series of its own, here 3, gives the same list that holds language
    // 2.
    for (const TeskSeries *s : store->getSeries(3))
        japanese << s->id;
    // The third argument of rows::series orders the lists, highest first: 90 before 10 puts 200
    // ahead of 100, and 70 before 50 puts 400 ahead of 300.
    EXPECT_EQ(english, (QList<double>{200, 100}));
    EXPECT_EQ(japanese, (QList<double>{400, 300}));
    // The caller gets its own list, so clearing it must leave the store's two series in place.
    QList<TeskSeries *> copy = store->getSeries(1);
    copy.clear();
    EXPECT_EQ(store->getSeries(1).size(), 2);
    EXPECT_NEAR(store->last_updated, double(QDateTime::currentSecsSinceEpoch()), 2);
}

TEST_F(TeskDBTest, AFailingServerIsRetriedWithAGrowingPause)
{
    // In a reply the second value is the answer's status, and the third makes the call itself
    // fail.
    gateway.on("Mirabind.fetchSeries", [](const ScriptedCall &) { return ScriptedGateway::Reply{{}, true, true}; });
    makeStore();
    // Short pauses keep the test quick. Doubling from 10 with a limit of 40 gives 10, 20, 40, 40,
    // so after four failures the next pause is still 40.
    store->setSeriesRetryDelays(10, 40);
    store->initialize();
    ASSERT_TRUE(waitFor([&] { return eventsNamed("series_load_fail").size() == 4; }));
    EXPECT_EQ(events.mid(0, 8), (QStringList{"series_loading", "series_load_fail", "series_loading", "series_load_fail",
                                             "series_loading", "series_load_fail", "series_loading", "series_load_fail"}));
    EXPECT_EQ(store->nextSeriesRetryDelay(), 40);

    answerSeries({rows::series(100, 1, 10, {11})});
    ASSERT_TRUE(waitFor([&] { return events.contains("series_loaded"); }));
    // One success puts the pause back to its start, so a later outage begins with short waits
    // again.
    EXPECT_EQ(store->nextSeriesRetryDelay(), 10);
}

// Without a gateway the pause between retries stops growing at 10 s, and a retry that waits for
// its pause goes out at once when asked (the application became active again).
TEST_F(TeskDBTest, TheSeriesRetryPauseStopsAtTenSecondsAndAWaitingRetryCanGoAtOnce)
{
    gateway.on("Mirabind.fetchSeries", [](const ScriptedCall &) { return ScriptedGateway::Reply{{}, true, true}; });
    makeStore();
    store->initialize();
    ASSERT_TRUE(waitFor([&] { return store->scheduledSeriesRetry() > 0; }));
    QList<int> pauses{store->scheduledSeriesRetry()};
    for (int attempt = 0; attempt < 5; ++attempt) {
        // Counted anew in every round because the event list keeps growing; the retry must add
        // exactly one entry before control returns.
        const qsizetype loadings = eventsNamed("series_loading").size();
        store->retrySeriesNow();
        EXPECT_EQ(eventsNamed("series_loading").size(), loadings + 1) << "sent within the call";
        // -1 means that no retry is waiting. A timer still running here would send a second
        // request beside the one under way.
        EXPECT_EQ(store->scheduledSeriesRetry(), -1) << "nothing waits while it travels";
        ASSERT_TRUE(waitFor([&] { return store->scheduledSeriesRetry() > 0; }));
        pauses << store->scheduledSeriesRetry();
    }
    // The pause doubles from 1000 ms until 8000 * 2 = 16000 is cut to the limit of 10000. Retries
    // sent early count as failures like the others, so asking at once does not reset the growth.
    EXPECT_EQ(pauses, (QList<int>{1000, 2000, 4000, 8000, 10000, 10000}));
    // One call from initialize() and five from the loop.
    EXPECT_EQ(gateway.callsOf("Mirabind.fetchSeries").size(), 6);

    // Once a list has come nothing waits, and asking sends nothing.
    answerSeries({rows::series(100, 1, 10, {11})});
    store->retrySeriesNow();
    ASSERT_TRUE(waitFor([&] { return events.contains("series_loaded"); }));
    EXPECT_EQ(store->scheduledSeriesRetry(), -1);
    // The seventh call brought the list, so this request must not add an eighth.
    store->retrySeriesNow();
    ASSERT_TRUE(gateway.drain());
    EXPECT_EQ(gateway.callsOf("Mirabind.fetchSeries").size(), 7);
}

TEST_F(TeskDBTest, WhatIsAskedForBeforeThereIsAClientGoesOutOnceOneIsGiven)
{
    gateway.on("Mirabind.fetchSeries", [](const ScriptedCall &) {
        return ScriptedGateway::Reply{{{"series", QVariantList{rows::series(100, 1, 10, {11})}}}};
    });
    makeStore();
    // Taken away before initialize(), so the series request finds no client and has to wait for
    // one.
    store->setClient(nullptr);
    store->initialize();
    store->fetchPricesForCard(5);
    testsupport::processEvents();
    EXPECT_TRUE(gateway.calls.isEmpty());
    // A price request without a client fails straight away. The series request is kept and goes
    // out once when the client arrives, with a single loading event.
    EXPECT_EQ(eventsNamed("prices_"), QStringList{"prices_load_fail"}) << "prices are not kept waiting";

    store->setClient(gateway.loader());
    ASSERT_TRUE(waitFor([&] { return events.contains("series_loaded"); }));
    EXPECT_EQ(gateway.callsOf("Mirabind.fetchSeries").size(), 1);
    EXPECT_EQ(eventsNamed("series_loading").size(), 1);
}

TEST_F(TeskDBTest, AStatusFalseAnswerWithoutAListIsAFailure)
{
    gateway.on("Mirabind.fetchSeries", [](const ScriptedCall &) { return ScriptedGateway::Reply{{}, false}; });
    makeStore();
    // A retry a minute away can't go out during the test, so the single call counted below is the
    // failed one.
    store->setSeriesRetryDelays(60000, 60000);
    store->initialize();
    ASSERT_TRUE(waitFor([&] { return events.contains("series_load_fail"); }));
    EXPECT_EQ(gateway.callsOf("Mirabind.fetchSeries").size(), 1);
}

TEST_F(TeskDBTest, SetsAreFetchedInBatchesOfTenOneAtATimeEachIdOnce)
{
    QList<qint64> ids;
    for (qint64 id = 1; id <= 25; ++id)
        ids << id;
    loadCatalogue(ids);
    answerSets([](qint64 id) { return rows::setResult(id, 2); });
    // Each read finds no cards and only notes the id. The ids gather until the store sends, so 25
    // separate reads become three calls and not 25.
    for (const qint64 id : ids)
        EXPECT_TRUE(setNamed(id)->cards().isEmpty());
    // An id counts as loading from the moment it is asked for, also while it waits for a later
    // batch.
    for (const qint64 id : ids)
        EXPECT_TRUE(store->isSetLoading(double(id)));

    ASSERT_TRUE(waitFor([&] { return eventsNamed("set_loaded").size() == 25; }));
    const QList<ScriptedCall> calls = gateway.callsOf("Mirabind.fetchSets");
    QList<qsizetype> sizes;
    for (const ScriptedCall &call : calls)
        sizes << call.arguments.value(0).toList().size();
    EXPECT_EQ(sizes, (QList<qsizetype>{10, 10, 5}));
    // The next batch goes out only after the answer to the one before.
    EXPECT_EQ(gateway.maxOutstanding, 1);
    EXPECT_EQ(sentIds(), ids);
    EXPECT_EQ(eventsNamed("sets_loading").size(), 3);
    for (const qint64 id : ids) {
        EXPECT_FALSE(store->isSetLoading(double(id)));
        EXPECT_EQ(setNamed(id)->cards().size(), 2);
    }
}

TEST_F(TeskDBTest, IdsAskedForWhileABatchIsOutWaitForItsAnswer)
{
    QList<qint64> ids;
    for (qint64 id = 1; id <= 14; ++id)
        ids << id;
    loadCatalogue(ids);
    answerSets([](qint64 id) { return rows::setResult(id, 1); });
    // Answers are held back, so the first batch of three is still out while eleven more ids are
    // asked for.
    gateway.hold();
    for (qint64 id = 1; id <= 3; ++id)
        setNamed(id)->cards();
    ASSERT_TRUE(waitFor([&] { return gateway.outstanding() == 1; }));
    for (qint64 id = 4; id <= 14; ++id)
        setNamed(id)->cards();
    ASSERT_TRUE(gateway.drain());
    // The eleven ids wait although they would fill a batch.
    EXPECT_EQ(gateway.calls.size(), 2); // the series and the first batch
    gateway.release();
    ASSERT_TRUE(waitFor([&] { return eventsNamed("set_loaded").size() == 14; }));
    EXPECT_EQ(gateway.maxOutstanding, 1);
    EXPECT_EQ(sentIds(), ids);
    // Eleven waiting ids exceed one call's limit, so the release must split them over further
    // calls and not send them all together.
    for (const ScriptedCall &call : gateway.callsOf("Mirabind.fetchSets"))
        EXPECT_LE(call.arguments.value(0).toList().size(), TeskDB::SETS_PER_CALL);
}

TEST_F(TeskDBTest, IdsAnAnswerDoesNotCoverAreReleased)
{
    loadCatalogue({1, 2, 3});
    // Answers only the first id it is asked for, and a result for a set nobody knows.
    gateway.on("Mirabind.fetchSets", [](const ScriptedCall &call) {
        const qint64 first = call.arguments.value(0).toList().value(0).toLongLong();
        // Of the ids 1, 2 and 3 only the first is covered. The result for 999 matches no set and
        // must not bring a set_loaded event of its own.
        return ScriptedGateway::Reply{{{"sets", QVariantList{rows::setResult(first, 1), rows::setResult(999, 1)}}}};
    });
    for (qint64 id = 1; id <= 3; ++id)
        setNamed(id)->cards();
    // Two ids went unanswered, but the batch reports one failure.
    ASSERT_TRUE(waitFor([&] { return eventsNamed("set_load_fail").size() == 1; }));
    EXPECT_EQ(eventsNamed("set_loaded"), QStringList{"set_loaded:1"});
    for (qint64 id = 1; id <= 3; ++id)
        EXPECT_FALSE(store->isSetLoading(double(id))) << id;
    // Whoever waits on them hears it, so nothing has to poll.
    QStringList released;
    // The event text holds the ids behind the first colon, separated by commas. Collecting over
    // all such events makes the check independent of whether 2 and 3 are released together.
    for (const QString &e : eventsNamed("sets_released"))
        released << e.section(':', 1).split(',');
    released.sort();
    EXPECT_EQ(released, (QStringList{"2", "3"}));
    // Released ids can be asked for again.
    store->fetchCardsForSet(2);
    EXPECT_TRUE(store->isSetLoading(2));
    ASSERT_TRUE(waitFor([&] { return eventsNamed("set_loaded").size() == 2; }));
    EXPECT_EQ(eventsNamed("set_loaded").last(), "set_loaded:2");
}

// Unlike ids that an answer leaves out, the ids of a failed call stay marked as loading and are
// not sent again by themselves. The next request for any set takes them along, so 1 and 2 travel
// with 3 in the second call.
TEST_F(TeskDBTest, AFailedBatchWaitsForTheNextAsk)
{
    loadCatalogue({1, 2, 3});
    gateway.on("Mirabind.fetchSets", [](const ScriptedCall &) { return ScriptedGateway::Reply{{}, true, true}; });
    setNamed(1)->cards();
    setNamed(2)->cards();
    ASSERT_TRUE(waitFor([&] { return events.contains("set_load_fail"); }));
    // Lets the gateway settle first, so that a retry sent without being asked for would show in
    // the count.
    ASSERT_TRUE(gateway.drain());
    EXPECT_EQ(gateway.callsOf("Mirabind.fetchSets").size(), 1);
    EXPECT_TRUE(store->isSetLoading(1));
    EXPECT_TRUE(store->isSetLoading(2));

    answerSets([](qint64 id) { return rows::setResult(id, 1); });
    setNamed(3)->cards();
    ASSERT_TRUE(waitFor([&] { return eventsNamed("set_loaded").size() == 3; }));
    const QList<ScriptedCall> calls = gateway.callsOf("Mirabind.fetchSets");
    ASSERT_EQ(calls.size(), 2);
    EXPECT_EQ(calls[1].arguments.value(0).toList(), (QVariantList{1, 2, 3}));
}

TEST_F(TeskDBTest, ASingleSetAnswerAndItsBuiltCards)
{
    loadCatalogue({1});
    // This answer carries one result under "set" in place of a list under "sets"; the store has to
    // accept both forms.
    gateway.on("Mirabind.fetchSets", [](const ScriptedCall &) {
        QVariantMap result = rows::setResult(1, 2, 1);
        QVariantList variants = result["variants"].toList();
        variants.append(rows::variant(1599, 424242)); // its parent is not known
        result["variants"] = variants;
        return ScriptedGateway::Reply{{{"set", result}}};
    });
    TeskSet *set = setNamed(1);
    set->cards();
    ASSERT_TRUE(waitFor([&] { return events.contains("set_loaded:1"); }));
    const QList<TeskCard *> cards = set->cards();
    // Variants are not listed among the set's cards: the two cards count, and variant 1501 hangs
    // on the first of them.
    ASSERT_EQ(cards.size(), 2);
    EXPECT_EQ(cards[0]->set(), set);
    ASSERT_EQ(cards[0]->variants().size(), 1);
    TeskCardVariant *variant = cards[0]->variants()[0];
    EXPECT_EQ(variant->id, 1501);
    EXPECT_EQ(variant->parentCard(), cards[0]);
    EXPECT_EQ(variant->set(), set);
    // Looking up a card by id finds variants as well. The one whose parent is unknown is dropped,
    // so 1599 gives null.
    EXPECT_EQ(store->fetchCard(1501), variant);
    EXPECT_EQ(store->fetchCard(1599), nullptr);
}

// Views keep pointers to cards, so a refetch must write new values into the existing records and
// not replace them. The reply changes the first card's name in every round, which shows that the
// update really reached the held object.
TEST_F(TeskDBTest, ARefetchUpdatesTheCardsHeldByViewsInPlace)
{
    loadCatalogue({1});
    int round = 0;
    gateway.on("Mirabind.fetchSets", [&round](const ScriptedCall &) {
        ++round;
        QVariantMap result = rows::setResult(1, 2, 1);
        QVariantList cards = result["cards"].toList();
        QVariantMap first = cards[0].toMap();
        first["name"] = QStringLiteral("Round %1").arg(round);
        cards[0] = first;
        result["cards"] = cards;
        return ScriptedGateway::Reply{{{"sets", QVariantList{result}}}};
    });
    TeskSet *set = setNamed(1);
    set->cards();
    ASSERT_TRUE(waitFor([&] { return eventsNamed("set_loaded").size() == 1; }));
    // A QPointer turns null when its object is deleted, so the comparisons below also show that
    // the cards were not destroyed and built anew.
    QPointer<TeskCard> held = store->fetchCard(1001);
    QPointer<TeskCard> heldVariant = store->fetchCard(1501);

    store->loadAllSets(); // no file yet: each set and the series are fetched again
    ASSERT_TRUE(waitFor([&] { return eventsNamed("set_loaded").size() == 2; }));
    EXPECT_EQ(store->fetchCard(1001), held.data());
    EXPECT_EQ(store->fetchCard(1501), heldVariant.data());
    EXPECT_EQ(held->name, "Round 2");
    // The second answer names the same variant again; it must not be added to its parent twice.
    EXPECT_EQ(held->variants().size(), 1);
    EXPECT_EQ(set->cards().size(), 2);

    held->setInCollection(true);
    heldVariant->setInCollection(true);
    EXPECT_TRUE(store->collection()->hasCard(1001));
    EXPECT_TRUE(store->collection()->hasCard(1501));
    store->setCountingSwitches(true, false);
    // With these switches the card and its variant both count, 1 + 1 = 2.
    EXPECT_EQ(set->cards_have(), 2);

    // Also across a full refresh of the catalogue.
    store->clearCache();
    ASSERT_TRUE(waitFor([&] { return eventsNamed("series_loaded").size() == 2; }));
    // After the clearing, a card can't be looked up by id until its set has been loaded again,
    // even though the object itself lives on.
    EXPECT_EQ(store->fetchCard(1001), nullptr);
    TeskSet *fresh = setNamed(1);
    ASSERT_NE(fresh, set);
    fresh->cards();
    ASSERT_TRUE(waitFor([&] { return eventsNamed("set_loaded").size() == 3; }));
    // The lookup gives back the same object, with its owned flag kept and its set pointing to the
    // new record. The change below shows it is still tied to the collection.
    EXPECT_EQ(store->fetchCard(1001), held.data());
    EXPECT_TRUE(held->in_collection());
    EXPECT_EQ(held->set(), fresh);
    held->setInCollection(false);
    EXPECT_FALSE(store->collection()->hasCard(1001));
}

TEST_F(TeskDBTest, OwnedFlagsComeFromTheCollectionAndChangesReachItBeforeTheSetRecounts)
{
    loadCatalogue({1});
    answerSets([](qint64 id) { return rows::setResult(id, 3); });
    // The card is marked as owned before its record exists, so the flag has to be taken from the
    // collection when the set's cards are built.
    store->collection()->addCard(1002);
    events.clear();
    TeskSet *set = setNamed(1);
    QStringList order;
    QObject context;
    for (const QString &type : {TeskSet::CARDS_UPDATED, TeskSet::COLLECTION_UPDATED})
        set->addEventListener(type, &context, [&](const Event &e) { order << "set:" + e.type; });
    for (const QString &type : {TeskDB::EVENT_COLLECTION_UPDATED, TeskDB::EVENT_SET_LOADED})
        store->addEventListener(type, &context, [&](const Event &e) { order << "store:" + e.type; });
    set->cards();
    ASSERT_TRUE(waitFor([&] { return events.contains("set_loaded:1"); }));
    // The set has its cards and its count before the store announces anything, so a listener to
    // set_loaded can read final numbers.
    EXPECT_EQ(order, (QStringList{"set:cards_updated", "set:event_collection_updated", "store:event_collection_updated",
                                  "store:set_loaded"}));
    EXPECT_TRUE(store->fetchCard(1002)->in_collection());
    EXPECT_FALSE(store->fetchCard(1001)->in_collection());
    EXPECT_TRUE(store->collection()->hasCardFromSet(1));
    EXPECT_EQ(store->collection()->numCardsInCollection(), 1);

    // -1 can't be a real count, so it shows if the listener did not run.
    double haveWhenCollectionHeard = -1;
    store->collection()->addEventListener(TeskCollection::COLLECTION_UPDATED, &context,
                                          [&](const Event &) { haveWhenCollectionHeard = set->cards_have(); });
    store->fetchCard(1001)->setInCollection(true);
    // While the collection announces the change the set still counts only card 1002; 1001 is added
    // afterwards, which makes 2. A listener that needs the new count must listen to the set and
    // not to the collection.
    EXPECT_EQ(haveWhenCollectionHeard, 1);
    EXPECT_EQ(set->cards_have(), 2);
    EXPECT_TRUE(store->collection()->hasCard(1001));
}

TEST_F(TeskDBTest, ASecondSeriesListReplacesSilencesAndReleasesTheOldRecords)
{
    loadCatalogue({1});
    answerSets([](qint64 id) { return rows::setResult(id, 1); });
    TeskSet *old = setNamed(1);
    old->cards();
    ASSERT_TRUE(waitFor([&] { return events.contains("set_loaded:1"); }));
    int heard = 0;
    // Starts at -1 so that 0 can only come from the listener having found the old set still alive
    // and detached.
    int heardAtAnnouncement = -1;
    QObject context;
    old->addEventListener(TeskSet::COLLECTION_UPDATED, &context, [&](const Event &) { ++heard; });
    const QPointer<TeskSet> oldSet(old);
    const QPointer<TeskSeries> oldSeries(store->getSeries(TeskDB::LANGUAGE_ENGLISH).value(0));
    // Without this check a null pointer from an empty list would make the later isNull() test pass
    // for nothing.
    ASSERT_TRUE(oldSeries);
    TeskCard *card = store->fetchCard(1001);
    // While the new list is announced the old records still exist, silent.
    store->addEventListener(TeskDB::EVENT_SERIES_LOADED, &context, [&](const Event &) {
        if (oldSet && oldSet->isDetached())
            heardAtAnnouncement = heard;
    });

    store->refreshDatabase();
    ASSERT_TRUE(waitFor([&] { return eventsNamed("series_loaded").size() == 2; }));
    EXPECT_EQ(heardAtAnnouncement, 0);
    EXPECT_TRUE(oldSet.isNull());
    EXPECT_TRUE(oldSeries.isNull());
    TeskSet *fresh = setNamed(1);
    // The new record starts without a card list; the cards are known to the store, but the set
    // must load its own list again.
    EXPECT_FALSE(fresh->hasCardList());
    // The card kept for the run names the new record of its set.
    EXPECT_EQ(card->set(), fresh);
    EXPECT_EQ(store->fetchCard(1001), card);
    // The card now reports to the new set, so the change reaches the collection while the old
    // set's listener stays at 0.
    card->setInCollection(true);
    EXPECT_EQ(heard, 0);
    EXPECT_TRUE(store->collection()->hasCard(1001));
    EXPECT_TRUE(store->collection()->hasCardFromSet(1));
}

TEST_F(TeskDBTest, RecordsACacheClearingRetiresWhileAListIsAnnouncedLiveUntilTheNextList)
{
    loadCatalogue({1});
    QObject context;
    QPointer<TeskSet> announced;
    bool cleared = false;
    store->addEventListener(TeskDB::EVENT_SERIES_LOADED, &context, [&](const Event &) {
        // The clearing asks for another series list, whose announcement calls this listener again.
        // Without the guard each list would trigger the next clearing.
        if (cleared)
            return;
        cleared = true;
        announced = setNamed(1);
        // Holding the gateway before the clearing keeps the new list from arriving, so the time
        // between retiring and deleting the records can be looked at.
        gateway.hold();
        store->clearCache();
    });

    store->refreshDatabase();
    ASSERT_TRUE(waitFor([&] { return cleared && gateway.outstanding() == 1; }));
    // Whoever took the announced records still holds them until the list the clearing asked for.
    EXPECT_TRUE(announced);
    gateway.release();
    // The three lists are the first load, the refresh and the one the clearing asked for. Only the
    // third lets go of the records announced with the second.
    ASSERT_TRUE(waitFor([&] { return eventsNamed("series_loaded").size() == 3; }));
    EXPECT_TRUE(announced.isNull());
    ASSERT_TRUE(setNamed(1));
}

TEST_F(TeskDBTest, PricesAreFetchedOnceUntilKnown)
{
    loadCatalogue({1});
    answerSets([](qint64 id) { return rows::setResult(id, 2); });
    setNamed(1)->cards();
    ASSERT_TRUE(waitFor([&] { return events.contains("set_loaded:1"); }));
    TeskCard *card = store->fetchCard(1001);
    QStringList heard;
    QObject context;
    for (const QString &type : {TeskDB::EVENT_PRICES_LOADING, TeskDB::EVENT_PRICES_LOADED, TeskDB::EVENT_PRICES_LOAD_FAILED})
        card->addEventListener(type, &context, [&](const Event &e) { heard << e.type; });

    // The reply below captures this list by reference, so emptying it later changes what the
    // gateway answers for the second card.
    QVariantList answerPrices{QVariantMap{{"id", 3}, {"price", 1.5}, {"is_yen", false}, {"is_euro", true}}};
    gateway.on("Mirabind.fetchPrices", [&](const ScriptedCall &call) {
        return ScriptedGateway::Reply{{{"cardid", call.arguments.value(0)}, {"prices", answerPrices}}};
    });
    // No value means that the prices are not known yet. The first read starts the fetch, and the
    // second finds it under way and must not send another.
    EXPECT_FALSE(card->prices().has_value());
    EXPECT_FALSE(card->prices().has_value());
    ASSERT_TRUE(waitFor([&] { return heard.contains("prices_loaded"); }));
    EXPECT_EQ(heard, (QStringList{"prices_loading", "prices_loaded"}));
    EXPECT_EQ(gateway.callsOf("Mirabind.fetchPrices").size(), 1);
    ASSERT_TRUE(card->prices().has_value());
    EXPECT_EQ(card->prices()->value(0).currencySymbol(), "€");
    EXPECT_EQ(card->prices()->value(0).price(), 1.5);

    // A known empty list stays, without a new fetch.
    TeskCard *other = store->fetchCard(1002);
    answerPrices.clear();
    other->prices();
    ASSERT_TRUE(waitFor([&] { return other->prices().has_value(); }));
    // An empty list that is present means the card is known to have no prices. If it were treated
    // like a missing value, every read would fetch again.
    EXPECT_TRUE(other->prices()->isEmpty());
    ASSERT_TRUE(gateway.drain());
    EXPECT_EQ(gateway.callsOf("Mirabind.fetchPrices").size(), 2);
}

TEST_F(TeskDBTest, AFailedPriceFetchIsRetriedAtTheNextReadOnlyForItsCard)
{
    loadCatalogue({1});
    answerSets([](qint64 id) { return rows::setResult(id, 2); });
    setNamed(1)->cards();
    ASSERT_TRUE(waitFor([&] { return events.contains("set_loaded:1"); }));
    TeskCard *failing = store->fetchCard(1001);
    TeskCard *waiting = store->fetchCard(1002);
    gateway.on("Mirabind.fetchPrices", [](const ScriptedCall &call) {
        // The call fails for 1001 only. For 1002 it succeeds but names card 9999, so nothing ends
        // the load of 1002.
        const bool fail = call.arguments.value(0).toLongLong() == 1001;
        return ScriptedGateway::Reply{{{"cardid", 9999}, {"prices", QVariantList{}}}, true, fail};
    });
    QStringList heard;
    QObject context;
    failing->addEventListener(TeskDB::EVENT_PRICES_LOAD_FAILED, &context, [&](const Event &e) { heard << e.type; });
    failing->prices();
    waiting->prices(); // answered for a card the store doesn't hold: stays loading
    ASSERT_TRUE(waitFor([&] { return heard.size() == 1; }));
    // Four calls in all: the series, the set and one price request for each card.
    ASSERT_TRUE(waitFor([&] { return gateway.outstanding() == 0 && gateway.calls.size() == 4; }));
    ASSERT_TRUE(gateway.drain());
    EXPECT_FALSE(failing->isLoadingPrices());
    EXPECT_TRUE(waiting->isLoadingPrices());
    EXPECT_EQ(eventsNamed("prices_load_fail").size(), 1);

    // The failure left the prices unknown, so this read starts a new load, the third price call.
    EXPECT_FALSE(failing->prices().has_value());
    EXPECT_TRUE(failing->isLoadingPrices());
    ASSERT_TRUE(waitFor([&] { return gateway.callsOf("Mirabind.fetchPrices").size() == 3; }));
}

// The answer can't say which card it is for, but the request does: that card's load ends as a
// failure, so its Pricing page shows the no-pricing text instead of fetching for good.
TEST_F(TeskDBTest, APriceAnswerWithoutItsCardIdEndsTheAskingCardsLoadAsFailed)
{
    struct Case
    {
        const char *what;
        ScriptedGateway::Reply reply;
    };
    const Case cases[] = {
        {"no cardid", {{{"prices", QVariantList{QVariantMap{{"id", 3}, {"price", 1.5}}}}}}},
        {"null cardid", {{{"cardid", QVariant::fromValue(nullptr)}, {"prices", QVariantList{}}}}},
        {"empty cardid", {{{"cardid", ""}}}},
        {"status false, nothing else", {{}, false}},
    };
    loadCatalogue({1});
    answerSets([](qint64 id) { return rows::setResult(id, 2); });
    setNamed(1)->cards();
    ASSERT_TRUE(waitFor([&] { return events.contains("set_loaded:1"); }));
    TeskCard *card = store->fetchCard(1001);
    QStringList heard;
    QObject context;
    for (const QString &type : {TeskDB::EVENT_PRICES_LOADED, TeskDB::EVENT_PRICES_LOAD_FAILED})
        card->addEventListener(type, &context, [&](const Event &e) { heard << e.type; });
    // Each round relies on the one before having ended as a failure: only then does the read in
    // this round start a fresh fetch for the same card.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        heard.clear();
        events.clear();
        gateway.on("Mirabind.fetchPrices", [&](const ScriptedCall &) { return c.reply; });
        EXPECT_FALSE(card->prices().has_value());
        ASSERT_TRUE(card->isLoadingPrices());
        ASSERT_TRUE(waitFor([&] { return !heard.isEmpty(); }));
        EXPECT_EQ(heard, QStringList{"prices_load_fail"});
        EXPECT_FALSE(card->isLoadingPrices());
        // The store announces the failure as well as the card, and exactly once for each answer.
        EXPECT_EQ(eventsNamed("prices_load_fail").size(), 1);
    }
    // The next read fetches again.
    EXPECT_FALSE(card->prices().has_value());
    EXPECT_TRUE(card->isLoadingPrices());
    // Four calls from the cases and one from the read above.
    ASSERT_TRUE(waitFor([&] { return gateway.callsOf("Mirabind.fetchPrices").size() == 5; }));
}

TEST_F(TeskDBTest, LoadAllSetsAnnouncesBothEventsWithinTheCallAndAsksForSeriesToo)
{
    loadCatalogue({1, 2});
    answerSets([](qint64 id) { return rows::setResult(id, 1); });
    events.clear();
    store->loadAllSets();
    // Both events come before any answer can arrive, so full_load_complete means that everything
    // has been asked for, not that it has been loaded.
    EXPECT_EQ(events, (QStringList{"full_load_start", "full_load_complete"}));
    EXPECT_TRUE(store->hasDoneFullLoad);
    // 100 is the id of the series, which is requested through the same call and tracked like a set
    // id.
    EXPECT_TRUE(store->isSetLoading(100));
    EXPECT_TRUE(store->isSetLoading(1));
    ASSERT_TRUE(waitFor([&] { return !store->isSetLoading(100) && !store->isSetLoading(1) && !store->isSetLoading(2); }));
    QList<qint64> sent = sentIds();
    // Sorted because only the ids matter here, each sent once, and not the order in which they go
    // out.
    std::sort(sent.begin(), sent.end());
    EXPECT_EQ(sent, (QList<qint64>{1, 2, 100}));
}

TEST_F(TeskDBTest, APercentageReadLoadsInTheBackgroundAndAnEmptySetLoadsOnce)
{
    loadCatalogue({1, 2});
    answerSets([](qint64 id) { return rows::setResult(id, id == 1 ? 0 : 4); });
    TeskSet *empty = setNamed(1);
    EXPECT_EQ(empty->collectionPercentage(), 0); // no file: a fetch
    ASSERT_TRUE(waitFor([&] { return events.contains("set_loaded:1"); }));
    // The set has no cards, so an empty list alone would look like one not loaded yet. This flag
    // separates the two and keeps the reads below from fetching again.
    EXPECT_TRUE(empty->cardsLoaded());
    const qsizetype callsBefore = gateway.calls.size();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(empty->collectionPercentage(), 0);
    ASSERT_TRUE(gateway.drain());
    EXPECT_EQ(gateway.calls.size(), callsBefore);
    EXPECT_FALSE(store->isSetLoading(1));
}
