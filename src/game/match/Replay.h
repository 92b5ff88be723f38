// Replay: one match as the player played it — the set-up, where the random stream and the clocks
// stood at the start, what the player did step by step, and how it ended — and its compact binary
// form (docs/architecture.md, "Replays").
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/combat/Hero.h"
#include "game/match/GamePlayMode.h"
#include "game/match/VersusDifficult.h"
#include "platform/engine/Time.h"

namespace eng {
class Resources;
}

// What reaches a match from outside it, each at the start of a fixed step.
enum class ReplayEvent : std::uint8_t {
    // The player fighter's button operations.
    Attack,
    Skill1,
    Skill2,
    Skill3,
    Surf,
    Transform,
    DefendDown,
    DefendUp,
    ChargeDown,
    ChargeUp,
    // The game's speed as the step began (pauses, ads standing the game still); carries a value.
    TimeScale,
    // Taps on the match's own popups.
    InstructionTap,
    TutorialTap,
    ReviveAccepted,
    ReviveDeclined,
    Count_,
};

struct ReplaySetup {
    GamePlayMode mode = GamePlayMode::Versus;
    Hero player = Hero::Gomu;
    Hero enemy = Hero::Geta;  // versus
    VersusDifficult difficulty = VersusDifficult::Normal;
    int storyMap = 1;  // story, both from 1
    int storyLevel = 1;
    // The pre-fight boosts the player's fighter took at the start.
    float healthBoost = 0;
    float attackBoost = 0;
    bool fullManaBoost = false;
    float aspect = 16.0f / 9.0f;  // the fight camera's
    bool operator==(const ReplaySetup&) const = default;
};

// How the match ended: at its end popup (a knockout or time-up), or left before (home, replay).
struct ReplayResult {
    enum class Ending : std::uint8_t { Left, Knockout, TimeUp };
    Ending ending = Ending::Left;
    bool playerWon = false;
    int survivalStage = 0;  // survival: the stage the run ended on
    int score = 0;          // survival: the run's points
    int playerHealth = 0, playerMana = 0, enemyHealth = 0, enemyMana = 0;
    bool operator==(const ReplayResult&) const = default;
};

struct Replay {
    static constexpr std::uint16_t kFormatVersion = 1;
    // Larger files are no replay of ours (a 180 s run takes a few kilobytes).
    static constexpr std::size_t kMaxBytes = 4u << 20;

    struct Entry {
        int step = 0;  // from 0, the match's first step
        ReplayEvent event = ReplayEvent::Attack;
        float value = 0;  // TimeScale only
        bool operator==(const Entry&) const = default;
    };
    // `reads` successive reads of the walking axis gave `value`.
    struct AxisRun {
        float value = 0;
        std::uint32_t reads = 0;
        bool operator==(const AxisRun&) const = default;
    };

    // The game's simulation and records the match ran on (RecordsVersion).
    std::string recordsVersion;
    ReplaySetup setup;
    std::uint64_t randomState = 0;
    eng::Time::Clock clock;
    float timeScale = 1;
    int steps = 0;  // steps from the start to the end popup (or to leaving)
    ReplayResult result;
    std::vector<Entry> entries;  // in step order, as they happened within a step
    std::vector<AxisRun> axis;

    bool operator==(const Replay&) const = default;

    std::string Encode() const;
    // The replay, or nothing with `error` saying why: not a replay, another format version, a
    // field out of range, truncated or damaged (a checksum covers the whole file).
    static std::optional<Replay> Decode(std::string_view bytes, std::string& error);
    // The file's replay (read up to kMaxBytes), or nothing with `error` naming the file.
    static std::optional<Replay> Load(const std::string& file, std::string& error);
};

// Identifies the simulation a replay needs: a number raised whenever the code plays a match
// differently, and a digest of every record file under the asset root. Worked out once per root.
std::string RecordsVersion(const eng::Resources& resources);

// A short human line: "Versus, Gomu vs Geta (Normal)", "Survival, Kell", "Story 1-3, Gomu".
std::string DescribeSetup(const ReplaySetup& setup);
