#include "MatchRunner.h"

#include <algorithm>
#include <ctime>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "MatchLog.h"
#include "PlayerDriver.h"
#include "game/combat/EnemyControls.h"
#include "game/combat/PlayerControls.h"
#include "game/combat/StaticStrings.h"
#include "game/match/FightScene.h"
#include "game/match/GameManager.h"
#include "game/match/StoryModeData.h"
#include "game/progress/ProgressBoot.h"
#include "platform/audio/NullAudioDevice.h"
#include "platform/engine/Engine.h"
#include "platform/input/InputAxes.h"
#include "platform/random/Random.h"
#include "platform/services/Services.h"

namespace {

constexpr double kStep = 1.0 / 60.0;
// Past the clock, a match that has not ended is stuck (the death sequence takes a few seconds).
constexpr double kGraceSeconds = 30;
// Every projectile ends within this: shots leave the stage in under 5 s, bolts vanish at 5 s,
// bombs fade 2 s after they land.
constexpr double kProjectileLifeLimit = 8;

// Counts the skills a fighter starts: the first animation of one of its skills begins.
class SkillCounter {
public:
    void Watch(const CharacterControls& fighter, int& count) {
        if (fighter.currentAnimation == last_)
            return;
        last_ = fighter.currentAnimation;
        for (const CharacterSkill& skill : fighter.skills) {
            if (!skill.skillAnim.empty() && skill.skillAnim.front() == last_) {
                ++count;
                return;
            }
            // The energy shot alternates between its two arm animations.
            if (&skill == &fighter.skills[0] && skill.skillAnim.size() > 1 &&
                skill.skillAnim[1] == last_) {
                ++count;
                return;
            }
        }
    }

private:
    std::string last_;
};

// How long each projectile of the active scene has lived.
class ProjectileWatch {
public:
    void Tick(eng::World& world, double t, MatchResult& result) {
        for (eng::GameObject* root : world.ActiveScene().RootObjects()) {
            if (root->name != "Projectile" || root->IsDestroying())
                continue;
            const eng::Ref<eng::GameObject> ref(root);
            auto it = std::find_if(born_.begin(), born_.end(),
                                   [&](const auto& b) { return b.first == ref; });
            if (it == born_.end()) {
                born_.emplace_back(ref, t);
                ++result.projectiles;
                continue;
            }
            result.longestProjectile = std::max(result.longestProjectile, t - it->second);
        }
        std::erase_if(born_, [](const auto& b) { return !b.first; });
    }

private:
    std::vector<std::pair<eng::Ref<eng::GameObject>, double>> born_;
};

// A throwaway profile on a clock that stands still, unless a real profile is named: that one
// keeps real dates.
eng::Services MakeServices(const std::filesystem::path& assetRoot,
                           const std::filesystem::path& profileFile) {
    std::unique_ptr<eng::WallClock> clock;
    std::unique_ptr<eng::ProfileDatabase> db;
    if (profileFile.empty()) {
        clock = std::make_unique<eng::FakeWallClock>(*eng::DateTime::FromCivil(2026, 1, 1));
        db = eng::ProfileDatabase::OpenInMemory();
    } else {
        clock = std::make_unique<eng::SystemWallClock>();
        db = eng::ProfileDatabase::Open(profileFile);
    }
    eng::Services s = eng::Services::Make(std::move(clock), std::move(db), assetRoot);
    s.audio = std::make_unique<eng::NullAudioDevice>();
    return s;
}

}  // namespace

bool SetUpMatchRecords(const MatchSetup& setup) {
    GameManager::AssignHero(setup.player);
    switch (setup.mode) {
        case MatchSetup::Mode::Versus:
            GameManager::ChooseDifficultyVersus(setup.difficulty);
            GameManager::SetEnemyHeroVersusMode(setup.enemy);
            break;
        case MatchSetup::Mode::Story:
            // Also the story data's current level when it exists: the in-match panel shows only
            // the buttons a level introduced.
            StoryModeData::Play(setup.storyMap, setup.storyLevel);
            break;
        case MatchSetup::Mode::Training:
            GameManager::PlayTrainingMode();
            break;
    }
    return GameManager::playerCharacter && GameManager::playerStats && GameManager::enemyStats &&
           GameManager::enemyAI;
}

const char* EndingName(SimHud::Ending ending) {
    switch (ending) {
        case SimHud::Ending::Knockout:
            return "knockout";
        case SimHud::Ending::TimeUp:
            return "time";
        case SimHud::Ending::None:
            break;
    }
    return "none";
}

MatchResult RunMatch(const MatchSetup& setup, PlayerDriver& driver,
                     const std::filesystem::path& assetRoot,
                     const std::filesystem::path& profileFile) {
    MatchResult result;
    eng::Random::InitState(setup.seed);
    GameManager::ResetForTests();
    eng::World world(MakeServices(assetRoot, profileFile));
    GameManager::Bind(*world.GetServices().resources);
    BootProgress(world);
    if (!SetUpMatchRecords(setup)) {
        result.error = "the match's records could not be loaded (see the log)";
        GameManager::Unbind();
        return result;
    }

    SimHud* hud = nullptr;
    world.RegisterScene("GameScene", [&](eng::World& w) {
        BuildFightScene(w);
        hud = &w.CreateGameObject("GamePlayUI").AddComponent<SimHud>();
        hud->useClock = setup.mode != MatchSetup::Mode::Training;
        if (setup.clockSeconds > 0)
            hud->clockSeconds = setup.clockSeconds;
    });
    world.LoadScene("GameScene");
    world.Step(kStep);  // the scene comes in and every fighter wakes and starts
    auto* player = dynamic_cast<PlayerControls*>(GameManager::playerController.Get());
    const CharacterControls* enemy = GameManager::enemyController.Get();
    if (!hud || !player || !enemy) {
        result.error = "the fighters could not be built (see the log)";
        GameManager::Unbind();
        return result;
    }
    hud->GameStart();

    eng::InputAxes& axes = eng::Axes(world);
    const double limit = setup.mode == MatchSetup::Mode::Training
                             ? setup.trainingSeconds
                             : hud->clockSeconds + kGraceSeconds;
    const std::clock_t cpuStart = std::clock();
    SkillCounter playerSkills, enemySkills;
    ProjectileWatch projectiles;
    MatchLog log;
    double t = 0;
    while (!hud->Ended() && t < limit && !log.Stalled()) {
        driver.Tick(*player, *enemy, axes, t);
        world.Step(kStep);
        t += kStep;
        ++result.frames;
        playerSkills.Watch(*player, result.playerSkills);
        const CharacterControls* e = GameManager::enemyController.Get();
        if (e)
            enemySkills.Watch(*e, result.enemySkills);
        projectiles.Tick(world, t, result);
        log.Tick(result.frames, t, MatchLog::Fighter::Of(*player),
                 e ? std::optional(MatchLog::Fighter::Of(*e)) : std::nullopt);
    }
    result.cpuSeconds = static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;

    result.ending = hud->ending;
    result.playerWon = hud->playerWon;
    result.seconds = hud->Ended() ? hud->endedAt : t;
    result.player = hud->player;
    result.enemy = hud->enemy;
    result.hash = log.Hash();
    result.playerHealth = player->currentCharacterHealth;
    result.playerMana = player->currentCharacterMana;
    result.enemyHealth = enemy->currentCharacterHealth;
    result.enemyMana = enemy->currentCharacterMana;
    result.ok = (hud->Ended() || setup.mode == MatchSetup::Mode::Training) && !log.Stalled();
    if (log.Stalled()) {
        result.error =
            fmt::format("stuck: both fighters stood unchanged for {:.0f} s from {:.1f} s",
                        MatchLog::kStallSeconds, t - MatchLog::kStallSeconds);
    } else if (!result.ok) {
        result.error = "the match neither ended by knockout nor by the clock (stuck)";
    }
    if (result.longestProjectile > kProjectileLifeLimit) {
        result.ok = false;
        result.error =
            fmt::format("a projectile stayed {:.1f} s, past its bounds", result.longestProjectile);
    }
    GameManager::Unbind();
    return result;
}
