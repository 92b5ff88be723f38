/*
 * Checks which services MakeAppServices assembles from the settings.json beside the profile and
 * from the choices passed for the run. Each table-driven case writes its settings into a scratch
 * folder of its own, builds the services, then casts the interfaces to their concrete types to
 * read what was configured. The file must be in place before the services are made, since that is
 * when it takes effect. The remaining test passes no profile path and compares the default choices
 * with a request for ads.
 */
#include "AppServices.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/log/Log.h"
#include "platform/services/HouseAds.h"
#include "platform/services/ServiceSettings.h"
#include "platform/services/TcpReachability.h"
#include "platform/store/ScratchDir.h"

namespace {

TEST(AppServices, TheSettingsFileChoosesAdsRemindersAndTheServer) {
    struct Case {
        const char* name;
        const char* file;  // null: none
        bool ads;
        int fill;
        bool reminders;
        const char* server;
    };
    const Case cases[] = {
        {"defaults", nullptr, true, 100, true, "127.0.0.1:7460"},
        {"ads off", R"({"ads": {"enabled": false}})", false, 0, true, "127.0.0.1:7460"},
        {"low fill, no reminders, another server",
         R"({"ads": {"fill": 20}, "notifications": {"enabled": false},
             "gameServer": "10.1.2.3:9000"})",
         true, 20, false, "10.1.2.3:9000"},
    };
    for (const Case& c : cases) {
        eng::test::ScratchDir dir;
        if (c.file)
            std::ofstream(dir.Path() / "settings.json") << c.file;
        eng::LogCapture quiet;
        eng::Services s = MakeAppServices(dir.Path() / "profile.db", nullptr, {false, true});
        // Casting a null pointer gives null, so this also covers a run without ads. The fill is
        // compared only when ads exist, which leaves the 0 in the "ads off" row unused.
        auto* ads = dynamic_cast<eng::HouseAds*>(s.ads.get());
        EXPECT_EQ(ads != nullptr, c.ads) << c.name;
        if (ads) {
            EXPECT_EQ(ads->Settings().fillPercent, c.fill) << c.name;
        }
        EXPECT_EQ(s.notifier != nullptr, c.reminders) << c.name;
        auto* net = dynamic_cast<eng::TcpReachability*>(s.network.get());
        ASSERT_NE(net, nullptr) << c.name;
        EXPECT_EQ(net->Server().ToString(), c.server) << c.name;
        // In the defaults case the test wrote no file, so this shows that making the services
        // creates one.
        EXPECT_TRUE(std::filesystem::exists(dir.Path() / "settings.json")) << c.name;
        EXPECT_TRUE(s.analytics && s.clipboard && s.review && s.urls) << c.name;
    }
}

TEST(AppServices, AHeadlessRunShowsNoAdsUnlessAsked) {
    eng::LogCapture quiet;
    EXPECT_EQ(MakeAppServices({}, nullptr).ads, nullptr);
    EXPECT_NE(MakeAppServices({}, nullptr, {false, true}).ads, nullptr);
}

TEST(AppServices, AServerNamedForTheRunTakesOverAndConnectsAHeadlessRun) {
    struct Case {
        const char* named;
        bool http;
        const char* server;
    };
    // A name without a port is not taken: the settings' server stays and there is no HTTP service,
    // just as with an empty name.
    const Case cases[] = {
        {"", false, "10.1.2.3:9000"},  // the settings' server; headless stays offline
        {"127.0.0.1:41000", true, "127.0.0.1:41000"},
        {"no port", false, "10.1.2.3:9000"},
    };
    for (const Case& c : cases) {
        eng::test::ScratchDir dir;
        std::ofstream(dir.Path() / "settings.json") << R"({"gameServer": "10.1.2.3:9000"})";
        eng::LogCapture quiet;
        ServiceChoices choices;
        choices.server = c.named;
        eng::Services s = MakeAppServices(dir.Path() / "profile.db", nullptr, choices);
        EXPECT_EQ(s.http != nullptr, c.http) << c.named;
        auto* net = dynamic_cast<eng::TcpReachability*>(s.network.get());
        ASSERT_NE(net, nullptr) << c.named;
        EXPECT_EQ(net->Server().ToString(), c.server) << c.named;
        // Read back through the preferences after the services are made, where an overwritten
        // setting would show.
        EXPECT_EQ(eng::ServiceSettings::Read(*s.prefs).gameServer, "10.1.2.3:9000")
            << c.named << ": the run's server is not saved as the player's";
    }
}

}  // namespace
