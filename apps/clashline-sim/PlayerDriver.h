// PlayerDriver: what moves the player's fighter in a simulated match — a bot or an input script,
// both limited to the player's button operations and the joystick axis, as a person would be.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/random/Random.h"

class PlayerControls;
class CharacterControls;
namespace eng {
class InputAxes;
}

class PlayerDriver {
public:
    virtual ~PlayerDriver() = default;
    // Called once per frame after the fight started; `t` is game seconds since then.
    virtual void Tick(PlayerControls& player, const CharacterControls& opponent,
                      eng::InputAxes& axes, double t) = 0;
};

// A rule-based player. `skill` in [0, 1]: how often it guards against a swing, how patiently it
// spaces itself and spends its mana (0 is a careless button-masher). Its choices come from its own
// stream, so they never shift the match's random sequence.
class PlayerBot final : public PlayerDriver {
public:
    // The bot of the simulator's match `matchSeed`: the command line and the sweep play the same.
    static std::uint64_t SeedFor(std::uint64_t matchSeed) { return matchSeed * 7919 + 17; }

    PlayerBot(std::uint64_t seed, float skill) : rng_(seed), skill_(skill) {}
    void Tick(PlayerControls& player, const CharacterControls& opponent, eng::InputAxes& axes,
              double t) override;

private:
    eng::RandomGenerator rng_;
    float skill_;
    double nextThink_ = 0;
    double releaseDefendAt_ = -1;
    double releaseChargeAt_ = -1;
};

// A timeline of inputs: {"t": seconds, "axis": -1..1} or {"t": s, "press": "attack" | "surf" |
// "skill1" | "skill2" | "skill3" | "transform"} or {"t": s, "down"/"up": "block" | "charge"}.
class InputScript final : public PlayerDriver {
public:
    struct Step {
        double t = 0;
        std::string kind;  // axis, press, down, up
        std::string what;
        float value = 0;
    };
    // Null (and a logged error naming the file and entry) for a file that is missing or wrong.
    static std::unique_ptr<InputScript> Load(const std::filesystem::path& file);
    static std::unique_ptr<InputScript> Parse(const std::string& json, const std::string& source);

    void Tick(PlayerControls& player, const CharacterControls& opponent, eng::InputAxes& axes,
              double t) override;

private:
    std::vector<Step> steps_;
    std::size_t next_ = 0;
};
