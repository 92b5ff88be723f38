// GameManager: the static description of the next (or running) match — its mode and difficulty,
// both sides' records, the pre-fight boosts, and the live fighters and camera of the game scene.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "game/combat/CharacterInformation.h"
#include "game/combat/EnemyAI.h"
#include "game/combat/EnemyStats.h"
#include "game/combat/Hero.h"
#include "game/combat/PlayerStats.h"
#include "game/match/BoostType.h"
#include "game/match/GamePlayMode.h"
#include "game/match/SurvivalProgress.h"
#include "game/match/VersusDifficult.h"
#include "platform/engine/Ref.h"
#include "platform/resources/Resources.h"

class CameraController;   // the fight camera; stores itself in `camera` when created
class CharacterControls;  // a fighter; each side stores itself when it initialises

// No instance: the state lives for the whole run, survives every scene change and is never
// saved. Menus set a match up before loading the game scene; the fighters and the HUD read it
// when the scene starts. Main loop only.
//
// Records are loaded by path through the Resources given to Bind() and shared read-only. An
// operation whose record cannot be loaded (missing, invalid, or no Resources bound) logs an
// error and leaves that field empty (null): readers must expect null records.
class GameManager {
public:
    GameManager() = delete;

    // What a health or attack boost adds (a fraction of the base value).
    static constexpr float boostFraction = 0.3f;
    // Survival stages with their own records (Stage 1 .. Stage survivalStageRecordCount). A run
    // goes on past the last one with records made harder from the last stages' (see
    // PlaySurvivalMode).
    static constexpr int survivalStageRecordCount = 100;

    // The boosts waiting for the next match of one mode.
    struct ModeBoosts {
        float health = 0;  // fraction of extra health, 0 = none
        float attack = 0;  // fraction of extra attack, 0 = none
        bool fullMana = false;
    };

    static inline GamePlayMode gameMode = GamePlayMode::None;
    static inline VersusDifficult versusDifficulty = VersusDifficult::Normal;

    // Written by the pre-fight boost buttons, read and cleared by the player fighter at the start
    // of the next match of their mode (TakeBoosts); story boosts live with the story data.
    static inline float healthVersusModeBoost = 0;
    static inline float attackVersusModeBoost = 0;
    static inline bool fullManaVersusModeBoost = false;
    static inline float healthSurvivalModeBoost = 0;
    static inline float attackSurvivalModeBoost = 0;
    static inline bool fullManaSurvivalModeBoost = false;

    // Objects of the running game scene; they read null once their scene is gone and are
    // overwritten by the next scene's camera and fighters.
    static inline eng::Ref<CameraController> camera;
    static inline eng::Ref<CharacterControls> playerController;
    static inline eng::Ref<CharacterControls> enemyController;

    // The player's side. Initially the records of Gomu.
    static inline std::shared_ptr<const CharacterInformation> playerCharacter;
    static inline std::shared_ptr<const PlayerStats> playerStats;
    static inline Hero playerPlayingHero = Hero::Gomu;

    // The opponent's side. Initially the test opponent with the AI of story map 1, level 1.
    // enemyStats->character is resolved whenever enemyStats is set.
    static inline std::shared_ptr<const EnemyStats> enemyStats;
    static inline std::shared_ptr<const EnemyAI> enemyAI;
    static inline Hero enemyPlayingHero = Hero::Gomu;

    // Where records come from; the game's boot binds the World's Resources, tests their own.
    // Bind also loads the initial records into every record field still empty. `resources` must
    // outlive the binding: call Unbind() (or ResetForTests()) before it goes.
    static void Bind(eng::Resources& resources);
    static void Unbind();
    static bool IsBound();

    // The survival data, or null (the default). Not owned; must outlive the binding. Without it
    // the survival operations keep the stage in memory here and spend no chance (warned).
    static void SetSurvivalProgress(SurvivalProgress* progress);

    // Match setup (the table below is what each one changes; nothing else is touched).
    //   AssignHero(hero): player records of `hero`, playerPlayingHero = hero.
    static void AssignHero(Hero hero);
    //   AssignEnemy(stats, ai): enemyStats and enemyAI from those paths.
    static void AssignEnemy(std::string_view statsPath, std::string_view aiPath);
    //   PlayStoryMode(map, level): mode Story, the opponent of that level (both counted from 1).
    static void PlayStoryMode(int map, int level);
    //   ChooseDifficultyVersus(d): mode Versus, versusDifficulty = d, enemyAI of d only.
    static void ChooseDifficultyVersus(VersusDifficult currentVersusDifficult);
    //   SetEnemyHeroVersusMode(hero): enemyStats of `hero` only, enemyPlayingHero = hero.
    static void SetEnemyHeroVersusMode(Hero hero);
    //   PlayTrainingMode(): mode Trainning, the training opponent; the player keeps the hero.
    static void PlayTrainingMode();
    //   PlayTutorial(): mode Tutorial, the player as GomuSS with the tutorial stats (its
    //   playerPlayingHero unchanged), the tutorial opponent.
    static void PlayTutorial();
    //   PlayFirstBattle(): mode FirstBattle, AssignHero(GomuSS), the first-battle opponent.
    static void PlayFirstBattle();
    //   PlaySurvivalMode(): mode Survival, the opponent of the current survival stage. Up to
    //   survivalStageRecordCount that stage's records; beyond, the look of one of the last ten
    //   stages in turn with the last stage's numbers raised by 4 % per stage past it (up to
    //   three times) and its behaviour quicker and keener, so every stage number loads.
    static void PlaySurvivalMode();
    //   BeginSurvivalMode(): spend one chance (never below 0), stage 1, then PlaySurvivalMode.
    static void BeginSurvivalMode();
    //   SurvivalNextStage(): stage + 1, then PlaySurvivalMode.
    static void SurvivalNextStage();
    // The stage of the running survival run, from 1 (the survival data's, or the one kept here).
    static int SurvivalStage();

    // Boosts of one mode (Versus or Survival; other modes have none here). BuyBoost writes
    // boostFraction or the full-mana flag; TakeBoosts returns that mode's boosts and clears them,
    // and returns none, changing nothing, for any other mode.
    static bool IsBoostBought(GamePlayMode mode, BoostType type);
    static void BuyBoost(GamePlayMode mode, BoostType type);
    static ModeBoosts TakeBoosts(GamePlayMode mode);

    // Record paths, completed by plain concatenation: heroes and difficulties by enumerator
    // name, numbers in decimal with no leading zeros ("Enemy/AI/Story Mode/Map 1/Level 10").
    static std::string PlayerCharacterPath(Hero hero);
    static std::string PlayerStatsPath(Hero hero);
    static std::string StoryModeStatsPath(int map, int level);
    static std::string StoryModeAIPath(int map, int level);
    static std::string VersusModeStatsPath(Hero hero);
    static std::string VersusModeAIPath(VersusDifficult difficulty);
    static std::string SurvivalStatsPath(int stage);
    static std::string SurvivalAIPath(int stage);

    // Back to the state before first use: every field at its initial value but the records
    // empty, no Resources and no survival data bound.
    static void ResetForTests();
};
