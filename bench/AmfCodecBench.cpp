/*
 * Times decoding and encoding of one large AMF answer, and Qt's JSON parser on the same data for
 * comparison. A single value tree is the source of both inputs: the AMF packet and the compact
 * JSON text are each derived from it on first use and then kept, so the benchmarks share identical
 * content. Some cases stop at the parsed form, others go on to Qt variants, which shows what that
 * extra conversion costs.
 */
#include "network/amf/AmfReader.h"
#include "network/amf/AmfWriter.h"

#include <QJsonDocument>

#include <benchmark/benchmark.h>

namespace {

// A "Mirabind.fetchSets" answer: 10 sets of 200 cards, some cards with variants.
AmfValue fetchSetsEnvelope()
{
    AmfValue::List sets;
    for (int s = 0; s < 10; ++s) {
        const int setId = 100 + s;
        AmfValue::List cards;
        for (int c = 0; c < 200; ++c) {
            // Ids stay unique across sets because c stays below 1000: set 100 holds cards 100000
            // to 100199, set 101 starts at 101000.
            const int cardId = setId * 1000 + c;
            AmfValue::List variants;
            // Cards get 0, 1 or 2 variants in turn, so empty lists occur too. That makes 199
            // variants a set; card 100002 gets ids 1000020 and 1000021.
            for (int v = 0; v < c % 3; ++v) {
                variants.push_back(AmfValue::map({
                    {"id", cardId * 10 + v},
                    {"card_id", cardId},
                    {"name", v == 0 ? "Reverse Holo" : "Stamped Promo"},
                    {"image", QStringLiteral("https://img.example/cards/%1-%2.png").arg(cardId).arg(v)},
                    {"type", v + 1},
                }));
            }
            // The test for 7 comes before the one for 3, so card 21 is "Rare" although both divide
            // it. Prices run from 0 to 9.75 in steps of 0.25, and the last ten cards of a set
            // carry "1" as is_secret, a string rather than a number.
            cards.push_back(AmfValue::map({
                {"id", cardId},
                {"set_id", setId},
                {"name", QStringLiteral("Card Name %1").arg(cardId)},
                {"name_jp", QString::fromUtf8("\xE3\x82\xAB\xE3\x83\xBC\xE3\x83\x89 %1").arg(c)},
                {"number", QStringLiteral("%1/200").arg(c + 1)},
                {"rarity", c % 7 == 0 ? "Rare" : c % 3 == 0 ? "Uncommon" : "Common"},
                {"image", QStringLiteral("https://img.example/cards/%1.png").arg(cardId)},
                {"is_secret", c >= 190 ? "1" : "0"},
                {"type", c % 5},
                {"price", 0.25 * (c % 40)},
                {"variants", AmfValue(std::move(variants))},
            }));
        }
        sets.push_back(AmfValue::map({
            {"set", AmfValue::map({
                        {"id", setId},
                        {"series_id", 7},
                        {"name", QStringLiteral("Set %1").arg(setId)},
                        {"name_jp", QString::fromUtf8("\xE3\x82\xBB\xE3\x83\x83\xE3\x83\x88 %1").arg(setId)},
                        {"code", QStringLiteral("S%1").arg(setId)},
                        {"card_count", 200},
                        {"date_released", 1600000000 / 10},
                        {"logo", QStringLiteral("https://img.example/logos/%1.png").arg(setId)},
                    })},
            {"cards", AmfValue(std::move(cards))},
        }));
    }
    return AmfValue::map({
        {"requestID", "b4YfNX9LqK4JTBpecTJeSR4AD7AzTcHAgsePmWKge64"},
        {"status", true},
        {"curtime", 1700000000.0},
        {"params", AmfValue::map({{"sets", AmfValue(std::move(sets))}})},
        {"method", "fetchSets"},
        {"service", "Mirabind"},
        {"errors", AmfValue::List{}},
    });
}

const AmfValue &envelope()
{
    // Built at the first call and kept until exit, so packet() and json() may be called in either
    // order.
    static const AmfValue value = fetchSetsEnvelope();
    return value;
}

const QByteArray &packet()
{
    static const QByteArray bytes = AmfWriter::answerPacket({{"/1/onResult", "null", envelope()}});
    return bytes;
}

const QByteArray &json()
{
    // Compact output has no indentation, so the byte count isn't inflated by whitespace.
    static const QByteArray bytes = QJsonDocument::fromVariant(envelope().toVariant()).toJson(QJsonDocument::Compact);
    return bytes;
}

void BM_AmfDecode(benchmark::State &state)
{
    for (auto _ : state) {
        auto read = AmfReader::readPacket(packet());
        // Keeps the compiler from discarding a result that nothing else reads.
        benchmark::DoNotOptimize(read);
    }
    state.SetBytesProcessed(state.iterations() * packet().size());
    state.counters["bytes"] = double(packet().size());
}
BENCHMARK(BM_AmfDecode)->Unit(benchmark::kMillisecond);

// Reading an answer and turning all of it into Qt values (what asking for a whole answer's
// Qt form costs; the client hands answers on as their tree).
void BM_AmfDecodeToVariant(benchmark::State &state)
{
    for (auto _ : state) {
        const auto read = AmfReader::readPacket(packet());
        // front() needs at least one message; packet() writes exactly one, with the envelope as
        // its body.
        QVariant v = read.value.messages.front().body.toVariant();
        benchmark::DoNotOptimize(v);
    }
    state.SetBytesProcessed(state.iterations() * packet().size());
}
BENCHMARK(BM_AmfDecodeToVariant)->Unit(benchmark::kMillisecond);

void BM_AmfEncode(benchmark::State &state)
{
    for (auto _ : state) {
        // Takes the same arguments as packet(), so that packet's size serves for the throughput
        // below.
        QByteArray bytes = AmfWriter::answerPacket({{"/1/onResult", "null", envelope()}});
        benchmark::DoNotOptimize(bytes);
    }
    state.SetBytesProcessed(state.iterations() * packet().size());
}
BENCHMARK(BM_AmfEncode)->Unit(benchmark::kMillisecond);

void BM_JsonFromJson(benchmark::State &state)
{
    for (auto _ : state) {
        QJsonDocument doc = QJsonDocument::fromJson(json());
        benchmark::DoNotOptimize(doc);
    }
    // The rate counts JSON bytes, not packet bytes. Compare the time per iteration with the AMF
    // cases, since the two encodings differ in length.
    state.SetBytesProcessed(state.iterations() * json().size());
    state.counters["bytes"] = double(json().size());
}
BENCHMARK(BM_JsonFromJson)->Unit(benchmark::kMillisecond);

void BM_JsonFromJsonToVariant(benchmark::State &state)
{
    for (auto _ : state) {
        // The temporary document is destroyed within this statement, so its release is timed along
        // with the conversion.
        QVariant v = QJsonDocument::fromJson(json()).toVariant();
        benchmark::DoNotOptimize(v);
    }
    state.SetBytesProcessed(state.iterations() * json().size());
}
BENCHMARK(BM_JsonFromJsonToVariant)->Unit(benchmark::kMillisecond);

} // namespace
