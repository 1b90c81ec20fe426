/*
 * Checks how the catalogue store uses its JSON files: when a series or set file is good enough,
 * when the server is asked as well, and how results are queued and written back. A test puts files
 * of a chosen age into the scratch storage, scripts the gateway, starts the store and then
 * compares the recorded events, calls and write messages. The fixture's default writer only
 * records messages, so a queued write changes nothing on disk unless the test copies it there or
 * installs a real worker. Scripts must be in place before the fetch reaches the gateway, as an
 * unscripted method answers with a fault.
 */
#include "Mirabind.h"
#include "core/JsonText.h"
#include "objects/TeskCard.h"
#include "objects/TeskDB.h"
#include "objects/TeskSeries.h"
#include "objects/TeskSet.h"
#include "workers/TeskWorker.h"

#include "CatalogueFixture.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using testsupport::waitFor;

namespace {

constexpr qint64 kDay = 86400;

class CatalogueFilesTest : public CatalogueFixture
{
protected:
    // The series file and the store's start load from it.
    void startFromSeriesFile(const QList<qint64> &setIDs, qint64 ageSeconds = 0)
    {
        // The file holds a list with one series row, and it must exist before initialize(), which
        // reads it.
        writeFile("json/series.json", JsonText::serialize(QVariantList{rows::series(100, 1, 100, setIDs)}), ageSeconds);
        makeStore();
        store->initialize();
        // In a helper a failed ASSERT leaves only the helper; the test body still goes on.
        ASSERT_TRUE(waitFor([&] { return events.contains("series_loaded"); }));
    }
    // Searches only the first series of language 1, where startFromSeriesFile() puts its sets.
    // Call it after series_loaded, as there is no series to search before; an id that is not in
    // the series gives null.
    TeskSet *set(qint64 id)
    {
        for (TeskSet *s : store->getSeries(1).value(0)->sets()) {
            if (s->id == id)
                return s;
        }
        return nullptr;
    }
    int setFetches() const { return int(gateway.callsOf("Mirabind.fetchSets").size()); }
};

} // namespace

TEST_F(CatalogueFilesTest, AFreshSeriesFileIsUsedWithoutAFetch)
{
    startFromSeriesFile({1}, 3 * kDay);
    EXPECT_EQ(eventsNamed("series_"), (QStringList{"series_loading", "series_loaded"}));
    // A fetch would go out asynchronously, so the empty call list proves something only after the
    // drain call has been answered.
    ASSERT_TRUE(gateway.drain());
    EXPECT_TRUE(gateway.calls.isEmpty());
    const QFileInfo info(storagePath("json/series.json"));
    // The store takes the file's modification time, here about 259200 seconds ago, and not the
    // time of loading.
    EXPECT_NEAR(store->last_updated, double(info.lastModified().toSecsSinceEpoch()), 1);
    ASSERT_NE(set(1), nullptr);
}

TEST_F(CatalogueFilesTest, AnOldSeriesFileIsUsedAndFetchedAgain)
{
    // The server knows one set more than the file, so two sets at the end can only come from the
    // fetch.
    answerSeries({rows::series(100, 1, 100, {1, 2})});
    startFromSeriesFile({1}, 5 * kDay);
    // The first series_loaded comes from the file, the second from the server's answer;
    // series_loading is announced just once for both.
    ASSERT_TRUE(waitFor([&] { return eventsNamed("series_loaded").size() == 2; }));
    EXPECT_EQ(gateway.callsOf("Mirabind.fetchSeries").size(), 1);
    EXPECT_EQ(eventsNamed("series_loading").size(), 1);
    EXPECT_NEAR(store->last_updated, double(QDateTime::currentSecsSinceEpoch()), 2);
    EXPECT_EQ(store->getSeries(1).value(0)->sets().size(), 2);
}

TEST_F(CatalogueFilesTest, AnUnusableSeriesFileFailsAndTheServerIsAsked)
{
    // No text at all, JSON that breaks off, and valid JSON whose top level is a map where a list
    // is expected.
    for (const QByteArray &text : {QByteArray(""), QByteArray("[{\"setid\""), QByteArray("{\"series\":[]}")}) {
        // The recorded events outlive the round, and an old series_loaded would end the wait below
        // at once.
        events.clear();
        gateway.calls.clear();
        answerSeries({rows::series(100, 1, 100, {1})});
        writeFile("json/series.json", text);
        makeStore();
        store->setSeriesRetryDelays(0, 0);
        store->initialize();
        ASSERT_TRUE(waitFor([&] { return events.contains("series_loaded"); })) << text.constData();
        // The failure belongs to the file and the second series_loading to the request that
        // follows it.
        EXPECT_EQ(eventsNamed("series_").mid(0, 4), (QStringList{"series_loading", "series_load_fail", "series_loading", "series_loaded"}))
            << text.constData();
    }
}

TEST_F(CatalogueFilesTest, SetFileAgesDecideTheFetch)
{
    // The age limit depends on how the cards are asked for: five days leads to a fetch when they
    // are wanted at once, but not in the background, where eight days does.
    const struct
    {
        const char *what;
        qint64 age;
        bool background;
        bool fetched;
    } cases[] = {
        {"3 days, at once", 3 * kDay, false, false},
        {"5 days, at once", 5 * kDay, false, true},
        {"5 days, in the background", 5 * kDay, true, false},
        {"8 days, in the background", 8 * kDay, true, true},
    };
    startFromSeriesFile({1, 2, 3, 4});
    // The server gives two cards and the files three, so a count of three shows that the cards
    // came from the file.
    answerSets([](qint64 id) { return rows::setResult(id, 2); });
    qint64 id = 0;
    for (const auto &c : cases) {
        // Each case has its own set, so cards loaded in one round cannot influence the next. Cases
        // 2 and 4 expect a fetch, hence the two events at the end.
        ++id;
        writeSetFile(id, rows::setResult(id, 3), c.age);
        // What the file gave, seen at the moment it was read: the fetch's answer may follow soon after.
        bool called = false;
        // No list has this size, so a read that never happened cannot pass for an empty one.
        qsizetype cardsRead = -1;
        bool loadingAfterRead = false;
        const auto seeRead = [&] {
            cardsRead = set(id)->cards().size();
            loadingAfterRead = store->isSetLoading(double(id));
        };
        if (c.background) {
            store->loadCardsForSet(double(id), [&] {
                called = true;
                seeRead();
            });
            ASSERT_TRUE(waitFor([&] { return called; })) << c.what;
        } else {
            EXPECT_EQ(store->fetchCardsForSet(double(id)).size(), 3) << c.what;
            seeRead();
        }
        EXPECT_EQ(cardsRead, 3) << c.what;
        EXPECT_EQ(loadingAfterRead, c.fetched) << c.what;
        // Lets a started fetch finish before the next case begins.
        ASSERT_TRUE(waitFor([&] { return !store->isSetLoading(double(id)); })) << c.what;
    }
    // Cards from files are no server loads.
    EXPECT_EQ(eventsNamed("set_loaded"), (QStringList{"set_loaded:2", "set_loaded:4"}));
}

TEST_F(CatalogueFilesTest, BackgroundReadsGoOneAfterAnotherAndDuplicatesKeepTheFirstCallback)
{
    startFromSeriesFile({1, 2});
    writeSetFile(1, rows::setResult(1, 2));
    writeSetFile(2, rows::setResult(2, 2));
    QStringList calls;
    store->loadCardsForSet(2, [&] { calls << "2a"; });
    store->loadCardsForSet(1, [&] { calls << "1a"; });
    store->loadCardsForSet(1, [&] { calls << "1b"; });
    ASSERT_TRUE(waitFor([&] { return calls.size() == 2; }));
    // Gives a wrongly kept "1b" the chance to arrive before the list is compared.
    testsupport::processEvents();
    EXPECT_EQ(calls, (QStringList{"2a", "1a"}));

    // Without a file: no read, a fetch, and no callback.
    answerSets([](qint64 id) { return rows::setResult(id, 1); });
    bool called = false;
    // Set 2 was read from its file above, yet with the file gone the call has to end in a fetch:
    // it goes by the file and not by an earlier load.
    QFile::remove(storagePath("json/sets/2.json"));
    store->loadCardsForSet(2, [&] { called = true; });
    EXPECT_TRUE(store->isSetLoading(2));
    // The callback is checked after the fetch has ended, so one that came with the server's answer
    // would be noticed too.
    ASSERT_TRUE(waitFor([&] { return events.contains("set_loaded:2"); }));
    EXPECT_FALSE(called);
}

TEST_F(CatalogueFilesTest, AnEmptyTornOrForeignSetFileCountsAsMissing)
{
    // The first two texts do not parse. The others are valid JSON of the wrong shape: no map, no
    // set row, a set id of 999 instead of 1, and a string whose content is not a result.
    const struct
    {
        const char *what;
        QByteArray text;
    } cases[] = {
        {"empty", ""},
        {"torn", JsonText::serialize(rows::setResult(1, 3)).left(120)},
        {"a list", "[]"},
        {"no set row", R"({"cards":[{"id":1001}]})"},
        {"another set", JsonText::serialize(rows::setResult(999, 3))},
        {"text that is no result", "\"not json\""},
    };
    startFromSeriesFile({1});
    answerSets([](qint64 id) { return rows::setResult(id, 2); });
    for (const auto &c : cases) {
        events.clear();
        writeFile("json/sets/1.json", c.text);
        // What is returned comes from the file alone: it is empty in later rounds too, although
        // the server has answered for this set by then.
        EXPECT_TRUE(store->fetchCardsForSet(1).isEmpty()) << c.what;
        EXPECT_TRUE(store->isSetLoading(1)) << c.what;
        ASSERT_TRUE(waitFor([&] { return events.contains("set_loaded:1"); })) << c.what;

        // Without this the wait below would be met by the event of the first fetch.
        events.clear();
        writeFile("json/sets/1.json", c.text);
        bool called = false;
        store->loadCardsForSet(1, [&] { called = true; });
        ASSERT_TRUE(waitFor([&] { return events.contains("set_loaded:1"); })) << c.what;
        EXPECT_FALSE(called) << c.what;
    }
}

TEST_F(CatalogueFilesTest, WritesGoOutOnePerTickInOrderThenTheTimerStops)
{
    startFromSeriesFile({1, 2, 3});
    answerSets([](qint64 id) { return rows::setResult(id, 1); });
    store->setWriteInterval(30);
    // Called for its side effect: a set without cards or file starts a fetch.
    for (qint64 id = 1; id <= 3; ++id)
        set(id)->cards();
    ASSERT_TRUE(waitFor([&] { return eventsNamed("set_loaded").size() == 3; }));
    EXPECT_TRUE(store->isWriting());
    // Only the three sets are written; the series came from its file and is not queued again.
    ASSERT_TRUE(waitFor([&] { return writes.size() == 3; }));
    ASSERT_TRUE(waitFor([&] { return !store->isWriting(); }));
    for (int i = 0; i < 3; ++i) {
        const QVariantMap &message = writes[i];
        EXPECT_EQ(message.value("action"), "saveFile");
        EXPECT_EQ(message.value("filename").toString(),
                  QDir::toNativeSeparators(storagePath(QStringLiteral("json/sets/%1.json").arg(i + 1))));
        // The message carries the file's content as JSON text, so it is parsed to match it with
        // its name: the first write must hold set 1.
        const auto parsed = JsonText::parse(message.value("filedata").toString().toUtf8());
        ASSERT_TRUE(parsed.ok());
        EXPECT_EQ(parsed.value.toMap().value("set").toMap().value("setid").toLongLong(), i + 1);
    }
}

TEST_F(CatalogueFilesTest, WritesWaitWhileMuchMemoryIsHeldUnused)
{
    startFromSeriesFile({1});
    answerSets([](qint64 id) { return rows::setResult(id, 1); });
    store->setWriteInterval(10);
    double ratio = 0.5;
    // The probe reads the variable by reference, so assigning to it later changes what the store
    // sees. A ratio of 0.5 still holds writes back, 0.49 lets them go.
    store->setMemoryProbe([&] { return ratio; });
    set(1)->cards();
    ASSERT_TRUE(waitFor([&] { return events.contains("set_loaded:1"); }));
    // The condition is never true; the call just lets time pass for ticks that must not write.
    testsupport::waitFor([] { return false; }, 100);
    EXPECT_TRUE(writes.isEmpty());
    EXPECT_TRUE(store->isWriting());
    ratio = 0.49;
    ASSERT_TRUE(waitFor([&] { return writes.size() == 1; }));
}

TEST_F(CatalogueFilesTest, AResultSentAsTextIsStoredAsTextAndReadsBackIntoTheSameCards)
{
    startFromSeriesFile({1});
    store->setWriteInterval(10);
    const QString text = QString::fromUtf8(JsonText::serialize(rows::setResult(1, 4, 1)));
    // The list holds the result as one string where the other tests send a map.
    gateway.on("Mirabind.fetchSets", [&](const ScriptedCall &) { return ScriptedGateway::Reply{{{"sets", QVariantList{text}}}}; });
    set(1)->cards();
    ASSERT_TRUE(waitFor([&] { return writes.size() == 1; }));
    EXPECT_EQ(set(1)->cards().size(), 4);
    const QString stored = writes[0].value("filedata").toString();
    // A leading quote means the file is a JSON string with the result's JSON inside, so reading it
    // back takes two parses.
    EXPECT_TRUE(stored.startsWith('"'));
    // The recorder kept the write in memory, so the test puts it on disk for the second start.
    writeFile("json/sets/1.json", stored.toUtf8());

    store.reset();
    events.clear();
    startFromSeriesFile({1});
    const QList<TeskCard *> cards = store->fetchCardsForSet(1);
    ASSERT_EQ(cards.size(), 4);
    // Set 1 numbers its cards from 1 * 1000 + 1, and its single variant, 1501, belongs to this
    // first card.
    EXPECT_EQ(cards[0]->id, 1001);
    EXPECT_EQ(cards[0]->variants().size(), 1);
    EXPECT_FALSE(store->isSetLoading(1));
}

TEST_F(CatalogueFilesTest, ClearCacheDropsQueuedWritesAndSetFilesButKeepsTheSeriesFile)
{
    startFromSeriesFile({1, 2});
    answerSets([](qint64 id) { return rows::setResult(id, 1); });
    answerSeries({rows::series(100, 1, 100, {1, 2})});
    writeSetFile(2, rows::setResult(2, 1));
    writeFile("json/sets/notes.txt", "keep");
    set(1)->cards();
    ASSERT_TRUE(waitFor([&] { return events.contains("set_loaded:1"); }));
    // The default write interval is still in force, so the file of set 1 is queued and not yet
    // written.
    EXPECT_TRUE(store->isWriting());

    events.clear();
    store->clearCache();
    EXPECT_FALSE(store->isWriting());
    EXPECT_FALSE(QFile::exists(storagePath("json/sets/2.json")));
    EXPECT_TRUE(QFile::exists(storagePath("json/sets/notes.txt")));
    EXPECT_TRUE(QFile::exists(storagePath("json/series.json")));
    EXPECT_EQ(store->fetchCard(1001), nullptr);
    EXPECT_TRUE(store->getSeries(1).isEmpty());
    // No wait lies between clearCache() and this line, so the new load is announced before the
    // call returns.
    EXPECT_EQ(events.value(0), "series_loading");
    ASSERT_TRUE(waitFor([&] { return events.contains("series_loaded"); }));
    store->setWriteInterval(10);
    ASSERT_TRUE(waitFor([&] { return writes.size() == 1; }));
    // Had the queued write of set 1 survived, it would have come out first.
    EXPECT_TRUE(writes[0].value("filename").toString().endsWith("series.json"));
}

TEST_F(CatalogueFilesTest, TheSecondStartLoadsFromTheFilesTheWriterWrote)
{
    TeskWorker worker;
    ASSERT_TRUE(waitFor([&] { return worker.ready(); }));
    answerSeries({rows::series(100, 1, 100, {1, 2}), rows::series(200, 2, 50, {3})});
    answerSets([](qint64 id) { return rows::setResult(id, 5, 2); });
    makeStore();
    store->setWriteInterval(10);
    store->setFileWriter([&](const QVariantMap &message) { return worker.send(message); });
    store->initialize();
    ASSERT_TRUE(waitFor([&] { return events.contains("series_loaded"); }));
    store->loadAllSets();
    // The three sets and, as the scripted gateway answers every id, the two series.
    ASSERT_TRUE(waitFor([&] { return eventsNamed("set_loaded").size() == 5; }));
    // An idle store has handed its messages to the worker, which writes them in its own time; the
    // files need a wait of their own.
    ASSERT_TRUE(waitFor([&] { return !store->isWriting(); }));
    ASSERT_TRUE(waitFor([&] {
        return QFile::exists(storagePath("json/series.json")) && QFile::exists(storagePath("json/sets/1.json"))
               && QFile::exists(storagePath("json/sets/2.json")) && QFile::exists(storagePath("json/sets/3.json"));
    }));

    // Second start: the server is gone; everything comes from the files.
    store.reset();
    events.clear();
    gateway.calls.clear();
    // The server now fails each catalogue call, so the data cannot come from it, and a call would
    // still be recorded.
    gateway.on("Mirabind.fetchSeries", [](const ScriptedCall &) { return ScriptedGateway::Reply{{}, true, true}; });
    gateway.on("Mirabind.fetchSets", [](const ScriptedCall &) { return ScriptedGateway::Reply{{}, true, true}; });
    makeStore();
    store->initialize();
    ASSERT_TRUE(waitFor([&] { return events.contains("series_loaded"); }));
    EXPECT_EQ(store->getSeries(1).size(), 1);
    EXPECT_EQ(store->getSeries(2).size(), 1);
    int loaded = 0;
    for (const qint64 id : {1, 2, 3})
        store->loadCardsForSet(double(id), [&] { ++loaded; });
    ASSERT_TRUE(waitFor([&] { return loaded == 3; }));
    // With two variants per set only cards 3001 and 3002 have one, so 3005 has none.
    EXPECT_EQ(store->fetchCard(3005)->variants().size(), 0);
    EXPECT_EQ(store->fetchCard(3001)->variants().size(), 1);
    ASSERT_TRUE(gateway.drain());
    EXPECT_TRUE(gateway.calls.isEmpty());
}
