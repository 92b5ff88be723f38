/*
 * Checks how the profile folder is chosen from environment variables and then prepared on disk.
 * The choice is driven by a table in which each row's map answers the variable lookups in place of
 * the process environment. Preparation is tried on real paths below a ScratchDir, where an empty
 * optional means success and a held string gives the reason for failure.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/store/ProfileFolder.h"
#include "platform/store/ScratchDir.h"

namespace {

using eng::test::ScratchDir;

TEST(ProfileFolder, DefaultFollowsTheDataHomeThenHome) {
    struct Case {
        const char* name;
        std::map<std::string, std::string> env;
        std::optional<std::filesystem::path> want;
    };
    const std::vector<Case> cases = {
        {"data home", {{"XDG_DATA_HOME", "/data"}, {"HOME", "/home/p"}}, "/data/clashline"},
        {"home only", {{"HOME", "/home/p"}}, "/home/p/.local/share/clashline"},
        {"empty data home",
         {{"XDG_DATA_HOME", ""}, {"HOME", "/home/p"}},
         "/home/p/.local/share/clashline"},
        {"relative data home is ignored",
         {{"XDG_DATA_HOME", "rel/dir"}, {"HOME", "/home/p"}},
         "/home/p/.local/share/clashline"},
        {"relative home", {{"HOME", "home"}}, std::nullopt},
        {"nothing", {}, std::nullopt},
    };
    for (const Case& c : cases) {
        // A name absent from the map gives nullopt, while a variable set to "" gives an optional
        // that holds an empty string, so the rows can tell unset from empty.
        const eng::EnvLookup env = [&](std::string_view name) -> std::optional<std::string> {
            const auto it = c.env.find(std::string(name));
            return it == c.env.end() ? std::nullopt : std::optional(it->second);
        };
        EXPECT_EQ(eng::DefaultProfileFolder(env), c.want) << c.name;
    }
}

TEST(ProfileFolder, PreparingCreatesTheFolderOrSaysWhyNot) {
    ScratchDir scratch;
    const std::filesystem::path nested = scratch.Path() / "a" / "b";
    EXPECT_EQ(eng::PrepareProfileFolder(nested), std::nullopt);
    EXPECT_TRUE(std::filesystem::is_directory(nested));
    EXPECT_EQ(eng::PrepareProfileFolder(nested), std::nullopt) << "an existing folder is fine";
    EXPECT_EQ(eng::ProfileFileIn(nested), nested / "profile.db");

    const std::filesystem::path file = scratch.Path() / "file";
    eng::test::WriteBytes(file, "x");
    const auto notFolder = eng::PrepareProfileFolder(file);
    ASSERT_TRUE(notFolder);
    EXPECT_NE(notFolder->find("is not a folder"), std::string::npos) << *notFolder;

    // Here a regular file stands where a parent folder is needed, so creation itself fails and the
    // reason differs from that for a path that is a file.
    const auto under = eng::PrepareProfileFolder(file / "inside");
    ASSERT_TRUE(under);
    EXPECT_NE(under->find("cannot create"), std::string::npos) << *under;

    // An empty path must also yield a reason and not pass as success.
    EXPECT_TRUE(eng::PrepareProfileFolder({}));
}

}  // namespace
