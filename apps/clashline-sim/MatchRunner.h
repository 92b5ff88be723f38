// MatchRunner: plays one whole match headless at full speed, on the same code as the game scene —
// intro, clock, knockout or time-up, end popup and its claim — and reports how it went.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "MatchRecorder.h"
#include "SimServices.h"
#include "game/combat/Hero.h"
#include "game/match/GameUIController.h"
#include "game/match/Replay.h"
#include "game/match/VersusDifficult.h"

class PlayerDriver;

struct MatchSetup {
    enum class Mode { Versus, Story, Training, Survival };
    Mode mode = Mode::Versus;
    Hero player = Hero::Gomu;
    Hero enemy = Hero::Geta;  // versus only
    VersusDifficult difficulty = VersusDifficult::Normal;
    int storyMap = 1;  // story only, both counted from 1 as the story panel shows them
    int storyLevel = 1;
    std::uint64_t seed = 1;
    double trainingSeconds = 60;  // training has no clock and no death: it stops here
    int clockSeconds = 0;         // the match clock; 0: the game's own (210 s)
    // Absent: no advertising service (no interstitials, no videos). Scripted: every ad shows at
    // once and every video is watched to its end, so rewards double and a story player revives.
    enum class Ads { Absent, Scripted };
    Ads ads = Ads::Absent;
    // Keep the match's replay in MatchResult::replay.
    bool record = false;
};

struct MatchResult {
    bool ok = false;    // false: the match could not be set up, or got stuck (see error)
    std::string error;  // why it failed
    GameUIController::Ending ending = GameUIController::Ending::None;
    bool playerWon = false;
    std::string popup;       // the end popup that opened ("GamePlay/WinPopup", ...), empty if none
    int stars = 0;           // of a win
    int gold = 0, ruby = 0;  // paid by the win popup's claim
    bool revived = false;    // a story player took the revive offer
    double seconds = 0;      // game seconds from the fight's start to its end
    int frames = 0;
    double cpuSeconds = 0;
    int playerHealth = 0, playerMana = 0, enemyHealth = 0, enemyMana = 0;
    MatchRecorder::Side player, enemy;
    int playerSkills = 0, enemySkills = 0;  // skills started (the transformation not counted)
    int projectiles = 0;                    // projectiles made in the match
    double longestProjectile = 0;           // game seconds the longest-lived one stayed
    std::uint64_t hash = 0;
    std::optional<Replay> replay;              // MatchSetup::record
    int survivalStage = 0, survivalScore = 0;  // survival: where the run ended, its points
};

// Sets up GameManager's records for the match (mode, heroes, difficulty or story level); false
// when a record is missing (each failure logged). GameManager must be bound to the resources.
// The game app starts its matches the same way.
bool SetUpMatchRecords(const MatchSetup& setup);

// `profileFile` empty: a throwaway in-memory profile on a fixed date; else that profile database,
// on the system clock.
MatchResult RunMatch(const MatchSetup& setup, PlayerDriver& driver,
                     const std::filesystem::path& assetRoot,
                     const std::filesystem::path& profileFile = {});

const char* EndingName(GameUIController::Ending ending);
