// A signed-in user's ticks reach the development gateway and come back on another device.
#include "DevGateway.h"
#include "GatewayHooks.h"

#include "Mirabind.h"
#include "core/AppConfig.h"
#include "network/AMFLoader.h"
#include "network/AMFLoaderEvent.h"
#include "objects/TeskCollection.h"
#include "objects/TeskDB.h"
#include "objects/TeskUser.h"
#include "platform/FakeSecureStore.h"
#include "platform/PlatformServices.h"

#include "GatewayCall.h"
#include "TestSupport.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using gatewaycall::call;
using gatewaycall::logInOn;
using gatewaycall::signUpOn;
using testsupport::waitFor;

namespace {

// Each test runs against its own gateway, which keeps its data in the scratch directory. SetUp
// starts the gateway but not the app, because the tests need users, cards or files in place first.
// Members are destroyed in reverse order, so the gateway goes before the directory that holds its
// data.
class CollectionOverGateway : public ::testing::Test
{
protected:
    void SetUp() override
    {
        AppConfig::instance().setStorageDir(storage.file("deviceA"));
        auto secrets = std::make_unique<FakeSecureStore>();
        // Taken before the move, which leaves secrets empty. A test can then plant stored values,
        // as the lost-file test does with the session.
        secureStore = secrets.get();
        PlatformServices::install(std::move(secrets));
        DevGateway::Options options;
        options.dataDir = storage.file("gateway");
        gateway = std::make_unique<DevGateway>(options);
        gateway->setLogSink([](const QString &) {});
        QString error;
        // A failure here skips the test body, but TearDown still runs.
        ASSERT_TRUE(gateway->start(&error)) << error.toStdString();
        // The address can only be set once the gateway has started. It has to be there before a
        // test makes its Mirabind.
        AppConfig::instance().setValue("gateway", gateway->baseUrl());
    }
    void TearDown() override
    {
        // The app goes first, while the platform services and the gateway it was using still
        // exist.
        app.reset();
        PlatformServices::reset();
        // AppConfig outlives the fixture, so without this a later test in the same process would
        // be left with the address of a gateway that is gone.
        AppConfig::instance().setValue("gateway", AppConfig::defaults().value("gateway"));
    }
    // Only sets headers and asks the server nothing, so the session must come from an earlier
    // register or login answer.
    static void signIn(AMFLoader &loader, const QString &device, const QString &session)
    {
        loader.addHeader("deviceID", device);
        loader.addHeader("app", Mirabind::appHeader(true, session));
    }

    // The first card ids of the demo catalogue's first set.
    QList<qint64> demoCards(AMFLoader &loader, int count)
    {
        // Walks from the first series to its first set and that set's cards. A missing level
        // yields an empty value instead of a crash, so the caller sees a short list and has to
        // check its size.
        const QVariantList series = call(loader, "Mirabind.fetchSeries", {}).value("series").toList();
        const QVariant setId = series.value(0).toMap().value("sets").toList().value(0).toMap().value("setid");
        // The method takes one argument that is itself a list. The explicit QVariant keeps it
        // nested; a bare list in the braces could be taken for the argument list itself.
        const QVariantList cards = call(loader, "Mirabind.fetchSets", {QVariant(QVariantList{setId})})
                                       .value("sets").toList().value(0).toMap().value("cards").toList();
        QList<qint64> ids;
        for (int i = 0; i < count && i < cards.size(); ++i)
            ids << cards.at(i).toMap().value("id").toLongLong();
        return ids;
    }
    // Starts the app and waits for its catalogue.
    void startApp(const QString &device)
    {
        // The Mirabind has to exist before its static loader and database are used below. The
        // listener is added before initialize() so that the event cannot be missed.
        app = std::make_unique<Mirabind>();
        Mirabind::amfLoader->addHeader("deviceID", device);
        bool seriesLoaded = false;
        QObject context;
        Mirabind::database->addEventListener(TeskDB::EVENT_SERIES_LOADED, &context, [&](const Event &) { seriesLoaded = true; });
        Mirabind::database->initialize();
        // A timeout returns from startApp only, and the calling test goes on. That is why the
        // caller checks the state again afterwards.
        ASSERT_TRUE(waitFor([&] { return seriesLoaded; }, 30000));
    }

    testsupport::ScratchDir storage;
    // Not owned: the store belongs to PlatformServices after SetUp, so the pointer is of no use
    // after TearDown resets it.
    FakeSecureStore *secureStore = nullptr;
    std::unique_ptr<DevGateway> gateway;
    std::unique_ptr<Mirabind> app;
};

// Device B registers and picks a card, the app ticks it as device A, and a fresh client then signs
// in and asks for the changes. The card can reach that client only through the server.
TEST_F(CollectionOverGateway, TicksOnOneDeviceComeBackOnAnother)
{
    AMFLoader deviceB(gateway->baseUrl(), 20);
    // This client never gets an "app" header. The session from its registration goes to the app
    // further down.
    deviceB.addHeader("deviceID", "DEVICE-B");
    const QVariantMap registered = call(deviceB, "TeskUser.register", {"collector_1", "c1@example.org", "a long pass"});
    ASSERT_TRUE(registered.contains("user"));

    // A card of the demo catalogue.
    const QVariantList series = call(deviceB, "Mirabind.fetchSeries", {}).value("series").toList();
    ASSERT_FALSE(series.isEmpty());
    const QVariant setId = series.first().toMap().value("sets").toList().value(0).toMap().value("setid");
    ASSERT_TRUE(setId.isValid());
    const QVariantList sets = call(deviceB, "Mirabind.fetchSets", {QVariant(QVariantList{setId})}).value("sets").toList();
    ASSERT_FALSE(sets.isEmpty());
    // Any missing level in the answer turns into 0 here, so the check below covers the whole
    // chain. The id is a double because addCard() and hasCard() are called with one.
    const double cardId = sets.first().toMap().value("cards").toList().value(0).toMap().value("id").toDouble();
    ASSERT_GT(cardId, 0);

    // Device A: the app, signed in as that user, ticks the card.
    app = std::make_unique<Mirabind>();
    Mirabind::amfLoader->addHeader("deviceID", "DEVICE-A");
    bool seriesLoaded = false;
    QObject context;
    Mirabind::database->addEventListener(TeskDB::EVENT_SERIES_LOADED, &context, [&](const Event &) { seriesLoaded = true; });
    Mirabind::database->initialize();
    ASSERT_TRUE(waitFor([&] { return seriesLoaded; }, 30000));
    Mirabind::user->setUserData(registered.value("user").toMap(), registered.value("sessionid").toString());
    ASSERT_TRUE(Mirabind::user->loggedIn());
    TeskCollection *collection = Mirabind::database->collection();
    // The tick waits for the load to end, so that the exact pending list expected below holds this
    // card and nothing else.
    ASSERT_TRUE(waitFor([&] { return !collection->isLoading(); }));
    collection->addCard(cardId);
    // The test runs no event loop between addCard() and this line, so the server's answer cannot
    // have emptied the list yet.
    EXPECT_EQ(collection->pendingAdded(), QList<qint64>{qint64(cardId)});
    // The server confirms it: nothing is left pending.
    ASSERT_TRUE(waitFor([&] { return collection->pendingAdded().isEmpty(); }, 20000));

    // Device B signs in on its own and asks what changed since it never synced.
    AMFLoader otherDevice(gateway->baseUrl(), 20);
    const QVariantMap login = logInOn(otherDevice, "DEVICE-B", "collector_1", "a long pass");
    signIn(otherDevice, "DEVICE-B", login.value("sessionid").toString());
    // Two empty lists send no changes of its own, and 0 as the sync time asks for everything.
    const QVariantMap changes = call(otherDevice, "TeskUser.updateCollection", {QVariant(QVariantList{}), QVariant(QVariantList{}), 0});
    QList<double> added;
    for (const QVariant &id : changes.value("newlyAddedCards").toList())
        added << id.toDouble();
    // Compares the whole list, so an extra card or the same card sent twice fails as well.
    EXPECT_EQ(added, QList<double>{cardId});
}

// A change another device makes while this device's update travels (between its send and its
// answer, within the same seconds) arrives with this device's next update.
TEST_F(CollectionOverGateway, AChangeMadeWhileTheUpdateTravelsArrivesNextTime)
{
    // Replaces the gateway from SetUp with one that accepts hooks. The new object is built before
    // the old one is destroyed, so it gets a data directory of its own, and the app's address has
    // to be set again.
    DevGateway::Options options;
    options.dataDir = storage.file("hooked");
    options.testHooks = true;
    gateway = std::make_unique<DevGateway>(options);
    QStringList gatewayLog;
    // The log is how the test learns that the hook has caught the update.
    gateway->setLogSink([&](const QString &line) { gatewayLog << line; });
    QString error;
    ASSERT_TRUE(gateway->start(&error)) << error.toStdString();
    AppConfig::instance().setValue("gateway", gateway->baseUrl());

    AMFLoader deviceB(gateway->baseUrl(), 20);
    signUpOn(deviceB, "DEVICE-B", "racer_1", "r1@example.org", "a long pass");
    const QVariantList series = call(deviceB, "Mirabind.fetchSeries", {}).value("series").toList();
    ASSERT_FALSE(series.isEmpty());
    const QVariant setId = series.first().toMap().value("sets").toList().value(0).toMap().value("setid");
    const QVariantList cards = call(deviceB, "Mirabind.fetchSets", {QVariant(QVariantList{setId})})
                                   .value("sets").toList().value(0).toMap().value("cards").toList();
    // Three different cards are needed: one the app ticks first, one device B ticks during the
    // delay, and one that makes the app send a second update.
    ASSERT_GE(cards.size(), 3);
    const qint64 mine = cards[0].toMap().value("id").toLongLong();
    const qint64 elsewhere = cards[1].toMap().value("id").toLongLong();
    const qint64 later = cards[2].toMap().value("id").toLongLong();

    // Device A: the app, signed in as that user (through the sign-in answer's session).
    AMFLoader login(gateway->baseUrl(), 20);
    const QVariantMap signedIn = logInOn(login, "DEVICE-A", "racer_1", "a long pass");
    app = std::make_unique<Mirabind>();
    Mirabind::amfLoader->addHeader("deviceID", "DEVICE-A");
    bool seriesLoaded = false;
    QObject context;
    Mirabind::database->addEventListener(TeskDB::EVENT_SERIES_LOADED, &context, [&](const Event &) { seriesLoaded = true; });
    Mirabind::database->initialize();
    ASSERT_TRUE(waitFor([&] { return seriesLoaded; }, 30000));
    Mirabind::user->setUserData(signedIn.value("user").toMap(), signedIn.value("sessionid").toString());
    TeskCollection *collection = Mirabind::database->collection();
    ASSERT_TRUE(waitFor([&] { return !collection->isLoading(); }));

    // The app's update is held at the gateway for a while after it has been carried out there.
    gateway->hooks().arm({GatewayHooks::Action::Delay, "TeskUser.updateCollection", 2200, 1});
    // Emptied so that the wait below can only match a line logged from here on.
    gatewayLog.clear();
    collection->addCard(double(mine));
    ASSERT_TRUE(waitFor([&] { return gatewayLog.join('\n').contains("hook delay on TeskUser.updateCollection"); }, 10000));
    // Falls after the app's update was carried out and before its answer arrives, which is the gap
    // this test is about.
    call(deviceB, "TeskUser.updateCollection", {QVariantList{elsewhere}, QVariantList{}, 0});
    ASSERT_TRUE(waitFor([&] { return collection->pendingAdded().isEmpty() && collection->lastSynced() > 0; }, 10000));
    // Without this check the test could pass because the first answer already held the card, and
    // would show nothing about the second update.
    EXPECT_FALSE(collection->hasCard(double(elsewhere))) << "its answer was made before the change";

    // The next update asks from the moment the first one left, and brings the change.
    collection->addCard(double(later));
    // Say the first update leaves at second 100, device B's change is stored at 101 and the answer
    // arrives at 102. Asking from 102 would miss the change for good; asking from 100 brings it.
    EXPECT_TRUE(waitFor([&] { return collection->hasCard(double(elsewhere)); }, 10000));
}

// A signed-in user whose collection file is lost, while the stored sync time lies after every
// change the server holds, gets the whole server collection back at the start.
TEST_F(CollectionOverGateway, ALostCollectionFileBringsTheWholeServerCollectionBack)
{
    struct Case
    {
        const char *name;
        const char *fileText; // nullptr: no file
    };
    const Case cases[] = {
        {"garbage", "{\"cards\": {\"1\": tru"},
        {"missing", nullptr},
    };
    // Both cases share one gateway, so the user name and the device directory carry the case name
    // to keep them apart.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString user = QStringLiteral("lost_%1").arg(c.name);
        AMFLoader deviceB(gateway->baseUrl(), 20);
        signUpOn(deviceB, "DEVICE-B", user, user + "@example.org", "a long pass");
        const QList<qint64> owned = demoCards(deviceB, 3);
        ASSERT_EQ(owned.size(), 3);
        call(deviceB, "TeskUser.updateCollection", {QVariant(QVariantList(owned.begin(), owned.end())), QVariantList{}, 0});

        // Device A was signed in as that user and last synced after those changes.
        AMFLoader login(gateway->baseUrl(), 20);
        const QVariantMap signedIn = logInOn(login, "DEVICE-A", user, "a long pass");
        const QVariantMap record = signedIn.value("user").toMap();
        const QString userId = record.value("userid").toString();
        // The id becomes part of the collection's file name, so an empty one would make the test
        // prepare the wrong file.
        ASSERT_FALSE(userId.isEmpty());
        const QDir deviceA(storage.file(QStringLiteral("device-%1").arg(c.name)));
        ASSERT_TRUE(deviceA.mkpath("json"));
        AppConfig::instance().setStorageDir(deviceA.path());
        // One hour ahead. If now is 1000, the stored time is 4600 while the server's changes lie
        // near 1000, so an update asking from 4600 would bring nothing. The cards return only if
        // the stored time is set aside.
        const double storedSync = double(QDateTime::currentSecsSinceEpoch() + 3600);
        QFile settings(deviceA.filePath("AppSettings.json"));
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
        settings.write(QJsonDocument(QJsonObject{{"user", QJsonObject::fromVariantMap(record)},
                                                 {"collection_last_synced", storedSync}})
                           .toJson());
        settings.close();
        // The user record lies in the settings file and the session in the secure store. The app
        // has to sign itself in from these two, as the test never calls setUserData() here.
        secureStore->values.insert("sessionid", signedIn.value("sessionid").toString());
        const QString fileName = QStringLiteral("json/collection.%1.json").arg(userId);
        // The file object ends with this block, which closes the file, so the broken text is on
        // disk before the app starts.
        if (c.fileText) {
            QFile file(deviceA.filePath(fileName));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.fileText);
        }

        startApp("DEVICE-A");
        ASSERT_TRUE(Mirabind::user->loggedIn());
        TeskCollection *collection = Mirabind::database->collection();
        // The file name is checked too, because a collection that is not loading could still be
        // the one for another file.
        ASSERT_TRUE(waitFor([&] { return collection->fileName() == fileName && !collection->isLoading(); }));
        EXPECT_TRUE(waitFor([&] {
            return std::all_of(owned.begin(), owned.end(), [&](qint64 id) { return collection->hasCard(double(id)); });
        }, 20000));
        ASSERT_TRUE(waitFor([&] { return collection->pendingAdded().isEmpty() && collection->lastSynced() > 0; }, 20000));
        // The sync time must now come from a real sync, seconds from now at most, and no longer
        // from the stored value an hour ahead.
        EXPECT_LT(collection->lastSynced(), storedSync);

        // Read without another wait, so the cards must already be on disk when the sync time is
        // set. They are stored as keys, with the id in decimal.
        QFile written(deviceA.filePath(fileName));
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        const QJsonObject cards = QJsonDocument::fromJson(written.readAll()).object().value("cards").toObject();
        for (const qint64 id : owned)
            EXPECT_TRUE(cards.contains(QString::number(id))) << id;
        const QStringList aside = QDir(deviceA.filePath("json"))
                                      .entryList({QStringLiteral("collection.%1.json.unreadable.*").arg(userId)}, QDir::Files);
        // Broken text is kept under a new name, while a missing file leaves nothing to keep.
        EXPECT_EQ(aside.size(), c.fileText ? 1 : 0);
        // Ends this app before the next case changes the storage directory and the session under
        // it.
        app.reset();
    }
}

} // namespace
