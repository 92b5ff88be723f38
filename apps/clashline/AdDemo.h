// AdDemo: starts an ad flow on request, to try the house ads before the menus offer them — a
// rewarded offer (F7 or --ad-demo rewarded), an interstitial (F8 or --ad-demo interstitial), the
// banner (--ad-demo banner).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace eng {
class World;
}

enum class AdDemoKind { Rewarded, Interstitial, Banner };

// "rewarded", "interstitial", "banner"; nothing for anything else.
std::optional<AdDemoKind> ParseAdDemo(std::string_view text);

// The reward offer goes through the game's one rewarded-video call and confirms the outcome with
// a toast; the interstitial uses the "pause" placement.
void StartAdDemo(eng::World& world, AdDemoKind kind);

// A demo asked for at start: run once the match is under way and no other ad is on screen.
class PendingAdDemo {
public:
    static constexpr int kAfterFrames = 30;

    explicit PendingAdDemo(std::optional<AdDemoKind> kind) : kind_(kind) {}
    void Tick(eng::World& world);

private:
    std::optional<AdDemoKind> kind_;
    int frames_ = 0;
};
