/*
 * Checks three desktop services by what they leave behind: the lines of an analytics file, the
 * result of merging a settings file into stored preferences, and the messages a notifier hands to
 * its callback. Files go into a ScratchDir made inside the test, and time comes from clocks the
 * tests set or advance, so reminders an hour away need no real waiting. The notifier is moved into
 * the world's services because stepping the world is what pumps it.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/services/Analytics.h"
#include "platform/services/LocalNotifier.h"
#include "platform/services/ServiceSettings.h"
#include "platform/store/ScratchDir.h"
#include "support/TestWorld.h"

namespace {

// A missing file yields an empty vector, since the first getline fails at once. A newline at the
// very end adds no empty last entry, so the size equals the number of events written.
std::vector<std::string> Lines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

void WriteFile(const std::filesystem::path& file, const std::string& text) {
    // The stream is a temporary, so it is flushed and closed when the statement ends and the Sync
    // that follows reads the whole text.
    std::ofstream(file, std::ios::trunc) << text;
}

TEST(JsonLinesAnalytics, WritesOneJsonLinePerEventAndDropsTheOldestPastItsBound) {
    eng::test::ScratchDir dir;
    eng::FakeWallClock clock(*eng::DateTime::FromCivil(2026, 12, 24, 9, 30, 0));
    const std::filesystem::path file = dir.Path() / "analytics.jsonl";
    eng::JsonLinesAnalytics analytics(file, &clock, 2000);
    eng::LogCapture log;
    analytics.LogEvent("Monetize_reward_success");
    // A quote, a newline and a byte that is not valid UTF-8 in one name. Left unescaped, the
    // newline would make Lines return three entries instead of two.
    analytics.LogEvent("odd \"name\"\n\xff");
    std::vector<std::string> lines = Lines(file);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(
        nlohmann::json::parse(lines[0]),
        (nlohmann::json{{"time", "2026-12-24 09:30:00"}, {"event", "Monetize_reward_success"}}));
    EXPECT_TRUE(nlohmann::json::parse(lines[1]).contains("event")) << "escaped, still one line";
    EXPECT_TRUE(log.Contains(eng::LogLevel::Debug, "Analytics: Monetize_reward_success"));

    // The 19-character times alone would take 200 * 19 = 3800 bytes, so the bound of 2000 must
    // force old lines out.
    for (int i = 0; i < 200; ++i)
        analytics.LogEvent("event_" + std::to_string(i));
    EXPECT_LE(std::filesystem::file_size(file), 2000u);
    lines = Lines(file);
    ASSERT_FALSE(lines.empty());
    // With exceptions turned off, a line cut in the middle parses to a discarded value, which is
    // not an object, so it fails the check instead of throwing.
    for (const std::string& line : lines)
        EXPECT_TRUE(nlohmann::json::parse(line, nullptr, false).is_object()) << "no cut line";
    EXPECT_EQ(nlohmann::json::parse(lines.back())["event"], "event_199") << "the newest stay";
    EXPECT_NE(nlohmann::json::parse(lines.front())["event"], "Monetize_reward_success");
}

TEST(ServiceSettings, TheFileWinsWhereItIsValidAndIsWrittenBackWhole) {
    eng::test::ScratchDir dir;
    TestWorld tw;
    const std::filesystem::path file = dir.Path() / "settings.json";
    // No file yet: the defaults, written out for the player to edit.
    eng::ServiceSettings s = eng::ServiceSettings::Sync(tw.Prefs(), file);
    EXPECT_TRUE(s.ads);
    EXPECT_EQ(s.adFill, 100);
    EXPECT_TRUE(s.notifications);
    EXPECT_EQ(s.gameServer, "127.0.0.1:7460");
    ASSERT_TRUE(std::filesystem::exists(file));

    WriteFile(file, R"({"ads": {"enabled": false, "fill": 30}, "notifications": {"enabled": false},
                        "gameServer": "game.example.org:9000"})");
    s = eng::ServiceSettings::Sync(tw.Prefs(), file);
    EXPECT_FALSE(s.ads);
    EXPECT_EQ(s.adFill, 30);
    EXPECT_FALSE(s.notifications);
    // The fallback of 1 differs from the expected 0, so a key that was never stored would fail
    // here.
    EXPECT_EQ(tw.Prefs().GetInt(eng::ServiceSettings::kAds, 1), 0);
    EXPECT_EQ(tw.Prefs().GetString(eng::ServiceSettings::kGameServer, ""), "game.example.org:9000");

    // Bad members keep what is stored; the others still apply.
    eng::LogCapture log;
    // A string where a boolean belongs, a fill of 250 and an address without a port: each falls
    // back to what the previous Sync stored, while the valid notifications member is applied.
    WriteFile(file, R"({"ads": {"enabled": "yes", "fill": 250}, "notifications": {"enabled": true},
                        "gameServer": "no port"})");
    s = eng::ServiceSettings::Sync(tw.Prefs(), file);
    EXPECT_FALSE(s.ads);
    EXPECT_EQ(s.adFill, 30);
    EXPECT_TRUE(s.notifications);
    EXPECT_EQ(s.gameServer, "game.example.org:9000");
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "ads.fill"));
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "gameServer"));
    // The file now holds the merged result, so the refused 250 has been replaced by the stored 30.
    std::ifstream in(file);
    const nlohmann::json written = nlohmann::json::parse(in);
    EXPECT_EQ(written["ads"]["fill"], 30);
    EXPECT_EQ(written["notifications"]["enabled"], true);

    // Not JSON: left as the player wrote it, the stored settings stay.
    WriteFile(file, "{ads: off");
    s = eng::ServiceSettings::Sync(tw.Prefs(), file);
    EXPECT_FALSE(s.ads);
    std::stringstream raw;
    raw << std::ifstream(file).rdbuf();
    EXPECT_EQ(raw.str(), "{ads: off");
}

TEST(DesktopNotifier, ShowsRemindersFallingDueWhileTheGameRunsOnce) {
    TestWorld tw;
    std::vector<std::string> shown;
    auto notifier =
        std::make_unique<eng::DesktopNotifier>(tw.Clock(), [&](const eng::LocalNotification& n) {
            shown.push_back(n.message);
            return true;
        });
    // Taken before the move below, which hands over only the pointer; the object stays where it is
    // and the reference remains good.
    eng::DesktopNotifier& desk = *notifier;
    tw.World().GetServices().notifier = std::move(notifier);
    desk.Send({0, 90, "Clashline", "soon"});
    desk.Send({1, 3600, "Clashline", "later"});
    desk.Send({2, 30, "Clashline", "cancelled"});
    desk.Cancel(2);
    desk.Send({0, 60, "Clashline", "replaced"});  // the same id replaces
    tw.Step(2);
    EXPECT_TRUE(shown.empty());
    // 61 seconds pass the 60 of the replacement but not the 90 first given for id 0, so a reminder
    // that had kept its old time would not show yet.
    tw.Clock().Advance(61);
    tw.Step(1.1);  // the pump looks once per second
    EXPECT_EQ(shown, std::vector<std::string>{"replaced"});
    tw.Step(3);
    EXPECT_EQ(shown.size(), 1u);
    // Only id 1 still waits: id 0 has been shown and id 2 was cancelled.
    EXPECT_EQ(desk.Pending(), 1);
    desk.CancelAll();
    // Two hours pass the 3600 seconds of id 1, which would show now had CancelAll left it in
    // place.
    tw.Clock().Advance(7200);
    tw.Step(1.1);
    EXPECT_EQ(shown.size(), 1u);
}

}  // namespace
