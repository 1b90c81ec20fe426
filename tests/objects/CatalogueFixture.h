#pragma once

#include "network/AMFLoader.h"
#include "objects/TeskDB.h"

#include "LoopbackHttpServer.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QVariantMap>

#include <functional>
#include <map>
#include <memory>

// Rows as the server sends them.
namespace rows {
QVariantMap card(qint64 id, int rarity = 1, bool hasImage = true);
QVariantMap variant(qint64 id, qint64 parent, int rarity = 1);
QVariantMap set(qint64 id, double released = 1600000000, int cardCount = 0);
// A set result: the set row and cards ids setID*1000+1 ... of rarity 1, and variants of the
// first cards (ids setID*1000+500+i).
QVariantMap setResult(qint64 setID, int cards, int variants = 0);
// A series with its sets.
QVariantMap series(qint64 id, int language, double dateLatest, const QList<qint64> &setIDs);
} // namespace rows

// One call as the scripted gateway saw it.
struct ScriptedCall
{
    QString method;
    QVariantList arguments;
};

// A loopback gateway with one script per method, and the client the store calls through.
// A script answers the params of a true status; it may also hold its answer for later or fail.
class ScriptedGateway
{
public:
    struct Reply
    {
        QVariantMap params;
        bool status = true;
        bool fail = false;
    };
    using Script = std::function<Reply(const ScriptedCall &)>;

    ScriptedGateway();
    ~ScriptedGateway();

    void on(const QString &method, Script script) { m_scripts[method] = std::move(script); }
    // While held, answers wait until release().
    void hold() { m_holding = true; }
    void release();

    // Sends a call of its own and waits for its answer, which comes after the answers to the
    // calls sent before it: a call that was to be made has reached the gateway by then, and an
    // answer that was not held has been read. The call itself is neither recorded nor held.
    bool drain();

    QList<ScriptedCall> calls;
    QList<ScriptedCall> callsOf(const QString &method) const;
    int outstanding() const { return m_outstanding; }
    int maxOutstanding = 0;

    AMFLoader *loader() const { return m_loader.get(); }

private:
    struct Pending
    {
        QByteArray packet;
        LoopbackHttpServer::Responder responder;
    };
    void answer(const LoopbackHttpServer::Request &request, const LoopbackHttpServer::Responder &responder);

    LoopbackHttpServer m_server;
    std::unique_ptr<AMFLoader> m_loader;
    std::map<QString, Script> m_scripts;
    bool m_holding = false;
    QList<Pending> m_pending;
    int m_outstanding = 0;
};

// A store over a scratch storage directory and a scripted gateway; file writes are recorded.
class CatalogueFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Makes the store and records its events (in order, as "name" or "name:data").
    TeskDB &makeStore();
    void writeFile(const QString &name, const QByteArray &text, qint64 ageSeconds = 0);
    void writeSetFile(qint64 setID, const QVariant &result, qint64 ageSeconds = 0);
    QString storagePath(const QString &name) const { return storage.file(name); }
    // A series answer with the given series, each applied through the store.
    void answerSeries(const QVariantList &series);
    void answerSets(std::function<QVariantMap(qint64)> resultFor);
    void loadSeries(const QVariantList &series);
    QStringList eventsNamed(const QString &prefix) const;

    testsupport::ScratchDir storage;
    ScriptedGateway gateway;
    std::unique_ptr<TeskDB> store;
    QStringList events;
    QList<QVariantMap> writes;
    QObject listener;
};
