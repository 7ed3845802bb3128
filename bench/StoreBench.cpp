// Cost of the progress store's flush and open on a real file; both are bound by the disk's fsync.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "platform/store/SqliteProgressStore.h"

namespace {

// A private folder in the system's temporary folder, deleted afterwards.
class BenchDir {
public:
    BenchDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "kombrix-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~BenchDir() {
        std::error_code error;
        std::filesystem::remove_all(path_, error);
    }
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

std::vector<std::string> MakeKeys(int count) {
    std::vector<std::string> keys;
    for (int i = 0; i < count; ++i) keys.push_back("KOMBRIX_BENCH_KEY_" + std::to_string(i));
    return keys;
}

// The pause-time cost: one transaction committing 100 changed keys.
void BM_StoreFlush100ChangedKeys(benchmark::State& state) {
    BenchDir dir;
    platform::SqliteProgressStore store(dir.Path() / "progress.db");
    if (!store.IsPersistent()) state.SkipWithError("no progress file");
    const std::vector<std::string> keys = MakeKeys(100);
    int round = 0;
    for (auto _ : state) {
        ++round;
        for (const std::string& key : keys) store.SetInt(key, round);
        if (!store.Flush()) state.SkipWithError("flush failed");
    }
}
BENCHMARK(BM_StoreFlush100ChangedKeys)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The start-up cost: opening, checking and loading a file of 100 keys.
void BM_StoreOpen100Keys(benchmark::State& state) {
    BenchDir dir;
    const std::filesystem::path file = dir.Path() / "progress.db";
    {
        platform::SqliteProgressStore store(file);
        for (const std::string& key : MakeKeys(100)) store.SetString(key, "value of " + key);
        if (!store.Flush()) state.SkipWithError("flush failed");
    }
    for (auto _ : state) {
        platform::SqliteProgressStore store(file);
        benchmark::DoNotOptimize(store.HasKey("KOMBRIX_BENCH_KEY_7"));
    }
}
BENCHMARK(BM_StoreOpen100Keys)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
