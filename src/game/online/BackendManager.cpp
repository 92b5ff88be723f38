/*
 * Talks to the game server through JSON posts and turns the answers into account state,
 * leaderboards and rewards. Requests go through Send, which attaches the session token that
 * AccountLogin obtained and ends the session on a 401. A successful login then fetches the
 * statistics and the account, registers a waiting push token and posts the queued score. A
 * survival score that cannot be delivered is kept with its replay in local storage, and Update
 * keeps trying it. LinkHooks gives the user interface its way in without a direct dependency on
 * this class.
 */
#include "game/online/BackendManager.h"

#include <nlohmann/json.hpp>

#include <random>

#include "game/app/HomeManager.h"
#include "game/app/HomePanelController.h"
#include "game/match/MatchTape.h"
#include "game/match/ModeLinks.h"
#include "game/match/Replay.h"
#include "game/match/SurvivalModeData.h"
#include "game/match/SurvivalPanel.h"
#include "game/progress/GameDataManager.h"
#include "game/ui/UILinks.h"
#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/log/Log.h"
#include "platform/services/HttpClient.h"
#include "platform/store/Store.h"
#include "platform/text/Base64.h"

using nlohmann::json;

namespace {

// Writes two hex digits per byte, so 16 bytes give 32 characters. The high half goes first: 0xA7
// becomes "a7".
std::string RandomToken(int bytes) {
    std::random_device device;
    std::string out;
    static constexpr char kDigits[] = "0123456789abcdef";
    for (int i = 0; i < bytes; ++i) {
        const auto b = static_cast<unsigned>(device()) & 0xFF;
        out += kDigits[b >> 4];
        out += kDigits[b & 15];
    }
    return out;
}

// With exceptions off, a malformed body yields a discarded value for which is_object() is false.
// Callers must test that before they read any field.
json ParseBody(const eng::HttpResponse& r) {
    return json::parse(r.body, nullptr, false);
}

// The server's error report, for the log.
std::string ErrorReport(const eng::HttpResponse& r) {
    if (!r.Reached())
        return "the server could not be reached";
    const json body = ParseBody(r);
    if (body.is_object() && body.contains("error"))
        return fmt::format("{} {}: {}", r.status, body.value("error", ""),
                           body.value("message", ""));
    return fmt::format("HTTP {}", r.status);
}

// An empty "entries" array gives an empty board, while nullopt means that the answer was
// unreadable. Callers rely on the difference to tell "no score yet" from a failure.
std::optional<Leaderboard> ParseEntries(const eng::HttpResponse& r) {
    const json body = ParseBody(r);
    if (!body.is_object() || !body.contains("entries") || !body["entries"].is_array())
        return std::nullopt;
    Leaderboard out;
    for (const json& e : body["entries"]) {
        // One malformed entry rejects the whole board, so no list with gaps is shown. Missing
        // fields, by contrast, just take their defaults.
        if (!e.is_object())
            return std::nullopt;
        LeaderboardEntry entry;
        entry.position = e.value("position", 0);
        entry.playerId = e.value("playerId", "");
        entry.displayName = e.value("displayName", "");
        entry.score = e.value("value", 0);
        entry.avatarUrl = e.value("avatarUrl", "");
        entry.countryCode = e.value("country", "");
        out.push_back(std::move(entry));
    }
    return out;
}

}  // namespace

void BackendManager::SingletonAwake() {
    InitData();
}

void BackendManager::InitData() {
    isLoggedIn = false;
    AccountLogin();
}

void BackendManager::Update() {
    // A queued score goes out once the server answers again.
    const double now = GetWorld().GetTime().RealTime();
    if (now < nextPendingTry_ || postingPending_ || loggingIn_ || !PendingScore())
        return;
    // The next time is set before the attempt, so a silent server is asked from here once per
    // retryPendingEvery: a try at 100 s allows the next at 130 s. A login needs no post after it,
    // because its success handler calls PostPending itself.
    nextPendingTry_ = now + retryPendingEvery;
    if (isLoggedIn)
        PostPending();
    else
        AccountLogin();
}

void BackendManager::Send(std::string path, std::string body, Answer answer) {
    eng::HttpClient* http = GetWorld().GetServices().http.get();
    if (!http) {
        // Headless runs play offline by design: said once a request, not as a fault.
        eng::Log::Info("Backend: offline session (no game server); {} not sent", path);
        // The answer runs inside this call, with a response that was never reached. Callers must
        // therefore set their in-progress flags before Send, or the flag would be set after the
        // answer had cleared it.
        answer(eng::HttpResponse{});
        return;
    }
    // Answers capture a plain `this`, so they may run only while the manager exists. The reference
    // is checked when the response arrives; if the manager is gone, the answer is dropped and its
    // completion is not called.
    eng::Ref<BackendManager> self(this);
    http->Post({std::move(path), std::move(body), sessionToken_},
               [self, answer = std::move(answer)](const eng::HttpResponse& r) {
                   BackendManager* me = self.Get();
                   if (!me)
                       return;
                   // An expired session: the next survival visit logs in again.
                   if (r.status == 401 && me->isLoggedIn) {
                       eng::Log::Warning("Backend: the session has ended");
                       me->isLoggedIn = false;
                       me->sessionToken_.clear();
                   }
                   // Runs after the 401 handling, so the answer already sees isLoggedIn as false.
                   answer(r);
               });
}

void BackendManager::AccountLogin(BoolDone onComplete) {
    eng::PrefStore* prefs = GetWorld().GetServices().prefs.get();
    std::string device, secret;
    if (prefs) {
        device = prefs->GetString(deviceIdKey, "");
        secret = prefs->GetString(deviceSecretKey, "");
        // The id and the secret are one pair: if either is missing both are made anew, since an
        // old id with a new secret would not match.
        if (device.empty() || secret.empty()) {
            device = RandomToken(16);
            secret = RandomToken(16);
            prefs->SetString(deviceIdKey, device);
            prefs->SetString(deviceSecretKey, secret);
        }
    } else {
        eng::Log::Error("Backend: no preference store; this run logs in as a new device");
        device = RandomToken(16);
        secret = RandomToken(16);
    }
    // Set before Send, which can answer at once. The flag keeps Update and
    // UpdateSurvivalModeHighscore from starting a second login while this one is open.
    loggingIn_ = true;
    sessionToken_.clear();
    const json body{{"deviceId", device}, {"deviceSecret", secret}};
    Send("/v1/login", body.dump(), [this, onComplete](const eng::HttpResponse& r) {
        loggingIn_ = false;
        const json reply = ParseBody(r);
        if (!r.Ok() || !reply.is_object() || !reply.contains("sessionToken")) {
            // Unreachable is the everyday offline case (and no news in an offline session);
            // anything else is the server's fault.
            if (r.Reached())
                eng::Log::Error("Backend: login failed: {}", ErrorReport(r));
            else if (GetWorld().GetServices().http)
                eng::Log::Warning("Backend: login failed: {}", ErrorReport(r));
            if (onComplete)
                onComplete(false);
            return;
        }
        // The flag, player id and token must be in place before the requests below: Send copies
        // the token into each one, and OnPushToken and PostPending return early unless logged in.
        isLoggedIn = true;
        curPlayerID = reply.value("playerId", "");
        sessionToken_ = reply.value("sessionToken", "");
        Send("/v1/statistics", json{{"names", {secondStatisticName}}}.dump(),
             [this](const eng::HttpResponse& stats) { CheckRankingReward(stats); });
        GetAccountInfo(onComplete);
        if (!pushToken.empty())
            OnPushToken(pushToken);
        PostPending();
    });
}

void BackendManager::GetAccountInfo(BoolDone onComplete) {
    Send("/v1/account", "{}", [this, onComplete](const eng::HttpResponse& r) {
        if (!r.Ok()) {
            eng::Log::Error("Backend: account information failed: {}", ErrorReport(r));
            if (onComplete)
                onComplete(false);
            return;
        }
        Refresh(r, onComplete);
    });
}

// Replaces the whole account record, with absent fields read as unlinked or empty. An unreadable
// answer leaves the previous record as it was.
void BackendManager::Refresh(const eng::HttpResponse& account, const BoolDone& onComplete) {
    const json a = ParseBody(account);
    if (!a.is_object()) {
        eng::Log::Error("Backend: the account information is not readable");
        if (onComplete)
            onComplete(false);
        return;
    }
    currentUserInfo = UserAccountInfo{a.value("linked", false), a.value("displayName", ""),
                                      a.value("avatarUrl", "")};
    if (onComplete)
        onComplete(true);
}

void BackendManager::CheckRankingReward(const eng::HttpResponse& r) {
    const json body = ParseBody(r);
    if (!r.Ok() || !body.is_object() || !body["statistics"].is_array()) {
        eng::Log::Error("Backend: statistics failed: {}", ErrorReport(r));
        return;
    }
    const json reset{{"name", updateRewardStatisticFunctionName}, {"params", {{"Score", 0}}}};
    // A player without a value yet gets a zero posted, and there is nothing to pay.
    if (body["statistics"].empty()) {
        Send("/v1/function", reset.dump(), [](const eng::HttpResponse& done) {
            if (!done.Ok())
                eng::Log::Error("Backend: resetting the tier failed: {}", ErrorReport(done));
        });
        return;
    }
    // Login asks for a single statistic, so the first element is the tier. Zero or less means that
    // no reward is due.
    const int tier = body["statistics"][0].value("value", 0);
    if (tier <= 0)
        return;
    // Paid only once the server has confirmed the reset, so a tier is never paid twice.
    Send("/v1/function", reset.dump(), [this, tier](const eng::HttpResponse& done) {
        if (!done.Ok()) {
            eng::Log::Error("Backend: resetting tier {} failed: {}", tier, ErrorReport(done));
            return;
        }
        // Tiers count from 1 and the reward tables from 0, so tier 1 pays element 0. This bound
        // keeps the index inside the tables; a higher tier has been reset by now and pays nothing.
        if (tier > SurvivalModeData::tierCount) {
            eng::Log::Warning("Backend: tier {} has no reward", tier);
            return;
        }
        // Added to what is still unclaimed, so an earlier reward is not overwritten. Both amounts
        // are stored before the home panel is asked to check, because it reads them back through
        // the rankingReward hook.
        SetRankingRewardGold(RankingRewardGold() + SurvivalModeData::GoldReward[tier - 1]);
        SetRankingRewardGem(RankingRewardGem() + SurvivalModeData::GemReward[tier - 1]);
        const GameDataManager* data = GameDataManager::Ins();
        if (HomePanelController* home = HomePanelController::Ins();
            home && data && !data->CanClaimDailyReward())
            home->CheckGameReward();
    });
}

// The replay is looked up first because both paths need it: the post sends it and the queue stores
// it. Looking it up again in the answer could miss it, as another run may have finished by then.
void BackendManager::UpdateSurvivalModeHighscore(int score, BoolDone onComplete) {
    const std::optional<std::string> replay = RunReplay(score);
    if (!isLoggedIn) {
        eng::Log::Warning("Backend: not logged in; the score {} waits for the server", score);
        if (score > 0)
            QueueScore(score, replay);
        if (!loggingIn_)
            AccountLogin();
        // The caller hears false even though the score is queued; false means "not stored by the
        // server", not "lost".
        if (onComplete)
            onComplete(false);
        return;
    }
    // Replay bytes are binary and a JSON string must be valid UTF-8, hence the Base64 text.
    json params{{"Score", score}};
    if (replay)
        params["Replay"] = eng::Base64Encode(*replay);
    else if (score > 0)
        eng::Log::Warning("Backend: no replay of the run that scored {}; the server will refuse it",
                          score);
    const json body{{"name", updateDataFunctionName}, {"params", params}};
    Send("/v1/function", body.dump(),
         [this, score, replay, onComplete](const eng::HttpResponse& r) {
             // Clears the queue only if it holds nothing better: after posting 500 a queued 300 is
             // dropped, while a queued 800 stays for its own post.
             if (r.Ok()) {
                 if (PendingScore().value_or(-1) <= score)
                     SetPending(std::nullopt);
             } else {
                 eng::Log::Error("Backend: posting the score {} failed: {}", score, ErrorReport(r));
                 // Refused for what it is (4xx but an ended session): sending it again cannot help.
                 const bool retry =
                     !r.Reached() || r.status >= 500 || r.status == 401 || r.status == 429;
                 // A 503 or an unreachable server puts the score in the queue, a 400 does not.
                 // After a 401, Send has already ended the session, so the next try from Update
                 // begins with a login.
                 if (retry && score > 0)
                     QueueScore(score, replay);
             }
             if (onComplete)
                 onComplete(r.Ok());
         });
}

void BackendManager::PostPending() {
    const std::optional<int> pending = PendingScore();
    if (!pending || postingPending_ || !isLoggedIn)
        return;
    // Raised before the call because the completion, which lowers it, may run before the call
    // returns. While it is up, Update starts no second post of the same score.
    postingPending_ = true;
    UpdateSurvivalModeHighscore(*pending, [this](bool ok) {
        postingPending_ = false;
        if (ok)
            eng::Log::Info("Backend: the queued survival score is posted");
    });
}

void BackendManager::GetFullLeaderboardData(ListDone onComplete) {
    const json body{{"statistic", statisticName}, {"start", 0}, {"max", 100}};
    ReadLeaderboard("/v1/leaderboard", body.dump(), true, std::move(onComplete));
}

// Ties are not merged here, since a single entry has no neighbour to share a position with.
void BackendManager::GetLeaderboardAroundPlayerData(ListDone onComplete) {
    const json body{{"statistic", statisticName}, {"max", 1}};
    ReadLeaderboard("/v1/leaderboard/around", body.dump(), false, std::move(onComplete));
}

// Runs the reads one after the other and calls onComplete once, whichever step fails. It is called
// without a test, so it must not be empty.
void BackendManager::GetSurvivalLeaderboards(BoardsDone onComplete) {
    eng::Ref<BackendManager> self(this);
    GetFullLeaderboardData([self, onComplete](std::optional<Leaderboard> top) {
        BackendManager* me = self.Get();
        if (!top || !me) {
            onComplete(false, {}, {});
            return;
        }
        // The top list travels inside the second read's closure. That closure is mutable so that
        // the list can be moved out at the end; in a const one std::move would copy.
        me->GetLeaderboardAroundPlayerData(
            [onComplete, top = std::move(*top)](std::optional<Leaderboard> own) mutable {
                if (!own)
                    onComplete(false, {}, {});
                else
                    onComplete(true, std::move(top), std::move(*own));
            });
    });
}

void BackendManager::ReadLeaderboard(std::string path, std::string body, bool mergeTies,
                                     ListDone onComplete) {
    Send(std::move(path), std::move(body),
         [mergeTies, onComplete = std::move(onComplete)](const eng::HttpResponse& r) {
             // A refused request and an unreadable body both become nullopt, so the caller has one
             // failure case to handle.
             std::optional<Leaderboard> entries = r.Ok() ? ParseEntries(r) : std::nullopt;
             if (!entries)
                 eng::Log::Error("Backend: leaderboard read failed: {}", ErrorReport(r));
             else if (mergeTies)
                 MergeTies(*entries);
             if (onComplete)
                 onComplete(std::move(entries));
         });
}

// Compares each entry only with the last distinct value, so equal scores must be adjacent, as in a
// ranked list. Scores 50, 50, 50, 40 at positions 0, 1, 2, 3 end at 0, 0, 0, 3.
void BackendManager::MergeTies(Leaderboard& entries) {
    int lastValue = -1, lastPosition = -1;
    for (LeaderboardEntry& e : entries) {
        if (e.score == lastValue) {
            e.position = lastPosition;
        } else {
            lastValue = e.score;
            lastPosition = e.position;
        }
    }
}

void BackendManager::SocialLogin(BoolDone onComplete) {
    const eng::PrefStore* prefs = GetWorld().GetServices().prefs.get();
    std::string name = prefs ? prefs->GetString(linkNameKey, "") : "";
    // A player id starting "7F3A" gives "Player 7F3A"; a shorter id is used whole.
    if (name.empty())
        name = "Player " + curPlayerID.substr(0, 4);
    const std::string avatar = prefs ? prefs->GetString(linkAvatarKey, "") : "";
    const json body{{"displayName", name}, {"avatarUrl", avatar}};
    Send("/v1/link", body.dump(), [this, onComplete](const eng::HttpResponse& r) {
        if (!r.Ok()) {
            eng::Log::Error("Backend: linking failed: {}", ErrorReport(r));
            if (onComplete)
                onComplete(false);
            return;
        }
        // The account is read back instead of being filled in from what was sent, so the
        // completion reports the result of that read.
        GetAccountInfo(onComplete);
    });
}

void BackendManager::SocialLogout(BoolDone onComplete) {
    Send("/v1/unlink", "{}", [this, onComplete](const eng::HttpResponse& r) {
        if (!r.Ok()) {
            eng::Log::Error("Backend: unlinking failed: {}", ErrorReport(r));
            if (onComplete)
                onComplete(false);
            return;
        }
        // The returned closure holds its own copy of the text, because the answer can arrive after
        // this function has returned.
        const auto logOnly = [](std::string what) {
            return [what](const eng::HttpResponse& done) {
                if (!done.Ok())
                    eng::Log::Error("Backend: {} failed: {}", what, ErrorReport(done));
            };
        };
        Send("/v1/display-name", json{{"displayName", curPlayerID}}.dump(), logOnly("the name"));
        if (currentUserInfo)
            currentUserInfo->avatarUrl.clear();
        Send("/v1/avatar", json{{"avatarUrl", ""}}.dump(), logOnly("the avatar"));
        // Unlinking has already succeeded here, so the caller gets true even if reading the
        // account back fails.
        GetAccountInfo([onComplete](bool) {
            if (onComplete)
                onComplete(true);
        });
    });
}

void BackendManager::OnPushToken(const std::string& token) {
    // Kept even when it cannot be sent yet: AccountLogin passes the stored token in again after a
    // login, which makes this a harmless self-assignment.
    pushToken = token;
    if (pushToken.empty() || curPlayerID.empty() || !isLoggedIn)
        return;
    Send("/v1/push", json{{"token", pushToken}}.dump(), [](const eng::HttpResponse& r) {
        if (r.Ok())
            eng::Log::Info("Backend: push notifications registered successfully");
        else
            eng::Log::Error("Backend: push registration failed: {}", ErrorReport(r));
    });
}

// Without a save store the rewards read as 0 and the setters do nothing.
int BackendManager::RankingRewardGold() const {
    const eng::SaveStore* save = GetWorld().GetServices().save.get();
    return save ? save->GetInt(goldRankingRewardKey, 0) : 0;
}
void BackendManager::SetRankingRewardGold(int gold) {
    if (eng::SaveStore* save = GetWorld().GetServices().save.get())
        save->SetInt(goldRankingRewardKey, gold);
}
int BackendManager::RankingRewardGem() const {
    const eng::SaveStore* save = GetWorld().GetServices().save.get();
    return save ? save->GetInt(gemRankingRewardKey, 0) : 0;
}
void BackendManager::SetRankingRewardGem(int gem) {
    if (eng::SaveStore* save = GetWorld().GetServices().save.get())
        save->SetInt(gemRankingRewardKey, gem);
}

std::optional<int> BackendManager::PendingScore() const {
    const eng::SaveStore* save = GetWorld().GetServices().save.get();
    const int v = save ? save->GetInt(pendingScoreKey, -1) : -1;
    // Only scores above 0 count as queued, so the stored -1, an absent key and a 0 all mean none.
    return v > 0 ? std::optional<int>(v) : std::nullopt;
}

// Emptying the queue also removes its replay, so the file does not outlive the score it belongs
// to.
void BackendManager::SetPending(std::optional<int> score) {
    if (eng::SaveStore* save = GetWorld().GetServices().save.get())
        save->SetInt(pendingScoreKey, score.value_or(-1));
    else if (score)
        eng::Log::Error("Backend: no save store; the score {} cannot wait for the server", *score);
    eng::FileShelf* shelf = GetWorld().GetServices().replays.get();
    if (!score && shelf)
        shelf->Remove(pendingReplayName);
}

void BackendManager::QueueScore(int score, const std::optional<std::string>& replay) {
    // Equality counts as already waiting: when a retry of a queued 500 fails again, the score and
    // its replay file stay untouched.
    if (PendingScore().value_or(0) >= score)
        return;  // a better run waits already, with its own replay
    SetPending(score);
    eng::FileShelf* shelf = GetWorld().GetServices().replays.get();
    if (!shelf)
        return;
    // Without a replay for the new score, the file of the run it displaces is removed, so it is
    // not left beside a score it does not prove.
    if (replay)
        shelf->Write(pendingReplayName, *replay);
    else
        shelf->Remove(pendingReplayName);
}

std::optional<std::string> BackendManager::RunReplay(int score) {
    if (score <= 0)
        return std::nullopt;
    // A replay fits only if it is a survival run with exactly this score that the player did not
    // leave.
    const auto ofRun = [score](const Replay& r) {
        return r.setup.mode == GamePlayMode::Survival && r.result.score == score &&
               r.result.ending != ReplayResult::Ending::Left;
    };
    eng::World& world = GetWorld();
    // The tape holds the latest run and the shelf the queued one. If the last run scored 700 and
    // the queued 500 is being posted, the tape does not match and the file is used.
    if (const MatchTape* tape = MatchTape::Find(world);
        tape && tape->LastFinished() && ofRun(*tape->LastFinished()))
        return tape->LastFinished()->Encode();
    const eng::FileShelf* shelf = world.GetServices().replays.get();
    const auto bytes = shelf ? shelf->Read(pendingReplayName, Replay::kMaxBytes) : std::nullopt;
    std::string error;
    // The file is decoded only to check that it belongs to this score; the stored bytes are
    // returned unchanged.
    if (const auto queued = bytes ? Replay::Decode(*bytes, error) : std::nullopt;
        queued && ofRun(*queued))
        return bytes;
    return std::nullopt;
}

// Each hook looks up the instance when it is called and captures none, so hooks can be set before
// the manager exists. Those with a completion then report false at once.
void BackendManager::LinkHooks() {
    ModeLinks::Get().postSurvivalScore = [](int score, std::function<void(bool)> done) {
        if (BackendManager* b = Ins())
            b->UpdateSurvivalModeHighscore(score, std::move(done));
        else
            done(false);
    };
    UILinks::Get().startCheckSocialStatus = [] {
        if (SurvivalPanel* panel = SurvivalPanel::Ins())
            panel->StartCheckSocialStatus();
    };
    UILinks::Get().socialLogout = [](std::function<void(bool)> done) {
        if (BackendManager* b = Ins())
            b->SocialLogout(std::move(done));
        else
            done(false);
    };
    HomePanelController::rankingReward = []() -> std::pair<int, int> {
        const BackendManager* b = Ins();
        return b ? std::pair{b->RankingRewardGold(), b->RankingRewardGem()} : std::pair{0, 0};
    };
    HomePanelController::clearRankingReward = [] {
        if (BackendManager* b = Ins()) {
            b->SetRankingRewardGold(0);
            b->SetRankingRewardGem(0);
        }
    };
    HomeManager::fetchSurvivalLeaderboards =
        [](std::function<void(bool, std::any, std::any)> done) {
            BackendManager* b = Ins();
            if (!b) {
                done(false, {}, {});
                return;
            }
            // The lists are wrapped in std::any, so the receiver must cast them back to
            // Leaderboard. It should test ok first: without a manager the values are empty, while
            // after a failed read they hold empty lists.
            b->GetSurvivalLeaderboards([done](bool ok, Leaderboard top, Leaderboard own) {
                done(ok, std::any(std::move(top)), std::any(std::move(own)));
            });
        };
}
