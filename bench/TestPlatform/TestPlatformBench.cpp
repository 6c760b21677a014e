// How long the test platform takes to turn a catalogue into its answer parts, so that a client
// benchmark against it measures the client and not the peer.
#include <benchmark/benchmark.h>

#include "Testing/Platform/CatalogueGenerator.h"
#include "Testing/Platform/CatalogueStore.h"

namespace {

// Parts of a 10,000-camera catalogue, a hundred cameras each (TCP) or bounded by size (UDP).
void BM_CameraCatalogueParts(benchmark::State& state) {
    const kvtest::CatalogueStore store(KV_TEST_PLATFORM_DATA "/fixtures", 0,
                                       static_cast<int>(state.range(0)));
    kvtest::CatalogueQuery query;
    query.cmdType = "CameraList";
    query.sn = 1;
    std::vector<std::string> parts;
    std::string error;
    for (auto _ : state) {
        if (!store.BuildAnswer(query, static_cast<std::size_t>(state.range(1)), &parts, &error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        benchmark::DoNotOptimize(parts.data());
    }
    state.counters["parts"] = static_cast<double>(parts.size());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CameraCatalogueParts)
    ->Args({10000, 0})
    ->Args({10000, 16000})
    ->Unit(benchmark::kMillisecond);

void BM_GenerateCameraCatalogue(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(kvtest::CatalogueGenerator::Cameras(
            static_cast<int>(state.range(0)), "34020000002000000001"));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_GenerateCameraCatalogue)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
