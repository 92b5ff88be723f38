// ServerHarness: a real leaderboard server on a loopback port over a fresh database, with a
// clock the test steps, and a client that speaks its JSON.
#pragma once

#include <httplib.h>

#include <nlohmann/json.hpp>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>

#include "GameServer.h"
#include "SqliteStore.h"

struct ServerReply {
    int status = 0;  // 0: no answer
    nlohmann::json body;
};

class ServerHarness {
public:
    explicit ServerHarness(server::ServerConfig config = {});
    ~ServerHarness();

    ServerReply Post(const std::string& path, const std::string& body,
                     const std::string& token = {});
    ServerReply Post(const std::string& path, const nlohmann::json& body,
                     const std::string& token = {}) {
        return Post(path, body.dump(), token);
    }
    // Logs a device in; the session token (empty on failure).
    std::string Login(const std::string& device, const std::string& secret = "secret-0123456789");
    ServerReply PostScore(const std::string& token, std::int64_t score,
                          const std::string& function = "UpdateSurvivalModeHighscore");

    void Advance(std::int64_t seconds) { now_ += seconds; }
    server::SqliteStore& Store() { return *store_; }
    server::GameServer& Server() { return *server_; }
    int Port() const { return port_; }
    const std::filesystem::path& Folder() const { return folder_; }

private:
    std::filesystem::path folder_;
    std::atomic<std::int64_t> now_{1'700'000'000};
    std::unique_ptr<server::SqliteStore> store_;
    std::unique_ptr<server::GameServer> server_;
    int port_ = -1;
};

// A fresh temporary folder, removed with its contents by the harness.
std::filesystem::path MakeTempFolder(const std::string& prefix);
