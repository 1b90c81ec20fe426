/*
 * Runs a TeskCollection inside a whole Mirabind app, with a scripted gateway answering its server
 * calls and a scratch folder holding its files. A test starts the app, signs in or announces the
 * series, waits for the load, then changes the collection. Its changes come out in three places
 * that the tests compare: the JSON file of the current user, the calls the gateway recorded, and
 * the ids still pending. Writes and updates leave from the event loop, so most checks wait for a
 * count to be reached first.
 */
#include "AppStateGuard.h"
#include "objects/TeskCollection.h"

#include "Mirabind.h"
#include "core/AppConfig.h"
#include "objects/TeskCard.h"
#include "objects/TeskDB.h"
#include "objects/TeskSeries.h"
#include "objects/TeskSet.h"
#include "objects/TeskUser.h"
#include "utils/LocaleLang.h"
#include "platform/FakeSecureStore.h"
#include "platform/PlatformServices.h"

#include "CatalogueFixture.h"
#include "TestSupport.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

using testsupport::waitFor;

namespace {

// Qt 6.4 compares an empty list with an allocated one through memcmp of a null pointer.
std::vector<qint64> v(const QList<qint64> &ids)
{
    // An iterator does not convert to qint64, so the braces pick the vector's range constructor,
    // and an empty list gives an empty vector.
    return {ids.begin(), ids.end()};
}

// The title and buttons of one alert the collection asked for. The message text is dropped, and
// the callback that takes the answer is kept apart in pressAlert.
struct Alert
{
    QString title;
    QStringList buttons;
};

class TeskCollectionTest : public ::testing::Test
{
protected:
    // Declared first, so it is built before every other member and destroyed last: the app-wide
    // state is put back once nothing in the fixture can change it any more.
    AppStateGuard state;

protected:
    // Storage folder and secure store are set before start() builds an app, so the app finds the
    // scratch ones.
    void SetUp() override
    {
        AppConfig::instance().setStorageDir(storage.path());
        PlatformServices::install(std::make_unique<FakeSecureStore>());
        state.setDeviceTimeDelta(0);
        // The handler looks up nextUpdateReply at each call, so a test changes the answer by
        // assigning that member and need not register again.
        gateway.on("TeskUser.updateCollection", [this](const ScriptedCall &call) { return updateReply(call); });
    }
    void TearDown() override
    {
        // The app goes first, while the platform services installed in SetUp() are still there.
        app.reset();
        PlatformServices::reset();
        state.setDeviceTimeDelta(0);
    }
    // Builds an app, hands its database the scripted client and hooks the three UI callbacks to
    // the fixture. The statics of Mirabind are read only after the app exists. An app from before
    // must be gone by then, which is why restart() and the looping tests reset it first.
    TeskCollection &start()
    {
        app = std::make_unique<Mirabind>();
        Mirabind::database->setClient(gateway.loader());
        collection = Mirabind::database->collection();
        TeskCollection::Ui ui;
        ui.showAlert = [this](const QString &title, const QString &, const QStringList &buttons,
                              std::function<void(const QString &)> answer) {
            // Nothing is answered here: the alert stays open until the test calls pressAlert with
            // a button's text.
            alerts.append({title, buttons});
            pressAlert = answer;
        };
        ui.showSignIn = [this] { ++signIns; };
        ui.syncEnded = [this] { ++syncEnds; };
        collection->setUi(ui);
        // A new spy for each start, so the write count begins again at 0, while alerts, signIns
        // and syncEnds carry on across restarts.
        written = std::make_unique<QSignalSpy>(collection, &TeskCollection::fileWritten);
        return *collection;
    }
    void restart()
    {
        // Without this, the assignment in start() would build the new app before destroying the
        // old one, and two would share the statics and the files.
        app.reset();
        start();
    }
    // Signed-out tests without a catalogue send this before waitLoaded(); signed-in ones call
    // signIn() instead.
    void seriesLoaded() { Mirabind::database->dispatchEvent(TeskDB::EVENT_SERIES_LOADED); }
    // Not loading is also true of a collection that has not begun, so the wait asks for a chosen
    // file name as well.
    void waitLoaded() { ASSERT_TRUE(waitFor([&] { return !collection->isLoading() && !collection->fileName().isEmpty(); })); }
    // The id picks the file: after signIn(42) the collection uses json/collection.42.json, and
    // signed out it uses json/collection.json.
    void signIn(int id) { Mirabind::user->setUserData({{"userid", id}}, QStringLiteral("S%1").arg(id), false); }
    // The catalogue with set 1 of three cards (1001-1003), its cards built.
    void loadCards()
    {
        // Both replies are registered before initialize(), which sets off the calls they answer.
        answerSeries({rows::series(100, 1, 100, {1})});
        gateway.on("Mirabind.fetchSets", [](const ScriptedCall &) {
            return ScriptedGateway::Reply{{{"sets", QVariantList{rows::setResult(1, 3)}}}};
        });
        Mirabind::database->initialize();
        ASSERT_TRUE(waitFor([&] { return !Mirabind::database->getSeries(1).isEmpty(); }));
        TeskSet *set = Mirabind::database->getSeries(1).first()->sets().first();
        // Called for its effect, with the result dropped: it gets the set's cards built, and the
        // wait below ends when the last of them, 1003, can be found.
        set->cards();
        ASSERT_TRUE(waitFor([&] { return Mirabind::database->fetchCard(1003) != nullptr; }));
    }
    void answerSeries(const QVariantList &series)
    {
        gateway.on("Mirabind.fetchSeries", [series](const ScriptedCall &) {
            return ScriptedGateway::Reply{{{"series", series}}};
        });
    }
    // Makes the parent folder too, so it works on a folder just wiped. The text goes in as it is,
    // which lets a test store broken JSON, and the file is closed when the helper returns.
    void writeJson(const QString &name, const QByteArray &text)
    {
        QDir().mkpath(QFileInfo(storage.file(name)).absolutePath());
        QFile file(storage.file(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    // A missing or unparsable file gives an empty object. An empty result therefore does not show
    // that a file was written; wait on the write count for that.
    QJsonObject readJson(const QString &name) const
    {
        QFile file(storage.file(name));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QJsonDocument::fromJson(file.readAll()).object();
    }
    static QList<qint64> ids(const QJsonValue &array)
    {
        QList<qint64> list;
        for (const QJsonValue &v : array.toArray())
            list << qint64(v.toDouble());
        return list;
    }
    // JSON keys come in text order, where "10" stands before "9", so the ids are sorted as
    // numbers. A key that is no number counts as 0.
    static QList<qint64> cardKeys(const QJsonObject &collection)
    {
        QList<qint64> list;
        for (const QString &key : collection.value("cards").toObject().keys())
            list << key.toLongLong();
        std::sort(list.begin(), list.end());
        return list;
    }
    // In each call argument 0 holds the added ids, argument 1 the removed ids and argument 2 the
    // sync time.
    QList<ScriptedCall> updates() const { return gateway.callsOf("TeskUser.updateCollection"); }

    ScriptedGateway::Reply updateReply(const ScriptedCall &) { return nextUpdateReply; }

    testsupport::ScratchDir storage;
    ScriptedGateway gateway;
    std::unique_ptr<Mirabind> app;
    // Borrowed from the app's database: it dangles once the app is reset, until start() sets it
    // again.
    TeskCollection *collection = nullptr;
    std::unique_ptr<QSignalSpy> written;
    // Status false with no data, so an update that a test does not script confirms nothing and its
    // ids stay pending.
    ScriptedGateway::Reply nextUpdateReply{{}, false};
    QList<Alert> alerts;
    // Holds the answer of the latest alert only. It is empty until one has been shown, and calling
    // it then throws, so check alerts first.
    std::function<void(const QString &)> pressAlert;
    int signIns = 0;
    int syncEnds = 0;
};

TEST_F(TeskCollectionTest, ABurstOfChangesGivesOneUpdateAndOneWrite)
{
    start();
    signIn(42);
    waitLoaded();
    collection->addCard(5);
    collection->addCard(6);
    collection->removeCard(5);
    ASSERT_TRUE(waitFor([&] { return written->count() == 1; }));
    ASSERT_TRUE(waitFor([&] { return updates().size() == 1; }));
    // Gives a second write the chance to show itself before the count is checked again.
    testsupport::processEvents();
    EXPECT_EQ(written->count(), 1);
    const ScriptedCall update = updates().first();
    EXPECT_EQ(update.arguments.value(0).toList(), QVariantList{6});
    // Card 5 came and went within the burst, yet it is sent as removed: a removal takes the id out
    // of the added list and still goes into the removed one.
    EXPECT_EQ(update.arguments.value(1).toList(), QVariantList{5});
    const QJsonObject file = readJson("json/collection.42.json");
    EXPECT_EQ(v(cardKeys(file)), v(QList<qint64>{6}));
    EXPECT_EQ(v(ids(file["cardsAdded"])), v(QList<qint64>{6}));
    EXPECT_EQ(v(ids(file["cardsRemoved"])), v(QList<qint64>{5}));
    EXPECT_EQ(file["cards"].toObject()["6"].toObject()["quantity"].toInt(), 1);
}

TEST_F(TeskCollectionTest, SyncTimeIsLastSyncedPlusTheDeviceDifference)
{
    // Stored time 500 with a difference of 120 sends 620, and with -120 it sends 380.
    for (const auto &[delta, expected] : {std::pair{120.0, 620.0}, std::pair{-120.0, 380.0}}) {
        SCOPED_TRACE(delta);
        gateway.calls.clear();
        app.reset();
        start();
        // This first app only serves to store the time; the one made by restart() is the one under
        // test.
        app->setApplicationData("collection_last_synced", 500);
        // The user's own file: without one the sync time would start again from 0.
        writeJson("json/collection.42.json", R"({"cards": {}})");
        restart();
        state.setDeviceTimeDelta(delta);
        signIn(42);
        waitLoaded();
        collection->addCard(1);
        ASSERT_TRUE(waitFor([&] { return updates().size() == 1; }));
        EXPECT_EQ(updates().first().arguments.value(2).toDouble(), expected);
    }
}

TEST_F(TeskCollectionTest, TheServersAnswerConfirmsOrKeepsThePendingIds)
{
    struct Case
    {
        const char *name;
        ScriptedGateway::Reply reply;
        QList<qint64> added;
        QList<qint64> removed;
        bool synced;
    };
    // A reply is its data, then its status, then whether the call itself fails. In "partly
    // confirmed" the server names only 2, so 1 stays in the added list and 3 in the removed one,
    // yet the sync time still moves.
    const Case cases[] = {
        {"confirmed", {{{"cardsAdded", QVariantList{1, 2}}, {"cardsRemoved", QVariantList{3}}}}, {}, {}, true},
        {"partly confirmed", {{{"cardsAdded", QVariantList{2}}, {"cardsRemoved", QVariantList{}}}}, {1}, {3}, true},
        {"status false", {{{"cardsAdded", QVariantList{1, 2}}}, false}, {1, 2}, {3}, false},
        {"failed call", {{}, true, true}, {1, 2}, {3}, false},
    };
    int outcomes = 0;
    QObject context;
    // Success, error and fault each count as one outcome, so one wait fits every case. The loader
    // belongs to the gateway and outlives the apps made in the loop, so listening once is enough.
    for (const QString &type : {AMFLoaderEvent::ON_DATA_LOADED, AMFLoaderEvent::ON_DATA_ERROR, AMFLoaderEvent::ON_FAULT})
        gateway.loader()->addEventListener(type, &context, [&](const Event &) { ++outcomes; });
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Pending ids and the sync time are kept in the folder, so without the wipe one case would
        // start with what the last one left.
        QDir(storage.path()).removeRecursively();
        QDir().mkpath(storage.path());
        gateway.calls.clear();
        outcomes = 0;
        nextUpdateReply = c.reply;
        app.reset();
        start();
        signIn(42);
        waitLoaded();
        collection->addCard(1);
        collection->addCard(2);
        // Added first so that the removal has a card to take out; 3 then pends as removed only.
        collection->addCard(3);
        collection->removeCard(3);
        // Taken before the loop turns, so the update cannot leave earlier than this second. A
        // collection that was not synced keeps a lower time.
        const qint64 before = QDateTime::currentSecsSinceEpoch();
        ASSERT_TRUE(waitFor([&] { return outcomes == 1; }));
        ASSERT_EQ(updates().size(), 1);
        EXPECT_EQ(v(collection->pendingAdded()), v(c.added));
        EXPECT_EQ(v(collection->pendingRemoved()), v(c.removed));
        EXPECT_EQ(collection->lastSynced() >= before, c.synced);
        // The file holds what the answer left pending before the sync time is stored.
        const QJsonObject file = readJson("json/collection.42.json");
        EXPECT_EQ(v(ids(file["cardsAdded"])), v(c.added));
        EXPECT_EQ(v(ids(file["cardsRemoved"])), v(c.removed));
        // Whatever is still pending goes with the next change.
        collection->addCard(9);
        ASSERT_TRUE(waitFor([&] { return updates().size() == 2; }));
        QList<qint64> sent;
        for (const QVariant &id : updates().last().arguments.value(0).toList())
            sent << id.toLongLong();
        // After "partly confirmed" the second call carries 1 and 9, after "confirmed" only 9.
        QList<qint64> expected = c.added;
        expected.append(9);
        EXPECT_EQ(v(sent), v(expected));
        // Lets the second answer arrive here, or it could be taken for the first outcome of the
        // next case.
        ASSERT_TRUE(waitFor([&] { return outcomes == 2; }));
    }
}

// The answer's cards reach the file before "collection_last_synced" moves, and the time stored
// is when the update left, not when its answer came.
TEST_F(TeskCollectionTest, LastSyncedIsTheSendTimeStoredOnlyOnceTheFileHoldsTheAnswer)
{
    start();
    signIn(42);
    waitLoaded();
    nextUpdateReply = {{{"newlyAddedCards", QVariantList{7}}, {"cardsAdded", QVariantList{1}}}};
    // Keeps the answer back until release(), so the second in which the update left can be pinned
    // between two clock readings.
    gateway.hold();
    const qint64 beforeSend = QDateTime::currentSecsSinceEpoch();
    collection->addCard(1);
    ASSERT_TRUE(waitFor([&] { return updates().size() == 1 && written->count() == 1; }));
    // The clock counts whole seconds. Once it has moved past this one, a time taken when the
    // answer came would be larger and fail the upper bound below.
    const qint64 afterSend = QDateTime::currentSecsSinceEpoch();
    // The answer comes in a later second.
    ASSERT_TRUE(waitFor([&] { return QDateTime::currentSecsSinceEpoch() > afterSend; }, 3000));

    QList<QVariant> storedAtWrite;
    QList<bool> fileHeldTheCard;
    // Declared after the two lists, so it is destroyed before them and the connection that fills
    // them ends first.
    QObject context;
    QObject::connect(collection, &TeskCollection::fileWritten, &context, [&] {
        storedAtWrite << app->getApplicationData("collection_last_synced");
        fileHeldTheCard << cardKeys(readJson("json/collection.42.json")).contains(7);
    });
    gateway.release();
    ASSERT_TRUE(waitFor([&] { return collection->lastSynced() > 0; }));
    ASSERT_FALSE(storedAtWrite.isEmpty());
    // Only the first write after the release matters: a later one may well come after the time was
    // stored.
    EXPECT_TRUE(fileHeldTheCard.first());
    EXPECT_FALSE(storedAtWrite.first().toDouble() > 0) << "stored before the file was written";
    EXPECT_GE(collection->lastSynced(), double(beforeSend));
    EXPECT_LE(collection->lastSynced(), double(afterSend));
    EXPECT_EQ(app->getApplicationData("collection_last_synced").toDouble(), collection->lastSynced());
}

// When the file that would hold the answer cannot be written, the old time stays.
TEST_F(TeskCollectionTest, AnAnswerThatCannotBeWrittenLeavesLastSyncedAlone)
{
    start();
    signIn(42);
    waitLoaded();
    nextUpdateReply = {{{"newlyAddedCards", QVariantList{7}}, {"cardsAdded", QVariantList{1}}}};
    gateway.hold();
    collection->addCard(1);
    // Waiting for the first write makes sure there is a file to remove, and that this write is not
    // the one that gets blocked.
    ASSERT_TRUE(waitFor([&] { return updates().size() == 1 && written->count() == 1; }));
    // A folder where the file goes: nothing can be written under that name.
    const QString path = storage.file("json/collection.42.json");
    ASSERT_TRUE(QFile::remove(path));
    // The inner folder keeps the outer one from being empty, so a plain rmdir cannot clear the
    // name for the file.
    ASSERT_TRUE(QDir().mkpath(path + "/blocked"));
    gateway.release();
    // The answer has reached the collection in memory, so the unchanged time below is due to the
    // write and not to an answer still on its way.
    ASSERT_TRUE(waitFor([&] { return collection->hasCard(7); }));
    testsupport::processEvents(10);
    EXPECT_EQ(collection->lastSynced(), 0);
    EXPECT_FALSE(app->getApplicationData("collection_last_synced").toDouble() > 0);
    QDir(path).removeRecursively();
}

TEST_F(TeskCollectionTest, ATimedOutUpdateKeepsThePendingIds)
{
    start();
    signIn(42);
    waitLoaded();
    // With the answer held, the 200 ms set on the loader must run out.
    gateway.hold();
    gateway.loader()->setTimeout(200);
    // Listening first: on a busy machine the time-out can come before the file is written.
    bool timedOut = false;
    QObject context;
    gateway.loader()->addEventListener(AMFLoaderEvent::ON_DATA_TIMEOUT, &context, [&](const Event &) { timedOut = true; });
    collection->addCard(1);
    ASSERT_TRUE(waitFor([&] { return updates().size() == 1; }));
    ASSERT_TRUE(waitFor([&] { return written->count() == 1; }));
    ASSERT_TRUE(waitFor([&] { return timedOut; }));
    // The late answer is let through and drained before the checks, so they see the state after
    // everything has arrived.
    gateway.release();
    ASSERT_TRUE(gateway.drain());
    EXPECT_EQ(v(collection->pendingAdded()), v(QList<qint64>{1}));
    EXPECT_EQ(collection->lastSynced(), 0);
}

TEST_F(TeskCollectionTest, ChangesMadeElsewhereAreAppliedAndSentOnceMore)
{
    start();
    signIn(42);
    waitLoaded();
    // The answer confirms card 1 as added and also lists it as removed elsewhere; the removal
    // wins, and 7 comes in new.
    nextUpdateReply = {{{"newlyAddedCards", QVariantList{7}}, {"newlyRemovedCards", QVariantList{1}}, {"cardsAdded", QVariantList{1}}}};
    collection->addCard(1);
    ASSERT_TRUE(waitFor([&] { return updates().size() == 1 && gateway.outstanding() == 0; }));
    ASSERT_TRUE(waitFor([&] { return collection->hasCard(7); }));
    EXPECT_FALSE(collection->hasCard(1));
    EXPECT_FALSE(collection->pendingAdded().contains(7));
    EXPECT_FALSE(collection->pendingRemoved().contains(1));
    // From here the answers bring no cards, so the exchange stops after the second update.
    nextUpdateReply = {{}, false};
    // Written once with the update, once with the answer, once more with the update that
    // sends the card learnt from the answer.
    ASSERT_TRUE(waitFor([&] { return updates().size() == 2 && written->count() == 3; }));
    EXPECT_EQ(v(cardKeys(readJson("json/collection.42.json"))), v(QList<qint64>{7}));
}

TEST_F(TeskCollectionTest, UserSwitchesReadAndWriteEachUsersOwnFile)
{
    writeJson("json/collection.json", R"({"cards":{"1":{}}})");
    writeJson("json/collection.42.json", R"({"cards":{"42":{},"x":{}},"cardsAdded":[],"cardsRemoved":[]})");
    start();
    // No quiet time: a write that should not come would come within a turn of the loop.
    collection->setWriteDelay(0);
    seriesLoaded();
    waitLoaded();
    EXPECT_EQ(v(collection->cardIDs()), v(QList<qint64>{1}));
    EXPECT_EQ(collection->fileName(), "json/collection.json");

    signIn(42);
    waitLoaded();
    EXPECT_EQ(v(collection->cardIDs()), v(QList<qint64>{42})); // "x" is no id
    // With no quiet time, a write that should not come would come well within this wait.
    EXPECT_FALSE(waitFor([&] { return written->count() > 0; }, 200)) << "a file just read is not written back";
    // A change just before a switch is written under the user it was made for.
    collection->addCard(43);
    // The loop does not turn between the change and this call, and the file is read right after
    // it: the switch itself has to write what was waiting, under user 42.
    signIn(43);
    EXPECT_EQ(v(cardKeys(readJson("json/collection.42.json"))), v((QList<qint64>{42, 43})));
    waitLoaded();
    EXPECT_EQ(collection->fileName(), "json/collection.43.json");
    EXPECT_TRUE(collection->cardIDs().isEmpty());
    EXPECT_FALSE(waitFor([&] { return QFile::exists(storage.file("json/collection.43.json")); }, 200))
        << "a new user gets no empty file";
    // The one write is card 43 going into user 42's file; loading and switching add none.
    EXPECT_EQ(written->count(), 1);

    Mirabind::user->clearUserData(false);
    waitLoaded();
    EXPECT_EQ(v(collection->cardIDs()), v(QList<qint64>{1}));
    EXPECT_EQ(v(cardKeys(readJson("json/collection.42.json"))), v((QList<qint64>{42, 43})));
}

TEST_F(TeskCollectionTest, TheOlderStoredCollectionIsWrittenToAFileBeforeItCanBeCleared)
{
    start();
    // The older place for the collection is this key in the application data. The app made by
    // restart() finds it there, with no collection file beside it.
    app->setApplicationData("collection", QVariantMap{{"cards", QVariantMap{{"8", QVariantMap{}}}}});
    restart();
    seriesLoaded();
    waitLoaded();
    EXPECT_EQ(v(collection->cardIDs()), v(QList<qint64>{8}));
    // Read without waiting for a write: the file must exist by the time the load is over.
    EXPECT_EQ(v(cardKeys(readJson("json/collection.json"))), v(QList<qint64>{8}));

    signIn(42); // clearing the signed-out collection empties the older key
    waitLoaded();
    EXPECT_TRUE(app->getApplicationData("collection").toMap().isEmpty());
    Mirabind::user->clearUserData(false);
    waitLoaded();
    // The key is empty by now, so card 8 can only have come from the file.
    EXPECT_EQ(v(collection->cardIDs()), v(QList<qint64>{8}));
}

TEST_F(TeskCollectionTest, AnUnreadableFileIsMovedAsideAndNeverWrittenOver)
{
    writeJson("json/collection.json", R"({"cards":{"1":)");
    start();
    seriesLoaded();
    waitLoaded();
    EXPECT_TRUE(collection->cardIDs().isEmpty());
    // The end of the new name varies, so it is matched by pattern, and exactly one such file may
    // exist.
    const QStringList aside = QDir(storage.file("json")).entryList({"collection.json.unreadable.*"});
    ASSERT_EQ(aside.size(), 1);
    QFile moved(storage.file("json/" + aside.first()));
    ASSERT_TRUE(moved.open(QIODevice::ReadOnly));
    EXPECT_EQ(moved.readAll(), R"({"cards":{"1":)");
    ASSERT_TRUE(waitFor([&] { return written->count() == 1; })); // the emptied collection
    EXPECT_TRUE(cardKeys(readJson("json/collection.json")).isEmpty());
}

TEST_F(TeskCollectionTest, TheCautionShowsOnceOnTheFirstTickWhileSignedOut)
{
    start();
    seriesLoaded();
    waitLoaded();
    // Taking a card out brings no caution; adding one does.
    collection->removeCard(1);
    EXPECT_TRUE(alerts.isEmpty());
    collection->addCard(1);
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts[0].buttons.size(), 2);
    pressAlert(alerts[0].buttons[1]); // the sign-in button
    EXPECT_EQ(signIns, 1);
    collection->addCard(2);
    // The alerts list survives the restart, so a size still at 1 shows that the next app also
    // knows the caution was given.
    restart();
    seriesLoaded();
    collection->addCard(3);
    EXPECT_EQ(alerts.size(), 1);

    // Wiping the folder forgets that the caution was shown. Silence after the next addition is
    // then due to being signed in.
    QDir(storage.path()).removeRecursively();
    QDir().mkpath(storage.path());
    restart();
    signIn(42);
    collection->addCard(4);
    EXPECT_EQ(alerts.size(), 1);
}

TEST_F(TeskCollectionTest, ClearingAnnouncesOnceAndWritesAnEmptyCollection)
{
    start();
    loadCards();
    waitLoaded();
    // The change is made on the cards, not on the collection, and both still end up in one write.
    for (const qint64 id : {1001, 1002})
        Mirabind::database->fetchCard(double(id))->setInCollection(true);
    ASSERT_TRUE(waitFor([&] { return written->count() == 1; }));
    EXPECT_EQ(readJson("json/collection.json")["cards"].toObject()["1001"].toObject()["setid"].toInt(), 1);
    EXPECT_EQ(v(ids(readJson("json/collection.json")["setIDs"])), v(QList<qint64>{1}));

    int heard = 0;
    QObject context;
    // Listening starts after the additions, so the count covers the clearing alone: two cards go,
    // one event comes, before clearCollection() returns.
    collection->addEventListener(TeskCollection::COLLECTION_UPDATED, &context, [&](const Event &) { ++heard; });
    collection->clearCollection();
    EXPECT_EQ(heard, 1);
    EXPECT_FALSE(Mirabind::database->fetchCard(1001)->in_collection());
    ASSERT_TRUE(waitFor([&] { return written->count() == 2; }));
    EXPECT_TRUE(cardKeys(readJson("json/collection.json")).isEmpty());
}

TEST_F(TeskCollectionTest, AppliedCollectionsMarkLoadedCardsAndCountOnlyNumericKeys)
{
    start();
    loadCards();
    waitLoaded();
    // "77" has no loaded card but is a number, so the count is 2; "x" is left out. Only the loaded
    // card 1001 becomes pending.
    collection->setCollectionData({{"cards", QVariantMap{{"1001", QVariantMap{}}, {"77", QVariantMap{}}, {"x", 1}}}});
    EXPECT_TRUE(Mirabind::database->fetchCard(1001)->in_collection());
    EXPECT_EQ(collection->numCardsInCollection(), 2);
    EXPECT_EQ(v(collection->pendingAdded()), v(QList<qint64>{1001}));

    // Data without "cards" empties the collection, and the loaded card loses its mark.
    collection->setCollectionData({{"setIDs", QVariantList{1}}});
    EXPECT_EQ(collection->numCardsInCollection(), 0);
    EXPECT_FALSE(Mirabind::database->fetchCard(1001)->in_collection());

    // A card whose set is not loaded writes "setid" 0 and its set drops out.
    collection->setCollectionData({{"cards", QVariantMap{{"77", QVariantMap{}}}}, {"setIDs", QVariantList{9}}});
    EXPECT_TRUE(collection->hasCardFromSet(9));
    ASSERT_TRUE(waitFor([&] { return written->count() >= 1; }));
    EXPECT_EQ(readJson("json/collection.json")["cards"].toObject()["77"].toObject()["setid"].toInt(), 0);
    EXPECT_FALSE(collection->hasCardFromSet(9));
}

TEST_F(TeskCollectionTest, AWholeCollectionUploadReportsItsOutcome)
{
    struct Case
    {
        const char *name;
        ScriptedGateway::Reply reply;
        QString alert;
        QList<qint64> owned;
    };
    const QVariantMap merged{{"cards", QVariantMap{{"5", QVariantMap{}}, {"6", QVariantMap{}}}}};
    const Case cases[] = {
        {"merged", {{{"updatedCollection", merged}}}, "collection.sync_done_title", {5, 6}},
        {"status false", {{{"updatedCollection", merged}}, false}, "collection.sync_failed_title", {}},
        {"no collection", {{}}, "collection.sync_failed_title", {}},
        {"failed call", {{}, true, true}, "collection.sync_failed_title", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QDir(storage.path()).removeRecursively();
        QDir().mkpath(storage.path());
        alerts.clear();
        syncEnds = 0;
        gateway.calls.clear();
        // The handler refers to the case itself. The array lives to the end of the test, so the
        // last case still answers the upload made after the loop.
        gateway.on("TeskUser.syncCollection", [&](const ScriptedCall &) { return c.reply; });
        writeJson("json/collection.json", R"({"cards":{"5":{}}})");
        app.reset();
        start();
        signIn(42);
        waitLoaded();
        int syncing = 0;
        QObject context;
        collection->addEventListener(TeskCollection::COLLECTION_SYNCING, &context, [&](const Event &) { ++syncing; });
        const int timeout = gateway.loader()->timeout();
        // User 42 has no file of his own here, and card 5 is sent: with true the upload is taken
        // from the signed-out json/collection.json.
        collection->syncCollection(true);
        ASSERT_TRUE(waitFor([&] { return syncEnds == 1; }));
        EXPECT_EQ(syncing, 1);
        // The longer time-out is for the upload only; the loader has its former value back when
        // the sync ends.
        EXPECT_EQ(gateway.loader()->timeout(), timeout);
        ASSERT_EQ(gateway.callsOf("TeskUser.syncCollection").size(), 1);
        EXPECT_EQ(gateway.callsOf("TeskUser.syncCollection").first().arguments.value(0).toMap().value("cards").toMap().keys(),
                  QStringList{"5"});
        ASSERT_EQ(alerts.size(), 1);
        EXPECT_EQ(alerts[0].title, LocaleLang::localize(c.alert));
        EXPECT_EQ(v(collection->cardIDs()), v(c.owned));
        if (!c.owned.isEmpty()) {
            // At once with the answer, and again after the quiet time with its update.
            EXPECT_EQ(written->count(), 1);
            ASSERT_TRUE(waitFor([&] { return written->count() == 2; }));
            EXPECT_EQ(v(cardKeys(readJson("json/collection.42.json"))), v(c.owned));
        }
    }
    // A time-out has its own alert; the upload waits longer than other calls.
    EXPECT_EQ(TeskCollection::SYNC_TIMEOUT_MS, 300000);
    alerts.clear();
    collection->setSyncTimeout(200);
    gateway.hold();
    collection->syncCollection(true);
    // The last case left the count at 1, so this upload makes it 2.
    ASSERT_TRUE(waitFor([&] { return syncEnds == 2; }));
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts[0].title, LocaleLang::localize("collection.sync_timeout_title"));
    gateway.release();
    ASSERT_TRUE(gateway.drain());

    // Nothing is sent without a file, or while signed out.
    gateway.calls.clear();
    // The first call has no user file to send, and the second comes after signing out; neither may
    // reach the gateway.
    QFile::remove(storage.file("json/collection.42.json"));
    collection->syncCollection();
    Mirabind::user->clearUserData(false);
    collection->syncCollection(true);
    ASSERT_TRUE(gateway.drain());
    EXPECT_TRUE(gateway.callsOf("TeskUser.syncCollection").isEmpty());
}

} // namespace
