// Start-up cost of the saved data: booting the long-lived data of a fresh World (the day check's
// writes on an empty profile, every hero's records), and the reads a header makes per refresh.
#include <benchmark/benchmark.h>

#include <memory>

#include "game/match/GameManager.h"
#include "game/progress/GameDataManager.h"
#include "game/progress/ProgressBoot.h"
#include "platform/engine/World.h"
#include "platform/services/Services.h"
#include "platform/store/Store.h"

namespace {

eng::Services FreshServices() {
    return eng::Services::Make(
        std::make_unique<eng::FakeWallClock>(*eng::DateTime::FromCivil(2026, 6, 1, 9)),
        eng::ProfileDatabase::OpenInMemory(), CLASHLINE_ASSET_DIR);
}

void BM_BootProgressFreshProfile(benchmark::State& state) {
    for (auto _ : state) {
        eng::World world(FreshServices());
        GameManager::Bind(*world.GetServices().resources);
        benchmark::DoNotOptimize(BootProgress(world));
        GameManager::ResetForTests();
    }
}
BENCHMARK(BM_BootProgressFreshProfile)->Unit(benchmark::kMillisecond);

void BM_BalanceReads(benchmark::State& state) {
    eng::World world(FreshServices());
    GameManager::Bind(*world.GetServices().resources);
    BootProgress(world);
    GameDataManager& data = *GameDataManager::Ins();
    for (auto _ : state)
        benchmark::DoNotOptimize(data.Gold() + data.Ruby());
    GameManager::ResetForTests();
}
BENCHMARK(BM_BalanceReads);

}  // namespace
