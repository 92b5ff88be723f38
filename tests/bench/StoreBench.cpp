// Durable save-store writes and reads on a real file, at both synchronous levels.
#include "platform/store/ProfileDatabase.h"
#include "platform/store/SaveStore.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;

// A profile in its own temp folder, removed afterwards.
class BenchProfile {
public:
    explicit BenchProfile(eng::SyncMode sync)
        : dir_(fs::temp_directory_path() / ("clashline-store-bench-" + std::to_string(getpid()))) {
        // The process id keeps simultaneous runs apart, but benchmarks within one process reuse
        // the same name, so anything left there is cleared first.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        db_ = eng::ProfileDatabase::Open(dir_ / "profile.db", {sync, nullptr});
    }
    ~BenchProfile() {
        // The database is closed before its folder is deleted, and the error-code overload keeps a
        // failed removal from throwing out of a destructor.
        db_.reset();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    // A copy would delete the folder while the other object still used it.
    BenchProfile(const BenchProfile&) = delete;
    BenchProfile& operator=(const BenchProfile&) = delete;

    eng::ProfileDatabase& Db() { return *db_; }

private:
    fs::path dir_;
    std::unique_ptr<eng::ProfileDatabase> db_;
};

void BM_StoreSetInt(benchmark::State& state, eng::SyncMode sync) {
    BenchProfile profile(sync);
    // Writes to an in-memory database would say nothing about the disk, so the run is skipped.
    if (profile.Db().IsInMemory()) {
        state.SkipWithError("could not open a file database");
        return;
    }
    eng::SaveStore save(profile.Db());
    int value = 0;
    for (auto _ : state) {
        // The value changes on every pass, so no write repeats what is already stored.
        if (!save.SetInt("coins", ++value)) {
            state.SkipWithError("write failed");
            break;
        }
    }
}

void BM_StoreGetInt(benchmark::State& state, eng::SyncMode sync) {
    BenchProfile profile(sync);
    eng::SaveStore save(profile.Db());
    // Stored first so that the reads find a value instead of falling back to the default.
    save.SetInt("coins", 1234);
    for (auto _ : state)
        benchmark::DoNotOptimize(save.GetInt("coins", 0));
}

// The second argument serves twice, as the label in the report and as the SyncMode enumerator.
// Nine repetitions are summarised as aggregates such as the mean and median.
#define STORE_BENCH(fn, sync) \
    BENCHMARK_CAPTURE(fn, sync, eng::SyncMode::sync)->Repetitions(9)->ReportAggregatesOnly(true)

STORE_BENCH(BM_StoreSetInt, Normal);
STORE_BENCH(BM_StoreSetInt, Full);
STORE_BENCH(BM_StoreGetInt, Normal);
STORE_BENCH(BM_StoreGetInt, Full);

}  // namespace
