/*
 * Checks how a user record is read from loosely typed rows, announced to listeners, and kept
 * across runs. The record goes to AppSettings.json while its session goes to a fake secure store,
 * and a new application puts the two together again. Some tests build a TeskUser of their own
 * beside the application's; those about a new run call restart() and then look at Mirabind::user.
 */
#include "objects/TeskUser.h"

#include "Mirabind.h"
#include "core/AppConfig.h"
#include "platform/FakeSecureStore.h"
#include "platform/PlatformServices.h"

#include "TestSupport.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

class TeskUserTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        AppConfig::instance().setStorageDir(storage.path());
        auto store = std::make_unique<FakeSecureStore>();
        // The pointer is taken before ownership moves to PlatformServices, and is good until the
        // reset in TearDown().
        secrets = store.get();
        PlatformServices::install(std::move(store));
        app = std::make_unique<Mirabind>();
    }
    void TearDown() override
    {
        app.reset();
        PlatformServices::reset();
    }
    // A new run on the same storage (the secure store survives, as the system's does).
    void restart()
    {
        // Dropped explicitly, because an assignment alone would build the new application while
        // the old one still exists. References to the old Mirabind::user end here.
        app.reset();
        app = std::make_unique<Mirabind>();
    }
    QJsonObject storedFile() const
    {
        QFile file(storage.file("AppSettings.json"));
        // EXPECT, since an ASSERT cannot be used in a function that returns a value. If the file
        // is missing the test fails but goes on with an empty object.
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return QJsonDocument::fromJson(file.readAll()).object();
    }
    // Counts only the notices sent while act runs. They arrive during the call, so there is
    // nothing to wait for.
    int countUpdates(TeskUser &user, const std::function<void()> &act)
    {
        int count = 0;
        QObject context;
        user.addEventListener(TeskUser::EVENT_USER_DATA_UPDATED, &context, [&](const Event &) { ++count; });
        act();
        return count;
    }

    testsupport::ScratchDir storage;
    FakeSecureStore *secrets = nullptr;
    std::unique_ptr<Mirabind> app;
};

// Numbers and flags are mostly texts here, so "0" has to be read as false although it is a text
// with something in it.
const QVariantMap kRow{{"userid", "42"},           {"username", "ash_k"},   {"email", "a@b.c"},
                       {"avatar_url", "https://x/a.png"}, {"register_date", "1700000000"},
                       {"is_confirmed", "1"},      {"is_banned", "0"},      {"can_change_username", 1},
                       {"fbuid", ""},              {"appleid", "apple.1"}};

TEST_F(TeskUserTest, AFreshInstallIsSignedOutWithoutAUserNumber)
{
    TeskUser user(app.get(), [] { return &PlatformServices::secureStore(); });
    EXPECT_FALSE(user.loggedIn());
    // NaN marks a user number that was never set; it equals nothing, itself included, hence isnan.
    // After a sign-out the number is 0 instead.
    EXPECT_TRUE(std::isnan(user.userid));
    EXPECT_TRUE(user.username.isNull());
    EXPECT_TRUE(user.appleid.isNull());
}

// Each case lays its row over a record already filled from kRow, so a check sees both what the
// second row replaces and what it leaves alone.
TEST_F(TeskUserTest, RowsAreReadLoosely)
{
    struct Case
    {
        const char *name;
        QVariantMap row;
        std::function<void(const TeskUser &)> check;
    };
    const Case cases[] = {
        {"flags as texts", kRow,
         [](const TeskUser &u) {
             EXPECT_EQ(u.userid, 42);
             EXPECT_TRUE(u.is_confirmed);
             EXPECT_FALSE(u.is_banned);
             EXPECT_TRUE(u.can_change_username);
             EXPECT_EQ(u.date_registered, 1700000000);
             EXPECT_TRUE(u.fbuid.isNull());
             EXPECT_EQ(u.appleid, "apple.1");
         }},
        {"stored form: booleans and date_registered",
         {{"userid", 7}, {"is_confirmed", true}, {"date_registered", 1600000000}},
         [](const TeskUser &u) {
             EXPECT_TRUE(u.is_confirmed);
             EXPECT_EQ(u.date_registered, 1600000000);
         }},
        {"register_date wins over date_registered",
         {{"userid", 7}, {"register_date", 5}, {"date_registered", 6}},
         [](const TeskUser &u) { EXPECT_EQ(u.date_registered, 5); }},
        {"no avatar keeps the earlier one", {{"userid", 7}, {"avatar_url", ""}},
         [](const TeskUser &u) { EXPECT_EQ(u.avatar_url, "https://x/a.png"); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TeskUser user(app.get(), [] { return &PlatformServices::secureStore(); });
        // Gives the avatar case its earlier address to keep.
        user.setUserData(kRow, {}, false);
        user.setUserData(c.row, {}, false);
        c.check(user);
    }
}

// A number of 0, an empty session or a missing number is enough to count as signed out.
TEST_F(TeskUserTest, SignedInNeedsAUserAndASession)
{
    struct Case
    {
        QVariant userid;
        QString session;
        bool loggedIn;
    };
    const Case cases[] = {{42, "S", true}, {0, "S", false}, {42, "", false}, {QVariant(), "S", false}};
    for (const Case &c : cases) {
        TeskUser user(app.get(), [] { return &PlatformServices::secureStore(); });
        user.setUserData({{"userid", c.userid}}, c.session, false);
        EXPECT_EQ(user.loggedIn(), c.loggedIn) << c.userid.toString().toStdString() << "/" << c.session.toStdString();
    }
}

TEST_F(TeskUserTest, AnnouncesOnceOnSetAndTwiceOnClear)
{
    TeskUser user(app.get(), [] { return &PlatformServices::secureStore(); });
    EXPECT_EQ(countUpdates(user, [&] { user.setUserData(kRow, {}, false); }), 1);
    EXPECT_EQ(countUpdates(user, [&] { user.setUserData(kRow, "S", false); }), 1);
    // Setting the session it already has is announced all the same, while a new Apple id is not
    // announced at all.
    EXPECT_EQ(countUpdates(user, [&] { user.setSessionID("S"); }), 1);
    EXPECT_EQ(countUpdates(user, [&] { user.setAppleID("apple.2"); }), 0);

    // At the first notice of a sign-out only the user number and the session are gone.
    QStringList seen;
    QObject context;
    user.addEventListener(TeskUser::EVENT_USER_DATA_UPDATED, &context, [&](const Event &) {
        seen << QStringLiteral("%1 %2 %3").arg(user.userid).arg(user.loggedIn()).arg(user.username);
    });
    user.clearUserData(false);
    // Each entry is number, signed-in flag and name. The second ends in a space because the name
    // is empty by then.
    EXPECT_EQ(seen, QStringList({"0 0 ash_k", "0 0 "}));
    EXPECT_EQ(user.appleid, "apple.2"); // kept until the next row
}

TEST_F(TeskUserTest, TheRecordIsStoredWithoutItsSessionAndRestored)
{
    {
        TeskUser user(app.get(), [] { return &PlatformServices::secureStore(); });
        // The last argument is left out here, and in this form the record is stored.
        user.setUserData(kRow, "S3SS10N");
    }
    const QJsonObject record = storedFile().value("user").toObject();
    EXPECT_EQ(record.value("userid").toDouble(), 42);
    EXPECT_EQ(record.value("username").toString(), "ash_k");
    EXPECT_FALSE(record.contains("sessionid"));
    // Searches the whole file, not just the user's entry, so the session may not turn up under any
    // other key either.
    EXPECT_FALSE(QJsonDocument(storedFile()).toJson().contains("S3SS10N"));
    EXPECT_EQ(secrets->values.value(TeskUser::SESSION_SECRET_KEY), "S3SS10N");

    restart();
    // Taken after the restart: this user was built from the file and the secure store, with no
    // call to setUserData().
    TeskUser &restored = *Mirabind::user;
    EXPECT_TRUE(restored.loggedIn());
    EXPECT_EQ(restored.sessionID(), "S3SS10N");
    EXPECT_TRUE(restored.is_confirmed);
    EXPECT_EQ(restored.date_registered, 1700000000);

    restored.clearUserData();
    restart();
    const TeskUser &signedOut = *Mirabind::user;
    EXPECT_FALSE(signedOut.loggedIn());
    // The number is 0 and not NaN, which tells a stored sign-out from a fresh install.
    EXPECT_EQ(signedOut.userid, 0);
    EXPECT_FALSE(secrets->values.contains(TeskUser::SESSION_SECRET_KEY));
}

TEST_F(TeskUserTest, SetAppleIDStoresTheRecord)
{
    TeskUser user(app.get(), [] { return &PlatformServices::secureStore(); });
    // Passes false, so it is left to setAppleID() to bring the record into the file.
    user.setUserData(kRow, "S", false);
    user.setAppleID("apple.9");
    EXPECT_EQ(storedFile().value("user").toObject().value("appleid").toString(), "apple.9");
}

// While the secure store refuses, the session has to stay in the record, or the user would be
// signed out by the next start. Once a write succeeds, it leaves the record.
TEST_F(TeskUserTest, AnOlderRecordWithTheSessionInsideIsMovedOnce)
{
    QVariantMap old = kRow;
    old.insert("sessionid", "LEGACY");
    app->setApplicationData(TeskUser::STORE_KEY, old);

    struct Case
    {
        const char *name;
        bool secureWrites;
        bool stillInRecord;
    };
    // The order matters: the refused try comes first, because after a successful move there is
    // nothing left in the record to move.
    for (const Case c : {Case{"secure store refuses", false, true}, Case{"secure store keeps it", true, false}}) {
        SCOPED_TRACE(c.name);
        secrets->writesSucceed = c.secureWrites;
        restart();
        const TeskUser &user = *Mirabind::user;
        EXPECT_TRUE(user.loggedIn());
        EXPECT_EQ(user.sessionID(), "LEGACY");
        EXPECT_EQ(storedFile().value("user").toObject().contains("sessionid"), c.stillInRecord);
    }
    restart();
    EXPECT_EQ(Mirabind::user->sessionID(), "LEGACY");
    // The third start finds the session in the secure store and writes nothing, so the count stays
    // at 2.
    EXPECT_EQ(secrets->calls.count("setSecret(sessionid)"), 2); // the refused try and the move
}

} // namespace
