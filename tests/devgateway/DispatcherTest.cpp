// The gateway's methods on Qt values, without the wire format: each method's answer keys, its
// main failure, sessions and the envelope.
#include "AccountSecurity.h"
#include "DemoCatalogue.h"
#include "GatewayDatabase.h"
#include "GatewayDispatcher.h"

#include "TestSupport.h"

#include <QBuffer>
#include <QImage>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// Runs the dispatcher in the test's own process on a database in a scratch directory. Tests go
// through call(), which builds a request, hands it to handle() together with the test's clock and
// keeps the answer in last. Time stands still until a test moves now, so checks on expiry and sync
// times are exact to the second.
class DispatcherTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // These assertions are fatal: when one fails, the test body does not run, so tests can use
        // db and dispatcher without checking them.
        ASSERT_TRUE(accountsecurity::initialise());
        QString error;
        ASSERT_TRUE(db.open(dir.path(), &error)) << error.toStdString();
        // Three sets of 14 cards, numbers that the tests below count on.
        ASSERT_TRUE(DemoCatalogue::generate(db, {3, 14}, now, &error)) << error.toStdString();
        // The base address comes from a function, and the tests compare picture addresses as text
        // without fetching them. The second function collects log lines, from which the one-time
        // codes are read.
        dispatcher = std::make_unique<GatewayDispatcher>(db, [] { return QStringLiteral("http://127.0.0.1:1"); },
                                                         [this](const QString &line) { log.append(line); });
    }

    // Makes a call with the headers the app sends and gives back the body of the answer. The whole
    // answer stays in last until the next call, so a test that wants to know whether it was a
    // fault has to look before calling again.
    QVariantMap call(const QString &target, const QVariantList &args, const QString &session = {})
    {
        GatewayCall c;
        c.target = target;
        c.responseUri = QStringLiteral("/1");
        // The fixed id req42 lets tests check that answers and faults repeat the id of the
        // request. An empty session id means signed out.
        c.headers = {{QStringLiteral("request"), QVariantMap{{QStringLiteral("id"), QStringLiteral("req42")}}},
                     {QStringLiteral("app"), QVariantMap{{QStringLiteral("id"), QStringLiteral("0")},
                                                         {QStringLiteral("version"), QStringLiteral("3.1.0")},
                                                         {QStringLiteral("sessionid"), session}}}};
        c.arguments = args;
        // The time is passed with the call, so moving now between two calls ages sessions and
        // codes without waiting.
        last = dispatcher->handle(c, now);
        return last.body;
    }
    static QVariantMap params(const QVariantMap &answer) { return answer.value(QStringLiteral("params")).toMap(); }
    // A missing key reads as false, so an answer without a status does not pass for a success.
    static bool status(const QVariantMap &answer) { return answer.value(QStringLiteral("status")).toBool(); }

    // Registers a user and gives back the session id.
    QString signUp(const QString &name = QStringLiteral("kit_fox"), const QString &password = QStringLiteral("s3cret!"))
    {
        const QVariantMap answer = call(QStringLiteral("TeskUser.register"),
                                        {name, name + QStringLiteral("@example.org"), password});
        EXPECT_TRUE(status(answer));
        return params(answer).value(QStringLiteral("sessionid")).toString();
    }

    // The order by position makes the choice repeatable: the same set gives the same card within a
    // test.
    qint64 firstCardOf(qint64 setId)
    {
        return db.scalar(QStringLiteral("SELECT id FROM cards WHERE set_id = ? ORDER BY position"), {setId}).toLongLong();
    }

    // Members are destroyed in reverse order, so the dispatcher goes before the database it was
    // given, and the database before its directory.
    testsupport::ScratchDir dir;
    GatewayDatabase db;
    std::unique_ptr<GatewayDispatcher> dispatcher;
    QStringList log;
    GatewayAnswer last;
    // Epoch seconds. The start is fixed, and tests that need time to pass move it forward; SetUp
    // also hands it to the catalogue.
    qint64 now = 1700000000;
};

TEST_F(DispatcherTest, EnvelopeCarriesEveryKey)
{
    const QVariantMap answer = call(QStringLiteral("Mirabind.fetchSeries"), {});
    // A fault is kept apart from a status of false: the first means the call itself was wrong, the
    // second that the method refused it.
    EXPECT_FALSE(last.fault);
    EXPECT_EQ(answer.value(QStringLiteral("requestID")).toString(), QStringLiteral("req42"));
    EXPECT_EQ(answer.value(QStringLiteral("status")).typeId(), QMetaType::Bool);
    // The clock is the test's own, so the time in the answer can be compared exactly.
    EXPECT_EQ(answer.value(QStringLiteral("curtime")).toLongLong(), now);
    EXPECT_EQ(answer.value(QStringLiteral("service")).toString(), QStringLiteral("Mirabind"));
    EXPECT_EQ(answer.value(QStringLiteral("method")).toString(), QStringLiteral("fetchSeries"));
    EXPECT_EQ(answer.value(QStringLiteral("errors")).typeId(), QMetaType::QVariantList);
    EXPECT_TRUE(answer.contains(QStringLiteral("params")));
}

TEST_F(DispatcherTest, SeriesListsSetsWithCountsAndPictures)
{
    const QVariantList series = params(call(QStringLiteral("Mirabind.fetchSeries"), {})).value(QStringLiteral("series")).toList();
    ASSERT_EQ(series.size(), 1); // three sets make one series at this scale
    const QVariantMap row = series.first().toMap();
    for (const char *key : {"setid", "name", "name_alt", "accent_color", "language", "date_released", "date_latest", "sets",
                            "collections", "image_logo", "image_symbol"})
        EXPECT_TRUE(row.contains(QLatin1String(key))) << key;
    // A # followed by six hexadecimal digits, with capitals for the letters.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^#[0-9A-F]{6}$")).match(row.value(QStringLiteral("accent_color")).toString()).hasMatch());
    const QVariantList sets = row.value(QStringLiteral("sets")).toList();
    ASSERT_EQ(sets.size(), 3);
    const QVariantMap set = sets.first().toMap();
    // The two counts share out the 14 cards of a set, so with at least one secret card card_count
    // is at most 13.
    EXPECT_EQ(set.value(QStringLiteral("card_count")).toInt() + set.value(QStringLiteral("secret_count")).toInt(), 14);
    EXPECT_GE(set.value(QStringLiteral("secret_count")).toInt(), 1);
    EXPECT_TRUE(set.value(QStringLiteral("image_logo")).toString().startsWith(QStringLiteral("http://127.0.0.1:1/images/sets/")));
    // newest first
    EXPECT_GE(set.value(QStringLiteral("date_released")).toLongLong(), sets.last().toMap().value(QStringLiteral("date_released")).toLongLong());
}

TEST_F(DispatcherTest, FetchSetsAnswersEveryIdAskedFor)
{
    const qint64 seriesId = db.scalar(QStringLiteral("SELECT id FROM series")).toLongLong();
    // A set id, a series id and an id that belongs to neither. The answer keeps the order of the
    // request and gives the unknown id an entry too, so the caller can pair entries with ids by
    // position.
    const QVariantList asked{1001, seriesId, 424242};
    const QVariantList results = params(call(QStringLiteral("Mirabind.fetchSets"), {QVariant(asked)})).value(QStringLiteral("sets")).toList();
    ASSERT_EQ(results.size(), 3);
    for (qsizetype i = 0; i < asked.size(); ++i)
        EXPECT_EQ(results[i].toMap().value(QStringLiteral("set")).toMap().value(QStringLiteral("setid")).toLongLong(), asked[i].toLongLong());
    const QVariantMap full = results.first().toMap();
    const QVariantList cards = full.value(QStringLiteral("cards")).toList();
    ASSERT_EQ(cards.size(), 14);
    const QVariantMap card = cards.first().toMap();
    for (const char *key : {"id", "name", "card_number_prefix", "card_number", "rarity", "description", "has_image", "thumb",
                            "image", "image_full"})
        EXPECT_TRUE(card.contains(QLatin1String(key))) << key;
    // The app adds its own query to a thumbnail address, so the address holds none.
    const QString thumb = card.value(QStringLiteral("thumb")).toString();
    EXPECT_TRUE(thumb.endsWith(QStringLiteral("_thumb.png")) && !thumb.contains(u'?')) << thumb.toStdString();
    for (const QVariant &v : full.value(QStringLiteral("variants")).toList())
        EXPECT_TRUE(v.toMap().contains(QStringLiteral("parent_card")));
}

// The app sends series ids too when it loads every set and applies the answer to its series:
// the series keeps the totals and pictures the series list gave it.
TEST_F(DispatcherTest, ASeriesIdAnswersTheTotalsOfTheSeriesList)
{
    const QVariantMap listed = params(call(QStringLiteral("Mirabind.fetchSeries"), {})).value(QStringLiteral("series")).toList().first().toMap();
    const qint64 seriesId = listed.value(QStringLiteral("setid")).toLongLong();
    const QVariantMap answered = params(call(QStringLiteral("Mirabind.fetchSets"), {QVariant(QVariantList{seriesId})}))
                                     .value(QStringLiteral("sets")).toList().first().toMap().value(QStringLiteral("set")).toMap();
    // Values missing from both answers would compare equal in the loop below, so a real total is
    // required first.
    EXPECT_GT(listed.value(QStringLiteral("card_count")).toInt(), 0);
    for (const char *key : {"setid", "name", "card_count", "secret_count", "variant_count", "date_latest", "image_logo",
                            "image_symbol", "accent_color", "language"})
        EXPECT_EQ(answered.value(QLatin1String(key)), listed.value(QLatin1String(key))) << key;
    // Here the answer describes the series itself; the list of its sets comes with fetchSeries.
    EXPECT_FALSE(answered.contains(QStringLiteral("sets")));
}

TEST_F(DispatcherTest, PricesEchoTheCardIdEvenForUnknownCards)
{
    const qint64 card = firstCardOf(1001);
    for (const qint64 id : {card, qint64(999999999)}) {
        // The id goes in as a double, because AMF can deliver whole numbers in that form. A whole
        // value is accepted, while 1.5 is a fault in a later test.
        const QVariantMap p = params(call(QStringLiteral("Mirabind.fetchPrices"), {double(id)}));
        EXPECT_EQ(p.value(QStringLiteral("cardid")).toLongLong(), id);
        // An unknown card is answered with its id and an empty price list.
        EXPECT_EQ(p.value(QStringLiteral("prices")).toList().size(), id == card ? 3 : 0);
    }
    const QVariantList prices = params(call(QStringLiteral("Mirabind.fetchPrices"), {card})).value(QStringLiteral("prices")).toList();
    int yen = 0, euro = 0;
    for (const QVariant &v : prices) {
        const QVariantMap p = v.toMap();
        // The flags convert to 0 or 1, so the sums count prices: of the three, one is in yen and
        // one in euro.
        yen += p.value(QStringLiteral("is_yen")).toBool();
        euro += p.value(QStringLiteral("is_euro")).toBool();
        for (const char *key : {"id", "price", "price_yen", "date_updated", "image", "url"})
            EXPECT_TRUE(p.contains(QLatin1String(key))) << key;
    }
    EXPECT_EQ(yen, 1);
    EXPECT_EQ(euro, 1);
}

TEST_F(DispatcherTest, PriceHistoryHasNinetyDaysAndIsStable)
{
    const qint64 card = firstCardOf(1002);
    const QVariantMap first = params(call(QStringLiteral("Mirabind.fetchPriceHistory"), {card, 2})).value(QStringLiteral("price_data")).toMap();
    // The same request is made twice and the whole maps are compared, so a history drawn at random
    // for a call would fail here.
    const QVariantMap again = params(call(QStringLiteral("Mirabind.fetchPriceHistory"), {card, 2})).value(QStringLiteral("price_data")).toMap();
    EXPECT_EQ(first.value(QStringLiteral("history")).toList().size(), DemoCatalogue::historyDays);
    EXPECT_EQ(first, again);
    EXPECT_LE(first.value(QStringLiteral("lowest")).toDouble(), first.value(QStringLiteral("average")).toDouble());
    EXPECT_LE(first.value(QStringLiteral("average")).toDouble(), first.value(QStringLiteral("highest")).toDouble());
    // The second argument chooses the price source, and one that does not exist is refused with
    // status false.
    EXPECT_FALSE(status(call(QStringLiteral("Mirabind.fetchPriceHistory"), {card, 77})));
}

TEST_F(DispatcherTest, SearchBindsTheTextAndKeepsToTheLanguage)
{
    const QString name = db.scalar(QStringLiteral("SELECT name FROM cards WHERE id = ?"), {firstCardOf(1001)}).toString();
    // Four letters from the start of a known name have to find it. The second argument is the
    // language: 1 finds the card, while 2 finds nothing below.
    const QVariantList hits = params(call(QStringLiteral("Mirabind.searchCards"), {name.left(4), 1})).value(QStringLiteral("cards")).toList();
    ASSERT_FALSE(hits.isEmpty());
    EXPECT_EQ(hits.first().toMap().value(QStringLiteral("variantid")).toInt(), 0);
    EXPECT_TRUE(hits.first().toMap().contains(QStringLiteral("setid")));
    // The only series at this scale is English.
    EXPECT_TRUE(params(call(QStringLiteral("Mirabind.searchCards"), {name.left(4), 2})).value(QStringLiteral("cards")).toList().isEmpty());
    // In SQL, % and _ are LIKE wildcards and would match names if they kept that meaning; searched
    // for as plain characters they find nothing. The quote would end a text pasted into the query
    // and make the condition true for the whole table, but as a bound value it is just another
    // text without a match.
    for (const QString &text : {QStringLiteral("%"), QStringLiteral("_"), QStringLiteral("' OR 1=1 --")})
        EXPECT_TRUE(params(call(QStringLiteral("Mirabind.searchCards"), {text, 1})).value(QStringLiteral("cards")).toList().isEmpty())
            << text.toStdString();
}

TEST_F(DispatcherTest, WrongArgumentsAndUnknownMethodsAreFaultsThatNameTheCall)
{
    // These calls are wrong in themselves: a value of the wrong type, eleven ids at once, a
    // fraction as an id, a missing argument, a bad element inside a list, an unknown method and a
    // target without a service name.
    const struct
    {
        const char *target;
        QVariantList args;
    } cases[] = {
        {"Mirabind.fetchSets", {QStringLiteral("1001")}},
        {"Mirabind.fetchSets", {QVariantList{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}}},
        {"Mirabind.fetchPrices", {1.5}},
        {"Mirabind.searchCards", {42, 1}},
        {"TeskUser.login", {QStringLiteral("kit_fox")}},
        {"TeskUser.uploadAvatar", {QStringLiteral("not bytes")}},
        {"TeskUser.updateCollection", {QVariantList{QStringLiteral("x")}, QVariantList(), 0}},
        {"TeskUser.dropTables", {}},
        {"fetchSeries", {}},
    };
    for (const auto &c : cases) {
        const QVariantMap answer = call(QLatin1String(c.target), c.args);
        EXPECT_TRUE(last.fault) << c.target;
        // The client matches answers to calls by request id, so a fault has to carry it as well.
        EXPECT_EQ(answer.value(QStringLiteral("requestID")).toString(), QStringLiteral("req42")) << c.target;
        EXPECT_FALSE(answer.value(QStringLiteral("errors")).toList().isEmpty()) << c.target;
    }
}

TEST_F(DispatcherTest, RegisterLoginAndTheirFailures)
{
    const QString session = signUp();
    EXPECT_EQ(session.size(), 64);
    // Signing in ignores the case of the name, and the answer spells it as registered: KIT_FOX
    // finds kit_fox.
    const QVariantMap user = params(call(QStringLiteral("TeskUser.login"), {QStringLiteral("KIT_FOX"), QStringLiteral("s3cret!")}))
                                 .value(QStringLiteral("user")).toMap();
    EXPECT_GT(user.value(QStringLiteral("userid")).toLongLong(), 0);
    EXPECT_EQ(user.value(QStringLiteral("username")).toString(), QStringLiteral("kit_fox"));
    for (const char *key : {"email", "avatar_url", "register_date", "is_confirmed", "is_banned", "can_change_username"})
        EXPECT_TRUE(user.contains(QLatin1String(key))) << key;

    // These break the rules for accounts, so they are refused with status false and are not
    // faults. The long name has 13 letters, and Kit_Fox clashes with kit_fox because case is
    // ignored. No row succeeds in registering otter, so that name stays free and the mail address
    // is what gets refused.
    const struct
    {
        const char *what;
        const char *target;
        QVariantList args;
    } failures[] = {
        {"bad password", "TeskUser.login", {QStringLiteral("kit_fox"), QStringLiteral("wrong")}},
        {"unknown user", "TeskUser.login", {QStringLiteral("nobody"), QStringLiteral("s3cret!")}},
        {"name too long", "TeskUser.register", {QStringLiteral("abcdefghijklm"), QStringLiteral("a@b"), QStringLiteral("x")}},
        {"name with a space", "TeskUser.register", {QStringLiteral("kit fox"), QStringLiteral("a@b"), QStringLiteral("x")}},
        {"mail without at", "TeskUser.register", {QStringLiteral("otter"), QStringLiteral("otter.example"), QStringLiteral("x")}},
        {"mail starting with at", "TeskUser.register", {QStringLiteral("otter"), QStringLiteral("@example"), QStringLiteral("x")}},
        {"mail with a space", "TeskUser.register", {QStringLiteral("otter"), QStringLiteral("ot ter@example.org"), QStringLiteral("x")}},
        {"mail with quotes", "TeskUser.register", {QStringLiteral("otter"), QStringLiteral("\"ot\"@example.org"), QStringLiteral("x")}},
        {"mail with a line break", "TeskUser.register", {QStringLiteral("otter"), QStringLiteral("otter@example.org\nX: y"), QStringLiteral("x")}},
        {"mail with two at signs", "TeskUser.register", {QStringLiteral("otter"), QStringLiteral("ot@ter@example.org"), QStringLiteral("x")}},
        {"name taken", "TeskUser.register", {QStringLiteral("Kit_Fox"), QStringLiteral("k2@example.org"), QStringLiteral("x")}},
        {"mail taken", "TeskUser.register", {QStringLiteral("otter"), QStringLiteral("kit_fox@example.org"), QStringLiteral("x")}},
    };
    for (const auto &f : failures) {
        const QVariantMap answer = call(QLatin1String(f.target), f.args);
        EXPECT_FALSE(last.fault) << f.what;
        EXPECT_FALSE(status(answer)) << f.what;
        EXPECT_FALSE(answer.value(QStringLiteral("errors")).toList().isEmpty()) << f.what;
        // A refusal must not hand out a session.
        EXPECT_FALSE(params(answer).contains(QStringLiteral("sessionid"))) << f.what;
    }
    // A single letter before the at sign passes, as in the app.
    EXPECT_TRUE(status(call(QStringLiteral("TeskUser.register"), {QStringLiteral("o"), QStringLiteral("o@"), QStringLiteral("x")})));
}

TEST_F(DispatcherTest, PasswordsAndSessionsAreStoredOnlyAsHashes)
{
    const QString session = signUp();
    // One account exists, so the query needs no WHERE. The prefix marks an Argon2id hash, which
    // holds the salt and settings but not the password.
    const QString hash = db.scalar(QStringLiteral("SELECT password_hash FROM users")).toString();
    EXPECT_TRUE(hash.startsWith(QStringLiteral("$argon2id$")));
    // Looking for the session id itself finds no row and looking for its hash finds one, so a copy
    // of the table does not give usable session ids.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM sessions WHERE token_hash = ?"), {session}).toInt(), 0);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM sessions WHERE token_hash = ?"), {accountsecurity::tokenHash(session)}).toInt(), 1);
}

TEST_F(DispatcherTest, CallsThatNeedASessionAnswerWithTheLogoutFlag)
{
    const QString session = signUp();
    // The arguments have the right types, so the calls get past that check and fail on the
    // session. The avatar bytes are no complete picture, yet the answer is still the logout flag,
    // so the session is checked before the content. The true asks for linking to the session's
    // account, and the valuation names no cards and so needs the stored collection.
    const struct
    {
        const char *target;
        QVariantList args;
    } calls[] = {
        {"TeskUser.updateCollection", {QVariantList(), QVariantList(), 0}},
        {"TeskUser.syncCollection", {QVariantMap()}},
        {"TeskUser.clearCollection", {QStringLiteral("s3cret!")}},
        {"TeskUser.updateProfile", {QStringLiteral("a@b.c"), false}},
        {"TeskUser.uploadAvatar", {QByteArray("\x89PNG")}},
        {"TeskUser.deleteAccount", {QStringLiteral("s3cret!")}},
        {"TeskUser.signInWithApple", {QStringLiteral("dev-apple:otter"), true}},
        {"Mirabind.fetchCollectionValuation", {1001}},
    };
    // Changes one character and keeps the length, so the id has the right form but belongs to no
    // session.
    QString tampered = session;
    tampered[0] = tampered[0] == u'a' ? u'b' : u'a';
    // No session, one with 16 characters instead of 64, and one of the right length that was not
    // issued.
    for (const QString &bad : {QString(), QStringLiteral("0123456789abcdef"), tampered}) {
        for (const auto &c : calls) {
            const QVariantMap answer = call(QLatin1String(c.target), c.args, bad);
            EXPECT_FALSE(status(answer)) << c.target;
            EXPECT_TRUE(params(answer).value(QStringLiteral("logout")).toBool()) << c.target;
        }
    }
    // An expired session is a bad one too.
    now += UserService::sessionLifetime + 1;
    // This is the id from the sign-up, good until the clock moved one second past its lifetime.
    EXPECT_TRUE(params(call(QStringLiteral("TeskUser.updateCollection"), {QVariantList(), QVariantList(), 0}, session))
                    .value(QStringLiteral("logout")).toBool());
}

TEST_F(DispatcherTest, LogoutEndsTheSessionAndSendsNoNewOne)
{
    const QString session = signUp();
    const QVariantMap answer = call(QStringLiteral("TeskUser.logout"), {}, session);
    EXPECT_TRUE(status(answer));
    // An id in this answer would sign the app straight back in.
    EXPECT_FALSE(params(answer).contains(QStringLiteral("sessionid")));
    // The password is right, so the logout flag can come from nothing but the ended session.
    EXPECT_TRUE(params(call(QStringLiteral("TeskUser.clearCollection"), {QStringLiteral("s3cret!")}, session))
                    .value(QStringLiteral("logout")).toBool());
}

TEST_F(DispatcherTest, OneTimeCodesAreLoggedWorkOnceAndExpire)
{
    signUp();
    // Asks for a code and reads it from the log, where it follows the user name. The log is
    // cleared first, so the match finds this code and not an earlier one. The answer gives the
    // user name even when the request held just a mail address, since loginWithCode needs the
    // name.
    auto requestCode = [&](const QVariantList &args) {
        log.clear();
        const QVariantMap answer = call(QStringLiteral("TeskUser.requestResetCode"), args);
        EXPECT_TRUE(status(answer));
        EXPECT_EQ(params(answer).value(QStringLiteral("username")).toString(), QStringLiteral("kit_fox"));
        const auto match = QRegularExpression(QStringLiteral("kit_fox: (\\d{6})")).match(log.join(u'\n'));
        EXPECT_TRUE(match.hasMatch());
        return match.captured(1);
    };
    // by e-mail: the answer gives the account's user name
    QString code = requestCode({QString(), QStringLiteral("KIT_FOX@example.org")});
    // The code could by chance be 000000, so the wrong guess is chosen to differ from it. The next
    // call shows that one wrong guess does not use the code up.
    EXPECT_FALSE(status(call(QStringLiteral("TeskUser.loginWithCode"), {QStringLiteral("kit_fox"), QStringLiteral("000000") == code ? QStringLiteral("111111") : QStringLiteral("000000")})));
    const QVariantMap ok = call(QStringLiteral("TeskUser.loginWithCode"), {QStringLiteral("kit_fox"), code});
    EXPECT_TRUE(status(ok));
    EXPECT_FALSE(params(ok).value(QStringLiteral("sessionid")).toString().isEmpty());
    EXPECT_FALSE(status(call(QStringLiteral("TeskUser.loginWithCode"), {QStringLiteral("kit_fox"), code}))) << "used twice";

    code = requestCode({QStringLiteral("kit_fox"), QString()});
    // Exactly the lifetime, with no second added: a code is good while its age is below
    // codeLifetime and has expired on reaching it.
    now += UserService::codeLifetime;
    const QVariantMap expired = call(QStringLiteral("TeskUser.loginWithCode"), {QStringLiteral("kit_fox"), code});
    EXPECT_FALSE(status(expired));
    EXPECT_TRUE(expired.value(QStringLiteral("errors")).toList().first().toString().contains(QStringLiteral("expired")));

    // Too many wrong guesses use the code up.
    code = requestCode({QStringLiteral("kit_fox"), QString()});
    // Again a guess that cannot be the real code by chance.
    const QString wrong = code == u"123456" ? QStringLiteral("654321") : QStringLiteral("123456");
    // After codeAttempts wrong guesses the right code is refused too. The clock has not moved
    // since the request, so expiry is not the reason.
    for (int i = 0; i < UserService::codeAttempts; ++i)
        call(QStringLiteral("TeskUser.loginWithCode"), {QStringLiteral("kit_fox"), wrong});
    EXPECT_FALSE(status(call(QStringLiteral("TeskUser.loginWithCode"), {QStringLiteral("kit_fox"), code})));

    // The request needs a name or a mail address. Neither, both at once and an unknown name are
    // refused.
    for (const QVariantList &args : {QVariantList{QString(), QString()}, QVariantList{QStringLiteral("kit_fox"), QStringLiteral("kit_fox@example.org")},
                                     QVariantList{QStringLiteral("nobody"), QString()}})
        EXPECT_FALSE(status(call(QStringLiteral("TeskUser.requestResetCode"), args)));
}

TEST_F(DispatcherTest, AppleSignInTakesOnlyTheDevelopmentForm)
{
    // This Apple id has no account yet. The text NEW_USER and the refresh token together let the
    // app ask for a user name and go on with registerWithApple.
    const QVariantMap first = call(QStringLiteral("TeskUser.signInWithApple"), {QStringLiteral("dev-apple:otter.1")});
    EXPECT_FALSE(status(first));
    EXPECT_EQ(first.value(QStringLiteral("errors")).toList(), QVariantList{QStringLiteral("NEW_USER")});
    const QString token = params(first).value(QStringLiteral("refresh_token")).toString();
    ASSERT_FALSE(token.isEmpty());

    // A made-up token must not create an account; if it did, the name otter would be taken in the
    // next call.
    EXPECT_FALSE(status(call(QStringLiteral("TeskUser.registerWithApple"), {QStringLiteral("forged"), QStringLiteral("otter")})));
    const QVariantMap made = call(QStringLiteral("TeskUser.registerWithApple"), {token, QStringLiteral("otter")});
    EXPECT_TRUE(status(made));
    // The part after the prefix gets dev. in front, so dev-apple:otter.1 becomes dev.otter.1.
    EXPECT_EQ(params(made).value(QStringLiteral("user")).toMap().value(QStringLiteral("appleid")).toString(), QStringLiteral("dev.otter.1"));

    const QVariantMap again = call(QStringLiteral("TeskUser.signInWithApple"), {QStringLiteral("dev-apple:otter.1")});
    EXPECT_TRUE(status(again));
    EXPECT_FALSE(params(again).value(QStringLiteral("sessionid")).toString().isEmpty());

    // A name without the prefix, a prefix without a name, a slash in the name and a code of
    // another form. No refresh token comes back, so registration cannot follow.
    for (const QString &code : {QStringLiteral("otter"), QStringLiteral("dev-apple:"), QStringLiteral("dev-apple:a/b"), QStringLiteral("c0ffee.real.code")}) {
        const QVariantMap refused = call(QStringLiteral("TeskUser.signInWithApple"), {code});
        EXPECT_FALSE(status(refused)) << code.toStdString();
        EXPECT_FALSE(params(refused).contains(QStringLiteral("refresh_token"))) << code.toStdString();
    }
}

TEST_F(DispatcherTest, AppleLinkAnswersTheAppleIdWithoutAUser)
{
    const QString session = signUp();
    // With true the call links the Apple id to the account of the session instead of signing in,
    // so the answer holds the id but no user.
    const QVariantMap linked = call(QStringLiteral("TeskUser.signInWithApple"), {QStringLiteral("dev-apple:kit"), true}, session);
    EXPECT_TRUE(status(linked));
    EXPECT_EQ(params(linked).value(QStringLiteral("appleid")).toString(), QStringLiteral("dev.kit"));
    EXPECT_FALSE(params(linked).contains(QStringLiteral("user")));
    const QString other = signUp(QStringLiteral("heron"));
    // An Apple id belongs to one account: it is already linked to kit_fox, so heron cannot have
    // it.
    EXPECT_FALSE(status(call(QStringLiteral("TeskUser.signInWithApple"), {QStringLiteral("dev-apple:kit"), true}, other)));
}

TEST_F(DispatcherTest, ProfileAvatarAndDeletion)
{
    const QString session = signUp();
    // Changes address and password together. The session stays good afterwards, as the calls below
    // keep using it.
    QVariantMap answer = call(QStringLiteral("TeskUser.updateProfile"), {QStringLiteral("new@example.org"), QStringLiteral("n3w")}, session);
    EXPECT_TRUE(status(answer));
    EXPECT_FALSE(params(answer).value(QStringLiteral("message")).toString().isEmpty());
    EXPECT_EQ(params(answer).value(QStringLiteral("user")).toMap().value(QStringLiteral("email")).toString(), QStringLiteral("new@example.org"));
    EXPECT_TRUE(status(call(QStringLiteral("TeskUser.login"), {QStringLiteral("kit_fox"), QStringLiteral("n3w")})));
    EXPECT_TRUE(status(call(QStringLiteral("TeskUser.updateProfile"), {QStringLiteral("new@example.org"), false}, session)));
    EXPECT_TRUE(status(call(QStringLiteral("TeskUser.login"), {QStringLiteral("kit_fox"), QStringLiteral("n3w")}))) << "false keeps the password";

    QImage picture(64, 64, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    // Encoding a real image gives the upload something that can be read back as a picture.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    answer = call(QStringLiteral("TeskUser.uploadAvatar"), {png}, session);
    EXPECT_TRUE(status(answer));
    EXPECT_TRUE(params(answer).value(QStringLiteral("user")).toMap().value(QStringLiteral("avatar_url")).toString()
                    .endsWith(QStringLiteral("-1.png")));
    // The first eight bytes are the PNG signature, but no picture follows. The signature alone is
    // not enough, so the upload is refused.
    EXPECT_FALSE(status(call(QStringLiteral("TeskUser.uploadAvatar"), {QByteArray("\x89PNG\r\n\x1a\nbroken")}, session)));

    // The wrong password must delete nothing and leave the session in place for the next call. The
    // right one is by now n3w, set above.
    EXPECT_FALSE(status(call(QStringLiteral("TeskUser.deleteAccount"), {QStringLiteral("wrong")}, session)));
    EXPECT_TRUE(status(call(QStringLiteral("TeskUser.deleteAccount"), {QStringLiteral("n3w")}, session)));
    EXPECT_FALSE(status(call(QStringLiteral("TeskUser.login"), {QStringLiteral("kit_fox"), QStringLiteral("n3w")})));
}

TEST_F(DispatcherTest, CollectionUpdatesReportChangesMadeElsewhere)
{
    // Two sessions of the same account act as two devices, so that a change made by one can be
    // seen arriving at the other.
    const QString phone = signUp();
    const QString tablet = params(call(QStringLiteral("TeskUser.login"), {QStringLiteral("kit_fox"), QStringLiteral("s3cret!")}))
                               .value(QStringLiteral("sessionid")).toString();
    // The ids within a set follow one another, so a + 1 is a second card of the same set.
    const qint64 a = firstCardOf(1001), b = a + 1;
    // Call this time T. The lists cardsAdded and cardsRemoved repeat what the call itself changed,
    // while newlyAddedCards and newlyRemovedCards report what was stored since the last sync given
    // as third argument.
    QVariantMap p = params(call(QStringLiteral("TeskUser.updateCollection"), {QVariantList{a, b}, QVariantList(), 0}, phone));
    EXPECT_EQ(p.value(QStringLiteral("cardsAdded")).toList(), (QVariantList{a, b}));
    EXPECT_FALSE(last.body.value(QStringLiteral("params")).toMap().contains(QStringLiteral("collection")));
    const qint64 phoneSynced = now;

    now += 60;
    // At T + 60 the tablet syncs from 0 and removes b. It hears of a as new, but not of b, which
    // was added at T and is gone again with this call.
    p = params(call(QStringLiteral("TeskUser.updateCollection"), {QVariantList(), QVariantList{b}, 0}, tablet));
    EXPECT_EQ(p.value(QStringLiteral("newlyAddedCards")).toList(), QVariantList{a}) << "the phone's card reaches the tablet";
    EXPECT_EQ(p.value(QStringLiteral("cardsRemoved")).toList(), QVariantList{b});

    now += 60;
    // At T + 120 the phone gives T as its last sync. The removal of b at T + 60 is later, and its
    // own adding of a happened at T itself, which still counts.
    p = params(call(QStringLiteral("TeskUser.updateCollection"), {QVariantList(), QVariantList(), phoneSynced}, phone));
    EXPECT_EQ(p.value(QStringLiteral("newlyRemovedCards")).toList(), QVariantList{b});
    // Its own change of that second comes back too; adding an owned card again changes nothing.
    EXPECT_EQ(p.value(QStringLiteral("newlyAddedCards")).toList(), QVariantList{a});
    EXPECT_FALSE(p.contains(QStringLiteral("collection")));

    // A change in the very second the phone gives as its last sync still reaches it.
    now += 60;
    // At T + 180 the tablet adds b, and the phone gives that same second as its last sync. A
    // strict comparison would miss b for good. Card a dates from T and is not reported again.
    const qint64 sameSecond = now;
    call(QStringLiteral("TeskUser.updateCollection"), {QVariantList{b}, QVariantList(), 0}, tablet);
    p = params(call(QStringLiteral("TeskUser.updateCollection"), {QVariantList(), QVariantList(), sameSecond}, phone));
    EXPECT_EQ(p.value(QStringLiteral("newlyAddedCards")).toList(), QVariantList{b});
}

TEST_F(DispatcherTest, SyncMergesAndClearNeedsThePassword)
{
    const QString session = signUp();
    // Cards from two sets, one stored and one uploaded, so the merged result has to bring two sets
    // together.
    const qint64 a = firstCardOf(1001), c = firstCardOf(1002);
    call(QStringLiteral("TeskUser.updateCollection"), {QVariantList{a}, QVariantList(), 0}, session);
    // The key x is no card id. It is left out of the result and does not make the sync fail.
    const QVariantMap upload{{QStringLiteral("cards"),
                              QVariantMap{{QString::number(c), QVariantMap{{QStringLiteral("setid"), 1002}}},
                                          {QStringLiteral("x"), QVariantMap()}}}};
    const QVariantMap merged = params(call(QStringLiteral("TeskUser.syncCollection"), {upload}, session))
                                   .value(QStringLiteral("updatedCollection")).toMap();
    const QVariantMap cards = merged.value(QStringLiteral("cards")).toMap();
    // The exact list shows that the stored card was kept, the uploaded one added and x left out. A
    // QVariantMap sorts its keys, so their order is fixed.
    EXPECT_EQ(cards.keys(), (QStringList{QString::number(a), QString::number(c)}));
    EXPECT_EQ(cards.value(QString::number(c)).toMap().value(QStringLiteral("setid")).toLongLong(), 1002);
    EXPECT_EQ(merged.value(QStringLiteral("setIDs")).toList().size(), 2);

    // The wrong password comes first, while there is still something to clear.
    EXPECT_FALSE(status(call(QStringLiteral("TeskUser.clearCollection"), {QStringLiteral("wrong")}, session)));
    const QVariantMap cleared = call(QStringLiteral("TeskUser.clearCollection"), {QStringLiteral("s3cret!")}, session);
    EXPECT_TRUE(status(cleared));
    EXPECT_FALSE(params(cleared).contains(QStringLiteral("collection")));
    // Syncing an empty map adds nothing and answers with what is stored, so no cards here means
    // that the clearing reached the database.
    EXPECT_TRUE(params(call(QStringLiteral("TeskUser.syncCollection"), {QVariantMap()}, session))
                    .value(QStringLiteral("updatedCollection")).toMap().value(QStringLiteral("cards")).toMap().isEmpty());
}

// A sign-in brings the stored collection along once there is one; a new account has none.
TEST_F(DispatcherTest, ASignInCarriesTheStoredCollection)
{
    const QString session = signUp();
    // The app gets no collection key here, not an empty collection.
    EXPECT_FALSE(params(call(QStringLiteral("TeskUser.login"), {QStringLiteral("kit_fox"), QStringLiteral("s3cret!")}))
                     .contains(QStringLiteral("collection")));
    const qint64 a = firstCardOf(1001);
    call(QStringLiteral("TeskUser.updateCollection"), {QVariantList{a}, QVariantList(), 0}, session);
    const QVariantMap collection = params(call(QStringLiteral("TeskUser.login"), {QStringLiteral("kit_fox"), QStringLiteral("s3cret!")}))
                                       .value(QStringLiteral("collection")).toMap();
    // The card and its set come back although this sign-in opens a new session: the collection
    // belongs to the account.
    EXPECT_EQ(collection.value(QStringLiteral("cards")).toMap().keys(), QStringList{QString::number(a)});
    EXPECT_EQ(collection.value(QStringLiteral("setIDs")).toList(), QVariantList{1001});
}

TEST_F(DispatcherTest, ValuationPricesOwnedCardsPerSource)
{
    const qint64 a = firstCardOf(1001);
    // There is no session, so the cards are named in the call. 999999 is not in the catalogue and
    // adds nothing, so a total is the price of a alone.
    const QVariantMap p = params(call(QStringLiteral("Mirabind.fetchCollectionValuation"), {1001, QVariantList{a, 999999}}));
    const QVariantList valuations = p.value(QStringLiteral("valuations")).toList();
    ASSERT_EQ(valuations.size(), 3);
    // The first valuation is that of source 1, so its total is compared with the price stored for
    // that source.
    const double usd = db.scalar(QStringLiteral("SELECT price FROM prices WHERE card_id = ? AND source_id = 1"), {a}).toDouble();
    EXPECT_DOUBLE_EQ(valuations.first().toMap().value(QStringLiteral("total")).toDouble(), usd);
    EXPECT_GT(p.value(QStringLiteral("xr_yen")).toDouble(), 0);
    EXPECT_GT(p.value(QStringLiteral("xr_euro")).toDouble(), 0);
    // An empty list gives no entries, not three with a total of 0.
    EXPECT_TRUE(params(call(QStringLiteral("Mirabind.fetchCollectionValuation"), {1001, QVariantList()}))
                    .value(QStringLiteral("valuations")).toList().isEmpty());

    const QString session = signUp();
    call(QStringLiteral("TeskUser.updateCollection"), {QVariantList{a}, QVariantList(), 0}, session);
    // The stored collection holds just a, so leaving out the list must give the same valuations as
    // naming the card did.
    EXPECT_EQ(params(call(QStringLiteral("Mirabind.fetchCollectionValuation"), {1001}, session)).value(QStringLiteral("valuations")).toList(),
              valuations);
}

TEST_F(DispatcherTest, PushTokensAreKept)
{
    // Registering a token works without signing in.
    EXPECT_TRUE(status(call(QStringLiteral("Mirabind.registerPushToken"), {QStringLiteral("tok-1")})));
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM push_tokens WHERE token = 'tok-1'")).toInt(), 1);
}

TEST(DemoCatalogueTest, SameSeedSameCatalogue)
{
    ASSERT_TRUE(accountsecurity::initialise());
    // Two databases in separate directories are filled from the same scale and time, so equal
    // contents can only come from the generator repeating itself.
    testsupport::ScratchDir a, b;
    GatewayDatabase da, dbb;
    QString error;
    ASSERT_TRUE(da.open(a.path(), &error));
    ASSERT_TRUE(dbb.open(b.path(), &error));
    // The empty braces take the default scale. The checks below hold it to between 300 and 5000
    // cards, with variants and a series in language 2 among them.
    ASSERT_TRUE(DemoCatalogue::generate(da, {}, 1700000000, &error));
    ASSERT_TRUE(DemoCatalogue::generate(dbb, {}, 1700000000, &error));
    // Joins id, name, number and rarity of the cards into one text, so a single comparison covers
    // them.
    const QString digest = QStringLiteral("SELECT group_concat(id || name || card_number || rarity, '|') FROM cards");
    EXPECT_EQ(da.scalar(digest), dbb.scalar(digest));
    const int cards = da.scalar(QStringLiteral("SELECT COUNT(*) FROM cards")).toInt();
    EXPECT_GE(cards, 300);
    EXPECT_LE(cards, 5000);
    EXPECT_GT(da.scalar(QStringLiteral("SELECT COUNT(*) FROM variants")).toInt(), 0);
    EXPECT_GT(da.scalar(QStringLiteral("SELECT COUNT(*) FROM series WHERE language = 2")).toInt(), 0);
    EXPECT_GT(da.scalar(QStringLiteral("SELECT COUNT(*) FROM cards WHERE rarity IN (4, 10, 11, 12, 13, 5, 16, 17, 18, 19)")).toInt(), 0);
}

TEST(DemoCatalogueTest, ScaleParsing)
{
    CatalogueScale s;
    EXPECT_TRUE(CatalogueScale::parse(QStringLiteral("300x200"), &s));
    EXPECT_EQ(s.sets, 300);
    EXPECT_EQ(s.cardsPerSet, 200);
    // The form is two positive numbers joined by one x. 0x5 means zero sets here, not a
    // hexadecimal number, 5x0 has no cards in a set, and 3x2x1 has a part too many.
    for (const char *bad : {"300", "0x5", "5x0", "x", "3x2x1", "-1x5"})
        EXPECT_FALSE(CatalogueScale::parse(QLatin1String(bad), &s)) << bad;
}

} // namespace
