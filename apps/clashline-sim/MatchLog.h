// MatchLog: what the simulator watches in each fighter frame by frame — a hash of every change of
// animation, place, health and mana, and how long both fighters have stood unchanged.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

class CharacterControls;

// Fed once per simulated frame by the match runner. Independent of whatever HUD or match flow
// runs the match.
class MatchLog {
public:
    // Both fighters alive and neither changing for this long: the match is stuck.
    static constexpr double kStallSeconds = 8;

    struct Fighter {
        std::string animation;
        float x = 0, y = 0;
        int health = 0, mana = 0;
        bool alive = true;
        bool operator==(const Fighter&) const = default;
        static Fighter Of(const CharacterControls& fighter);
    };

    // A side is empty while it has no fighter (a survival opponent between stages).
    void Tick(int frame, double seconds, const std::optional<Fighter>& player,
              const std::optional<Fighter>& enemy);

    // FNV-1a over the frame-stamped changes.
    std::uint64_t Hash() const { return hash_; }
    // The longest time both fighters lived and stood unchanged, in game seconds.
    double LongestStall() const { return longestStall_; }
    bool Stalled() const { return longestStall_ >= kStallSeconds; }

private:
    // True when the side changed since the last frame (and hashes the change).
    bool Watch(int frame, char side, const std::optional<Fighter>& now,
               std::optional<Fighter>& seen);
    void Record(const std::string& line);

    std::uint64_t hash_ = 1469598103934665603ull;
    std::optional<Fighter> player_, enemy_;
    double stillSince_ = 0;
    double longestStall_ = 0;
};
