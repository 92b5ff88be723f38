/*
 * ReadBoundedFile returns a file's whole content, or nothing and a logged error when the file is
 * too large, is a folder or cannot be read. The tests use a scratch folder with files on either
 * side of the limit.
 */
#include "platform/resources/BoundedFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/log/Log.h"
#include "platform/store/ScratchDir.h"

namespace eng {
namespace {

TEST(BoundedFile, ReadsUpToTheLimitAndRefusesAnythingElse) {
    test::ScratchDir dir;
    const std::filesystem::path atLimit = dir.Path() / "at-limit.json";
    const std::filesystem::path overLimit = dir.Path() / "over-limit.json";
    // The limit is inclusive: 1000 bytes are read, 1001 are refused.
    test::WriteBytes(atLimit, std::string(1000, 'a'));
    test::WriteBytes(overLimit, std::string(1001, 'a'));

    EXPECT_EQ(ReadBoundedFile(atLimit, 1000, "Script"), std::string(1000, 'a'));
    struct Case {
        std::filesystem::path file;
        const char* logged;
    };
    const Case cases[] = {
        {overLimit, "larger than"},
        {"/dev/zero", "larger than"},  // endless: refused once the limit is passed
        {dir.Path(), "is a folder"},
        {dir.Path() / "missing.json", "cannot be read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.string());
        // Captured anew for each case, so an earlier refusal cannot satisfy this check.
        LogCapture log;
        EXPECT_EQ(ReadBoundedFile(c.file, 1000, "Script"), std::nullopt);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "Script " + c.file.string() + ": " + c.logged));
    }
}

}  // namespace
}  // namespace eng
