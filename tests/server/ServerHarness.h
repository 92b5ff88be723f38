// ServerHarness: a real leaderboard server on a loopback port over a fresh database of either
// backend, with a clock the test steps, and a client that speaks its JSON.
#pragma once

#include <gtest/gtest.h>
#include <httplib.h>

#include <nlohmann/json.hpp>

#include <atomic>
#include <memory>
#include <string>

#include "GameServer.h"
#include "TestDatabase.h"

inline void PrintTo(Backend backend, std::ostream* os) {
    *os << BackendLabel(backend);
}

// The base of the server's suites: each of their tests runs once on every backend (".../Sqlite",
// ".../Postgres"); the PostgreSQL run is skipped unless CLASHLINE_TEST_PG_URL names a cluster.
class OnEachBackend : public testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        if (!TestDatabase::Available(GetParam()))
            GTEST_SKIP() << "CLASHLINE_TEST_PG_URL is not set (tools/test sets it when it can "
                            "start a PostgreSQL cluster)";
    }
};

#define CLASHLINE_ON_EACH_BACKEND(Suite)                                                   \
    INSTANTIATE_TEST_SUITE_P(, Suite, testing::Values(Backend::Sqlite, Backend::Postgres), \
                             [](const testing::TestParamInfo<Backend>& info) {             \
                                 return std::string(BackendLabel(info.param));             \
                             })

struct ServerReply {
    int status = 0;  // 0: no answer
    nlohmann::json body;
};

// One request to the server on `port` (a harness's or a process's).
ServerReply PostTo(int port, const std::string& path, const std::string& body,
                   const std::string& token = {});

class ServerHarness {
public:
    explicit ServerHarness(Backend backend, server::ServerConfig config = {});
    ~ServerHarness();

    ServerReply Post(const std::string& path, const std::string& body,
                     const std::string& token = {}) {
        return PostTo(port_, path, body, token);
    }
    ServerReply Post(const std::string& path, const nlohmann::json& body,
                     const std::string& token = {}) {
        return Post(path, body.dump(), token);
    }
    // Logs a device in; the session token (empty on failure).
    std::string Login(const std::string& device, const std::string& secret = "secret-0123456789");
    ServerReply PostScore(const std::string& token, std::int64_t score,
                          const std::string& function = "UpdateSurvivalModeHighscore");

    void Advance(std::int64_t seconds) { now_ += seconds; }
    server::ServerStore& Store() { return *store_; }
    server::GameServer& Server() { return *server_; }
    int Port() const { return port_; }
    const TestDatabase& Database() const { return database_; }

private:
    TestDatabase database_;
    std::atomic<std::int64_t> now_{1'700'000'000};
    std::unique_ptr<server::ServerStore> store_;
    std::unique_ptr<server::GameServer> server_;
    int port_ = -1;
};
