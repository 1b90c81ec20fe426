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

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <memory>

using testsupport::waitFor;

namespace {

// Gives each test its own scratch storage, a fake secure store and a gateway started inside the
// test process. The app is left null here: each test creates it when device A comes into play,
// after the gateway's address is in AppConfig.
class CollectionOverGateway : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Device A's files and the gateway's data get separate folders under one scratch
        // directory, so the card can reach another client only through the gateway.
        AppConfig::instance().setStorageDir(storage.file("deviceA"));
        PlatformServices::install(std::make_unique<FakeSecureStore>());
        DevGateway::Options options;
        options.dataDir = storage.file("gateway");
        gateway = std::make_unique<DevGateway>(options);
        gateway->setLogSink([](const QString &) {});
        QString error;
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs against a
        // gateway that did not start.
        ASSERT_TRUE(gateway->start(&error)) << error.toStdString();
        AppConfig::instance().setValue("gateway", gateway->baseUrl());
    }
    void TearDown() override
    {
        // The app goes first, while the gateway and the platform services it was created with
        // still exist. The gateway itself is destroyed later, with the fixture.
        app.reset();
        PlatformServices::reset();
        // AppConfig is shared by the whole process. Without this, a later test would inherit the
        // address of a gateway that is gone.
        AppConfig::instance().setValue("gateway", AppConfig::defaults().value("gateway"));
    }
    // One call on a client, waited for; the outcome's params.
    QVariantMap call(AMFLoader &loader, const QString &method, const QVariantList &args)
    {
        AMFLoaderEventPtr outcome;
        loader.makeRequest(method, args, [&](const AMFLoaderEventPtr &e) { outcome = e; });
        EXPECT_TRUE(waitFor([&] { return outcome != nullptr; }, 20000)) << method.toStdString();
        // The outcome is tested for null before it is read, so a timeout is reported as a failure
        // and does not crash. EXPECT is used because gtest's ASSERT macros only work in functions
        // returning void.
        EXPECT_TRUE(outcome && outcome->success) << method.toStdString() << ": " << (outcome ? outcome->errorString.toStdString() : "");
        // A failed call gives an empty map. Lookups in it yield invalid values, which the callers'
        // own ASSERT lines then catch.
        return outcome ? outcome->params.toMap() : QVariantMap();
    }
    // Puts the session into the client's headers, so requests made on this loader afterwards carry
    // it. It has to run after the register or login call that yields the session.
    static void signIn(AMFLoader &loader, const QString &device, const QString &session)
    {
        loader.addHeader("deviceID", device);
        loader.addHeader("app", Mirabind::appHeader(true, session));
    }

    // Members are destroyed in reverse order: the app, then the gateway, then the folder that
    // holds the data of both.
    testsupport::ScratchDir storage;
    std::unique_ptr<DevGateway> gateway;
    std::unique_ptr<Mirabind> app;
};

// Registers through a bare client, hands that session to the app for the tick, then logs in on a
// fresh client with the password. The last client shares no state with the app, so the card it
// receives must have been stored by the gateway.
TEST_F(CollectionOverGateway, TicksOnOneDeviceComeBackOnAnother)
{
    AMFLoader deviceB(gateway->baseUrl(), 20);
    deviceB.addHeader("deviceID", "DEVICE-B");
    const QVariantMap registered = call(deviceB, "TeskUser.register", {"collector_1", "c1@example.org", "a long pass"});
    ASSERT_TRUE(registered.contains("user"));

    // A card of the demo catalogue.
    const QVariantList series = call(deviceB, "Mirabind.fetchSeries", {}).value("series").toList();
    ASSERT_FALSE(series.isEmpty());
    // value(0) on an empty list gives an invalid QVariant where an index would be out of range, so
    // missing catalogue data fails at the ASSERT below.
    const QVariant setId = series.first().toMap().value("sets").toList().value(0).toMap().value("setid");
    ASSERT_TRUE(setId.isValid());
    // The explicit QVariant keeps the list as one argument that is itself a list. Braces around a
    // bare QVariantList could be taken as a copy of it, and the id would then travel as a plain
    // argument.
    const QVariantList sets = call(deviceB, "Mirabind.fetchSets", {QVariant(QVariantList{setId})}).value("sets").toList();
    ASSERT_FALSE(sets.isEmpty());
    const double cardId = sets.first().toMap().value("cards").toList().value(0).toMap().value("id").toDouble();
    ASSERT_GT(cardId, 0);

    // Device A: the app, signed in as that user, ticks the card.
    app = std::make_unique<Mirabind>();
    Mirabind::amfLoader->addHeader("deviceID", "DEVICE-A");
    bool seriesLoaded = false;
    QObject context;
    // The listener is added before initialize(), so the event cannot fire unnoticed.
    Mirabind::database->addEventListener(TeskDB::EVENT_SERIES_LOADED, &context, [&](const Event &) { seriesLoaded = true; });
    Mirabind::database->initialize();
    ASSERT_TRUE(waitFor([&] { return seriesLoaded; }, 30000));
    Mirabind::user->setUserData(registered.value("user").toMap(), registered.value("sessionid").toString());
    ASSERT_TRUE(Mirabind::user->loggedIn());
    TeskCollection *collection = Mirabind::database->collection();
    ASSERT_TRUE(waitFor([&] { return !collection->isLoading(); }));
    collection->addCard(cardId);
    // Read straight after the tick, before waitFor lets the gateway's answer be handled; later the
    // card may already be confirmed and gone from this list.
    EXPECT_EQ(collection->pendingAdded(), QList<qint64>{qint64(cardId)});
    // The server confirms it: nothing is left pending.
    ASSERT_TRUE(waitFor([&] { return collection->pendingAdded().isEmpty(); }, 20000));

    // Device B signs in on its own and asks what changed since it never synced.
    AMFLoader otherDevice(gateway->baseUrl(), 20);
    otherDevice.addHeader("deviceID", "DEVICE-B");
    const QVariantMap login = call(otherDevice, "TeskUser.login", {"collector_1", "a long pass"});
    signIn(otherDevice, "DEVICE-B", login.value("sessionid").toString());
    const QVariantMap changes = call(otherDevice, "TeskUser.updateCollection", {QVariant(QVariantList{}), QVariant(QVariantList{}), 0});
    QList<double> added;
    for (const QVariant &id : changes.value("newlyAddedCards").toList())
        added << id.toDouble();
    // The whole list is compared, so an extra or repeated card fails as well as a missing one.
    EXPECT_EQ(added, QList<double>{cardId});
}

// A change another device makes while this device's update travels (between its send and its
// answer, within the same seconds) arrives with this device's next update.
TEST_F(CollectionOverGateway, AChangeMadeWhileTheUpdateTravelsArrivesNextTime)
{
    DevGateway::Options options;
    // The new gateway is constructed before the assignment below destroys the fixture's one, so
    // for a moment both exist. A data folder of its own keeps them apart.
    options.dataDir = storage.file("hooked");
    options.testHooks = true;
    gateway = std::make_unique<DevGateway>(options);
    QStringList gatewayLog;
    gateway->setLogSink([&](const QString &line) { gatewayLog << line; });
    QString error;
    ASSERT_TRUE(gateway->start(&error)) << error.toStdString();
    // SetUp stored the address of the gateway just replaced; the app created below has to find
    // this one.
    AppConfig::instance().setValue("gateway", gateway->baseUrl());

    AMFLoader deviceB(gateway->baseUrl(), 20);
    deviceB.addHeader("deviceID", "DEVICE-B");
    const QVariantMap registered = call(deviceB, "TeskUser.register", {"racer_1", "r1@example.org", "a long pass"});
    signIn(deviceB, "DEVICE-B", registered.value("sessionid").toString());
    const QVariantList series = call(deviceB, "Mirabind.fetchSeries", {}).value("series").toList();
    ASSERT_FALSE(series.isEmpty());
    const QVariant setId = series.first().toMap().value("sets").toList().value(0).toMap().value("setid");
    const QVariantList cards = call(deviceB, "Mirabind.fetchSets", {QVariant(QVariantList{setId})})
                                   .value("sets").toList().value(0).toMap().value("cards").toList();
    // Three different cards are needed: one the app ticks first, one device B ticks meanwhile, and
    // one the app ticks afterwards to cause another update.
    ASSERT_GE(cards.size(), 3);
    const qint64 mine = cards[0].toMap().value("id").toLongLong();
    const qint64 elsewhere = cards[1].toMap().value("id").toLongLong();
    const qint64 later = cards[2].toMap().value("id").toLongLong();

    // Device A: the app, signed in as that user (through the sign-in answer's session).
    AMFLoader login(gateway->baseUrl(), 20);
    login.addHeader("deviceID", "DEVICE-A");
    const QVariantMap signedIn = call(login, "TeskUser.login", {"racer_1", "a long pass"});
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
    // Emptied so that the line waited for next can only have been logged after the hook was armed.
    gatewayLog.clear();
    collection->addCard(double(mine));
    // This line in the log marks the moment when the app's update has reached the gateway but its
    // answer is still held. Device B's call has to fall into that gap.
    ASSERT_TRUE(waitFor([&] { return gatewayLog.join('\n').contains("hook delay on TeskUser.updateCollection"); }, 10000));
    call(deviceB, "TeskUser.updateCollection", {QVariantList{elsewhere}, QVariantList{}, 0});
    // Both conditions together show that the app has handled the delayed answer: its tick is
    // confirmed and it has a sync time to ask from.
    ASSERT_TRUE(waitFor([&] { return collection->pendingAdded().isEmpty() && collection->lastSynced() > 0; }, 10000));
    EXPECT_FALSE(collection->hasCard(double(elsewhere))) << "its answer was made before the change";

    // The next update asks from the moment the first one left, and brings the change.
    collection->addCard(double(later));
    // Say the first update left at second 10, device B's change came at 11 and the answer at 12.
    // Asking from 10 brings the change; asking from 12 would skip it for good.
    EXPECT_TRUE(waitFor([&] { return collection->hasCard(double(elsewhere)); }, 10000));
}

} // namespace
