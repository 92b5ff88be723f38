/*
 * Chooses and loads the records that describe the next match and holds them in static fields until
 * the fighters read them. Each mode operation sets the mode, turns its choice into record paths
 * and loads them through the bound Resources; a failed load leaves null instead of the previous
 * record. Survival also reads and writes a stage number, kept in the bound survival data or in a
 * local fallback, and past the last recorded stage it composes an opponent out of earlier records.
 * Boosts wait per mode until they are taken, which clears them.
 */
#include "game/match/GameManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <climits>
#include <cmath>

#include "game/combat/StaticStrings.h"
#include "platform/log/Log.h"

namespace {

using S = StaticStrings;

// Neither pointer is owned, and null means not bound.
eng::Resources* resources_ = nullptr;
SurvivalProgress* survival_ = nullptr;
// The run's stage while no survival data is bound.
int fallbackSurvivalStage_ = 1;

// Past the last stage record a run cycles through the looks of the last ten stages.
constexpr int kSurvivalLookCycle = 10;
// Growth reaches its cap 50 stages past the last record: 1 + 0.04 * 50 = 3, so health and damage
// stop rising at stage 150.
constexpr float kSurvivalGrowthPerStage = 0.04f;
constexpr float kSurvivalMaxGrowth = 3.0f;
// Behaviour past the last stage: waits shrink by 1 % per stage down to half; the keen chances
// close 1 % of their gap to 100 per stage, up to half of it.
constexpr float kSurvivalQuickeningPerStage = 0.01f;
// Also reached 50 stages past the last record (0.01 * 50 = 0.5). Being below 1, it keeps the
// shortened waits above zero.
constexpr float kSurvivalMaxQuickening = 0.5f;

// `what` names the record type for the log only; the path alone selects the record.
template <class T>
std::shared_ptr<const T> LoadRecord(std::string_view path, std::string_view what) {
    if (!resources_) {
        eng::Log::Error("GameManager: cannot load the {} record '{}': no Resources bound", what,
                        path);
        return nullptr;
    }
    return resources_->Load<T>(path);
}

// Kept apart from LoadRecord because enemy stats go through their own loader, which is handed the
// Resources as well as the path.
std::shared_ptr<const EnemyStats> LoadEnemyStats(std::string_view path) {
    if (!resources_) {
        eng::Log::Error("GameManager: cannot load the EnemyStats record '{}': no Resources bound",
                        path);
        return nullptr;
    }
    return EnemyStats::Load(*resources_, path);
}

// Stages count from 1, so a stored 0 or negative stage reads as 1.
int CurrentStage() {
    const int stage = survival_ ? survival_->CurrentSurvivalStage() : fallbackSurvivalStage_;
    return std::max(stage, 1);
}

void SetStage(int stage) {
    stage = std::max(stage, 1);
    if (survival_)
        survival_->SetCurrentSurvivalStage(stage);
    else
        fallbackSurvivalStage_ = stage;
}

void WarnNoSurvivalData(std::string_view operation) {
    eng::Log::Warning("GameManager: {} without survival data; the stage is kept here", operation);
}

// Multiplies in double and caps before the cast, since converting an out-of-range value to int is
// undefined. 1,000,000,000 at factor 3 gives INT_MAX, and fractions are cut off. Only the upper
// end is capped.
int Scaled(int value, float factor) {
    return static_cast<int>(std::min(static_cast<double>(value) * factor, double{INT_MAX}));
}

// Closes `share` of the gap to 100, so a percentage never passes 100 while share stays within 0 to
// 1: chance 60 with share 0.1 becomes 64.
float Keener(float chance, float share) {
    return chance + (100.0f - chance) * share;
}

// The opponent of a stage past the last record: the look (hero, skin, avatar) of one of the
// last ten stages in turn, the numbers of the last stage raised, its behaviour quickened. Null
// (logged) when a record it stands on is missing.
void AssignSurvivalBeyondLast(int stage) {
    constexpr int last = GameManager::survivalStageRecordCount;
    const int over = stage - last;
    // Cycles through stages 91 to 100: stage 101 (over = 1) looks like 91, stage 110 like 100, and
    // stage 111 starts again at 91.
    const int lookStage = last - kSurvivalLookCycle + 1 + (over - 1) % kSurvivalLookCycle;
    const auto look = LoadEnemyStats(GameManager::SurvivalStatsPath(lookStage));
    const auto lastStats = LoadEnemyStats(GameManager::SurvivalStatsPath(last));
    const auto lastAI = LoadRecord<EnemyAI>(GameManager::SurvivalAIPath(last), "EnemyAI");
    // All or nothing: both fields are cleared together, so the opponent of the previous stage is
    // not left in place or paired with a new AI.
    if (!look || !lastStats || !lastAI) {
        eng::Log::Error("GameManager: survival stage {} stands on stages {} and {}, which failed",
                        stage, lookStage, last);
        GameManager::enemyStats = nullptr;
        GameManager::enemyAI = nullptr;
        return;
    }

    // At stage 125, over is 25 and growth is 2, so a last-stage health of 1000 becomes 2000.
    const float growth =
        std::min(1.0f + kSurvivalGrowthPerStage * static_cast<float>(over), kSurvivalMaxGrowth);
    // Works on a copy because Resources shares one record per path. Fields not overwritten below
    // keep the look stage's values.
    auto stats = std::make_shared<EnemyStats>(*look);
    stats->health = Scaled(lastStats->health, growth);
    stats->attackDamage = Scaled(lastStats->attackDamage, growth);
    for (std::size_t i = 0; i < stats->skillDamage.size(); ++i)
        stats->skillDamage[i] = Scaled(lastStats->skillDamage[i], growth);
    // Not multiplied by growth; the higher of the two rates is taken.
    stats->critRate = std::max(look->critRate, lastStats->critRate);
    // The look's own mana covers its hero's skill costs; keep at least that.
    stats->mana = std::max(look->mana, lastStats->mana);
    GameManager::enemyStats = std::move(stats);

    const float quickening =
        std::min(kSurvivalQuickeningPerStage * static_cast<float>(over), kSurvivalMaxQuickening);
    // The behaviour starts from the last stage's AI, not the look stage's. At stage 120 quickening
    // is 0.2: a wait of 1 becomes 0.8 and a chance of 50 becomes 60.
    auto ai = std::make_shared<EnemyAI>(*lastAI);
    ai->decisionTimeAfterAttack *= 1.0f - quickening;
    ai->decisionTimeAfterBeingAttacked *= 1.0f - quickening;
    ai->counterAttackChance = Keener(ai->counterAttackChance, quickening);
    ai->surfChance = Keener(ai->surfChance, quickening);
    ai->useSkillChance = Keener(ai->useSkillChance, quickening);
    ai->escapeFromBuffManaChance = Keener(ai->escapeFromBuffManaChance, quickening);
    ai->defendChance = Keener(ai->defendChance, quickening);
    ai->defendSkillChance = Keener(ai->defendSkillChance, quickening);
    // The one chance that shrinks instead of growing, by the same share as the waits.
    ai->goBackBehindChance *= 1.0f - quickening;
    GameManager::enemyAI = std::move(ai);
}

}  // namespace

// Only empty fields are filled, so binding again does not replace a match that has already been
// set up.
void GameManager::Bind(eng::Resources& resources) {
    resources_ = &resources;
    if (!playerCharacter)
        playerCharacter = LoadRecord<CharacterInformation>(PlayerCharacterPath(Hero::Gomu),
                                                           "CharacterInformation");
    if (!playerStats)
        playerStats = LoadRecord<PlayerStats>(PlayerStatsPath(Hero::Gomu), "PlayerStats");
    if (!enemyStats)
        enemyStats = LoadEnemyStats(S::testPath);
    if (!enemyAI)
        enemyAI = LoadRecord<EnemyAI>(StoryModeAIPath(1, 1), "EnemyAI");
}

// Records already loaded stay in their fields through their shared pointers; only further loads
// fail until the next Bind.
void GameManager::Unbind() {
    resources_ = nullptr;
}

bool GameManager::IsBound() {
    return resources_ != nullptr;
}

// The stage is not carried over: switching between bound data and the fallback continues from
// whatever number the other one holds.
void GameManager::SetSurvivalProgress(SurvivalProgress* progress) {
    survival_ = progress;
}

void GameManager::AssignHero(Hero hero) {
    // The roster loads its entries from these same paths, and Resources shares one record per
    // path, so these are the roster's records.
    playerCharacter =
        LoadRecord<CharacterInformation>(PlayerCharacterPath(hero), "CharacterInformation");
    playerStats = LoadRecord<PlayerStats>(PlayerStatsPath(hero), "PlayerStats");
    playerPlayingHero = hero;
}

// The two loads are independent, so one field can be null while the other is set.
void GameManager::AssignEnemy(std::string_view statsPath, std::string_view aiPath) {
    enemyStats = LoadEnemyStats(statsPath);
    enemyAI = LoadRecord<EnemyAI>(aiPath, "EnemyAI");
}

void GameManager::PlayStoryMode(int map, int level) {
    gameMode = GamePlayMode::Story;
    AssignEnemy(StoryModeStatsPath(map, level), StoryModeAIPath(map, level));
}

// Leaves enemyStats alone; SetEnemyHeroVersusMode supplies them. The two write different fields,
// so either order works.
void GameManager::ChooseDifficultyVersus(VersusDifficult currentVersusDifficult) {
    gameMode = GamePlayMode::Versus;
    versusDifficulty = currentVersusDifficult;
    enemyAI = LoadRecord<EnemyAI>(VersusModeAIPath(currentVersusDifficult), "EnemyAI");
}

void GameManager::SetEnemyHeroVersusMode(Hero hero) {
    enemyStats = LoadEnemyStats(VersusModeStatsPath(hero));
    enemyPlayingHero = hero;
}

void GameManager::PlayTrainingMode() {
    gameMode = GamePlayMode::Trainning;
    AssignEnemy(S::enemyStatsTrainingModePath, S::enemyAITrainingModePath);
}

// Does not use AssignHero, which would load the hero's regular stats and overwrite
// playerPlayingHero.
void GameManager::PlayTutorial() {
    gameMode = GamePlayMode::Tutorial;
    playerCharacter =
        LoadRecord<CharacterInformation>(PlayerCharacterPath(Hero::GomuSS), "CharacterInformation");
    playerStats = LoadRecord<PlayerStats>(S::playerStatsTutorialPath, "PlayerStats");
    AssignEnemy(S::enemyStatsTutorialPath, S::enemyAITutorialPath);
}

void GameManager::PlayFirstBattle() {
    gameMode = GamePlayMode::FirstBattle;
    AssignHero(Hero::GomuSS);
    AssignEnemy(S::enemyStatsFirstBattle, S::enemyAIFirstBattle);
}

// Derives everything from the stored stage without changing it, so calling it again sets up the
// same opponent. Stage 100 still has its own records; 101 is the first composed one.
void GameManager::PlaySurvivalMode() {
    gameMode = GamePlayMode::Survival;
    const int stage = CurrentStage();
    if (stage <= survivalStageRecordCount)
        AssignEnemy(SurvivalStatsPath(stage), SurvivalAIPath(stage));
    else
        AssignSurvivalBeyondLast(stage);
}

void GameManager::BeginSurvivalMode() {
    if (survival_) {
        survival_->SetSurvivalChanceUseRemain(
            std::max(survival_->SurvivalChanceUseRemain() - 1, 0));
    } else {
        WarnNoSurvivalData("BeginSurvivalMode");
    }
    // The stage must be reset first, because PlaySurvivalMode reads it to pick the opponent.
    SetStage(1);
    PlaySurvivalMode();
}

int GameManager::SurvivalStage() {
    return CurrentStage();
}

void GameManager::SurvivalNextStage() {
    if (!survival_)
        WarnNoSurvivalData("SurvivalNextStage");
    const int stage = CurrentStage();
    // Stays at INT_MAX, since adding 1 there would overflow a signed int.
    SetStage(stage == INT_MAX ? stage : stage + 1);
    PlaySurvivalMode();
}

bool GameManager::IsBoostBought(GamePlayMode mode, BoostType type) {
    const bool versus = mode == GamePlayMode::Versus;
    if (!versus && mode != GamePlayMode::Survival)
        return false;
    switch (type) {
        case BoostType::Health:
            return (versus ? healthVersusModeBoost : healthSurvivalModeBoost) > 0;
        case BoostType::Attack:
            return (versus ? attackVersusModeBoost : attackSurvivalModeBoost) > 0;
        case BoostType::Sayan:
            return versus ? fullManaVersusModeBoost : fullManaSurvivalModeBoost;
    }
    return false;
}

// Assigns instead of adding, so buying the same boost twice still leaves 0.3. Each conditional
// picks the field itself, which is then written.
void GameManager::BuyBoost(GamePlayMode mode, BoostType type) {
    const bool versus = mode == GamePlayMode::Versus;
    if (!versus && mode != GamePlayMode::Survival) {
        eng::Log::Warning("GameManager: no {} boost is kept for mode {}", ToString(type),
                          ToString(mode));
        return;
    }
    switch (type) {
        case BoostType::Health:
            (versus ? healthVersusModeBoost : healthSurvivalModeBoost) = boostFraction;
            break;
        case BoostType::Attack:
            (versus ? attackVersusModeBoost : attackSurvivalModeBoost) = boostFraction;
            break;
        case BoostType::Sayan:
            (versus ? fullManaVersusModeBoost : fullManaSurvivalModeBoost) = true;
            break;
    }
}

// A second call for the same mode returns no boosts, so the caller must keep the result. The other
// mode's boosts stay untouched.
GameManager::ModeBoosts GameManager::TakeBoosts(GamePlayMode mode) {
    ModeBoosts taken;
    if (mode == GamePlayMode::Versus) {
        // The values follow the declaration order of ModeBoosts: health, attack, fullMana.
        taken = {healthVersusModeBoost, attackVersusModeBoost, fullManaVersusModeBoost};
        healthVersusModeBoost = 0;
        attackVersusModeBoost = 0;
        fullManaVersusModeBoost = false;
    } else if (mode == GamePlayMode::Survival) {
        taken = {healthSurvivalModeBoost, attackSurvivalModeBoost, fullManaSurvivalModeBoost};
        healthSurvivalModeBoost = 0;
        attackSurvivalModeBoost = 0;
        fullManaSurvivalModeBoost = false;
    }
    return taken;
}

std::string GameManager::PlayerCharacterPath(Hero hero) {
    return fmt::format("{}{}", S::playerCharacterPath, ToString(hero));
}

std::string GameManager::PlayerStatsPath(Hero hero) {
    return fmt::format("{}{}", S::playerStatsPath, ToString(hero));
}

// No separators are added here; spaces and slashes have to come from the constants. The numbers
// are not range-checked.
std::string GameManager::StoryModeStatsPath(int map, int level) {
    return fmt::format("{}{}{}{}{}", S::enemyStatsStoryModePath, S::mapPath, map, S::levelPath,
                       level);
}

std::string GameManager::StoryModeAIPath(int map, int level) {
    return fmt::format("{}{}{}{}{}", S::enemyAIStoryModePath, S::mapPath, map, S::levelPath, level);
}

std::string GameManager::VersusModeStatsPath(Hero hero) {
    return fmt::format("{}{}", S::enemyStatsVersusModePath, ToString(hero));
}

std::string GameManager::VersusModeAIPath(VersusDifficult difficulty) {
    return fmt::format("{}{}", S::enemyAIVersusModePath, ToString(difficulty));
}

// Takes any number, but only stages 1 to survivalStageRecordCount have records, so callers choose
// within that range.
std::string GameManager::SurvivalStatsPath(int stage) {
    return fmt::format("{}{}", S::enemySurvivalStatsPath, stage);
}

std::string GameManager::SurvivalAIPath(int stage) {
    return fmt::format("{}{}", S::enemySurvivalAIPath, stage);
}

// A static field added to this class, or to the file's own state, needs a line here too, or its
// value carries over from one test to the next.
void GameManager::ResetForTests() {
    gameMode = GamePlayMode::None;
    versusDifficulty = VersusDifficult::Normal;
    healthVersusModeBoost = 0;
    attackVersusModeBoost = 0;
    fullManaVersusModeBoost = false;
    healthSurvivalModeBoost = 0;
    attackSurvivalModeBoost = 0;
    fullManaSurvivalModeBoost = false;
    camera.Reset();
    playerController.Reset();
    enemyController.Reset();
    playerCharacter = nullptr;
    playerStats = nullptr;
    playerPlayingHero = Hero::Gomu;
    enemyStats = nullptr;
    enemyAI = nullptr;
    enemyPlayingHero = Hero::Gomu;
    resources_ = nullptr;
    survival_ = nullptr;
    fallbackSurvivalStage_ = 1;
}
