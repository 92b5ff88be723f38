// The game against its real server, end to end: the server binary on a free loopback port over a
// fresh database, the game headless with session scripts. The survival button opens the panel on
// the leaderboard and the player's row, a bot's run is posted and shown on the way home; after
// the season close the next start pays the ranking reward into the saved balance; with no server
// answering the same button ends in the error message.
#include <gtest/gtest.h>
#include <httplib.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include <unistd.h>

#include "AppServices.h"
#include "GameApp.h"
#include "game/match/SurvivalModeData.h"
#include "game/match/SurvivalPanel.h"
#include "game/progress/DataKeys.h"
#include "game/ui/MessagePopup.h"
#include "game/ui/PanelElements.h"
#include "game/ui/PanelNames.h"
#include "game/ui/UICanvasManager.h"
#include "platform/log/Log.h"
#include "platform/store/ProfileDatabase.h"
#include "platform/store/Store.h"
#include "platform/ui/Text.h"
#include "support/LiveServer.h"

namespace {

namespace fs = std::filesystem;

class OnlineSession : public ::testing::Test {
protected:
    fs::path dir =
        fs::temp_directory_path() / ("clashline-online-test-" + std::to_string(::getpid()));
    std::string savedDriver;

    void SetUp() override {
        fs::remove_all(dir);
        fs::create_directories(dir / "shots");
        if (const char* d = std::getenv("SDL_VIDEODRIVER"))
            savedDriver = d;
        setenv("SDL_VIDEODRIVER", "dummy", 1);
    }
    void TearDown() override {
        // CLASHLINE_KEEP_SHOTS=DIR keeps the session's screenshots for a look.
        if (const char* keep = std::getenv("CLASHLINE_KEEP_SHOTS")) {
            std::error_code ec;
            fs::create_directories(keep, ec);
            fs::copy(dir / "shots", keep,
                     fs::copy_options::overwrite_existing | fs::copy_options::recursive, ec);
        }
        fs::remove_all(dir);
        if (savedDriver.empty())
            unsetenv("SDL_VIDEODRIVER");
        else
            setenv("SDL_VIDEODRIVER", savedDriver.c_str(), 1);
    }

    fs::path Profile(const std::string& name) {
        std::string error;
        const auto file = ChooseProfileFile(dir / name, /*headless=*/true, error);
        EXPECT_TRUE(file) << error;
        return file.value_or(fs::path());
    }
    // Plays `script` headless against `server` on `profile`; `inspect` looks at the game as the
    // script left it, before it goes. The exit code.
    int Play(const char* script, const fs::path& profile, const std::string& server,
             const std::function<void()>& inspect = {}) {
        AppOptions options;
        options.startUp = true;
        options.headlessScript = true;
        options.sessionScript = fs::path(CLASHLINE_SCRIPT_DIR) / script;
        options.shots = dir / "shots";
        options.profileFile = profile;
        options.gameServer = server;
        GameApp app(std::move(options));
        const int code = app.Run();
        if (inspect)
            inspect();
        return code;
    }
    static std::pair<int, int> Balance(const fs::path& profile) {
        auto db = eng::ProfileDatabase::Open(profile);
        eng::SaveStore save(*db);
        return {save.GetInt(DataKeys::GOLD_KEY, 0), save.GetInt(DataKeys::RUBY_KEY, 0)};
    }
    static std::string TextOf(std::string_view panel, std::string_view element) {
        const eng::GameObject* e = PanelElements::Find(panel, element);
        const auto* text = e ? e->GetComponent<eng::ui::Text>() : nullptr;
        return text ? text->text : "";
    }
};

// The whole board as another device reads it.
nlohmann::json Board(int port) {
    httplib::Client client("127.0.0.1", port);
    const nlohmann::json login{{"deviceId", "board-reader"},
                               {"deviceSecret", "reader-secret-0123"}};
    auto in = client.Post("/v1/login", login.dump(), "application/json");
    if (!in || in->status != 200)
        return {};
    const std::string token = nlohmann::json::parse(in->body).value("sessionToken", "");
    const nlohmann::json read{{"statistic", "SurvivalModeHighscore"}, {"start", 0}, {"max", 100}};
    auto board = client.Post("/v1/leaderboard", {{"Authorization", "Bearer " + token}}, read.dump(),
                             "application/json");
    if (!board || board->status != 200)
        return {};
    return nlohmann::json::parse(board->body).value("entries", nlohmann::json::array());
}

TEST_F(OnlineSession, ARunIsPostedShownAndPaidAfterTheSeasonCloses) {
    eng::LogCapture quiet;
    const fs::path db = dir / "server.db";
    LiveServer server(CLASHLINE_SERVER_BINARY, db.string());
    ASSERT_TRUE(server.Running()) << "the server did not start";
    const fs::path profile = Profile("player");

    std::string playerId;
    int shownScore = -1;
    ASSERT_EQ(Play("survival-online.txt", profile, server.Address(),
                   [&] {
                       const SurvivalPanel* panel = SurvivalPanel::Ins();
                       ASSERT_NE(panel, nullptr);
                       ASSERT_TRUE(panel->PlayerEntry()) << "the player's own row";
                       playerId = panel->PlayerEntry()->playerId;
                       shownScore = panel->PlayerEntry()->score;
                       EXPECT_EQ(TextOf("SurvivalPanel", "playerRow/scoreText"),
                                 std::to_string(shownScore));
                       EXPECT_EQ(TextOf("SurvivalPanel", "playerRow/rankText"), "#1");
                       EXPECT_EQ(TextOf("SurvivalPanel", "playerRow/nameText"), playerId);
                   }),
              0);
    EXPECT_GT(shownScore, 0) << "the bot beat at least one opponent";
    for (const char* shot : {"survival-panel.png", "survival-result.png", "survival-after.png"})
        EXPECT_TRUE(fs::exists(dir / "shots" / shot)) << shot;
    const nlohmann::json board = Board(server.Port());
    ASSERT_EQ(board.size(), 1u) << board.dump();
    EXPECT_EQ(board[0].value("playerId", ""), playerId);
    EXPECT_EQ(board[0].value("value", -1), shownScore) << "the panel shows what the server keeps";

    ASSERT_EQ(LiveServer::RunToEnd(CLASHLINE_SERVER_BINARY,
                                   {"--database", db.string(), "--close-season"}),
              0);
    const auto [gold, ruby] = Balance(profile);
    ASSERT_EQ(Play("survival-reward.txt", profile, server.Address()), 0);
    const auto [goldAfter, rubyAfter] = Balance(profile);
    // First place: the first tier.
    EXPECT_EQ(goldAfter - gold, SurvivalModeData::GoldReward[0]);
    EXPECT_EQ(rubyAfter - ruby, SurvivalModeData::GemReward[0]);
    EXPECT_TRUE(fs::exists(dir / "shots" / "ranking-reward.png"));

    // Nobody answers there any more.
    server.Stop();
    ASSERT_EQ(Play("survival-offline.txt", Profile("offline"), server.Address(),
                   [] {
                       const auto* message = UICanvasManager::Ins()->GetPanel<MessagePopup>(
                           PanelNames::MESSAGE_POPUP);
                       ASSERT_NE(message, nullptr);
                       EXPECT_EQ(message->currentMessageType, MessagePopupType::ErrorOccur);
                   }),
              0);
}

}  // namespace
