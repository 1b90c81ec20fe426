// The app's own remote-call client against the development gateway on loopback: each method
// over the wire, the main failures, the envelope, and the test hooks.
#include "DevGateway.h"
#include "UserService.h"

#include "network/AMFLoader.h"
#include "network/AMFLoaderEvent.h"

#include "TestSupport.h"

#include <QBuffer>
#include <QDateTime>
#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// Starts a fresh gateway on a scratch data directory for a test and talks to it with the app's
// loader. Tests go through call(), which runs the event loop until the outcome arrives. Beside
// that outcome, heard collects the event types sent to listeners, and log collects the gateway's
// own lines.
class AmfIntegrationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        DevGateway::Options options;
        options.dataDir = dir.file(QStringLiteral("data"));
        // Two sets of 12 cards; the catalogue test counts on the 12.
        options.scale = {2, 12};
        options.testHooks = true;
        gateway = std::make_unique<DevGateway>(options);
        // The sink is set before the start, so start-up lines can be caught too. Tests later read
        // one-time codes and hook messages out of log.
        gateway->setLogSink([this](const QString &line) { log.append(line); });
        QString error;
        ASSERT_TRUE(gateway->start(&error)) << error.toStdString();
        // The second argument is the time-out in seconds. The hook cases rely on it lying between
        // their delays of 200 ms and 3000 ms.
        loader = std::make_unique<AMFLoader>(gateway->baseUrl(), 2);
        // An empty session id, so a test begins signed out.
        setSession(QString());
        // Listeners are told beside the callback of a single call, and heard lets a test check
        // this second route.
        for (const QString &type : {AMFLoaderEvent::ON_DATA_LOADED, AMFLoaderEvent::ON_DATA_ERROR,
                                    AMFLoaderEvent::ON_DATA_TIMEOUT, AMFLoaderEvent::ON_FAULT}) {
            loader->addEventListener(type, &context, [this](const Event &e) { heard.append(e.type); });
        }
    }

    // Sets the app header again with the given session id, which the calls that follow then carry.
    // An empty id signs out on the client side alone: the gateway is not told.
    void setSession(const QString &session)
    {
        loader->addHeader(QStringLiteral("app"), QVariantMap{{QStringLiteral("id"), QStringLiteral("0")},
                                                             {QStringLiteral("version"), QStringLiteral("3.1.0")},
                                                             {QStringLiteral("sessionid"), session}});
    }

    // Makes one call and waits for its outcome.
    AMFLoaderEventPtr call(const QString &method, const QVariantList &args = {})
    {
        AMFLoaderEventPtr outcome;
        lastRequest = loader->makeRequest(method, args, [&](const AMFLoaderEventPtr &e) { outcome = e; });
        // The 15 second wait is longer than the loader's 2 second time-out, so a call the gateway
        // leaves unanswered still ends here with a time-out event.
        EXPECT_TRUE(testsupport::waitFor([&] { return bool(outcome); }, 15000)) << method.toStdString();
        // After a failed wait an error event takes the place of the outcome, so callers can read
        // its fields without a null check. The expectation above has already marked the test as
        // failed.
        return outcome ? outcome : std::make_shared<AMFLoaderEvent>(AMFLoaderEvent::ON_DATA_ERROR);
    }
    static QVariantMap params(const AMFLoaderEventPtr &e) { return e->params.toMap(); }

    QString signUp(const QString &name = QStringLiteral("wren"))
    {
        const auto e = call(QStringLiteral("TeskUser.register"), {name, name + QStringLiteral("@example.org"), QStringLiteral("pa55word")});
        EXPECT_TRUE(e->success) << e->errorString.toStdString();
        return params(e).value(QStringLiteral("sessionid")).toString();
    }

    // Fetches an address with plain HTTP, outside the remote-call client. Without a reply in 10
    // seconds the status attribute is missing and converts to 0, which no test expects.
    int httpStatus(const QString &url)
    {
        QNetworkAccessManager nam;
        QNetworkReply *reply = nam.get(QNetworkRequest(QUrl(url)));
        testsupport::waitFor([&] { return reply->isFinished(); }, 10000);
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        delete reply;
        return status;
    }

    // Members are destroyed in reverse order, so the loader goes before the gateway, and the
    // gateway before the directory that holds its data.
    testsupport::ScratchDir dir;
    std::unique_ptr<DevGateway> gateway;
    std::unique_ptr<AMFLoader> loader;
    AMFLoaderRequestPtr lastRequest;
    QObject context;
    QStringList heard;
    QStringList log;
};

TEST_F(AmfIntegrationTest, EnvelopeArrivesWhole)
{
    const auto e = call(QStringLiteral("Mirabind.fetchSeries"));
    EXPECT_EQ(e->type(), AMFLoaderEvent::ON_DATA_LOADED);
    EXPECT_TRUE(e->success);
    EXPECT_EQ(e->requestID, lastRequest->requestID());
    // The server time is in seconds since the epoch; 5 seconds of slack cover a slow run.
    EXPECT_NEAR(e->serverTime, double(QDateTime::currentSecsSinceEpoch()), 5);
    const QVariantMap envelope = e->response().toMap();
    EXPECT_EQ(envelope.value(QStringLiteral("requestID")).toString(), lastRequest->requestID());
    EXPECT_EQ(envelope.value(QStringLiteral("service")).toString(), QStringLiteral("Mirabind"));
    EXPECT_EQ(envelope.value(QStringLiteral("method")).toString(), QStringLiteral("fetchSeries"));
    // The type is checked because a number or a text could also convert to a boolean. In the same
    // way, errors has to be a list even when the call succeeds.
    EXPECT_EQ(envelope.value(QStringLiteral("status")).typeId(), QMetaType::Bool);
    EXPECT_EQ(envelope.value(QStringLiteral("errors")).typeId(), QMetaType::QVariantList);
    EXPECT_EQ(params(e).value(QStringLiteral("series")).toList().size(), 1);
    // One call gives one event; a duplicate or an extra fault would make this list longer.
    EXPECT_EQ(heard, QStringList{AMFLoaderEvent::ON_DATA_LOADED});
}

TEST_F(AmfIntegrationTest, CatalogueMethodsOverTheWire)
{
    // The QVariant wrapper keeps the ids together as one argument, since a lone QVariantList in
    // braces could be taken as the argument list itself. The answer has an entry for each id asked
    // for, hence three.
    const auto sets = call(QStringLiteral("Mirabind.fetchSets"), {QVariant(QVariantList{1001, 1002, 101})});
    const QVariantList results = params(sets).value(QStringLiteral("sets")).toList();
    ASSERT_EQ(results.size(), 3);
    const QVariantList cards = results.first().toMap().value(QStringLiteral("cards")).toList();
    ASSERT_EQ(cards.size(), 12);
    const QVariantMap card = cards.first().toMap();
    // The thumbnail address in the answer must lead to a picture that can really be fetched.
    EXPECT_EQ(httpStatus(card.value(QStringLiteral("thumb")).toString()), 200);
    const qint64 cardId = card.value(QStringLiteral("id")).toLongLong();

    const auto prices = call(QStringLiteral("Mirabind.fetchPrices"), {cardId});
    EXPECT_EQ(params(prices).value(QStringLiteral("cardid")).toLongLong(), cardId);
    EXPECT_EQ(params(prices).value(QStringLiteral("prices")).toList().size(), 3);

    const auto history = call(QStringLiteral("Mirabind.fetchPriceHistory"), {cardId, 1});
    EXPECT_EQ(params(history).value(QStringLiteral("price_data")).toMap().value(QStringLiteral("history")).toList().size(),
              DemoCatalogue::historyDays);

    const QString name = card.value(QStringLiteral("name")).toString();
    const auto search = call(QStringLiteral("Mirabind.searchCards"), {name, 1});
    EXPECT_FALSE(params(search).value(QStringLiteral("cards")).toList().isEmpty());

    // No session is set, so the cards to value are named in the call. The three entries are one
    // for each price source, as in fetchPrices.
    const auto valuation = call(QStringLiteral("Mirabind.fetchCollectionValuation"), {1001, QVariantList{cardId}});
    EXPECT_EQ(params(valuation).value(QStringLiteral("valuations")).toList().size(), 3);

    EXPECT_TRUE(call(QStringLiteral("Mirabind.registerPushToken"), {QStringLiteral("token-abc")})->success);
}

TEST_F(AmfIntegrationTest, AccountAndCollectionOverTheWire)
{
    const QString session = signUp();
    ASSERT_FALSE(session.isEmpty());
    setSession(session);

    // The third argument is the time of the last sync in epoch seconds; 0 asks for changes from
    // the beginning.
    auto e = call(QStringLiteral("TeskUser.updateCollection"), {QVariantList{100001, 100002}, QVariantList(), 0});
    EXPECT_TRUE(e->success);
    EXPECT_EQ(params(e).value(QStringLiteral("cardsAdded")).toList().size(), 2);
    EXPECT_FALSE(params(e).contains(QStringLiteral("collection")));

    // A collection made while signed out, with card ids as text keys. Cards 100001 and 100002 are
    // already stored, so merging 100003 gives the three expected below.
    const QVariantMap guest{{QStringLiteral("cards"), QVariantMap{{QStringLiteral("100003"), QVariantMap{{QStringLiteral("setid"), 1001}}}}},
                            {QStringLiteral("cardsAdded"), QVariantList()},
                            {QStringLiteral("cardsRemoved"), QVariantList()},
                            {QStringLiteral("setIDs"), QVariantList{1001}}};
    e = call(QStringLiteral("TeskUser.syncCollection"), {guest});
    EXPECT_EQ(params(e).value(QStringLiteral("updatedCollection")).toMap().value(QStringLiteral("cards")).toMap().size(), 3);

    // Without a card list the valuation uses the collection stored for the session's user.
    e = call(QStringLiteral("Mirabind.fetchCollectionValuation"), {1001});
    EXPECT_EQ(params(e).value(QStringLiteral("valuations")).toList().size(), 3);

    QImage picture(32, 32, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    // The picture is encoded in memory and sent as a byte array, because uploadAvatar treats text
    // as a faulty argument.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    e = call(QStringLiteral("TeskUser.uploadAvatar"), {png});
    EXPECT_TRUE(e->success);
    const QString avatar = params(e).value(QStringLiteral("user")).toMap().value(QStringLiteral("avatar_url")).toString();
    EXPECT_EQ(httpStatus(avatar), 200);

    // The false in place of a password keeps the old one, which the later calls with pa55word
    // depend on.
    e = call(QStringLiteral("TeskUser.updateProfile"), {QStringLiteral("wren2@example.org"), false});
    EXPECT_TRUE(e->success);
    EXPECT_FALSE(e->message.isEmpty());

    // The refused attempt must leave the session usable, as the next line clears the collection
    // with the same one.
    EXPECT_FALSE(call(QStringLiteral("TeskUser.clearCollection"), {QStringLiteral("nope")})->success);
    EXPECT_TRUE(call(QStringLiteral("TeskUser.clearCollection"), {QStringLiteral("pa55word")})->success);

    e = call(QStringLiteral("TeskUser.logout"));
    EXPECT_TRUE(e->success);
    EXPECT_FALSE(params(e).contains(QStringLiteral("sessionid")));
    // The old session now gets the logout flag.
    e = call(QStringLiteral("TeskUser.updateCollection"), {QVariantList(), QVariantList(), 0});
    EXPECT_FALSE(e->success);
    EXPECT_TRUE(params(e).value(QStringLiteral("logout")).toBool());

    // The header still holds the ended session, so it is emptied before signing in again.
    setSession(QString());
    EXPECT_TRUE(call(QStringLiteral("TeskUser.login"), {QStringLiteral("wren"), QStringLiteral("pa55word")})->success);
    // Signing in does not change the header, so the new session id is put there for deleteAccount,
    // which needs one.
    setSession(params(call(QStringLiteral("TeskUser.login"), {QStringLiteral("wren"), QStringLiteral("pa55word")}))
                   .value(QStringLiteral("sessionid")).toString());
    EXPECT_TRUE(call(QStringLiteral("TeskUser.deleteAccount"), {QStringLiteral("pa55word")})->success);
}

TEST_F(AmfIntegrationTest, SignInFailuresReadAsStatusFalseWithTheirText)
{
    // The returned session id is not used, so the header stays empty and the last row really runs
    // without a session.
    signUp();
    const struct
    {
        const char *what;
        const char *method;
        QVariantList args;
    } failures[] = {
        {"bad password", "TeskUser.login", {QStringLiteral("wren"), QStringLiteral("wrong")}},
        {"unknown user", "TeskUser.login", {QStringLiteral("ghost"), QStringLiteral("pa55word")}},
        {"bad code", "TeskUser.loginWithCode", {QStringLiteral("wren"), QStringLiteral("12")}},
        {"missing session", "TeskUser.deleteAccount", {QStringLiteral("pa55word")}},
    };
    for (const auto &f : failures) {
        const auto e = call(QLatin1String(f.method), f.args);
        // A refusal by the service is still a normal answer: the data counts as loaded, success is
        // false and the reason is in errorString. Calls that are wrong in themselves give
        // ON_DATA_ERROR instead.
        EXPECT_EQ(e->type(), AMFLoaderEvent::ON_DATA_LOADED) << f.what;
        EXPECT_FALSE(e->success) << f.what;
        EXPECT_FALSE(e->errorString.isEmpty()) << f.what;
    }
    EXPECT_TRUE(params(call(QStringLiteral("TeskUser.deleteAccount"), {QStringLiteral("pa55word")})).value(QStringLiteral("logout")).toBool());
}

TEST_F(AmfIntegrationTest, CodeLoginAndAnExpiredCode)
{
    signUp();
    // Asks for a code by mail address and reads its six digits from the gateway's log. The log is
    // cleared first, so the match finds the new code and not an earlier one.
    auto code = [&] {
        log.clear();
        const auto e = call(QStringLiteral("TeskUser.requestResetCode"), {QString(), QStringLiteral("wren@example.org")});
        EXPECT_EQ(params(e).value(QStringLiteral("username")).toString(), QStringLiteral("wren"));
        return QRegularExpression(QStringLiteral("wren: (\\d{6})")).match(log.join(u'\n')).captured(1);
    };
    const auto ok = call(QStringLiteral("TeskUser.loginWithCode"), {QStringLiteral("wren"), code()});
    EXPECT_TRUE(ok->success);
    EXPECT_FALSE(params(ok).value(QStringLiteral("sessionid")).toString().isEmpty());

    const QString late = code();
    // Moves the gateway's clock one second past the code's lifetime instead of waiting. The code
    // has to be requested before the shift, or it would be fresh.
    gateway->setClockOffset(UserService::codeLifetime + 1);
    const auto expired = call(QStringLiteral("TeskUser.loginWithCode"), {QStringLiteral("wren"), late});
    EXPECT_FALSE(expired->success);
    EXPECT_TRUE(expired->errorString.contains(QStringLiteral("expired")));
}

TEST_F(AmfIntegrationTest, AppleSignInHandsOverThenSignsIn)
{
    // An Apple id without an account is refused with NEW_USER and a refresh token.
    // registerWithApple takes that token with a user name, after which the same sign-in succeeds.
    auto e = call(QStringLiteral("TeskUser.signInWithApple"), {QStringLiteral("dev-apple:heron")});
    EXPECT_FALSE(e->success);
    EXPECT_EQ(e->errorString, QStringLiteral("NEW_USER"));
    e = call(QStringLiteral("TeskUser.registerWithApple"), {params(e).value(QStringLiteral("refresh_token")), QStringLiteral("heron")});
    EXPECT_TRUE(e->success);
    EXPECT_TRUE(call(QStringLiteral("TeskUser.signInWithApple"), {QStringLiteral("dev-apple:heron")})->success);
}

TEST_F(AmfIntegrationTest, BadCallsAreFaultsForTheirCall)
{
    // An unknown method, a text where a list of ids belongs, and numbers where a name and a
    // password belong.
    for (const auto &[method, args] : {std::pair{QStringLiteral("TeskUser.noSuchThing"), QVariantList()},
                                       std::pair{QStringLiteral("Mirabind.fetchSets"), QVariantList{QStringLiteral("1001")}},
                                       std::pair{QStringLiteral("TeskUser.login"), QVariantList{1, 2}}}) {
        const auto e = call(method, args);
        EXPECT_EQ(e->type(), AMFLoaderEvent::ON_DATA_ERROR) << method.toStdString();
        EXPECT_FALSE(e->errorString.isEmpty()) << method.toStdString();
    }
    EXPECT_TRUE(call(QStringLiteral("Mirabind.fetchSeries"))->success) << "still serving";
}

TEST_F(AmfIntegrationTest, HooksShapeTheOutcome)
{
    struct Case
    {
        GatewayHooks::Action action;
        int delayMs;
        const char *outcome; // the callback's event type
        const char *errorString;
    };
    // With the 2 second time-out, a delay of 200 ms still loads, while 3000 ms or a dropped call
    // times out. A wrong or missing request id and the stock fault end in onFault, and an HTML
    // body becomes an error with a fixed text.
    const Case cases[] = {
        {GatewayHooks::Action::Delay, 200, "onDataLoaded", ""},
        {GatewayHooks::Action::Delay, 3000, "onDataTimeout", ""},
        {GatewayHooks::Action::Drop, 0, "onDataTimeout", ""},
        {GatewayHooks::Action::WrongRequestId, 0, "onFault", ""},
        {GatewayHooks::Action::MissingRequestId, 0, "onFault", ""},
        {GatewayHooks::Action::StockFault, 0, "onFault", ""},
        {GatewayHooks::Action::HtmlBody, 0, "onDataError", "Invalid route to AMFPHP"},
        {GatewayHooks::Action::StatusText, 0, "onDataLoaded", ""},
    };
    for (const Case &c : cases) {
        const QString name = GatewayHooks::actionName(c.action);
        // The list grows from round to round; without this, a fault from an earlier round would
        // satisfy the check below.
        heard.clear();
        // The last value is the number of calls the rule applies to.
        gateway->hooks().arm({c.action, QStringLiteral("Mirabind.fetchSeries"), c.delayMs, 1});
        const auto e = call(QStringLiteral("Mirabind.fetchSeries"));
        EXPECT_EQ(e->type(), QLatin1String(c.outcome)) << name.toStdString();
        EXPECT_EQ(e->errorString, QLatin1String(c.errorString)) << name.toStdString();
        // These faults must reach the listeners as well as the callback of the call.
        if (c.action == GatewayHooks::Action::MissingRequestId || c.action == GatewayHooks::Action::StockFault
            || c.action == GatewayHooks::Action::WrongRequestId) {
            EXPECT_TRUE(heard.contains(AMFLoaderEvent::ON_FAULT)) << name.toStdString();
        }
        if (c.action == GatewayHooks::Action::StatusText) {
            EXPECT_TRUE(e->success) << "the text \"0\" reads as a success";
        }
        // The rule is used up: the next call is answered normally.
        EXPECT_TRUE(call(QStringLiteral("Mirabind.fetchSeries"))->success) << name.toStdString();
    }
}

// A call the gateway never answers holds up no other call of the same client: each travels on
// a request of its own, answered while the silent one still waits.
TEST_F(AmfIntegrationTest, ANeverAnsweredCallDelaysNoLaterCall)
{
    // The time-out of 60 seconds keeps the dropped call pending while the later ones are answered;
    // the fixture's loader would give up on it after 2 seconds.
    AMFLoader patient(gateway->baseUrl(), 60);
    patient.addHeader(QStringLiteral("app"), QVariantMap{{QStringLiteral("id"), QStringLiteral("0")},
                                                         {QStringLiteral("version"), QStringLiteral("3.1.0")},
                                                         {QStringLiteral("sessionid"), signUp()}});
    // The rule covers one call, so the first updateCollection is dropped and the second one, in
    // the loop, is answered.
    gateway->hooks().arm({GatewayHooks::Action::Drop, QStringLiteral("TeskUser.updateCollection"), 0, 1});
    AMFLoaderEventPtr silent;
    patient.makeRequest(QStringLiteral("TeskUser.updateCollection"), {QVariantList(), QVariantList(), 0},
                        [&](const AMFLoaderEventPtr &e) { silent = e; });
    // The log line shows that the silent call has arrived and used up the rule. Sending the others
    // earlier could let the loop's updateCollection be the dropped one.
    ASSERT_TRUE(testsupport::waitFor([&] { return log.join(u'\n').contains(QStringLiteral("hook drop")); }, 10000));
    for (const QString &method : {QStringLiteral("Mirabind.fetchSeries"), QStringLiteral("TeskUser.updateCollection"),
                                  QStringLiteral("Mirabind.fetchSeries")}) {
        AMFLoaderEventPtr later;
        // updateCollection needs its three arguments and fetchSeries takes none; the end of the
        // name tells them apart.
        patient.makeRequest(method, method.endsWith(u"Collection") ? QVariantList{QVariantList(), QVariantList(), 0} : QVariantList(),
                            [&](const AMFLoaderEventPtr &e) { later = e; });
        ASSERT_TRUE(testsupport::waitFor([&] { return later != nullptr; }, 30000)) << method.toStdString();
        EXPECT_TRUE(later->success) << method.toStdString();
        EXPECT_EQ(silent, nullptr) << "answered while the dropped call still waits";
    }
}

} // namespace
