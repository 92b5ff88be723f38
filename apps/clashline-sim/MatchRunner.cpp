#include "MatchRunner.h"

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "MatchLog.h"
#include "PlayerDriver.h"
#include "game/app/Instruction.h"
#include "game/combat/EnemyControls.h"
#include "game/combat/PlayerControls.h"
#include "game/combat/StaticStrings.h"
#include "game/match/GameManager.h"
#include "game/match/GamePlayCanvas.h"
#include "game/match/MatchTape.h"
#include "game/match/RevivalPopup.h"
#include "game/match/StoryModeData.h"
#include "game/match/SurvivalModeData.h"
#include "game/match/WinPopup.h"
#include "game/online/AdManager.h"
#include "game/progress/ProgressBoot.h"
#include "game/ui/PanelNames.h"
#include "game/ui/UICanvasManager.h"
#include "platform/audio/NullAudioDevice.h"
#include "platform/engine/Engine.h"
#include "platform/input/InputAxes.h"
#include "platform/random/Random.h"
#include "platform/services/ScriptedAds.h"
#include "platform/services/ScriptedReachability.h"
#include "platform/services/Services.h"
#include "platform/ui/Button.h"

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

// How long each projectile of the active scene has lived. Projectiles are made as roots under
// that name, so while no object has joined a scene the known ones are all there are: the walk
// over every object of the scene is only needed on the frames some arrived.
class ProjectileWatch {
    // A view, so the name test of every root is a length test first.
    static constexpr std::string_view kProjectileName = "Projectile";

public:
    void Tick(eng::World& world, double t, MatchResult& result) {
        const auto counts = [](const eng::GameObject& o) {
            return !o.transform().Parent() && std::string_view(o.name) == kProjectileName &&
                   !o.IsDestroying();
        };
        if (world.Arrivals() != arrivals_) {
            arrivals_ = world.Arrivals();
            world.ActiveScene().ForEachRoot([&](eng::GameObject* root) {
                if (!counts(*root))
                    return;
                const eng::Ref<eng::GameObject> ref(root);
                auto it = std::find_if(born_.begin(), born_.end(),
                                       [&](const auto& b) { return b.first == ref; });
                if (it == born_.end()) {
                    born_.emplace_back(ref, t);
                    ++result.projectiles;
                    return;
                }
                result.longestProjectile = std::max(result.longestProjectile, t - it->second);
            });
        } else {
            for (const auto& [ref, bornAt] : born_) {
                const eng::GameObject* o = ref.Get();
                if (o && counts(*o) && &o->GetScene() == &world.ActiveScene())
                    result.longestProjectile = std::max(result.longestProjectile, t - bornAt);
            }
        }
        std::erase_if(born_, [](const auto& b) { return !b.first; });
    }

private:
    std::vector<std::pair<eng::Ref<eng::GameObject>, double>> born_;
    std::uint64_t arrivals_ = ~std::uint64_t{0};
};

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
        case MatchSetup::Mode::Survival:
            GameManager::BeginSurvivalMode();
            break;
    }
    return GameManager::playerCharacter && GameManager::playerStats && GameManager::enemyStats &&
           GameManager::enemyAI;
}

const char* EndingName(GameUIController::Ending ending) {
    switch (ending) {
        case GameUIController::Ending::Knockout:
            return "knockout";
        case GameUIController::Ending::TimeUp:
            return "time";
        case GameUIController::Ending::None:
            break;
    }
    return "none";
}

namespace {

// The game's ad manager over a scripted ad kit that fills every request and whose videos are
// always watched to the end (the network always answers).
void AddScriptedAds(eng::World& world) {
    world.GetServices().ads = std::make_unique<eng::ScriptedAds>();
    world.GetServices().network = std::make_unique<eng::ScriptedReachability>();
    world.Instantiate(
        [](eng::GameObject& go) {
            auto& ads = go.AddComponent<API::Ads::AdManager>();
            ads.curSetting.SDK_KEY_MEDIATION = "scripted";
            ads.curSetting.IsRefocusShowAds = false;
            ads.needDontDestroy = true;  // the game scene replaces the one it is made in
        },
        "AdManager");
}

template <class T>
T* OpenPanel(std::string_view name) {
    UICanvasManager* manager = UICanvasManager::Ins();
    T* panel = manager ? manager->GetPanel<T>(name) : nullptr;
    return panel && panel->gameObject().ActiveInHierarchy() ? panel : nullptr;
}

// The player's answers to the popups that wait on one, each given once: the revive offer (taken
// when videos can be watched) and the win popup's claim (doubled when videos can be watched).
struct PopupAnswers {
    eng::Ref<RevivalPopup> revive;
    eng::Ref<WinPopup> win;

    void Tick(const MatchSetup& setup, MatchResult& result) {
        const bool videos = setup.ads == MatchSetup::Ads::Scripted;
        // A story level's instruction overlay: read and tapped away, as a player would.
        if (const GameUIController* hud = GameUIController::Ins()) {
            if (eng::GameObject* overlay = hud->instructionController.Get();
                overlay && overlay->ActiveInHierarchy()) {
                if (auto* instruction = overlay->GetComponent<Instruction>())
                    instruction->OnTap();
            }
        }
        if (RevivalPopup* r = OpenPanel<RevivalPopup>(PanelNames::REVIVAL_POPUP);
            r && !r->isAnimating && revive.Get() != r) {
            revive = r;
            result.revived = videos;
            if (videos)
                r->OnReviveClick();
            else
                r->OnNoThanksClick();
        }
        if (WinPopup* w = OpenPanel<WinPopup>(PanelNames::WIN_POPUP); w && win.Get() != w) {
            win = w;
            if (videos)
                w->OnClaimX2Click();
            else
                w->OnNoThanksClick();
        }
    }
    // The win popup's claim has been paid (the video's answer comes a few frames later).
    bool Settled() const {
        const WinPopup* w = win.Get();
        return !w || !w->noThanksButton || !w->noThanksButton->gameObject().ActiveSelf();
    }
};

}  // namespace

MatchResult RunMatch(const MatchSetup& setup, PlayerDriver& driver,
                     const std::filesystem::path& assetRoot,
                     const std::filesystem::path& profileFile) {
    MatchResult result;
    eng::Random::InitState(setup.seed);
    GameManager::ResetForTests();
    eng::World world(MakeSimServices(assetRoot, profileFile));
    GameManager::Bind(*world.GetServices().resources);
    BootProgress(world);
    if (!SetUpMatchRecords(setup)) {
        result.error = "the match's records could not be loaded (see the log)";
        GameManager::Unbind();
        return result;
    }
    if (setup.ads == MatchSetup::Ads::Scripted)
        AddScriptedAds(world);

    if (setup.record) {
        const eng::Resources* records = world.GetServices().resources.get();
        MatchTape::Of(world).RecordMatches([records] { return RecordsVersion(*records); },
                                           [&result](const Replay& r) { result.replay = r; });
    }
    MatchRecorder* recorder = nullptr;
    world.RegisterScene("GameScene", [&](eng::World& w) {
        GamePlayCanvas::Build(w);
        recorder = &w.CreateGameObject("MatchRecorder").AddComponent<MatchRecorder>();
    });
    world.LoadScene("GameScene");
    world.Step(kStep);  // the scene comes in and every fighter wakes and starts
    GamePlayCanvas* canvas = GamePlayCanvas::Ins();
    GameUIController* hud = canvas ? canvas->Panel() : nullptr;
    auto* player = dynamic_cast<PlayerControls*>(GameManager::playerController.Get());
    if (!hud || !recorder || !player || !GameManager::enemyController) {
        result.error = "the match could not be built (see the log)";
        GameManager::Unbind();
        return result;
    }
    if (setup.clockSeconds > 0)
        hud->time_ = setup.clockSeconds;

    eng::InputAxes& axes = eng::Axes(world);
    const int clock =
        setup.clockSeconds > 0 ? setup.clockSeconds : StaticStrings::timePerNormalMatch;
    const double limit =
        setup.mode == MatchSetup::Mode::Training ? setup.trainingSeconds : clock + kGraceSeconds;
    const std::clock_t cpuStart = std::clock();
    SkillCounter playerSkills, enemySkills;
    ProjectileWatch projectiles;
    MatchLog log;
    double t = 0;  // game seconds since the fight started
    double startedAt = -1;
    const int frameCap = static_cast<int>((limit + kGraceSeconds) / kStep);  // a stuck intro
    PopupAnswers answers;
    int settleFrames = 0;  // after the end popup opened, for its claim to be paid
    constexpr int kSettleFrameCap = 300;
    while ((hud->EndPopup().empty() || !answers.Settled()) && t < limit &&
           result.frames < frameCap && !log.Stalled() && settleFrames < kSettleFrameCap) {
        if (!hud->EndPopup().empty())
            ++settleFrames;
        const bool started = hud->IsGameStarted();
        if (started && startedAt < 0)
            startedAt = world.GetTime().GameTime();
        const CharacterControls* enemy = GameManager::enemyController.Get();
        if (started && enemy)
            driver.Tick(*player, *enemy, axes, t);
        world.Step(kStep);
        enemy = GameManager::enemyController.Get();  // a beaten survival opponent is gone
        ++result.frames;
        if (started && result.ending == GameUIController::Ending::None)
            t = world.GetTime().GameTime() - startedAt;
        if (hud->MatchEnding() != GameUIController::Ending::None &&
            result.ending == GameUIController::Ending::None) {
            result.ending = hud->MatchEnding();
            result.seconds = t;
        }
        if (result.ending != GameUIController::Ending::None)
            t += kStep;  // frozen game time (time-up) must not hold the loop for ever
        playerSkills.Watch(*player, result.playerSkills);
        if (enemy)
            enemySkills.Watch(*enemy, result.enemySkills);
        projectiles.Tick(world, t, result);
        if (started && result.ending == GameUIController::Ending::None) {
            log.Tick(result.frames, t, MatchLog::Fighter::Of(*player),
                     enemy ? std::optional(MatchLog::Fighter::Of(*enemy)) : std::nullopt);
        }
        answers.Tick(setup, result);
    }
    result.cpuSeconds = static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;

    result.popup = std::string(hud->EndPopup());
    result.playerWon = hud->PlayerWon() && result.ending != GameUIController::Ending::None;
    if (result.ending == GameUIController::Ending::None)
        result.seconds = t;
    if (const WinPopup* win = OpenPanel<WinPopup>(PanelNames::WIN_POPUP)) {
        result.stars = win->stars;
        result.gold = win->paidGold;
        result.ruby = win->paidRuby;
    }
    result.player = recorder->player;
    result.enemy = recorder->enemy;
    result.hash = log.Hash();
    if (setup.mode == MatchSetup::Mode::Survival) {
        result.survivalStage = GameManager::SurvivalStage();
        const float health = player->IsDead() ? 0.0f : player->HealthPercentage();
        result.survivalScore = SurvivalModeData::RunScore(result.survivalStage, health).Total();
    }
    result.playerHealth = player->currentCharacterHealth;
    result.playerMana = player->currentCharacterMana;
    if (const CharacterControls* enemy = GameManager::enemyController.Get()) {
        result.enemyHealth = enemy->currentCharacterHealth;
        result.enemyMana = enemy->currentCharacterMana;
    }
    result.ok =
        (!result.popup.empty() || setup.mode == MatchSetup::Mode::Training) && !log.Stalled();
    if (log.Stalled()) {
        result.error =
            fmt::format("stuck: both fighters stood unchanged for {:.0f} s from {:.1f} s",
                        MatchLog::kStallSeconds, t - MatchLog::kStallSeconds);
    } else if (!result.ok) {
        result.error = "the match never reached its end popup (stuck)";
    }
    if (setup.mode == MatchSetup::Mode::Training && !result.popup.empty()) {
        result.ok = false;
        result.error = "a training match ended by itself";
    }
    if (result.longestProjectile > kProjectileLifeLimit) {
        result.ok = false;
        result.error =
            fmt::format("a projectile stayed {:.1f} s, past its bounds", result.longestProjectile);
    }
    GameManager::Unbind();
    return result;
}
