/*
 * Checks how the store address is built from settings, opened for rating, and remembered in the
 * preferences. StaticClass holds the opener and settings statically: Bind replaces them, Unbind
 * drops them, and RateApp uses whatever is bound at the time. RateApp first validates the host,
 * then the application identifier, then hands the address to the opener, and the rated flag is
 * written only if all of that succeeds. The final test reads the settings from a JSON record.
 */
#include "game/online/StaticClass.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/log/Log.h"
#include "platform/services/RecordingUrlOpener.h"
#include "support/TestWorld.h"

namespace {

const StoreSettings kStore{"https://play.google.com", "com.clashline.game"};

// Each test gets a new world, so the preferences start without a rated flag.
struct RateFixture : ::testing::Test {
    TestWorld tw;
    std::shared_ptr<eng::RecordingUrlOpener> opener = std::make_shared<eng::RecordingUrlOpener>();

    void SetUp() override { StaticClass::Bind(opener, kStore); }
    void TearDown() override { StaticClass::Unbind(); }
};

TEST_F(RateFixture, RateAppOpensTheConfiguredStorePageAndRemembersIt) {
    EXPECT_FALSE(StaticClass::IsRated(tw.Prefs()));
    EXPECT_TRUE(StaticClass::RateApp(&tw.Prefs()));
    EXPECT_EQ(opener->opened,
              std::vector<std::string>{
                  "https://play.google.com/store/apps/details?id=com.clashline.game"});
    EXPECT_EQ(tw.Prefs().GetInt(StaticClass::RATE, 0), 1);
    // The key's text is pinned because it is what lies in stored preferences: under another name,
    // players who have rated would count as not rated.
    EXPECT_EQ(StaticClass::RATE, "IsRate");
    EXPECT_TRUE(StaticClass::IsRated(tw.Prefs()));

    // A second Bind replaces the first without an Unbind. The values also cover what must be
    // accepted: a port after the host, and digits and underscores in the identifier.
    StaticClass::Bind(opener, {"https://store.example.org:8443", "org.example.fight_2"});
    EXPECT_TRUE(StaticClass::RateApp(&tw.Prefs()));
    EXPECT_EQ(opener->opened.back(),
              "https://store.example.org:8443/store/apps/details?id=org.example.fight_2")
        << "the address follows the settings, nothing is built in";
}

// The player only counts as sent to the store when the page was really handed to the system:
// otherwise "IsRate" stays unset and the rating prompt keeps coming.
TEST_F(RateFixture, NothingIsOpenedOrRememberedWhenTheAddressIsUnusable) {
    struct Case {
        const char* name;
        StoreSettings settings;
        const char* log;
    };
    // The last column is a part of the error expected. With no settings both fields are empty, yet
    // the host is the one reported, because it is checked first.
    const Case cases[] = {
        {"no settings", {}, "is not an https host"},
        {"plain http", {"http://play.google.com", "com.clashline.game"}, "not an https host"},
        {"other scheme", {"javascript:alert(1)", "com.clashline.game"}, "not an https host"},
        {"host with a path", {"https://evil.example/x?", "com.clashline.game"}, "https host"},
        {"credentials", {"https://user@evil.example", "com.clashline.game"}, "https host"},
        {"no identifier", {"https://play.google.com", ""}, "not an application identifier"},
        {"identifier with a query",
         {"https://play.google.com", "com.clashline&referrer=x"},
         "not an application identifier"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StaticClass::Bind(opener, c.settings);
        // A new capture for each case, so a message from an earlier one cannot satisfy the check.
        eng::LogCapture log;
        EXPECT_FALSE(StaticClass::RateApp(&tw.Prefs()));
        EXPECT_TRUE(log.Contains(eng::LogLevel::Error, c.log));
    }
    // Checked once after the loop: a single opened page or stored flag from any case would fail
    // here.
    EXPECT_TRUE(opener->opened.empty());
    EXPECT_FALSE(tw.Prefs().HasKey(StaticClass::RATE));
}

TEST_F(RateFixture, ARefusedOrMissingOpenerLeavesIsRateUnset) {
    opener->refuse = true;
    eng::LogCapture log;
    EXPECT_FALSE(StaticClass::RateApp(&tw.Prefs()));
    // The refused address did reach the opener, so it is the opener's answer, not the attempt,
    // that decides whether the flag is set.
    EXPECT_EQ(opener->opened.size(), 1u);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "could not be opened"));

    // TearDown unbinds once more after this, so Unbind has to accept being called twice.
    StaticClass::Unbind();
    EXPECT_FALSE(StaticClass::RateApp(&tw.Prefs()));
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "without an address opener"));
    EXPECT_FALSE(StaticClass::IsRated(tw.Prefs()));
}

TEST(StoreSettings, ReadsFromARecord) {
    const nlohmann::json json = {{"storeHost", "https://play.google.com"},
                                 {"applicationId", "com.clashline.game"}};
    eng::RecordReader reader(json, "Config/Store");
    StoreSettings settings;
    EXPECT_TRUE(settings.Read(reader));
    EXPECT_EQ(settings.storeHost, kStore.storeHost);
    EXPECT_EQ(settings.applicationId, kStore.applicationId);

    // The identifier is left out: both fields are required, and Read reports the gap by returning
    // false.
    const nlohmann::json missing = {{"storeHost", "https://play.google.com"}};
    eng::RecordReader bad(missing, "Config/Store");
    EXPECT_FALSE(StoreSettings{}.Read(bad));
}

}  // namespace
