// What a catalogue refresh leaves behind: a store on the development gateway's catalogue of 300
// sets of 200 cards loads the series and every set's cards once, then refreshes the series list
// 20 times. Resident memory, heap in use and the live series and set records are read after the
// first refresh and after the last; a refresh that kept the replaced catalogue grows them in a
// straight line.
#include "support/ThreadedGateway.h"

#include "network/AMFLoader.h"
#include "objects/TeskDB.h"
#include "objects/TeskSeries.h"
#include "objects/TeskSet.h"
#include "objects/TeskSetCollection.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <memory>

namespace {

constexpr int kRefreshes = 20;

double residentMegabytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    statm.open(QIODevice::ReadOnly);
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.value(1).toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

double heapMegabytes()
{
    return double(mallinfo2().uordblks) / (1024.0 * 1024.0);
}

bool waitUntil(const std::function<bool()> &done, int msecs = 120000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > msecs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

QList<TeskSet *> records(const TeskDB &store)
{
    QList<TeskSet *> all;
    for (const double language : {1.0, 2.0}) {
        for (TeskSeries *series : store.getSeries(language)) {
            all << series;
            for (TeskSet *set : series->sets())
                all << set;
            for (TeskSetCollection *set : series->collections())
                all << set;
        }
    }
    return all;
}

void BM_TwentyCatalogueRefreshes(benchmark::State &state)
{
    static ThreadedGateway gateway(QStringLiteral("300x200"));
    for (auto _ : state) {
        QTemporaryDir storage;
        AMFLoader client(QStringLiteral("http://127.0.0.1:%1").arg(gateway.port), 60);
        TeskDB store(storage.path());
        store.setClient(&client);
        // Files are written at once and dropped: the queue holds no answer between refreshes.
        store.setFileWriter([](const QVariantMap &) { return true; });
        store.setWriteInterval(1);
        int loads = 0;
        QObject context;
        store.addEventListener(TeskDB::EVENT_SERIES_LOADED, &context, [&](const Event &) { ++loads; });
        store.initialize();
        if (!waitUntil([&] { return loads == 1; })) {
            state.SkipWithError("no series list");
            return;
        }
        // Every set's cards once, as a collector browsing every set has them.
        for (TeskSet *set : records(store))
            store.fetchCardsForSet(set->id);
        waitUntil([&] {
            const QList<TeskSet *> all = records(store);
            return !store.isWriting()
                && std::none_of(all.begin(), all.end(), [&](TeskSet *set) { return store.isSetLoading(set->id); });
        });

        QList<QPointer<TeskSet>> seen;
        double residentAfterOne = 0;
        double heapAfterOne = 0;
        for (int i = 1; i <= kRefreshes; ++i) {
            for (TeskSet *record : records(store))
                seen << record;
            store.refreshDatabase();
            if (!waitUntil([&] { return loads == i + 1 && !store.isWriting(); })) {
                state.SkipWithError("a refresh did not come back");
                return;
            }
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            malloc_trim(0);
            if (i == 1) {
                residentAfterOne = residentMegabytes();
                heapAfterOne = heapMegabytes();
            }
        }
        for (TeskSet *record : records(store))
            seen << record;
        const auto alive = std::count_if(seen.begin(), seen.end(), [](const QPointer<TeskSet> &r) { return !r.isNull(); });
        state.counters["rss_mb_after_1_refresh"] = residentAfterOne;
        state.counters["rss_mb_after_20_refreshes"] = residentMegabytes();
        state.counters["heap_mb_after_1_refresh"] = heapAfterOne;
        state.counters["heap_mb_after_20_refreshes"] = heapMegabytes();
        state.counters["records_per_catalogue"] = double(records(store).size());
        state.counters["records_alive_after_20"] = double(alive);
    }
}
BENCHMARK(BM_TwentyCatalogueRefreshes)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
