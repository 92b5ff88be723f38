/*
 * Creates the player's data and the hero roster in a World and connects them to two link tables,
 * ModeLinks and UILinks. BootProgress checks the services, creates the mode data, the data manager
 * and the roster in that order, and then fills both tables. The link functions capture no object:
 * they look up the current instance on each call and fall back to a default when there is none.
 */
#include "game/progress/ProgressBoot.h"

#include <optional>

#include "game/match/ModeDataBoot.h"
#include "game/match/ModeLinks.h"
#include "game/match/SurvivalModeData.h"
#include "game/progress/GameDataManager.h"
#include "game/progress/HeroesData.h"
#include "game/ui/UILinks.h"
#include "platform/engine/World.h"
#include "platform/log/Log.h"
#include "platform/services/Services.h"

namespace {

void LinkForModes() {
    ModeLinks& links = ModeLinks::Get();
    links.reportQuest = [](std::string_view quest, int progress) {
        // Modes name a quest by its text, which must match an enumerator name exactly. An unknown
        // name is logged and dropped; a known one is dropped silently while there is no data
        // manager.
        const std::optional<QuestID> id = QuestIDFromString(quest);
        if (!id) {
            eng::Log::Error("Boot: progress reported for '{}', which is not a quest", quest);
            return;
        }
        if (GameDataManager* data = GameDataManager::Ins())
            data->CompleteQuest(*id, progress);
    };
    links.isHeroOwned = [](Hero hero) {
        const HeroesData* roster = HeroesData::Ins();
        // Without a roster only the heroes that CheckFreeHero accepts count as owned, and the
        // availability link below falls back the same way.
        return roster ? roster->IsUnlocked(hero) : HeroesData::CheckFreeHero(hero);
    };
    links.isHeroAvailable = [](Hero hero) {
        const HeroesData* roster = HeroesData::Ins();
        return roster ? roster->IsAvailable(hero) : HeroesData::CheckFreeHero(hero);
    };
    links.versusRewardRemain = [](VersusDifficult difficulty) {
        const GameDataManager* data = GameDataManager::Ins();
        // Without saved data no reward counts as used, so the full daily number is reported.
        return data ? data->GetVersusModeTimesRemain(difficulty)
                    : GameDataManager::versusRewardTimesPerDay;
    };
}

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
        // No roster means no known choice; the caller has to handle the empty value.
        return std::nullopt;
    };
}

}  // namespace

bool BootProgress(eng::World& world, const ProgressBootSettings& settings) {
    const eng::Services& services = world.GetServices();
    // Tested before anything is created, so a failed start leaves neither objects nor links
    // behind.
    if (!services.save || !services.clock) {
        eng::Log::Error("Boot: no save store or wall clock; the saved data is not created");
        return false;
    }
    // The mode data first: the survival chances are the first step of the daily reset, which
    // runs as the data manager wakes.
    CreateModeData(world);
    if (!GameDataManager::Ins()) {
        world.Instantiate(
            [&settings](eng::GameObject& go) {
                auto& data = go.AddComponent<GameDataManager>();
                data.needDontDestroy = true;
                // The flag and the listener are set in the setup callback because the day check
                // runs as the manager wakes; added after Instantiate returned, they would miss
                // this start's reset. When a manager already exists this is skipped, and
                // settings.newDay has no effect.
                data.NewDay = settings.newDay;
                data.OnNewDay.AddListener([] {
                    if (SurvivalModeData* survival = SurvivalModeData::Ins())
                        survival->ResetNewDay();
                });
            },
            "GameDataManager");
    }
    if (!HeroesData::Ins()) {
        world.Instantiate(
            [](eng::GameObject& go) { go.AddComponent<HeroesData>().needDontDestroy = true; },
            "HeroesData");
    }
    // Filled on each successful call, including when the objects already existed; the functions
    // are the same, so repeating it does no harm.
    LinkForPopups();
    LinkForModes();
    return true;
}
