// ModeLinks: where the game modes' data and panels find the operations of other subsystems —
// quest progress, rewarded videos, the roster, balances and the versus reward counts — one hook
// each, any of which may be absent.
#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "game/combat/Hero.h"
#include "game/match/VersusDifficult.h"

namespace eng {
class World;
}

// One process-wide set, filled by the game's boot (tests fill it with fakes and Reset() it after).
// Hooks look their target up when they run and never capture an object. An absent hook is a
// warning ("Modes: <operation> is not linked; skipped") and the documented fallback applies.
// Main loop only.
struct ModeLinks {
    // Quest progress by quest name ("DAILY_PLAY_SURVIVAL_MODE_ONE_TIMES"). Absent: not reported.
    std::function<void(std::string_view quest, int progress)> reportQuest;
    // The whole rewarded-video offer: network check, video ready, the video with `placement`
    // (may be empty); `done(true)` only when the video completed. A failure shows its own
    // message. Absent: the game's ad offers (API::Ads::WatchRewardedVideo) in `world`.
    std::function<void(std::string_view placement, std::function<void(bool completed)> done)>
        watchRewardedVideo;
    // The roster: owned (bought) and available (owned or on trial). Absent: only Gomu is owned.
    std::function<bool(Hero)> isHeroOwned;
    std::function<bool(Hero)> isHeroAvailable;
    // Posts a survival run's score to the leaderboard; `done(true)` once stored. Absent: the
    // score cannot be posted (the caller's failure path).
    std::function<void(int score, std::function<void(bool posted)> done)> postSurvivalScore;
    // Paid wins of a difficulty still left today. Absent: the full daily count.
    std::function<int(VersusDifficult)> versusRewardRemain;

    static ModeLinks& Get();
    static void Reset();
    static void Unlinked(std::string_view operation);

    // The hooks with their fallbacks.
    static void ReportQuest(std::string_view quest, int progress = 1);
    static void WatchRewardedVideo(eng::World& world, std::string_view placement,
                                   std::function<void(bool completed)> done);
    static bool IsHeroOwned(Hero hero);
    static bool IsHeroAvailable(Hero hero);
    static int VersusRewardRemain(VersusDifficult difficulty);
};
