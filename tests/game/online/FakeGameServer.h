// FakeGameServer: the game server in a few lines for the scripted HTTP client — device login,
// the account and its link, the ranking tier, score posts kept as the best per player, and the
// leaderboards; any path can be made to fail.
#pragma once

#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/services/HttpClient.h"

namespace online_test {

struct FakeGameServer {
    bool up = true;
    // Paths answered with 500 ("/v1/account", "/v1/leaderboard", ...); a function by its name
    // ("UpdateSurvivalModeHighscore").
    std::set<std::string> failing;
    std::optional<int> tier;           // the ranking tier; none: no statistic yet
    int resetStatus = 200;             // the answer to the tier reset
    std::vector<int> posted;           // every score posted, in order
    std::vector<std::string> replays;  // base64, as posted with each score ("": none)
    int resets = 0;
    std::map<std::string, int> others{{"R1", 900}, {"R2", 40}};  // the rest of the board
    std::optional<int> best;                                     // the player's row
    bool linked = false;  // a name and picture linked to the account

    eng::HttpResponse operator()(const eng::HttpRequest& r) {
        using nlohmann::json;
        if (!up)
            return {};
        const json body = json::parse(r.body);
        const std::string function = r.path == "/v1/function" ? body.value("name", "") : "";
        if (failing.count(r.path) || (!function.empty() && failing.count(function)))
            return {500, R"({"error":"internal","message":"scripted failure"})"};
        if (r.path == "/v1/login")
            return {200, json{{"playerId", "P1"}, {"sessionToken", "tok"}}.dump()};
        if (r.bearerToken != "tok")
            return {401, R"({"error":"unauthorized"})"};
        if (r.path == "/v1/account")
            return {
                200,
                json{{"playerId", "P1"}, {"displayName", ""}, {"avatarUrl", ""}, {"linked", linked}}
                    .dump()};
        if (r.path == "/v1/link" || r.path == "/v1/unlink") {
            linked = r.path == "/v1/link";
            return {200, "{}"};
        }
        if (r.path == "/v1/display-name" || r.path == "/v1/avatar")
            return {200, "{}"};
        if (r.path == "/v1/statistics") {
            json list = json::array();
            if (tier)
                list.push_back({{"name", "SurvivalScore"}, {"value", *tier}});
            return {200, json{{"statistics", list}}.dump()};
        }
        if (function == "UpdateSurvivalScore") {
            ++resets;
            if (resetStatus == 200)
                tier = 0;
            return {resetStatus, "{}"};
        }
        if (function == "UpdateSurvivalModeHighscore") {
            const int score = body["params"]["Score"];
            posted.push_back(score);
            replays.push_back(body["params"].value("Replay", ""));
            best = std::max(score, best.value_or(score));
            return {200, R"({"ok":true})"};
        }
        if (r.path == "/v1/leaderboard")
            return {200, json{{"entries", Board()}}.dump()};
        if (r.path == "/v1/leaderboard/around") {
            json own = json::array();
            for (const json& e : Board()) {
                if (e["playerId"] == "P1")
                    own.push_back(e);
            }
            return {200, json{{"entries", own}}.dump()};
        }
        return {404, "{}"};
    }

    // Best first, as the server ranks.
    nlohmann::json Board() const {
        std::vector<std::pair<int, std::string>> rows;
        for (const auto& [id, score] : others)
            rows.emplace_back(score, id);
        if (best)
            rows.emplace_back(*best, "P1");
        std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
            return a.first != b.first ? a.first > b.first : a.second < b.second;
        });
        nlohmann::json out = nlohmann::json::array();
        for (std::size_t i = 0; i < rows.size(); ++i) {
            out.push_back({{"position", static_cast<int>(i)},
                           {"playerId", rows[i].second},
                           {"displayName", rows[i].second == "P1" ? "" : "Rival " + rows[i].second},
                           {"value", rows[i].first}});
        }
        return out;
    }
};

}  // namespace online_test
