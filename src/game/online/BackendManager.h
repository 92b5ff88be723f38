// BackendManager: the player's online account on the game server — device login at start, the
// account information, survival scores (queued while offline), the survival leaderboard, the
// ranking rewards the server assigns, linking a name and picture, push registration.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "game/match/LeaderboardEntry.h"
#include "game/ui/Singleton.h"

namespace eng {
class HttpClient;
struct HttpResponse;
}  // namespace eng

// What the game reads of the account.
struct UserAccountInfo {
    bool linked = false;  // a name and picture are linked to the account
    std::string displayName;
    std::string avatarUrl;
};

// One instance for the whole run, on the World's HttpClient (none: every request fails, logged).
// Completions run on the main loop, never inside the call that asked (except without a client).
// The device's id and secret are made once and kept in the preference store; the unpaid ranking
// rewards and a survival score not yet posted live in the save store.
class BackendManager : public Singleton<BackendManager> {
public:
    using BoolDone = std::function<void(bool)>;
    using ListDone = std::function<void(std::optional<Leaderboard>)>;

    std::string statisticName = "SurvivalModeHighscore";
    std::string secondStatisticName = "SurvivalScore";
    std::string updateDataFunctionName = "UpdateSurvivalModeHighscore";
    std::string updateRewardStatisticFunctionName = "UpdateSurvivalScore";
    static constexpr std::string_view goldRankingRewardKey = "GoldRankingReward";
    static constexpr std::string_view gemRankingRewardKey = "GemRankingReward";
    // A survival score made while the server could not be reached; absent: none.
    static constexpr std::string_view pendingScoreKey = "PendingSurvivalScore";
    static constexpr std::string_view deviceIdKey = "BackendDeviceId";
    static constexpr std::string_view deviceSecretKey = "BackendDeviceSecret";
    // The name and picture a link gives the account (preference store); no name: "Player" and
    // the first characters of the player id.
    static constexpr std::string_view linkNameKey = "LinkDisplayName";
    static constexpr std::string_view linkAvatarKey = "LinkAvatarUrl";
    // The replay of the queued score's run, on the profile's replay shelf.
    static constexpr std::string_view pendingReplayName = "pending-survival.clreplay";
    // How often a queued score is tried again while the server stays away (real seconds).
    static constexpr double retryPendingEvery = 30;

    void AccountLogin(BoolDone onComplete = {});
    void GetAccountInfo(BoolDone onComplete = {});
    // true once the server stored it. A score above 0 goes with the replay of the run that made
    // it (the last one recorded in this world, or the one queued with it), which the server plays
    // again. Offline (or logged out) a score above 0 is queued with its replay and posted when
    // the server is back; the best queued score wins.
    void UpdateSurvivalModeHighscore(int score, BoolDone onComplete = {});
    // The top entries (at most 100) with ties merged; none on failure.
    void GetFullLeaderboardData(ListDone onComplete);
    // The player's own entry; none on failure, empty before the first score.
    void GetLeaderboardAroundPlayerData(ListDone onComplete);
    // The two reads the survival panel opens with, chained: the top entries, then the player's
    // own. `onComplete(ok, top, own)`; either read failing: false with empty lists.
    using BoardsDone = std::function<void(bool ok, Leaderboard top, Leaderboard own)>;
    void GetSurvivalLeaderboards(BoardsDone onComplete);
    void SocialLogin(BoolDone onComplete = {});
    void SocialLogout(BoolDone onComplete = {});
    // A push token from the push service: registered once logged in.
    void OnPushToken(const std::string& token);

    int RankingRewardGold() const;
    void SetRankingRewardGold(int gold);
    int RankingRewardGem() const;
    void SetRankingRewardGem(int gem);
    std::optional<int> PendingScore() const;

    const std::optional<UserAccountInfo>& CurrentUserInfo() const { return currentUserInfo; }
    bool IsLoggedIn() const { return isLoggedIn; }
    const std::string& CurPlayerID() const { return curPlayerID; }

    // Tied values take the position of the first of them (100, 100, 90 → 0, 0, 2).
    static void MergeTies(Leaderboard& entries);

    // The hooks the home screen, the survival panels and the popups reach the account through.
    static void LinkHooks();

protected:
    void SingletonAwake() override;
    void Update() override;

private:
    using Answer = std::function<void(const eng::HttpResponse&)>;
    void Send(std::string path, std::string body, Answer answer);
    void InitData();
    void CheckRankingReward(const eng::HttpResponse& stats);
    void PostPending();
    void SetPending(std::optional<int> score);
    // Queues `score` unless a better one waits, with the replay of its run.
    void QueueScore(int score, const std::optional<std::string>& replay);
    // The encoded replay of the survival run that scored `score`, if this profile has it.
    std::optional<std::string> RunReplay(int score);
    void ReadLeaderboard(std::string path, std::string body, bool mergeTies, ListDone onComplete);
    void Refresh(const eng::HttpResponse& account, const BoolDone& onComplete);

    std::string pushToken;
    std::string curPlayerID;
    bool isLoggedIn = false;
    std::optional<UserAccountInfo> currentUserInfo;
    std::string sessionToken_;
    bool loggingIn_ = false;
    bool postingPending_ = false;
    double nextPendingTry_ = 0;
};
