/*
 * Times setting a value and flushing it on a Store of about 300 keys, each benchmark working in
 * its own throwaway folder. The two coin benchmarks flush their setup before the loop and then set
 * the value already stored, so they measure a flush with nothing to save. The last one changes a
 * value on each pass, so its flushes have something to write.
 */
#include "engine/store/Store.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

struct TempStore {
    TempStore() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "stagekit-bench-XXXXXX").string();
        // mkdtemp replaces the X's in the string itself, so tmpl holds the real folder name only
        // once it succeeds.
        if (::mkdtemp(tmpl.data())) dir = tmpl;
        store.open((dir / "store.json").string());
    }
    ~TempStore() {
        // Closed first, so the store is done with its file before the folder is deleted.
        store.close();
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir;
    stagekit::Store store;
};

// What several screens do every frame: write the coin balance back, then flush.
void BM_CoinSyncEveryFrame(benchmark::State& state) {
    TempStore t;
    for (int i = 0; i < 300; ++i) t.store.setInt("Level" + std::to_string(i), i);
    t.store.setInt("Coin_store", 1250);
    t.store.flush();
    // Counted after the setup flush, so the check below the loop sees only writes made inside it.
    const auto writes = t.store.writeCount();
    const std::string key = "Coin_store";
    int coins = 1250;
    for (auto _ : state) {
        benchmark::DoNotOptimize(coins);
        t.store.setInt(key, coins);
        benchmark::DoNotOptimize(t.store.flush());
    }
    if (t.store.writeCount() != writes) state.SkipWithError("a clean flush wrote the file");
}
BENCHMARK(BM_CoinSyncEveryFrame);

// The same with the key built from a literal each frame, as game code writes it.
void BM_CoinSyncLiteralKey(benchmark::State& state) {
    TempStore t;
    for (int i = 0; i < 300; ++i) t.store.setInt("Level" + std::to_string(i), i);
    t.store.setInt("Coin_store", 1250);
    t.store.flush();
    for (auto _ : state) {
        t.store.setInt("Coin_store", 1250);
        benchmark::DoNotOptimize(t.store.flush());
    }
}
BENCHMARK(BM_CoinSyncLiteralKey);

// A real change: one key of a 300-key store, then the atomic write with fsync.
void BM_DirtyFlush300Keys(benchmark::State& state) {
    TempStore t;
    for (int i = 0; i < 100; ++i) t.store.setInt("Level" + std::to_string(i), i % 4);
    for (int i = 0; i < 100; ++i) t.store.setBool("isEnabled" + std::to_string(i), i % 2 == 0);
    for (int i = 0; i < 50; ++i) t.store.setFloat("Ratio" + std::to_string(i), static_cast<float>(i) / 3.f);
    for (int i = 0; i < 50; ++i) t.store.setString(std::to_string(1000 + i), "SpineData_" + std::to_string(i));
    int coins = 0;
    for (auto _ : state) {
        // Level0 starts at 0 and the pre-increment gives 1, 2, 3, so even the first pass stores a
        // new value.
        t.store.setInt("Level0", ++coins);
        if (!t.store.flush()) state.SkipWithError("flush failed");
    }
    state.counters["keys"] = static_cast<double>(t.store.entries().size());
}
BENCHMARK(BM_DirtyFlush300Keys)->Unit(benchmark::kMicrosecond);

} // namespace
