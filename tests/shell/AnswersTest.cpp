#include "ShellFixture.h"

#include "modals/TeskAlert.h"
#include "modals/TeskModalContainer.h"
#include "network/amf/AmfReader.h"
#include "objects/TeskCollection.h"
#include "objects/TeskDB.h"
#include "objects/TeskUser.h"
#include "platform/FakePushService.h"
#include "platform/PlatformServices.h"
#include "screens/TeskScreen.h"
#include "utils/LocaleLang.h"
#include "utils/TimeUtils.h"

namespace {

// Expected texts are looked up by key, so the tests don't repeat the wording of the language in
// use.
QString text(const char *key)
{
    return LocaleLang::localize(QString::fromLatin1(key));
}

class Answers : public ShellFixture
{
protected:
    void SetUp() override
    {
        // The base fixture comes first because the lines after it need its app. The first load is
        // finished before a test delivers anything of its own.
        ShellFixture::SetUp();
        finishFirstLoad();
        // Marks the what's-new dialog as already shown, to keep it out of the way of the alerts
        // these tests read.
        app->setApplicationData(Mirabind::SHOWN_WHATS_NEW + Mirabind::WHATS_NEW_LAST_UPDATED, true);
    }
    AMFLoaderEventPtr answer(const QString &type, const QString &method, const QVariantMap &params = {},
                             bool success = true, const QStringList &errors = {})
    {
        // The counter is raised before use, so a test's first event is R1, the next R2. googletest
        // makes a new fixture for each test, so the numbering starts over there.
        auto e = outcome(type, QStringLiteral("R%1").arg(++m_ids), method);
        e->params = params;
        e->success = success;
        // The parts are joined with a space: {"Server", "busy"} becomes "Server busy", and no
        // errors give an empty string.
        e->errorString = errors.join(' ');
        return e;
    }
    void dismissAlerts()
    {
        // Choosing the last button may itself raise another alert, as cancelling the upload prompt
        // does, so the loop settles and looks again until none is left.
        while (TeskAlert *alert = topAlert()) {
            alert->chooseLast();
            settle();
        }
    }
    static QVariantMap userRow() { return {{"userid", 7}, {"username", "ash"}, {"email", "ash@example.org"}}; }
    int m_ids = 0;
};

TEST(ServerTimeOffset, WholeSecondsAndTheMinuteThreshold)
{
    const double now = 1700000000;
    // The offset is device time minus server time: a server at now - 60 gives 60, one at now + 90
    // gives -90. A gap under a minute gives 0 even when the previous offset was 5, while a missing
    // or zero server time hands back the previous value, here 120.
    const struct { const char *what; double serverTime, previous, offset; } rows[] = {
        {"59 s behind: none", now - 59, 5, 0},
        {"60 s behind", now - 60, 0, 60},
        {"90 s ahead", now + 90, 0, -90},
        {"fractions are floored", now - 60.5, 0, 60},
        {"no server time keeps the offset", std::nan(""), 120, 120},
        {"zero keeps the offset", 0, 120, 120},
    };
    // Exact comparison works here because a double holds whole and half seconds of this size
    // without rounding.
    for (const auto &r : rows)
        EXPECT_EQ(Mirabind::serverTimeOffset(now, r.serverTime, r.previous), r.offset) << r.what;
}

TEST_F(Answers, TheHandlerDecidesByMethodAndOutcome)
{
    const QString loginFailed = text("account.login_failed");
    struct Row
    {
        const char *what;
        // The step is stored as a function so that it runs after the reset at the top of the loop.
        // The outcomes, in contrast, are built together with the table, before the first row runs.
        std::function<void()> arrange;
        AMFLoaderEventPtr outcome;
        bool signedIn;
        QString activeScreen;
        QString alertTitle; // the top alert's, or "-" for none
        // Compared only when an alert is expected. An empty title is not the same as "-": it
        // demands an alert that has no title.
        QString alertMessage;
    };
    // The first rows vary the method, the local cards and the screen of a successful sign-in: only
    // from the home screen do login and loginWithCode lead to the account, and only with local
    // cards is the upload offered. The next rows cover failures, where the server's own text wins
    // over the general message. The last ones cover the logout flag, which counts as a number too
    // but not when false.
    const Row rows[] = {
        {"a sign-in on the only screen opens the account", [] {},
         answer(AMFLoaderEvent::ON_DATA_LOADED, "TeskUser.login", {{"user", userRow()}, {"sessionid", "S1"}}),
         true, "MY_ACCOUNT", "-", {}},
        {"a sign-in with local cards offers the upload",
         [] { Mirabind::database->collection()->addCard(5); },
         answer(AMFLoaderEvent::ON_DATA_LOADED, "TeskUser.loginWithCode", {{"user", userRow()}, {"sessionid", "S1"}}),
         true, "MY_ACCOUNT", text("settings.sync_collection") + "?", text("account.sync_collection_prompt")},
        {"a password sign-up with local cards offers the upload and stays on its screen",
         [] { Mirabind::database->collection()->addCard(5); },
         answer(AMFLoaderEvent::ON_DATA_LOADED, "TeskUser.register", {{"user", userRow()}, {"sessionid", "S1"}}),
         true, "SERIES_ENGLISH", text("settings.sync_collection") + "?", text("account.sync_collection_prompt")},
        {"a profile answer with a user: no prompt, no account screen",
         [] { Mirabind::database->collection()->addCard(5); },
         answer(AMFLoaderEvent::ON_DATA_LOADED, "TeskUser.updateProfile", {{"user", userRow()}, {"sessionid", "S1"}}),
         true, "SERIES_ENGLISH", "-", {}},
        {"a sign-in on the collection screen stays there",
         [this] { app->mainMenu()->selectIndex(3); },
         answer(AMFLoaderEvent::ON_DATA_LOADED, "TeskUser.signInWithApple", {{"user", userRow()}, {"sessionid", "S1"}}),
         true, "MY_COLLECTION", "-", {}},
        {"a sign-in over a pushed screen stays there",
         [this] { app->showSeries(nullptr); },
         answer(AMFLoaderEvent::ON_DATA_LOADED, "TeskUser.registerWithApple", {{"user", userRow()}, {"sessionid", "S1"}}),
         true, "SERIES_DETAIL", "-", {}},
        {"a refused password sign-in reports the server's text",
         [] {}, answer(AMFLoaderEvent::ON_DATA_LOADED, "TeskUser.login", {}, false, {"Wrong password"}),
         false, "SERIES_ENGLISH", loginFailed, "Wrong password"},
        {"a refusal without text is left to the dialog",
         [] {}, answer(AMFLoaderEvent::ON_DATA_LOADED, "TeskUser.login", {}, false), false, "SERIES_ENGLISH", "-", {}},
        {"a password sign-in fault joins its errors",
         [] {}, answer(AMFLoaderEvent::ON_FAULT, "TeskUser.login", {}, false, {"Server", "busy"}),
         false, "SERIES_ENGLISH", loginFailed, "Server busy"},
        {"a fault without errors",
         [] {}, answer(AMFLoaderEvent::ON_DATA_ERROR, "TeskUser.login", {}, false),
         false, "SERIES_ENGLISH", loginFailed, text("account.login_error_unknown")},
        {"a password sign-in time-out",
         [] {}, answer(AMFLoaderEvent::ON_DATA_TIMEOUT, "TeskUser.login", {}, false),
         false, "SERIES_ENGLISH", QString(), text("account.login_timeout")},
        {"another method's fault is left to its caller",
         [] {}, answer(AMFLoaderEvent::ON_FAULT, "TeskUser.register", {}, false, {"Taken"}), false, "SERIES_ENGLISH", "-", {}},
        {"a logout flag with a text signs out and tells",
         [this] { signIn(); }, answer(AMFLoaderEvent::ON_DATA_LOADED, "Mirabind.fetchSets", {{"logout", true}}, true, {"Session expired"}),
         false, "SERIES_ENGLISH", QString(), "Session expired"},
        {"a logout flag without text signs out silently",
         [this] { signIn(); }, answer(AMFLoaderEvent::ON_DATA_LOADED, "Mirabind.fetchSets", {{"logout", 1}}),
         false, "SERIES_ENGLISH", "-", {}},
        {"a logout flag in a fault signs out silently",
         [this] { signIn(); }, answer(AMFLoaderEvent::ON_FAULT, "TeskUser.updateProfile", {{"logout", true}}, false, {"Nope"}),
         false, "SERIES_ENGLISH", "-", {}},
        {"a false logout flag changes nothing",
         [this] { signIn(); }, answer(AMFLoaderEvent::ON_DATA_LOADED, "Mirabind.fetchSets", {{"logout", false}}),
         true, "SERIES_ENGLISH", "-", {}},
    };
    for (const Row &row : rows) {
        // Earlier rows leave the app on the account, the collection or a pushed screen and may
        // leave a user signed in, so each row first goes home and signs out.
        app->showHome();
        Mirabind::user->clearUserData();
        settle();
        // A card left over from an earlier row would make the next sign-in offer the upload. Rows
        // that need a card add card 5 themselves.
        for (qint64 id : Mirabind::database->collection()->cardIDs())
            Mirabind::database->collection()->removeCard(double(id));
        // The overlay is raised beforehand so that a login answer has something to take away.
        app->setShowLoading(true);
        row.arrange();
        // The arranged screen change or sign-in has to be finished before the answer comes in,
        // since the handler decides by the current state.
        settle();
        deliver(row.outcome);
        settle();
        EXPECT_EQ(Mirabind::user->loggedIn(), row.signedIn) << row.what;
        EXPECT_EQ(nav()->activeScreenID(), row.activeScreen) << row.what;
        TeskAlert *alert = topAlert();
        if (row.alertTitle == "-") {
            // The alert's texts are read only if there is one, so a passing row never touches the
            // null pointer.
            EXPECT_FALSE(alert) << row.what << ": " << (alert ? alert->title().toStdString() + " / " + alert->message().toStdString() : "");
        } else {
            // An assertion that ends the test, because the next lines read through the pointer.
            ASSERT_TRUE(alert) << row.what;
            EXPECT_EQ(alert->title(), row.alertTitle) << row.what;
            EXPECT_EQ(alert->message(), row.alertMessage) << row.what;
        }
        // Only rows whose methodCalled is exactly "login" are held to this; for the others the
        // overlay is lowered by hand at the end of the loop.
        if (row.outcome->methodCalled == "login") {
            EXPECT_FALSE(app->loadingShown()) << row.what << ": the overlay goes";
        }
        // An alert left open would be taken for the next row's.
        dismissAlerts();
        app->setShowLoading(false);
    }
}

TEST_F(Answers, TheUserAndSessionReachTheRecordAndTheHeader)
{
    deliver(answer(AMFLoaderEvent::ON_DATA_LOADED, "TeskUser.login", {{"user", userRow()}, {"sessionid", "S1"}}));
    EXPECT_EQ(Mirabind::user->username, "ash");
    EXPECT_EQ(Mirabind::user->sessionID(), "S1");
    // The record and the outgoing header are checked separately, since a new session must reach
    // both.
    EXPECT_EQ(appHeaderOnWire().value("sessionid").toString(), "S1");

    // A session id alone replaces the session and the header.
    deliver(answer(AMFLoaderEvent::ON_DATA_LOADED, "Mirabind.fetchSets", {{"sessionid", "S2"}}));
    EXPECT_EQ(Mirabind::user->sessionID(), "S2");
    EXPECT_EQ(Mirabind::user->username, "ash");
    EXPECT_EQ(appHeaderOnWire().value("sessionid").toString(), "S2");

    // The server says the session is over: the header carries an empty session.
    deliver(answer(AMFLoaderEvent::ON_DATA_LOADED, "Mirabind.fetchSets", {{"logout", true}}));
    EXPECT_FALSE(Mirabind::user->loggedIn());
    EXPECT_EQ(appHeaderOnWire().value("sessionid").toString(), "");
}

TEST_F(Answers, TheServerClockOffsetFollowsAnswersWithATime)
{
    auto e = answer(AMFLoaderEvent::ON_DATA_LOADED, "Mirabind.fetchSets");
    // The server is set an hour behind, so the offset is 3600. The tolerance of 1 covers the time
    // that passes between building the event and handling it.
    e->serverTime = TimeUtils::timestamp() - 3600;
    deliver(e);
    EXPECT_NEAR(Mirabind::deviceTimeDelta, 3600, 1);
    // No server time is set on this answer, and the 3600 stays.
    deliver(answer(AMFLoaderEvent::ON_DATA_LOADED, "Mirabind.fetchSets"));
    EXPECT_NEAR(Mirabind::deviceTimeDelta, 3600, 1);
    e = answer(AMFLoaderEvent::ON_FAULT, "Mirabind.fetchSets");
    // Had this fault been counted, a server time equal to the device's would have brought the
    // offset down to 0.
    e->serverTime = TimeUtils::timestamp();
    deliver(e);
    EXPECT_NEAR(Mirabind::deviceTimeDelta, 3600, 1) << "only answers set it";
    e = answer(AMFLoaderEvent::ON_DATA_LOADED, "Mirabind.fetchSets");
    // Ten seconds is below the one-minute threshold, so the offset becomes exactly 0 and needs no
    // tolerance.
    e->serverTime = TimeUtils::timestamp() + 10;
    deliver(e);
    EXPECT_EQ(Mirabind::deviceTimeDelta, 0);
}

TEST_F(Answers, ACollectionInAnAnswerReplacesTheLocalOneOnlyWhileSignedIn)
{
    TeskCollection *collection = Mirabind::database->collection();
    // The cards are keyed by their ids as text; "5" and "9" come out as the numbers 5 and 9.
    const QVariantMap sent{{"cards", QVariantMap{{"5", 1}, {"9", 1}}}};
    collection->addCard(3);
    deliver(answer(AMFLoaderEvent::ON_DATA_LOADED, "TeskUser.syncCollection", {{"collection", sent}}));
    EXPECT_EQ(collection->cardIDs(), QList<qint64>{3}) << "nobody signed in";

    signIn();
    // Card 3 is put in again after the sign-in so that there is something to replace. The result
    // {5, 9}, not {3, 5, 9}, shows that the server's collection isn't merged in.
    collection->addCard(3);
    deliver(answer(AMFLoaderEvent::ON_DATA_LOADED, "TeskUser.syncCollection", {{"collection", sent}}));
    QList<qint64> owned = collection->cardIDs();
    // Only which cards are owned matters, not the order in which the collection lists them.
    std::sort(owned.begin(), owned.end());
    EXPECT_EQ(owned, (QList<qint64>{5, 9}));
}

TEST_F(Answers, TheUploadPromptUploadsOrExplains)
{
    const QString sync = text("settings.sync_collection");
    const QString cancel = text("misc.cancel");
    Mirabind::database->collection()->addCard(5);
    // Card 5 was added before signing in, and that is what makes this answer raise the prompt.
    deliver(answer(AMFLoaderEvent::ON_DATA_LOADED, "TeskUser.login", {{"user", userRow()}, {"sessionid", "S1"}}));
    settle();
    ASSERT_TRUE(topAlert());
    EXPECT_EQ(topAlert()->labels(), (QStringList{sync, cancel}));
    topAlert()->chooseLast(); // the cross chooses cancel
    settle();
    // Declining the upload doesn't end the dialogue: a second alert follows with the explanation.
    ASSERT_TRUE(topAlert());
    EXPECT_EQ(topAlert()->title(), "Loading Collection");
    EXPECT_EQ(topAlert()->message(), "You may need to restart the app if your collection does not properly load initially");
    dismissAlerts();

    // The second round starts signed out again, and with a card in the collection, so that the
    // same answer raises the prompt once more.
    Mirabind::user->clearUserData();
    Mirabind::database->collection()->addCard(6);
    deliver(answer(AMFLoaderEvent::ON_DATA_LOADED, "TeskUser.login", {{"user", userRow()}, {"sessionid", "S1"}}));
    settle();
    ASSERT_TRUE(topAlert());
    // The labels are sync, then cancel, so index 0 accepts the upload.
    topAlert()->choose(0);
    settle();
    EXPECT_FALSE(topAlert()) << "an upload is no question";
    // The upload covers the app until its answer.
    EXPECT_TRUE(app->loadingShown());
}

TEST_F(Answers, AScreensCallWithALogoutFlagSignsOutAndGoesHome)
{
    signIn();
    // Leaving the home screen first makes the return to it visible in the stack.
    app->mainMenu()->selectIndex(3);
    auto *screen = qobject_cast<TeskScreen *>(nav()->getScreen("MY_COLLECTION"));
    ASSERT_TRUE(screen);
    bool checked = true;
    const auto request = screen->callAMFMethod("TeskUser.syncCollection", {}, [&](const AMFLoaderEventPtr &e) {
        checked = screen->checkAMFErrors(*e);
    });
    auto e = answer(AMFLoaderEvent::ON_DATA_LOADED, "TeskUser.syncCollection", {{"logout", true}});
    // answer() gave the event an id of its own. It has to carry the id of the pending request to
    // be recognised as the answer to the screen's call.
    e->requestID = request->requestID();
    deliver(e);
    settle();
    EXPECT_FALSE(Mirabind::user->loggedIn());
    // The whole stack is compared, so the collection screen must be gone and not merely covered.
    EXPECT_EQ(nav()->stack(), QStringList{"SERIES_ENGLISH"});
    Q_UNUSED(checked)
}

TEST_F(Answers, PushRegistersOnlyWhenAuthorisedAndTheTokenTravels)
{
    // The cast to a reference throws if the service is not the fake, so the test stops here
    // instead of going on without it.
    auto &push = dynamic_cast<FakePushService &>(PlatformServices::push());
    push.setAuthorisation(PushService::Authorisation::Denied);
    push.setAuthorisation(PushService::Authorisation::NotDetermined);
    // Neither a refusal nor an undecided state may register; the authorisation that follows does
    // so exactly once.
    EXPECT_FALSE(push.calls.contains("registerForNotifications"));
    push.setAuthorisation(PushService::Authorisation::Authorised);
    EXPECT_EQ(push.calls.count("registerForNotifications"), 1);

    signIn();
    // Requests made up to this point are skipped in the search below, so only what the token sets
    // off can match.
    const qsizetype before = gateway.requests.size();
    push.deliverToken(QString());
    EXPECT_TRUE(app->getApplicationData(Mirabind::NOTIFICATION_TOKEN).isNull()) << "an empty token is nothing";
    // Taken before the token is delivered, hence the 2 seconds of tolerance on the stored date.
    const double now = TimeUtils::timestamp();
    push.deliverToken("TOKEN-1");
    EXPECT_EQ(app->getApplicationData(Mirabind::NOTIFICATION_TOKEN).toString(), "TOKEN-1");
    EXPECT_NEAR(app->getApplicationData(Mirabind::NOTIFICATION_TOKEN_DATE).toDouble(), now, 2);
    // The store's series retry may travel in between on a busy machine.
    const auto sent = [&](const char *target) {
        for (qsizetype i = before; i < gateway.requests.size(); ++i) {
            // A body that doesn't parse or holds no message is passed over; otherwise the target
            // of its first message decides.
            const auto packet = AmfReader::readPacket(gateway.requests.at(i).body);
            if (packet.ok() && !packet.value.messages.empty() && packet.value.messages.front().targetUri == target)
                return true;
        }
        return false;
    };
    // The request may reach the gateway some time after the token is delivered, so it is waited
    // for.
    EXPECT_TRUE(testsupport::waitFor([&] { return sent("Mirabind.registerPushToken"); }));
    QVariantMap header = appHeaderOnWire();
    EXPECT_EQ(header.value("sessionid").toString(), "S1");
    EXPECT_EQ(header.value("notification_token").toString(), "TOKEN-1");

    // A token that changes is sent again; the next change of the user drops it from the header.
    push.deliverToken("TOKEN-2", true);
    EXPECT_EQ(app->getApplicationData(Mirabind::NOTIFICATION_TOKEN).toString(), "TOKEN-2");
    Mirabind::user->setSessionID("S3");
    // The header is fetched anew because the map from before still holds the old session and
    // token.
    header = appHeaderOnWire();
    EXPECT_EQ(header.value("sessionid").toString(), "S3");
    EXPECT_FALSE(header.contains("notification_token"));
}

} // namespace
