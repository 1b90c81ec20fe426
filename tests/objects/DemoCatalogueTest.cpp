// The catalogue store against the development gateway's demo catalogue, end to end: the first
// start from the server, the second from the files the background writer left.
#include "DevGateway.h"

#include "Mirabind.h"
#include "core/AppConfig.h"
#include "network/AMFLoader.h"
#include "objects/TeskCard.h"
#include "objects/TeskCardVariant.h"
#include "objects/TeskCollection.h"
#include "objects/TeskDB.h"
#include "objects/TeskSeries.h"
#include "objects/TeskSet.h"
#include "workers/TeskWorker.h"

#include "TestSupport.h"

#include <QDir>

#include <gtest/gtest.h>

using testsupport::waitFor;

namespace {

// Joins a real gateway, loader, background writer and store. start() can run twice in a test, so
// the second store meets the files left by the first.
class DemoCatalogueTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Must come before the worker is made. The gateway gets a directory of its own, apart from
        // the app's files.
        AppConfig::instance().setStorageDir(storage.file("app"));
        DevGateway::Options options;
        options.dataDir = storage.file("gateway");
        gateway = std::make_unique<DevGateway>(options);
        gateway->setLogSink([](const QString &) {});
        QString error;
        ASSERT_TRUE(gateway->start(&error)) << error.toStdString();
        loader = std::make_unique<AMFLoader>(gateway->baseUrl(), 20);
        // The writer takes the storage directory it is made with.
        worker = std::make_unique<TeskWorker>();
        ASSERT_TRUE(waitFor([&] { return worker->ready(); }));
    }
    void TearDown() override
    {
        // The store goes first, while the listener context, worker and loader it uses are still
        // alive.
        store.reset();
    }

    void start()
    {
        // Reset for each start; otherwise the second one would take the first one's event for its
        // own.
        loaded = false;
        store = std::make_unique<TeskDB>(AppConfig::instance().storageDir());
        store->setClient(loader.get());
        store->setWriteInterval(5);
        store->setFileWriter([this](const QVariantMap &message) { return worker->send(message); });
        // Registered before initialize(), so the event cannot be missed.
        store->addEventListener(TeskDB::EVENT_SERIES_LOADED, &context, [this](const Event &) { loaded = true; });
        store->initialize();
        ASSERT_TRUE(waitFor([&] { return loaded; }, 30000));
    }
    // The pointers belong to the current store and are no longer valid once it is reset.
    QList<TeskSet *> everySet() const
    {
        QList<TeskSet *> sets;
        for (const double language : {1.0, 2.0}) {
            for (TeskSeries *series : store->getSeries(language))
                sets += series->sets();
        }
        return sets;
    }
    // Loads every set's cards and waits until nothing is loading.
    void loadEverything()
    {
        store->loadAllSets();
        const QList<TeskSet *> sets = everySet();
        ASSERT_TRUE(waitFor(
            [&] {
                return std::all_of(sets.begin(), sets.end(), [&](TeskSet *set) {
                    // Both are needed: a set may have its cards from a file while a newer answer
                    // is still on its way.
                    return set->cardsLoaded() && !store->isSetLoading(set->id);
                });
            },
            60000));
    }

    testsupport::ScratchDir storage;
    std::unique_ptr<DevGateway> gateway;
    std::unique_ptr<AMFLoader> loader;
    std::unique_ptr<TeskWorker> worker;
    std::unique_ptr<TeskDB> store;
    QObject context;
    bool loaded = false;
};

} // namespace

TEST_F(DemoCatalogueTest, LoadsFromTheGatewayThenFromItsFiles)
{
    start();
    const QList<TeskSet *> sets = everySet();
    ASSERT_GE(sets.size(), 20);
    EXPECT_FALSE(store->getSeries(TeskDB::LANGUAGE_ENGLISH).isEmpty());
    EXPECT_FALSE(store->getSeries(TeskDB::LANGUAGE_JAPANESE).isEmpty());
    loadEverything();

    // Counts are kept by set id because the set objects do not outlive the first store.
    QMap<qint64, qsizetype> cardsPerSet;
    qsizetype variants = 0;
    for (TeskSet *set : sets) {
        const QList<TeskCard *> cards = set->cards();
        cardsPerSet.insert(qint64(set->id), cards.size());
        EXPECT_FALSE(cards.isEmpty()) << set->id;
        EXPECT_GE(set->card_count, 1) << set->id;
        for (TeskCard *card : cards) {
            // These compare pointers: the set's list and the lookup by id must lead to the same
            // card object.
            EXPECT_EQ(card->set(), set);
            EXPECT_EQ(store->fetchCard(card->id), card);
            variants += card->variants().size();
        }
    }
    EXPECT_GT(variants, 0);

    // A tick reaches the collection and the set's count; prices arrive for the card.
    TeskSet *first = sets.first();
    TeskCard *card = first->cards().first();
    card->setInCollection(true);
    EXPECT_TRUE(store->collection()->hasCard(card->id));
    EXPECT_EQ(first->cards_have(), 1);
    // Prices are not there at first, and the wait asks again until they are.
    EXPECT_FALSE(card->prices().has_value());
    ASSERT_TRUE(waitFor([&] { return card->prices().has_value(); }, 15000));
    EXPECT_FALSE(card->prices()->isEmpty());

    // Every file reaches the disk.
    ASSERT_TRUE(waitFor([&] { return !store->isWriting(); }, 120000));
    ASSERT_TRUE(waitFor(
        [&] {
            return std::all_of(sets.begin(), sets.end(), [&](TeskSet *set) {
                return QFile::exists(QDir(AppConfig::instance().storageDir())
                                         .filePath(QStringLiteral("json/sets/%1.json").arg(qint64(set->id))));
            });
        },
        10000));

    // Second start, with the gateway gone.
    store.reset();
    // The loader still points to the gateway's old address, so whatever loads from here on has to
    // come from disk.
    gateway.reset();
    start();
    const QList<TeskSet *> again = everySet();
    // Only the size of the old list is used, as its pointers went with the first store.
    ASSERT_EQ(again.size(), sets.size());
    int read = 0;
    for (TeskSet *set : again)
        store->loadCardsForSet(set->id, [&] { ++read; });
    // The callback follows a read from a file, and a set without one is fetched without it.
    // Reaching the full count therefore shows that each set was read from disk.
    ASSERT_TRUE(waitFor([&] { return read == again.size(); }, 30000));
    for (TeskSet *set : again)
        EXPECT_EQ(set->cards().size(), cardsPerSet.value(qint64(set->id))) << set->id;
}
