// Device login, session tokens and what every endpoint refuses before it does anything.
#include <gtest/gtest.h>

#include "ServerHarness.h"

using nlohmann::json;

using ServerLogin = OnEachBackend;
using ServerAuth = OnEachBackend;
using ServerValidation = OnEachBackend;
using ServerLimits = OnEachBackend;
// A TEST_P suite runs only once it is instantiated, so each alias of the shared fixture needs its
// own line here.
CLASHLINE_ON_EACH_BACKEND(ServerLogin);
CLASHLINE_ON_EACH_BACKEND(ServerAuth);
CLASHLINE_ON_EACH_BACKEND(ServerValidation);
CLASHLINE_ON_EACH_BACKEND(ServerLimits);

TEST_P(ServerLogin, CreatesTheAccountOnceAndChecksTheDeviceSecret) {
    ServerHarness h(GetParam());
    const ServerReply first =
        h.Post("/v1/login", {{"deviceId", "device-aaaa"}, {"deviceSecret", "secret-0123456789"}});
    ASSERT_EQ(first.status, 200);
    EXPECT_TRUE(first.body["created"].get<bool>());
    const ServerReply again =
        h.Post("/v1/login", {{"deviceId", "device-aaaa"}, {"deviceSecret", "secret-0123456789"}});
    ASSERT_EQ(again.status, 200);
    EXPECT_FALSE(again.body["created"].get<bool>());
    EXPECT_EQ(again.body["playerId"], first.body["playerId"]);
    // Logging in again keeps the player but issues a new session token.
    EXPECT_NE(again.body["sessionToken"], first.body["sessionToken"]);

    // A known device id with another secret must be refused, not given a fresh account or the
    // existing player's session.
    const ServerReply thief =
        h.Post("/v1/login", {{"deviceId", "device-aaaa"}, {"deviceSecret", "guessed-secret-000"}});
    EXPECT_EQ(thief.status, 401);
    EXPECT_EQ(thief.body["error"], "wrong_secret");
}

TEST_P(ServerLogin, KeepsNeitherTheSecretNorTheTokenInTheClear) {
    ServerHarness h(GetParam());
    const std::string token = h.Login("device-bbbb", "plain-secret-987654321");
    ASSERT_FALSE(token.empty());
    // The server is stopped first so that it isn't still writing while the stored text is read.
    h.Server().Stop();
    const std::string bytes = h.Database().StoredText();
    // Finding the device id shows that the search really sees the account's data; without it, the
    // two absence checks below would also pass on an empty dump.
    EXPECT_NE(bytes.find("device-bbbb"), std::string::npos);
    EXPECT_EQ(bytes.find("plain-secret-987654321"), std::string::npos);
    EXPECT_EQ(bytes.find(token), std::string::npos);
}

// The token is made by a function rather than stored as a string because the expired case needs a
// running harness to log in and then move the clock.
struct TokenCase {
    const char* name;
    std::string (*token)(ServerHarness&);
};

TEST_P(ServerAuth, RefusesRequestsWithoutAValidSession) {
    const TokenCase cases[] = {
        {"missing", [](ServerHarness&) { return std::string(); }},
        {"forged", [](ServerHarness&) { return std::string(64, 'a'); }},
        {"oversized", [](ServerHarness&) { return std::string(4000, 'b'); }},
        {"expired",
         [](ServerHarness& h) {
             const std::string t = h.Login("device-exp1");
             // One second past 24 hours on the harness's clock, so no real time passes.
             // AcceptsATokenUntilItExpires checks the other side, one second before 24 hours.
             h.Advance(24 * 3600 + 1);
             return t;
         }},
    };
    for (const TokenCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own server, so the clock moved by the expired case can't affect
        // another one.
        ServerHarness h(GetParam());
        // For the missing case this is empty, and PostTo then sends no Authorization header at
        // all.
        const std::string token = c.token(h);
        for (const char* path : {"/v1/account", "/v1/leaderboard", "/v1/statistics"}) {
            const ServerReply r = h.Post(path, json::object(), token);
            EXPECT_EQ(r.status, 401) << path;
            EXPECT_EQ(r.body["error"], "unauthorized") << path;
        }
        EXPECT_EQ(h.PostScore(token, 999).status, 401);
    }
}

TEST_P(ServerAuth, AcceptsATokenUntilItExpires) {
    ServerHarness h(GetParam());
    const std::string token = h.Login("device-live");
    h.Advance(24 * 3600 - 1);
    EXPECT_EQ(h.Post("/v1/account", json::object(), token).status, 200);
}

// The body is raw text because some cases are not valid JSON and could not be built with the JSON
// library.
struct BodyCase {
    const char* name;
    const char* path;
    std::string body;
    int status;
    const char* error;
};

TEST_P(ServerValidation, RefusesBodiesTheEndpointDoesNotExpect) {
    ServerHarness h(GetParam());
    // The session is valid, so a refusal below comes from the path or the body and not from a 401.
    const std::string token = h.Login("device-valid");
    // Each row breaks one rule and expects a specific status and error code. The huge score is
    // 2^64 - 1, which parses as an unsigned number but does not fit a signed 64-bit score. The
    // oversized name must be answered with 413 rather than 400, and the unknown path with 404 even
    // though its body is a valid empty object.
    const BodyCase cases[] = {
        {"not JSON", "/v1/function", "{\"name\": ", 400, "bad_json"},
        {"not an object", "/v1/function", "[1,2]", 400, "bad_request"},
        {"unknown member", "/v1/account", R"({"admin":true})", 400, "bad_request"},
        {"unknown function", "/v1/function", R"({"name":"GrantGold","params":{"Score":1}})", 400,
         "bad_request"},
        {"score as text", "/v1/function",
         R"({"name":"UpdateSurvivalModeHighscore","params":{"Score":"9"}})", 400, "bad_request"},
        {"negative score", "/v1/function",
         R"({"name":"UpdateSurvivalModeHighscore","params":{"Score":-5}})", 400, "bad_request"},
        {"huge score", "/v1/function",
         R"({"name":"UpdateSurvivalModeHighscore","params":{"Score":18446744073709551615}})", 400,
         "bad_request"},
        {"fractional score", "/v1/function",
         R"({"name":"UpdateSurvivalModeHighscore","params":{"Score":1.5}})", 400, "bad_request"},
        {"params not object", "/v1/function",
         R"({"name":"UpdateSurvivalModeHighscore","params":3})", 400, "bad_request"},
        {"too many entries", "/v1/leaderboard",
         R"({"statistic":"SurvivalModeHighscore","max":101})", 400, "bad_request"},
        {"unknown statistic", "/v1/leaderboard", R"({"statistic":"Gold"})", 400, "bad_request"},
        {"oversized", "/v1/display-name", "{\"displayName\":\"" + std::string(200000, 'x') + "\"}",
         413, "payload_too_large"},
        {"unknown path", "/v1/admin", "{}", 404, "not_found"},
    };
    for (const BodyCase& c : cases) {
        SCOPED_TRACE(c.name);
        const ServerReply r = h.Post(c.path, c.body, token);
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.body.value("error", ""), c.error);
    }
    // Login takes no token, so its body is checked separately. The explicit std::string sends the
    // text as it stands.
    const ServerReply bad =
        h.Post("/v1/login", std::string(R"({"deviceId":"x; DROP","deviceSecret":"s"})"));
    EXPECT_EQ(bad.status, 400);
}

TEST_P(ServerValidation, StoresHostileNamesAsPlainText) {
    ServerHarness h(GetParam());
    const std::string other = h.Login("device-other");
    // This score puts one row on the leaderboard before the odd names are stored, so the check
    // after the loop can tell whether the data survived.
    ASSERT_EQ(h.PostScore(other, 50).status, 200);
    const std::string token = h.Login("device-names");
    for (const std::string name :
         {"Robert'); DROP TABLE accounts;--", "\" OR 1=1 --", "<b>x</b>", "名前ü"}) {
        SCOPED_TRACE(name);
        ASSERT_EQ(h.Post("/v1/display-name", {{"displayName", name}}, token).status, 200);
        // Reading the name back must give exactly the same bytes, neither escaped nor trimmed.
        EXPECT_EQ(h.Post("/v1/account", json::object(), token).body["displayName"], name);
    }
    const ServerReply board =
        h.Post("/v1/leaderboard", {{"statistic", "SurvivalModeHighscore"}}, other);
    ASSERT_EQ(board.status, 200);
    // Only the other player has posted a score; the renamed account has none and so adds no entry.
    EXPECT_EQ(board.body["entries"].size(), 1u);

    // As raw bodies: the client's own JSON writer refuses some of them.
    for (const std::string& bad :
         {std::string(R"("tab\there")"), '"' + std::string(33, 'n') + '"', std::string("\"\xC3\""),
          std::string(R"(" lead")"), std::string(R"("")"), std::string("7")}) {
        // The tab is written as a JSON escape, so the body parses and the control character ends
        // up in the name itself. The byte 0xC3 opens a two-byte UTF-8 sequence that is never
        // completed. The rest are a 33-character name, a leading space, an empty name and a number
        // in place of a string.
        SCOPED_TRACE(bad);
        EXPECT_EQ(h.Post("/v1/display-name", "{\"displayName\":" + bad + "}", token).status, 400);
    }
    // A scheme that isn't a web address and a URL containing a space are both refused.
    EXPECT_EQ(h.Post("/v1/avatar", {{"avatarUrl", "javascript:alert(1)"}}, token).status, 400);
    EXPECT_EQ(h.Post("/v1/avatar", {{"avatarUrl", "https://img.example/a b.png"}}, token).status,
              400);
}

TEST_P(ServerLimits, AnswersTooManyRequestsPerAccountAndPerAddress) {
    {
        // With a burst of 3, three account requests pass and the fourth gets 429. The login before
        // them must not use up any of that allowance.
        server::ServerConfig config;
        config.accountPerSecond = 1;
        config.accountBurst = 3;
        ServerHarness h(GetParam(), config);
        const std::string token = h.Login("device-busy");
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(h.Post("/v1/account", json::object(), token).status, 200);
        const ServerReply r = h.Post("/v1/account", json::object(), token);
        EXPECT_EQ(r.status, 429);
        EXPECT_EQ(r.body["error"], "rate_limited");
        // Another account is not held back by the busy one.
        EXPECT_EQ(h.Post("/v1/account", json::object(), h.Login("device-calm")).status, 200);
    }
    {
        // Three different devices share the loopback address, so the burst of 2 covers the first
        // two logins and the third is refused. Login returns an empty string for any status but
        // 200, which is why the third goes through Post to see the 429 itself.
        server::ServerConfig config;
        config.addressPerSecond = 1;
        config.addressBurst = 2;
        ServerHarness h(GetParam(), config);
        EXPECT_FALSE(h.Login("device-addr1").empty());
        EXPECT_FALSE(h.Login("device-addr2").empty());
        EXPECT_EQ(h.Post("/v1/login",
                         {{"deviceId", "device-addr3"}, {"deviceSecret", "secret-0123456789"}})
                      .status,
                  429);
    }
}
