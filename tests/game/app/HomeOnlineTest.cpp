// The home screen against a scripted game server. The survival button: log in or read the account
// as needed, post a 0, wait, read both leaderboards, open the survival panel on them; any step
// failing ends in the error message with the overlay down, and the button works again. The return
// home after a posted run, and the ranking reward paid at home.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../online/FakeGameServer.h"
#include "ShellRig.h"
#include "game/app/HomePanelController.h"
#include "game/app/LoadingController.h"
#include "game/app/SceneNames.h"
#include "game/match/GamePlayMode.h"
#include "game/match/SurvivalModeData.h"
#include "game/match/SurvivalPanel.h"
#include "game/online/BackendManager.h"
#include "game/progress/DataKeys.h"
#include "game/progress/RewardPopup.h"
#include "game/ui/MessagePopup.h"
#include "game/ui/MessagePopupType.h"
#include "platform/log/Log.h"
#include "platform/services/ScriptedHttpClient.h"

namespace {

using online_test::FakeGameServer;
using shell_test::ShellRig;

// The game booted against `server`; `beforeBoot` shapes the server the start-up login meets.
struct EntryRig {
    // Declared ahead of the rig and so destroyed after it: the handler installed in the
    // constructor answers from this member while the rig's world may still send requests.
    FakeGameServer server;
    eng::LogCapture quiet;
    // Boots the game as a returning player during member initialisation. The constructor body then
    // installs the client after BootGame but before a frame is stepped, and the log capture above
    // is already in place.
    ShellRig rig{true};
    // Not owned. The world's services hold the client, so this pointer is good only while that
    // client stays installed.
    eng::ScriptedHttpClient* http = nullptr;

    explicit EntryRig(const std::function<void(FakeGameServer&)>& beforeBoot = {}) {
        // The default argument and an empty case are both empty functions, and calling an empty
        // std::function throws.
        if (beforeBoot)
            beforeBoot(server);
        auto client = std::make_unique<eng::ScriptedHttpClient>();
        // The raw pointer is taken before the move below leaves the unique_ptr empty.
        http = client.get();
        // The handler looks up the server member at each request, so assigning a new
        // FakeGameServer to it changes the answers from then on without touching the client. It
        // captures this, which holds because the rig member makes the struct non-copyable.
        http->SetHandler([this](const eng::HttpRequest& r) { return server(r); });
        rig.tw.World().GetServices().http = std::move(client);
    }
    bool Home() {
        if (!rig.ReachHome())
            return false;
        rig.tw.Step(3.2);  // the splash has gone
        // Drops the start-up traffic, so that Asked begins with what the test itself sets off.
        http->ClearRequests();
        return rig.ui.IsShown("HomePanel", "");
    }
    // What the entry asked the server, in order: paths, and a function by its name.
    std::vector<std::string> Asked() const {
        // Functions share one path, so their name is read from the JSON body. An absent name gives
        // an empty string, while a body that is not JSON throws. Requests keep their sending
        // order, which lets the tests compare whole sequences.
        std::vector<std::string> out;
        for (const eng::HttpRequest& r : http->Requests()) {
            std::string what = r.path;
            if (r.path == "/v1/function")
                what = nlohmann::json::parse(r.body).value("name", "");
            // Asked by every login on its own, not by the entry.
            if (what != "/v1/statistics" && what != "UpdateSurvivalScore")
                out.push_back(what);
        }
        return out;
    }
    bool OverlayShown() const { return LoadingController::Ins()->IsOverlayShown(); }
    // Being shown is not enough: the same popup also carries other message types, so the type must
    // be the error one. A canvas without the popup counts as no error shown.
    bool ErrorShown() {
        auto* message = UICanvasManager::Ins()->GetPanel<MessagePopup>(PanelNames::MESSAGE_POPUP);
        return message && rig.ui.IsShown("MessagePopup", "") &&
               message->currentMessageType == MessagePopupType::ErrorOccur;
    }
};

// Runs one tap from three login states. The start-up server decides what is missing, then a
// healthy one takes over, so the tap has to ask for just the missing steps. Not logged in, for
// example, the order is login, account, score post and, after the wait, the two board reads.
TEST(SurvivalEntry, OpensThePanelOnBothLeaderboardsAfterTheWait) {
    struct Case {
        const char* name;
        std::function<void(FakeGameServer&)> atStart;  // the start-up login's server
        std::vector<std::string> signIn;               // what the tap asks before the post
    };
    const Case cases[] = {
        {"logged in with the account", {}, {}},
        {"logged in without the account",
         [](FakeGameServer& s) { s.failing.insert("/v1/account"); },
         {"/v1/account"}},
        {"not logged in", [](FakeGameServer& s) { s.up = false; }, {"/v1/login", "/v1/account"}},
    };
    for (const Case& c : cases) {
        EntryRig e(c.atStart);
        ASSERT_TRUE(e.Home()) << c.name;
        // Replaces the whole server state, including the up flag and the set of failing requests,
        // after the start-up login has already met the old one.
        e.server = FakeGameServer{};  // up and answering from here on
        ASSERT_TRUE(e.rig.ui.Click("HomePanel", "survivalModeButton")) << c.name;
        // The expected list grows with the chain: sign-in steps and the post first, the two board
        // reads once the wait is over.
        std::vector<std::string> asked = c.signIn;
        asked.push_back("UpdateSurvivalModeHighscore");
        // 1.5 s falls inside the 2 s wait. The further second below brings the total to 2.5 s,
        // just past it.
        e.rig.tw.Step(1.5);
        EXPECT_TRUE(e.OverlayShown()) << c.name << ": the overlay holds the screen";
        EXPECT_FALSE(e.rig.ui.IsShown("SurvivalPanel", "")) << c.name << ": opened before 2 s";
        EXPECT_EQ(e.Asked(), asked) << c.name << ": the boards are read after the wait";
        e.rig.tw.Step(1);
        // The order counts, since the vectors are compared element by element: top entries first,
        // then the player's own.
        asked.insert(asked.end(), {"/v1/leaderboard", "/v1/leaderboard/around"});
        EXPECT_EQ(e.Asked(), asked) << c.name;
        ASSERT_TRUE(e.rig.ui.IsShown("SurvivalPanel", "")) << c.name;
        EXPECT_FALSE(e.rig.ui.IsShown("HomePanel", "")) << c.name;
        EXPECT_FALSE(e.OverlayShown()) << c.name;
        EXPECT_EQ(GameManager::gameMode, GamePlayMode::Survival) << c.name;
        const SurvivalPanel* panel = SurvivalPanel::Ins();
        ASSERT_NE(panel, nullptr);
        // Three entries with the player at #3 below: the posted 0 puts the player last.
        EXPECT_EQ(panel->leaderBoard.size(), 3u) << c.name << ": the player's 0 is on the board";
        ASSERT_TRUE(panel->PlayerEntry()) << c.name;
        EXPECT_EQ(panel->PlayerEntry()->playerId, "P1") << c.name;
        // Without a name the row shows the player id.
        EXPECT_EQ(e.rig.ui.TextOf("SurvivalPanel", "playerRow/rankText"), "#3") << c.name;
        EXPECT_EQ(e.rig.ui.TextOf("SurvivalPanel", "playerRow/nameText"), "P1") << c.name;
        EXPECT_EQ(e.rig.ui.TextOf("SurvivalPanel", "playerRow/scoreText"), "0") << c.name;
    }
}

TEST(SurvivalEntry, ADoubleTapStartsOneChain) {
    EntryRig e;
    ASSERT_TRUE(e.Home());
    HomePanelController* home = HomePanelController::Ins();
    // The handler is called directly, twice with no frame in between and once more 1 s later
    // during the wait, so it has to refuse a second start both at once and while the chain is
    // running.
    home->OnSurvivalClick();
    home->OnSurvivalClick();
    e.rig.tw.Step(1);
    home->OnSurvivalClick();
    e.rig.tw.Step(2);
    EXPECT_TRUE(e.rig.ui.IsShown("SurvivalPanel", ""));
    EXPECT_EQ(e.server.posted, std::vector<int>{0});
    // Start-up already logged in and read the account, so one chain makes three requests: the post
    // and the two reads. A second chain would add its own.
    EXPECT_EQ(e.Asked().size(), 3u) << "one post and one read of each board";
}

// Each case breaks one step before boot, so a failing login or account read also fails at start-up
// and the tap has to try it again. The second half repairs the server and presses once more, which
// shows that a failure leaves no chain marked as running.
TEST(SurvivalEntry, AnyFailingStepSaysSoAndThePlayerCanPressAgain) {
    struct Case {
        const char* step;
        std::function<void(FakeGameServer&)> breakIt;
    };
    const Case cases[] = {
        {"login", [](FakeGameServer& s) { s.up = false; }},
        {"account information", [](FakeGameServer& s) { s.failing.insert("/v1/account"); }},
        {"score post", [](FakeGameServer& s) { s.failing.insert("UpdateSurvivalModeHighscore"); }},
        {"top entries", [](FakeGameServer& s) { s.failing.insert("/v1/leaderboard"); }},
        {"own entry", [](FakeGameServer& s) { s.failing.insert("/v1/leaderboard/around"); }},
    };
    for (const Case& c : cases) {
        EntryRig e(c.breakIt);
        ASSERT_TRUE(e.Home()) << c.step;
        ASSERT_TRUE(e.rig.ui.Click("HomePanel", "survivalModeButton")) << c.step;
        // 3 s outlasts the 2 s wait, so failures of the board reads, which come after it, have
        // shown too.
        e.rig.tw.Step(3);
        EXPECT_TRUE(e.ErrorShown()) << c.step;
        EXPECT_FALSE(e.OverlayShown()) << c.step;
        EXPECT_FALSE(e.rig.ui.IsShown("SurvivalPanel", "")) << c.step;
        EXPECT_TRUE(e.rig.ui.IsShown("HomePanel", "")) << c.step;

        // The message lies over home and is closed first, with a second for it to go, before the
        // button is pressed again.
        ASSERT_TRUE(e.rig.ui.Click("MessagePopup", "closeButton")) << c.step;
        e.rig.tw.Step(1);
        e.server = FakeGameServer{};
        ASSERT_TRUE(e.rig.ui.Click("HomePanel", "survivalModeButton")) << c.step;
        e.rig.tw.Step(3);
        EXPECT_TRUE(e.rig.ui.IsShown("SurvivalPanel", "")) << c.step << ": pressing again works";
    }
}

TEST(SurvivalEntry, WithoutAnyServerClientTheEntrySaysAnErrorOccurred) {
    eng::LogCapture quiet;
    ShellRig rig(true);  // no HTTP client at all: the plain headless runs
    ASSERT_TRUE(rig.ReachHome());
    rig.tw.Step(3.2);
    ASSERT_TRUE(rig.ui.Click("HomePanel", "survivalModeButton"));
    // 0.6 s is well short of the 2 s wait: without a client the entry fails at once instead of
    // holding the overlay.
    rig.tw.Step(0.6);
    EXPECT_TRUE(rig.ui.IsShown("MessagePopup", ""));
    EXPECT_FALSE(LoadingController::Ins()->IsOverlayShown());
    EXPECT_TRUE(rig.ui.IsShown("HomePanel", ""));
}

// Stands in for coming back from a survival match: the mode, the posted score and the sync flag
// are set by hand, then home is loaded. Both reads must succeed for the survival panel to open; if
// one fails, the player lands on home without a message.
TEST(SurvivalReturn, AfterAPostedRunHomeOpensThePanelOnAFreshBoard) {
    struct Case {
        const char* name;
        const char* failing;  // the read that fails, or null
        const char* panel;
    };
    const Case cases[] = {
        {"both reads", nullptr, "SurvivalPanel"},
        {"top entries failing", "/v1/leaderboard", "HomePanel"},
        {"own entry failing", "/v1/leaderboard/around", "HomePanel"},
    };
    for (const Case& c : cases) {
        EntryRig e;
        ASSERT_TRUE(e.Home()) << c.name;
        e.server.best = 260;  // the run just posted
        if (c.failing)
            e.server.failing.insert(c.failing);
        GameManager::gameMode = GamePlayMode::Survival;
        // Marks the run as posted. Going home uses the flag up, as checked below, even when a read
        // fails, so one run cannot open the panel on later visits.
        SurvivalModeData::Ins()->IsSyncDataComplete = true;
        UILinks::Get().loadScene(SceneNames::HOME_SCENE);
        // In the failing cases the expected panel is HomePanel, which is already up when the move
        // is requested. The panel alone could not tell that the move is over, so no scene change
        // may be running either.
        ASSERT_TRUE(e.rig.StepUntil(
            [&] {
                return LoadingController::Ins()->ChangesRunning() == 0 &&
                       e.rig.ui.IsShown(c.panel, "");
            },
            5))
            << c.name;
        e.rig.tw.StepFrames(2);
        EXPECT_FALSE(e.OverlayShown()) << c.name;
        EXPECT_FALSE(SurvivalModeData::Ins()->IsSyncDataComplete) << c.name;
        EXPECT_FALSE(e.rig.ui.IsShown("MessagePopup", "")) << c.name << ": no message on this way";
        if (!c.failing) {
            // A score of 0 stands third on the default board in the entry test, so 260 passes
            // exactly one of the two other players.
            EXPECT_EQ(e.rig.ui.TextOf("SurvivalPanel", "playerRow/rankText"), "#2") << c.name;
            EXPECT_EQ(e.rig.ui.TextOf("SurvivalPanel", "playerRow/scoreText"), "260") << c.name;
        }
    }
}

TEST(RankingPayout, ATierIsPaidOnceAtHomeWithTheRewardPopup) {
    // The tier is set before boot so that the start-up login finds it waiting.
    EntryRig e([](FakeGameServer& s) { s.tier = 2; });
    // Known balances make the sums below exact: 100 gold becomes 20100 and 5 rubies become 25 for
    // tier 2.
    e.rig.tw.Save().SetInt(DataKeys::GOLD_KEY, 100);
    e.rig.tw.Save().SetInt(DataKeys::RUBY_KEY, 5);
    ASSERT_TRUE(e.Home());
    ASSERT_TRUE(e.rig.StepUntil([&] { return e.rig.ui.IsShown("RewardPopup", ""); }, 3));
    const GameDataManager* wallet = GameDataManager::Ins();
    // The wallet is already credited while the popup is still open. Claiming only closes it, and
    // the later checks make sure that the claim adds nothing.
    EXPECT_EQ(wallet->Gold(), 100 + 20000);
    EXPECT_EQ(wallet->Ruby(), 5 + 20);
    const auto* popup = UICanvasManager::Ins()->GetPanel<RewardPopup>(PanelNames::REWARD_POPUP);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->type, ItemRewardType::ruby_gold_free);
    EXPECT_EQ(BackendManager::Ins()->RankingRewardGold(), 0);
    EXPECT_EQ(BackendManager::Ins()->RankingRewardGem(), 0);
    EXPECT_EQ(e.server.tier, 0) << "the tier is consumed on the server";

    ASSERT_TRUE(e.rig.ui.Click("RewardPopup", "ClaimButton"));
    e.rig.tw.Step(2);
    EXPECT_EQ(wallet->Gold(), 100 + 20000) << "the popup does not pay again";
    // Opening home again is the moment at which a leftover reward would be paid a second time.
    UICanvasManager::Ins()->OpenUI(PanelNames::HOME_PANEL);
    e.rig.tw.Step(1);
    EXPECT_FALSE(e.rig.ui.IsShown("RewardPopup", "")) << "paid once";
    EXPECT_EQ(wallet->Gold(), 100 + 20000);
}

TEST(SurvivalPanelSocial, TheButtonLinksAndAsksBeforeUnlinking) {
    EntryRig e;
    ASSERT_TRUE(e.Home());
    ASSERT_TRUE(e.rig.ui.Click("HomePanel", "survivalModeButton"));
    ASSERT_TRUE(e.rig.StepUntil([&] { return e.rig.ui.IsShown("SurvivalPanel", ""); }, 4));
    // Folds the label and the tick into one string, so one comparison covers both: "LOGGIN" means
    // the label without a tick, "LOGOUT tick" means both have changed.
    const auto look = [&] {
        return e.rig.ui.TextOf("SurvivalPanel", "logginText") +
               (e.rig.ui.IsShown("SurvivalPanel", "tickImage") ? " tick" : "");
    };
    EXPECT_EQ(look(), "LOGGIN");
    ASSERT_TRUE(e.rig.ui.Click("SurvivalPanel", "socialButton"));
    e.rig.tw.Step(0.5);
    EXPECT_TRUE(e.server.linked);
    EXPECT_EQ(look(), "LOGOUT tick");

    ASSERT_TRUE(e.rig.ui.Click("SurvivalPanel", "socialButton"));
    e.rig.tw.Step(0.6);
    ASSERT_TRUE(e.rig.ui.IsShown("YesOrNoPopup", "")) << "unlinking asks first";
    // The link has to survive the question itself; only the yes below may end it.
    EXPECT_TRUE(e.server.linked);
    ASSERT_TRUE(e.rig.ui.Click("YesOrNoPopup", "yesButton"));
    e.rig.tw.Step(1);
    EXPECT_FALSE(e.server.linked);
    EXPECT_EQ(look(), "LOGGIN") << "the button follows the unlink";
}

}  // namespace
