#include "game/progress/ProgressBoot.h"

#include <optional>

#include "game/progress/GameDataManager.h"
#include "game/progress/HeroesData.h"
#include "game/ui/UILinks.h"
#include "platform/engine/World.h"
#include "platform/log/Log.h"
#include "platform/services/Services.h"

namespace {

void LinkForPopups() {
    UILinks& links = UILinks::Get();
    links.addGold = [](int delta) {
        if (GameDataManager* data = GameDataManager::Ins())
            data->AddGold(delta);
    };
    links.addRuby = [](int delta) {
        if (GameDataManager* data = GameDataManager::Ins())
            data->AddRuby(delta);
    };
    links.currentHero = []() -> std::optional<Hero> {
        if (const HeroesData* roster = HeroesData::Ins())
            return roster->CurrentHero();
        return std::nullopt;
    };
}

}  // namespace

bool BootProgress(eng::World& world, const ProgressBootSettings& settings) {
    const eng::Services& services = world.GetServices();
    if (!services.save || !services.clock) {
        eng::Log::Error("Boot: no save store or wall clock; the saved data is not created");
        return false;
    }
    if (!GameDataManager::Ins()) {
        world.Instantiate(
            [&settings](eng::GameObject& go) {
                auto& data = go.AddComponent<GameDataManager>();
                data.needDontDestroy = true;
                data.NewDay = settings.newDay;
                if (settings.configureData)
                    settings.configureData(data);
            },
            "GameDataManager");
    }
    if (!HeroesData::Ins()) {
        world.Instantiate(
            [](eng::GameObject& go) { go.AddComponent<HeroesData>().needDontDestroy = true; },
            "HeroesData");
    }
    LinkForPopups();
    return true;
}
