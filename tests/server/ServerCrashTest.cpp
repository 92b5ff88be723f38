// The server process killed outright while scores pour in keeps every score it acknowledged.
#include <gtest/gtest.h>

#include <thread>

#include "ServerHarness.h"
#include "ServerProcess.h"

using ServerDurability = OnEachBackend;
CLASHLINE_ON_EACH_BACKEND(ServerDurability);

// Eight clients post rising scores until the process dies, each noting the last score answered
// with 200. The database is then opened directly and compared with those notes.
TEST_P(ServerDurability, KillDuringWritesLosesNoAcknowledgedScore) {
    const TestDatabase db(GetParam());
    ServerProcess p(db.Address());
    ASSERT_GT(p.Port(), 0) << "the server did not start";

    constexpr int kClients = 8;
    // Both vectors are sized before the threads start and each thread writes only its own slot, so
    // no lock is needed; they are read after the joins.
    std::vector<std::string> ids(kClients);
    std::vector<std::int64_t> acknowledged(kClients, -1);
    std::atomic<bool> killed{false};
    std::vector<std::thread> clients;
    for (int i = 0; i < kClients; ++i) {
        clients.emplace_back([&, i] {
            httplib::Client client("127.0.0.1", p.Port());
            // Keeps a client from waiting long for a reply that the killed server will never send.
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
            // Each score beats the one before, so every accepted post should replace the stored
            // high score. A failed connection ends the loop; a reply other than 200 is just not
            // recorded.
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
    // The flag is set only after the kill, so clients are still posting when the process dies.
    p.Kill();
    killed = true;
    for (auto& t : clients)
        t.join();

    const auto store = db.Open();
    int checked = 0;
    for (int i = 0; i < kClients; ++i) {
        if (ids[i].empty() || acknowledged[i] < 0)
            continue;
        ++checked;
        std::int64_t kept = -1;
        for (const auto& [name, value] : store->Statistics(ids[i]))
            if (name == "SurvivalModeHighscore")
                kept = value;
        // The stored score may be higher than the acknowledged one: if 42 was saved but its reply
        // was lost, the client still holds 41.
        EXPECT_GE(kept, acknowledged[i]) << "client " << i;
    }
    // Without this the test would pass when no client got a score acknowledged.
    EXPECT_GT(checked, 0);
}
