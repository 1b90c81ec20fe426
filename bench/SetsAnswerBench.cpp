// A "Mirabind.fetchSets" answer of 10 sets (200 cards and 20 variants each) from its bytes into
// the catalogue's records: the AMF packet as the client reads it and hands it on, beside the same
// answer as JSON text read with QJsonDocument and turned into Qt values. Both end in the same
// apply on a store that knows the sets but has built none of their cards.
#include "core/AppConfig.h"
#include "core/JsonText.h"
#include "network/AMFLoaderEvent.h"
#include "network/amf/AmfReader.h"
#include "network/amf/AmfWriter.h"
#include "objects/TeskCard.h"
#include "objects/TeskDB.h"
#include "objects/TeskSet.h"
#include "support/DemoSets.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr int kSets = 10;
using benchdata::kCardsPerSet;
using benchdata::setRow;
constexpr qint64 kFirstSet = 1000;

// The answer envelope as the gateway sends it.
QVariantMap envelope()
{
    QVariantList sets;
    for (int s = 0; s < kSets; ++s)
        sets.append(benchdata::setWithCards(kFirstSet + s));
    return {
        {"requestID", "b4YfNX9LqK4JTBpecTJeSR4AD7AzTcHAgsePmWKge64"},
        {"status", true},
        {"curtime", 1700000000},
        {"params", QVariantMap{{"sets", sets}}},
        {"method", "fetchSets"},
        {"service", "Mirabind"},
        {"errors", QVariantList{}},
    };
}

QByteArray g_packet;
QByteArray g_json;

void writeSeriesFile(const QString &storage)
{
    QVariantList sets;
    for (int s = 0; s < kSets; ++s)
        sets.append(setRow(kFirstSet + s));
    QVariantMap series = setRow(100000);
    series.insert("language", 1);
    series.insert("date_latest", 1700000000);
    series.insert("sets", sets);
    series.insert("collections", QVariantList{});
    QDir().mkpath(QDir(storage).filePath("json/sets"));
    QFile file(QDir(storage).filePath("json/series.json"));
    file.open(QIODevice::WriteOnly);
    file.write(JsonText::serialize(QVariantList{series}));
}

// A store that knows the series and its sets, with no cards built yet.
std::unique_ptr<TeskDB> freshStore()
{
    auto store = std::make_unique<TeskDB>(AppConfig::instance().storageDir());
    // Nothing is written: the bench times the apply, not the writer.
    store->setFileWriter([](const QVariantMap &) { return true; });
    bool loaded = false;
    QObject context;
    store->addEventListener(TeskDB::EVENT_SERIES_LOADED, &context, [&](const Event &) { loaded = true; });
    store->initialize();
    while (!loaded)
        QCoreApplication::processEvents();
    return store;
}

// What every answer meets after its callback: the global handler's look at a few members.
void readGlobalMembers(const AMFLoaderEvent &event)
{
    const AnswerValue &params = event.params;
    benchmark::DoNotOptimize(params.value(QStringLiteral("sessionid")));
    benchmark::DoNotOptimize(params.contains(QStringLiteral("user")));
    benchmark::DoNotOptimize(params.contains(QStringLiteral("collection")));
    benchmark::DoNotOptimize(params.value(QStringLiteral("logout")));
}

qint64 cardsBuilt(TeskDB &store)
{
    qint64 count = 0;
    for (int s = 0; s < kSets; ++s) {
        for (int c = 1; c <= kCardsPerSet; ++c)
            count += store.fetchCard(double((kFirstSet + s) * 1000 + c)) ? 1 : 0;
    }
    return count;
}

template <typename Decode>
void runApply(benchmark::State &state, qsizetype bytes, Decode decode)
{
    qint64 built = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<TeskDB> store = freshStore();
        state.ResumeTiming();
        const AMFLoaderEventPtr event = decode();
        store->onSetsAnswer(event);
        readGlobalMembers(*event);
        state.PauseTiming();
        built = cardsBuilt(*store);
        store.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["bytes"] = double(bytes);
    state.counters["cards"] = double(built);
    if (built != kSets * kCardsPerSet)
        state.SkipWithError("the answer did not reach the records");
}

void BM_AmfAnswerToRecords(benchmark::State &state)
{
    runApply(state, g_packet.size(), [] {
        const auto read = AmfReader::readPacket(g_packet);
        // As the client hands an answer on: the tree it arrived as.
        return std::make_shared<AMFLoaderEvent>(AMFLoaderEvent::ON_DATA_LOADED, AnswerValue(read.value.messages.front().body));
    });
}
BENCHMARK(BM_AmfAnswerToRecords)->Unit(benchmark::kMillisecond);

void BM_QJsonAnswerToRecords(benchmark::State &state)
{
    runApply(state, g_json.size(), [] {
        return std::make_shared<AMFLoaderEvent>(AMFLoaderEvent::ON_DATA_LOADED,
                                                QJsonDocument::fromJson(g_json).toVariant());
    });
}
BENCHMARK(BM_QJsonAnswerToRecords)->Unit(benchmark::kMillisecond);

// The parts on their own: the two decodes, and the apply of Qt values already made.
void BM_AmfAnswerDecode(benchmark::State &state)
{
    for (auto _ : state) {
        auto read = AmfReader::readPacket(g_packet);
        benchmark::DoNotOptimize(read);
    }
}
BENCHMARK(BM_AmfAnswerDecode)->Unit(benchmark::kMillisecond);

void BM_QJsonAnswerDecodeToVariant(benchmark::State &state)
{
    for (auto _ : state) {
        QVariant value = QJsonDocument::fromJson(g_json).toVariant();
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(BM_QJsonAnswerDecodeToVariant)->Unit(benchmark::kMillisecond);

void BM_ApplyOfQtValues(benchmark::State &state)
{
    const QVariant answer = QJsonDocument::fromJson(g_json).toVariant();
    runApply(state, g_json.size(), [&] { return std::make_shared<AMFLoaderEvent>(AMFLoaderEvent::ON_DATA_LOADED, answer); });
}
BENCHMARK(BM_ApplyOfQtValues)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir storage;
    AppConfig::instance().setStorageDir(storage.path());
    writeSeriesFile(storage.path());
    const QVariantMap answer = envelope();
    g_packet = AmfWriter::answerPacket({{"/1/onResult", "null", AmfValue::fromVariant(answer)}});
    g_json = QJsonDocument::fromVariant(answer).toJson(QJsonDocument::Compact);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
