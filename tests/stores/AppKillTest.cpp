// The real app, signed in, killed at random moments of its first seconds while another device of
// the same user adds cards: in the end the app's collection file holds every card the server
// holds for that user, and no file was ever torn.
//
// MIRABIND_APP_KILLS sets the number of kills (a few dozen unless given), MIRABIND_APP_KILL_SEED
// the random moments and MIRABIND_APP_BINARY the app to run; tools/app-kill-run.sh runs the long
// form and prints the figures.
#include "DevGateway.h"

#include "Mirabind.h"
#include "network/AMFLoader.h"
#include "network/AMFLoaderEvent.h"

#include "GatewayCall.h"
#include "TestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QSet>

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

using gatewaycall::call;
using gatewaycall::logInOn;
using gatewaycall::signUpOn;
using testsupport::waitFor;

namespace {

enum class FileState { Missing, Whole, Torn };

FileState readCollection(const QString &path, QSet<qint64> *cards)
{
    QFile file(path);
    if (!file.exists())
        return FileState::Missing;
    if (!file.open(QIODevice::ReadOnly))
        return FileState::Torn;
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return FileState::Torn;
    cards->clear();
    const QJsonObject owned = doc.object().value(QStringLiteral("cards")).toObject();
    for (auto it = owned.begin(); it != owned.end(); ++it)
        cards->insert(it.key().toLongLong());
    return FileState::Whole;
}

TEST(AppKill, NoCardTheServerConfirmedIsLostAcrossKills)
{
    const int kills = qEnvironmentVariableIsSet("MIRABIND_APP_KILLS") ? qEnvironmentVariableIntValue("MIRABIND_APP_KILLS") : 30;
    testsupport::ScratchDir dir;
    DevGateway::Options options;
    options.dataDir = dir.file(QStringLiteral("gateway"));
    options.scale = {4, 60};
    DevGateway gateway(options);
    gateway.setLogSink([](const QString &) {});
    QString error;
    ASSERT_TRUE(gateway.start(&error)) << error.toStdString();

    // The other device: the user signs up there; the app gets a session of its own.
    AMFLoader other(gateway.baseUrl(), 20);
    signUpOn(other, "DEVICE-B", "killjoy", "killjoy@example.org", "a long pass");
    AMFLoader login(gateway.baseUrl(), 20);
    const QVariantMap appLogin = logInOn(login, "DEVICE-A", "killjoy", "a long pass");
    ASSERT_FALSE(appLogin.value("sessionid").toString().isEmpty());

    QList<qint64> catalogue;
    for (const QVariant &series : call(other, "Mirabind.fetchSeries", {}).value("series").toList()) {
        QVariantList setIds;
        for (const QVariant &set : series.toMap().value("sets").toList())
            setIds << set.toMap().value("setid");
        for (const QVariant &set : call(other, "Mirabind.fetchSets", {QVariant(setIds)}).value("sets").toList()) {
            for (const QVariant &card : set.toMap().value("cards").toList())
                catalogue << card.toMap().value("id").toLongLong();
        }
    }
    ASSERT_GE(catalogue.size(), 100);

    // The app starts signed in: the user record with its session, as an older build kept it.
    const QString storage = dir.file(QStringLiteral("app"));
    QDir().mkpath(storage);
    {
        QVariantMap user = appLogin.value("user").toMap();
        user.insert("sessionid", appLogin.value("sessionid"));
        QFile settings(QDir(storage).filePath("AppSettings.json"));
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
        settings.write(QJsonDocument(QJsonObject{{"user", QJsonObject::fromVariantMap(user)}}).toJson());
    }
    const QString fileName = QDir(storage).filePath(
        QStringLiteral("json/collection.%1.json").arg(appLogin.value("user").toMap().value("userid").toLongLong()));
    // And its collection file as the sign-in left it: empty, every card still to come.
    {
        QDir().mkpath(QFileInfo(fileName).absolutePath());
        QFile collection(fileName);
        ASSERT_TRUE(collection.open(QIODevice::WriteOnly));
        collection.write(R"({"cards":{},"cardsAdded":[],"cardsRemoved":[],"setIDs":[]})");
    }

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    const QStringList arguments{"--storage", storage, "--gateway", gateway.baseUrl()};
    QRandomGenerator random(qEnvironmentVariableIsSet("MIRABIND_APP_KILL_SEED")
                                ? quint32(qEnvironmentVariableIntValue("MIRABIND_APP_KILL_SEED"))
                                : 20261227u);
    const QString binary = qEnvironmentVariable("MIRABIND_APP_BINARY", QStringLiteral(MIRABIND_APP));
    QSet<qint64> held;
    int added = 0, torn = 0;
    for (int round = 0; round < kills; ++round) {
        QProcess app;
        app.setProcessEnvironment(environment);
        app.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        app.setStandardOutputFile(QProcess::nullDevice());
        app.start(binary, arguments);
        ASSERT_TRUE(app.waitForStarted());
        // The other device adds a card at one random moment and the app dies at another.
        const int killAt = int(random.bounded(100, 4000));
        const int addAt = int(random.bounded(0, killAt));
        QElapsedTimer clock;
        clock.start();
        bool addedThisRound = false;
        waitFor([&] {
            if (!addedThisRound && clock.elapsed() >= addAt && added < catalogue.size()) {
                addedThisRound = true;
                other.callMethod("TeskUser.updateCollection", {QVariantList{catalogue[added]}, QVariantList{}, 0});
                ++added;
            }
            return clock.elapsed() >= killAt;
        }, 10000);
        app.kill();
        ASSERT_TRUE(app.waitForFinished());
        if (readCollection(fileName, &held) == FileState::Torn)
            ++torn;
    }

    // What the server holds for the user, then one clean run that must bring it all. A long run
    // outlasts the other device's idle closer; its next call opens a new connection.
    QSet<qint64> server;
    for (const QVariant &id : call(other, "TeskUser.updateCollection", {QVariantList{}, QVariantList{}, 0}).value("newlyAddedCards").toList())
        server.insert(id.toLongLong());
    EXPECT_EQ(server.size(), added);
    QProcess app;
    app.setProcessEnvironment(environment);
    app.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    app.setStandardOutputFile(QProcess::nullDevice());
    app.start(binary, arguments);
    ASSERT_TRUE(app.waitForStarted());
    waitFor([&] { return readCollection(fileName, &held) == FileState::Whole && (server - held).isEmpty(); }, 30000);
    app.kill();
    app.waitForFinished();
    const FileState last = readCollection(fileName, &held);
    const int lost = int((server - held).size());
    const QStringList movedAside = QDir(QDir(storage).filePath("json")).entryList({"*.unreadable*"});
    std::printf("app kill run: %d kills, %d cards added elsewhere, %d lost, %d torn files, %d moved aside\n", kills, added,
                lost, torn + (last == FileState::Torn ? 1 : 0), int(movedAside.size()));
    std::fflush(stdout);
    EXPECT_EQ(last, FileState::Whole);
    EXPECT_EQ(lost, 0);
    EXPECT_EQ(torn, 0);
    EXPECT_TRUE(movedAside.isEmpty());
}

} // namespace
