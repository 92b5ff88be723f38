/*
 * Holds a folder on disk and a shelf in memory to the same contract by running each test on both.
 * The bool parameter picks the shelf in SetUp, and the tests then work only through the FileShelf
 * interface.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "platform/log/Log.h"
#include "platform/store/FileShelf.h"

namespace {

class FileShelfTest : public testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        // The process id keeps test runs at the same time apart; remove_all clears what an earlier
        // run with the same id left.
        folder_ = std::filesystem::temp_directory_path() /
                  ("clashline-shelf-" + std::to_string(::getpid()) + "-" +
                   testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder_);
        // The shelf sits one level below folder_, so a name like "../up" would land in folder_,
        // where the test can look for it.
        if (GetParam())
            shelf_ = std::make_unique<eng::FolderShelf>(folder_ / "replays");
        else
            shelf_ = std::make_unique<eng::MemoryShelf>();
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    std::filesystem::path folder_;
    std::unique_ptr<eng::FileShelf> shelf_;
};

TEST_P(FileShelfTest, KeepsWholeFilesByPlainName) {
    EXPECT_TRUE(shelf_->List().empty()) << "a shelf that was never written is empty";
    // The length 5 is given because the content starts with a NUL. It also makes the later limit
    // of 4 one byte too small.
    ASSERT_TRUE(shelf_->Write("b.clreplay", std::string("\0\x01two", 5)));
    ASSERT_TRUE(shelf_->Write("a.clreplay", "one"));
    ASSERT_TRUE(shelf_->Write("a.clreplay", "uno"));  // replaced whole
    // The list comes back in name order, although b was written first.
    EXPECT_EQ(shelf_->List(), (std::vector<std::string>{"a.clreplay", "b.clreplay"}));
    EXPECT_EQ(shelf_->Read("a.clreplay", 100), "uno");
    EXPECT_EQ(shelf_->Read("b.clreplay", 100), std::string("\0\x01two", 5));
    EXPECT_FALSE(shelf_->Read("b.clreplay", 4)) << "a file over the limit is not read";
    EXPECT_TRUE(shelf_->Remove("a.clreplay"));
    EXPECT_FALSE(shelf_->Read("a.clreplay", 100));
    EXPECT_EQ(shelf_->List(), std::vector<std::string>{"b.clreplay"});
}

TEST_P(FileShelfTest, NamesThatCouldLeaveTheShelfAreRefused) {
    for (const char* name : {"", "../up", "a/b", ".hidden", "sp ace", "back\\slash"}) {
        SCOPED_TRACE(name);
        eng::LogCapture log;
        EXPECT_FALSE(shelf_->Write(name, "x"));
        EXPECT_FALSE(shelf_->Read(name, 10));
        EXPECT_FALSE(shelf_->Remove(name));
    }
    EXPECT_FALSE(std::filesystem::exists(folder_ / "up"));
    EXPECT_TRUE(shelf_->List().empty());
}

INSTANTIATE_TEST_SUITE_P(Shelves, FileShelfTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("Folder") : std::string("Memory");
                         });

}  // namespace
