/*
 * Times one dispatchEvent call with 1, 16 and 256 listeners on the same event type. Listeners are
 * registered before the timed loop, and the item count is iterations times listeners, so the
 * reported rate is per listener call, not per dispatch.
 */
#include "core/EventDispatcher.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

// Dispatch cost with as many listeners as a set with its visible rows holds.
static void BM_DispatchToListeners(benchmark::State &state)
{
    EventDispatcher dispatcher;
    std::vector<std::unique_ptr<QObject>> contexts;
    int calls = 0;
    for (int i = 0; i < state.range(0); ++i) {
        contexts.push_back(std::make_unique<QObject>());
        dispatcher.addEventListener(QStringLiteral("event_collection_updated"), contexts.back().get(),
                                    [&calls](const Event &) { ++calls; });
    }
    // Built once outside the loop, so that making the string is not timed.
    const QString type = QStringLiteral("event_collection_updated");
    for (auto _ : state)
        dispatcher.dispatchEvent(type);
    benchmark::DoNotOptimize(calls);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_DispatchToListeners)->Arg(1)->Arg(16)->Arg(256);
