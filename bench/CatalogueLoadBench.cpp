// Loading a large catalogue from its cache files into records, beside a simdjson and a plain
// QJsonDocument parse of the same files. 300 sets of 200 cards (and 20 variants each) in 10
// series. The first load into a fresh heap runs in a child process of this one.
#include "core/AppConfig.h"
#include "core/JsonText.h"
#include "objects/TeskCard.h"
#include "objects/TeskDB.h"
#include "objects/TeskSeries.h"
#include "objects/TeskSet.h"
#include "support/DemoSets.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>

#include <simdjson.h>

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <memory>

namespace {

constexpr int kSeries = 10;
constexpr int kSetsPerSeries = 30;
using benchdata::setRow;

QString g_storage;
QStringList g_files;
qint64 g_bytes = 0;

void write(const QString &name, const QByteArray &text)
{
    const QString path = QDir(g_storage).filePath(name);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(text);
    g_files << path;
    g_bytes += text.size();
}

void generate()
{
    QVariantList series;
    for (int s = 0; s < kSeries; ++s) {
        QVariantMap row = setRow(100000 + s);
        row.insert("accent_color", "#00B5FF");
        row.insert("language", s % 2 ? 2 : 1);
        row.insert("date_latest", 1700000000 - s);
        QVariantList sets;
        for (int i = 0; i < kSetsPerSeries; ++i) {
            const qint64 setID = 1000 + s * kSetsPerSeries + i;
            sets.append(setRow(setID));
            write(QStringLiteral("json/sets/%1.json").arg(setID), JsonText::serialize(benchdata::setWithCards(setID)));
        }
        row.insert("sets", sets);
        row.insert("collections", QVariantList{});
        series.append(row);
    }
    write("json/series.json", JsonText::serialize(series));
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// The whole catalogue into a store: the series file at start, then every set's file.
std::unique_ptr<TeskDB> loadStore(qint64 *cards)
{
    auto store = std::make_unique<TeskDB>(AppConfig::instance().storageDir());
    bool loaded = false;
    QObject context;
    store->addEventListener(TeskDB::EVENT_SERIES_LOADED, &context, [&](const Event &) { loaded = true; });
    store->initialize();
    while (!loaded)
        QCoreApplication::processEvents();
    qint64 count = 0;
    for (const double language : {1.0, 2.0}) {
        for (TeskSeries *series : store->getSeries(language)) {
            for (TeskSet *set : series->sets()) {
                const QList<TeskCard *> built = store->fetchCardsForSet(set->id);
                count += built.size();
                for (const TeskCard *card : built)
                    count += card->variants().size();
            }
        }
    }
    *cards = count;
    return store;
}

// The reference: reading each file and parsing it with simdjson's DOM parser.
void BM_SimdjsonParse(benchmark::State &state)
{
    simdjson::dom::parser parser;
    for (auto _ : state) {
        for (const QString &path : std::as_const(g_files)) {
            const QByteArray text = readFile(path);
            simdjson::dom::element root;
            if (parser.parse(text.constData(), size_t(text.size()), true).get(root))
                state.SkipWithError("simdjson could not parse a file");
            benchmark::DoNotOptimize(root);
        }
    }
    state.SetBytesProcessed(state.iterations() * g_bytes);
}
BENCHMARK(BM_SimdjsonParse)->Unit(benchmark::kMillisecond);

void BM_QJsonDocumentParse(benchmark::State &state)
{
    for (auto _ : state) {
        for (const QString &path : std::as_const(g_files)) {
            const QJsonDocument document = QJsonDocument::fromJson(readFile(path));
            benchmark::DoNotOptimize(document);
        }
    }
    state.SetBytesProcessed(state.iterations() * g_bytes);
}
BENCHMARK(BM_QJsonDocumentParse)->Unit(benchmark::kMillisecond);

void BM_QJsonDocumentParseToVariant(benchmark::State &state)
{
    for (auto _ : state) {
        for (const QString &path : std::as_const(g_files)) {
            const QVariant value = QJsonDocument::fromJson(readFile(path)).toVariant();
            benchmark::DoNotOptimize(value);
        }
    }
    state.SetBytesProcessed(state.iterations() * g_bytes);
}
BENCHMARK(BM_QJsonDocumentParseToVariant)->Unit(benchmark::kMillisecond);

void BM_JsonTextParse(benchmark::State &state)
{
    for (auto _ : state) {
        for (const QString &path : std::as_const(g_files)) {
            const JsonText::Parsed parsed = JsonText::parse(readFile(path));
            benchmark::DoNotOptimize(parsed);
        }
    }
    state.SetBytesProcessed(state.iterations() * g_bytes);
}
BENCHMARK(BM_JsonTextParse)->Unit(benchmark::kMillisecond);

void BM_LoadCatalogueIntoRecords(benchmark::State &state)
{
    qint64 cards = 0;
    for (auto _ : state) {
        std::unique_ptr<TeskDB> store = loadStore(&cards);
        state.PauseTiming();
        store.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * g_bytes);
    state.counters["cards"] = double(cards);
}
BENCHMARK(BM_LoadCatalogueIntoRecords)->Unit(benchmark::kMillisecond);

// One load in a process that has loaded nothing before: its heap has to grow for every record,
// a page fault for every page the records keep. `tunables` is the child's GLIBC_TUNABLES.
void firstLoadIntoFreshHeap(benchmark::State &state, const QString &tunables)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (tunables.isEmpty())
        environment.remove(QStringLiteral("GLIBC_TUNABLES"));
    else
        environment.insert(QStringLiteral("GLIBC_TUNABLES"), tunables);
    for (auto _ : state) {
        QProcess child;
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--first-load"), g_storage});
        if (!child.waitForFinished(120000) || child.exitCode() != 0) {
            state.SkipWithError("the child load failed");
            break;
        }
        const double ms = child.readAllStandardOutput().trimmed().toDouble();
        state.SetIterationTime(ms / 1000.0);
    }
}

void BM_FirstLoadIntoFreshHeap(benchmark::State &state)
{
    firstLoadIntoFreshHeap(state, {});
}
BENCHMARK(BM_FirstLoadIntoFreshHeap)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// The same with glibc's heap on transparent huge pages (where the kernel offers them): a 2 MB
// page takes one fault where 4 KB pages take 512. A setting of the C library read when a process
// starts, so this shows what the platform could give, not what the app can choose.
void BM_FirstLoadIntoFreshHeapOnHugePages(benchmark::State &state)
{
    firstLoadIntoFreshHeap(state, QStringLiteral("glibc.malloc.hugetlb=1"));
}
BENCHMARK(BM_FirstLoadIntoFreshHeapOnHugePages)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

qint64 residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    statm.open(QIODevice::ReadOnly);
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.value(1).toLongLong() * sysconf(_SC_PAGESIZE);
}

// Memory that stays with the loaded records, per card and variant.
void BM_MemoryPerLoadedCard(benchmark::State &state)
{
    for (auto _ : state) {
        malloc_trim(0);
        const qint64 rssBefore = residentBytes();
        const size_t heapBefore = mallinfo2().uordblks;
        qint64 cards = 0;
        std::unique_ptr<TeskDB> store = loadStore(&cards);
        malloc_trim(0);
        const qint64 rssAfter = residentBytes();
        const size_t heapAfter = mallinfo2().uordblks;
        state.counters["cards"] = double(cards);
        state.counters["rss_bytes_per_card"] = double(rssAfter - rssBefore) / double(cards);
        state.counters["heap_bytes_per_card"] = double(qint64(heapAfter) - qint64(heapBefore)) / double(cards);
    }
}
BENCHMARK(BM_MemoryPerLoadedCard)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 3 && QByteArray(argv[1]) == "--first-load") {
        g_storage = QString::fromLocal8Bit(argv[2]);
        AppConfig::instance().setStorageDir(g_storage);
        qint64 cards = 0;
        QElapsedTimer timer;
        timer.start();
        std::unique_ptr<TeskDB> store = loadStore(&cards);
        const qint64 ns = timer.nsecsElapsed();
        printf("%.3f\n", double(ns) / 1e6);
        return cards > 0 ? 0 : 1;
    }
    QTemporaryDir storage;
    g_storage = storage.path();
    AppConfig::instance().setStorageDir(g_storage);
    generate();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
