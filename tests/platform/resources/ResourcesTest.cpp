/*
 * Resources turns a record path such as "Player/Stats/Gomu" into a JSON file under a root folder
 * and caches what it reads. LoadJson hands out the document, while Load fills a typed record
 * through its Read method and hands out a shared pointer. Failures are remembered too, so a bad
 * file is logged once and not at every call. Each test builds its own temporary tree, then changes
 * or deletes files behind the cache to see whether an answer came from memory or from disk.
 */
#include "platform/resources/Resources.h"

#include "platform/log/Log.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

namespace eng {
namespace {

namespace fs = std::filesystem;

// Health and Named read different fields, so one file can satisfy the first and fail the second.
struct Health {
    int maxHealth = 0;
    bool Read(RecordReader& r) { return r.Field("maxHealth", maxHealth); }
};

struct Named {
    std::string name;
    bool Read(RecordReader& r) { return r.Field("name", name); }
};

// Fails without giving a reason, which leaves the wording of the error to Resources.
struct Refuses {
    bool Read(RecordReader&) { return false; }
};

// A throwaway tree: <base>/assets is the root, <base>/secret.json sits just outside it.
class ResourcesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep tests running at the same time in separate
        // folders.
        base_ = fs::temp_directory_path() /
                fmt::format("clashline-resources-{}-{}", ::getpid(),
                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted run with the same process id may have left.
        fs::remove_all(base_);
        fs::create_directories(root());
    }
    void TearDown() override {
        std::error_code ec;
        // The error_code overload does not throw on file system errors, so a failed cleanup does
        // not fail the test.
        fs::remove_all(base_, ec);
    }

    fs::path root() const { return base_ / "assets"; }
    // Writes <root>/<path>.json.
    void Write(const std::string& path, const std::string& text) {
        const fs::path file = FileOf(path);
        fs::create_directories(file.parent_path());
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // any load. Opening it truncates the file, which lets a test replace a record by writing
        // it again.
        std::ofstream(file, std::ios::binary) << text;
    }
    fs::path FileOf(const std::string& path) const { return root() / (path + ".json"); }

    // Counts only the Error level, so entries of other levels do not upset the totals.
    static long Errors(const LogCapture& log) {
        return std::count_if(log.Entries().begin(), log.Entries().end(),
                             [](const LogEntry& e) { return e.level == LogLevel::Error; });
    }

    fs::path base_;
};

TEST_F(ResourcesTest, LoadsOnceAndServesTheCacheAfterTheFileIsGone) {
    Write("Player/Stats/Gomu", R"({"maxHealth": 1000})");
    Resources resources(root());
    LogCapture log;

    const nlohmann::json* json = resources.LoadJson("Player/Stats/Gomu");
    ASSERT_NE(json, nullptr);
    EXPECT_EQ((*json)["maxHealth"], 1000);
    const auto health = resources.Load<Health>("Player/Stats/Gomu");
    ASSERT_NE(health, nullptr);
    EXPECT_EQ(health->maxHealth, 1000);

    fs::remove(FileOf("Player/Stats/Gomu"));
    // Twenty more documents make the cache grow. The pointer handed out earlier must survive that,
    // as the comparison of addresses below shows.
    for (int i = 0; i < 20; ++i) {
        Write(fmt::format("Other/{}", i), "{}");
        resources.LoadJson(fmt::format("Other/{}", i));
    }
    EXPECT_EQ(resources.LoadJson("Player/Stats/Gomu"), json);
    EXPECT_EQ((*json)["maxHealth"], 1000);
    EXPECT_EQ(resources.Load<Health>("Player/Stats/Gomu"), health);
    EXPECT_EQ(Errors(log), 0);
}

TEST_F(ResourcesTest, ASharingResourcesFindsWhatTheOtherLoaded) {
    Write("Player/Stats/Gomu", R"({"maxHealth": 1000})");
    Resources first(root());
    const auto health = first.Load<Health>("Player/Stats/Gomu");
    ASSERT_NE(health, nullptr);
    fs::remove(FileOf("Player/Stats/Gomu"));
    const std::unique_ptr<Resources> second = first.Sharing();
    LogCapture log;
    // The file is gone, so the same pointer can only come from the typed cache that both use.
    EXPECT_EQ(second->Load<Health>("Player/Stats/Gomu"), health) << "parsed once for both";
    EXPECT_EQ(second->Root(), first.Root());
    EXPECT_EQ(second->LoadJson("Player/Stats/Gomu"), nullptr)
        << "a typed record keeps no document: the file is read again, and is gone";
    EXPECT_EQ(Errors(log), 1);
}

TEST_F(ResourcesTest, MissingFileIsLoggedOnceWithItsPath) {
    Resources resources(root());
    LogCapture log;
    // Six calls in all, yet one error: the failure is remembered and shared between LoadJson and
    // Load.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(resources.LoadJson("Player/Stats/Nobody"), nullptr);
        EXPECT_EQ(resources.Load<Health>("Player/Stats/Nobody"), nullptr);
    }
    EXPECT_EQ(Errors(log), 1);
    EXPECT_TRUE(
        log.Contains(LogLevel::Error, FileOf("Player/Stats/Nobody").string() + ": file not found"));
}

TEST_F(ResourcesTest, MalformedJsonIsLoggedWithPathAndPosition) {
    struct Case {
        const char* path;
        const char* text;
        const char* where;
    };
    const Case cases[] = {
        {"Broken/TrailingComma", "{\n  \"maxHealth\": 100,\n}\n", "line 3, column 1"},
        {"Broken/Truncated", "{\"attack\": [1, 2", "line 1, column 17"},
        {"Broken/Empty", "", "line 1, column 1"},
    };
    Resources resources(root());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        Write(c.path, c.text);
        LogCapture log;
        EXPECT_EQ(resources.LoadJson(c.path), nullptr);
        EXPECT_EQ(resources.Load<Health>(c.path), nullptr);
        ASSERT_EQ(Errors(log), 1);
        const std::string& message = log.Entries().front().message;
        // Searches for the start of the message only, because the JSON library's own wording
        // follows it.
        EXPECT_NE(message.find(FileOf(c.path).string() + ": parse error at " + c.where),
                  std::string::npos)
            << message;
    }
}

TEST_F(ResourcesTest, BadRecordLogsOneErrorNamingFileAndField) {
    Write("Player/Stats/Gomu", R"({"maxHealth": "lots"})");
    Resources resources(root());
    LogCapture log;
    EXPECT_EQ(resources.Load<Health>("Player/Stats/Gomu"), nullptr);
    EXPECT_EQ(resources.Load<Health>("Player/Stats/Gomu"), nullptr);
    EXPECT_EQ(resources.Load<Refuses>("Player/Stats/Gomu"), nullptr);
    // Three loads give two errors: the repeated Health failure is silent, while Refuses fails on
    // its own account.
    ASSERT_EQ(Errors(log), 2);
    const std::string file = FileOf("Player/Stats/Gomu").string();
    EXPECT_EQ(
        log.Entries()[0].message,
        "Resources: " + file + ": field 'maxHealth': expected an integer, got string \"lots\"");
    EXPECT_EQ(log.Entries()[1].message, "Resources: " + file + ": rejected by its reader");
}

TEST_F(ResourcesTest, PathsThatCouldEscapeTheRootAreRefused) {
    // A valid record really exists outside the root, so a null result comes from the refusal and
    // not from a missing file.
    std::ofstream(base_ / "secret.json") << R"({"maxHealth": 1})";
    Write("Player/Gomu", R"({"maxHealth": 2})");
    const std::string absolute = (base_ / "secret").string();
    // Besides parent steps and absolute paths, this lists backslashes, the empty path, single dots
    // and doubled or trailing slashes. Some of them, such as "Player/./Gomu", would lead the file
    // system to a file that exists under the root; they are refused all the same.
    const std::string paths[] = {
        "../secret",     "Player/../../secret", "..",           "Player/..", absolute,
        "/secret",       "..\\secret",          "Player\\Gomu", "",          "Player/./Gomu",
        "./Player/Gomu", "Player//Gomu",        "Player/Gomu/"};
    Resources resources(root());
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        LogCapture log;
        EXPECT_EQ(resources.LoadJson(path), nullptr);
        EXPECT_EQ(resources.Load<Health>(path), nullptr);
        // One error for both calls, so a refused path is also logged only once.
        EXPECT_EQ(Errors(log), 1);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "refused record path '" + path + "'"));
    }
    // Dots inside a name are just characters.
    Write("Moves/Gomu..Alt", R"({"maxHealth": 3})");
    Write("Moves/.hidden", R"({"maxHealth": 4})");
    ASSERT_NE(resources.Load<Health>("Moves/Gomu..Alt"), nullptr);
    EXPECT_EQ(resources.Load<Health>("Moves/Gomu..Alt")->maxHealth, 3);
    EXPECT_NE(resources.Load<Health>("Moves/.hidden"), nullptr);
}

TEST_F(ResourcesTest, TypedCacheIsKeyedByTypeAndPath) {
    Write("Player/Gomu", R"({"maxHealth": 1000, "name": "Gomu"})");
    Write("Player/Riku", R"({"maxHealth": 800})");
    Resources resources(root());
    LogCapture log;

    const auto health = resources.Load<Health>("Player/Gomu");
    const auto named = resources.Load<Named>("Player/Gomu");
    ASSERT_NE(health, nullptr);
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(health->maxHealth, 1000);
    EXPECT_EQ(named->name, "Gomu");

    // One type failing on a file does not poison another type's read of it.
    EXPECT_EQ(resources.Load<Named>("Player/Riku"), nullptr);
    const auto riku = resources.Load<Health>("Player/Riku");
    ASSERT_NE(riku, nullptr);
    EXPECT_EQ(riku->maxHealth, 800);
    EXPECT_NE(riku, health);
    EXPECT_EQ(Errors(log), 1);
}

TEST_F(ResourcesTest, ClearReloadsWhileHeldRecordsStayAlive) {
    Write("Player/Gomu", R"({"maxHealth": 1000})");
    Resources resources(root());
    const auto before = resources.Load<Health>("Player/Gomu");
    ASSERT_NE(before, nullptr);

    Write("Player/Gomu", R"({"maxHealth": 1200})");
    // The file already says 1200, but the cached record is served until Clear.
    EXPECT_EQ(resources.Load<Health>("Player/Gomu")->maxHealth, 1000);
    // Makes the cache remember a failure before the file appears; only after Clear is the disk
    // tried again.
    EXPECT_EQ(resources.LoadJson("Player/New"), nullptr);
    Write("Player/New", R"({"maxHealth": 5})");

    resources.Clear();
    const auto after = resources.Load<Health>("Player/Gomu");
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->maxHealth, 1200);
    // The shared pointer keeps the old record alive and unchanged, so a holder sees new values
    // only by loading again.
    EXPECT_EQ(before->maxHealth, 1000);
    EXPECT_NE(resources.LoadJson("Player/New"), nullptr);
}

TEST_F(ResourcesTest, DefaultRootPrefersAssetsBesideTheExecutable) {
    // Only the folder is created; the executable itself need not exist, since its path serves just
    // to find what lies beside it.
    const fs::path executable = base_ / "bin" / "clashline-sim";
    fs::create_directories(executable.parent_path());
    EXPECT_EQ(Resources::DefaultRoot(executable), fs::path(CLASHLINE_ASSET_DIR));

    // A plain file named "assets" does not count, so the folder set at build time is still chosen.
    std::ofstream(executable.parent_path() / "assets") << "not a folder";
    EXPECT_EQ(Resources::DefaultRoot(executable), fs::path(CLASHLINE_ASSET_DIR));

    fs::remove(executable.parent_path() / "assets");
    fs::create_directory(executable.parent_path() / "assets");
    EXPECT_EQ(Resources::DefaultRoot(executable), executable.parent_path() / "assets");
}

}  // namespace
}  // namespace eng
