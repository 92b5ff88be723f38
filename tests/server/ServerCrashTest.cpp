// The server process killed outright while scores pour in keeps every score it acknowledged.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

#include "ServerHarness.h"

extern char** environ;

namespace {

struct ServerProcess {
    pid_t pid = -1;
    int port = -1;
};

// Starts the server binary on any free port and reads the port it prints.
ServerProcess Spawn(const std::filesystem::path& db) {
    int out[2];
    if (pipe(out) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    const std::string dbArg = db.string();
    std::vector<char*> argv{const_cast<char*>(CLASHLINE_SERVER_BINARY),
                            const_cast<char*>("--db"),
                            const_cast<char*>(dbArg.c_str()),
                            const_cast<char*>("--port"),
                            const_cast<char*>("0"),
                            const_cast<char*>("--account-rate"),
                            const_cast<char*>("0"),
                            const_cast<char*>("--address-rate"),
                            const_cast<char*>("0"),
                            nullptr};
    ServerProcess p;
    if (posix_spawn(&p.pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        p.pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string line;
    char c;
    while (p.pid > 0 && p.port < 0 && read(out[0], &c, 1) == 1) {
        if (c != '\n') {
            line += c;
            continue;
        }
        if (const auto colon = line.rfind(':');
            line.starts_with("listening on") && colon != std::string::npos)
            p.port = std::stoi(line.substr(colon + 1));
        line.clear();
    }
    close(out[0]);
    return p;
}

}  // namespace

TEST(ServerDurability, KillDuringWritesLosesNoAcknowledgedScore) {
    const std::filesystem::path folder = MakeTempFolder("clashline-kill");
    const std::filesystem::path db = folder / "server.db";
    ServerProcess p = Spawn(db);
    if (p.port <= 0 && p.pid > 0)
        kill(p.pid, SIGKILL);
    ASSERT_GT(p.port, 0) << "the server did not start";

    constexpr int kClients = 8;
    std::vector<std::string> ids(kClients);
    std::vector<std::int64_t> acknowledged(kClients, -1);
    std::atomic<bool> killed{false};
    std::vector<std::thread> clients;
    for (int i = 0; i < kClients; ++i) {
        clients.emplace_back([&, i] {
            httplib::Client client("127.0.0.1", p.port);
            client.set_read_timeout(2, 0);
            const nlohmann::json login{{"deviceId", "device-kill" + std::to_string(i)},
                                       {"deviceSecret", "secret-0123456789"}};
            auto res = client.Post("/v1/login", login.dump(), "application/json");
            if (!res || res->status != 200)
                return;
            const auto body = nlohmann::json::parse(res->body);
            ids[i] = body["playerId"];
            const httplib::Headers auth{
                {"Authorization", "Bearer " + body["sessionToken"].get<std::string>()}};
            for (std::int64_t score = 1; !killed; ++score) {
                const nlohmann::json post{{"name", "UpdateSurvivalModeHighscore"},
                                          {"params", {{"Score", score}}}};
                auto r = client.Post("/v1/function", auth, post.dump(), "application/json");
                if (!r)
                    return;
                if (r->status == 200)
                    acknowledged[i] = score;
            }
        });
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    kill(p.pid, SIGKILL);
    killed = true;
    int status = 0;
    waitpid(p.pid, &status, 0);
    for (auto& t : clients)
        t.join();

    server::SqliteStore store(db);
    int checked = 0;
    for (int i = 0; i < kClients; ++i) {
        if (ids[i].empty() || acknowledged[i] < 0)
            continue;
        ++checked;
        std::int64_t kept = -1;
        for (const auto& [name, value] : store.Statistics(ids[i]))
            if (name == "SurvivalModeHighscore")
                kept = value;
        EXPECT_GE(kept, acknowledged[i]) << "client " << i;
    }
    EXPECT_GT(checked, 0);
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}
