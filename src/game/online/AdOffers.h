// AdOffers: the two calls the game's screens use for advertising — a rewarded video offered the
// same way everywhere, and an interstitial at a break of the match — whether or not the game has
// advertising at all.
#pragma once

#include <functional>
#include <string_view>

namespace eng {
class World;
}

namespace API::Ads {

// Placement names of the game's rewarded offers and interstitials.
inline constexpr std::string_view kPlacementX2RewardWin = "x2_reward_win";
inline constexpr std::string_view kPlacementX2Reward = "x2_reward";
inline constexpr std::string_view kPlacementRevive = "revive";
inline constexpr std::string_view kPlacementBoosted = "boosted";
inline constexpr std::string_view kPlacementWatchVideoAds = "watch_video_ads";
inline constexpr std::string_view kPlacementTrainingFreeTrial = "training_free_trial";
inline constexpr std::string_view kPlacementSpin = "SPIN";
inline constexpr std::string_view kPlacementPause = "pause";
inline constexpr std::string_view kPlacementTimeIsUp = "time_is_up";
inline constexpr std::string_view kPlacementEndGame = "end_game";

// A rewarded offer: the network check (offline: the no-internet message, `done(false)`), then
// whether a video is ready (no ad manager or none ready: the "Preparing video." message,
// `done(false)`), then the video with `placement`. `done(true)` only once the video played to its
// end; closed early or failing: `done(false)`. `done` runs exactly once, always after the call
// has returned (on the main loop, also while the game is paused); grant the reward in it, and
// guard with a Ref when the caller may be gone by then.
void WatchRewardedVideo(eng::World& world, std::string_view placement,
                        std::function<void(bool earned)> done);

// An interstitial at `placement` when the interval and a ready ad allow; `closed` runs exactly
// once afterwards, on the main loop. Without an ad manager it runs within the call.
void ShowInterstitial(std::string_view placement, std::function<void()> closed);

}  // namespace API::Ads
