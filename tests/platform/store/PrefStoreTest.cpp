/*
 * Checks PrefStore on a database in memory: ints, floats and strings come back exactly as set, and
 * a failed read gives the caller's default. The log is part of the contract: an absent key is
 * silent, a value of another type warns, and a refused write is an error. Each test gets a new
 * empty database from the fixture.
 */
#include "platform/store/PrefStore.h"

#include "platform/log/Log.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>

namespace eng {
namespace {

class PrefStoreTest : public ::testing::Test {
protected:
    // Must stay above prefs_: members are built in this order and destroyed in reverse, so the
    // database exists before the store and outlives it.
    std::unique_ptr<ProfileDatabase> db_ = ProfileDatabase::OpenInMemory();
    PrefStore prefs_{*db_};
};

TEST_F(PrefStoreTest, AbsentKeysReadTheDefaultQuietly) {
    LogCapture log;
    EXPECT_EQ(prefs_.GetInt("missing", -3), -3);
    EXPECT_EQ(prefs_.GetFloat("missing", 0.75f), 0.75f);
    EXPECT_EQ(prefs_.GetString("missing", "fallback"), "fallback");
    EXPECT_FALSE(prefs_.HasKey("missing"));
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(PrefStoreTest, IntsRoundTrip) {
    for (int value :
         {0, -1, 60, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()}) {
        ASSERT_TRUE(prefs_.SetInt("fps", value));
        // The default 7 is none of the values, so a read that fell back to it cannot pass.
        EXPECT_EQ(prefs_.GetInt("fps", 7), value);
    }
}

// Compared bit for bit, so -0 and the float-double-float trip are checked too.
TEST_F(PrefStoreTest, FloatsRoundTripExactly) {
    using L = std::numeric_limits<float>;
    const float kFloats[] = {0.0f,          -0.0f,           0.1f,     -3.25f,      1e-30f,
                             L::min(),      L::denorm_min(), L::max(), L::lowest(), L::infinity(),
                             -L::infinity()};
    for (float value : kFloats) {
        ASSERT_TRUE(prefs_.SetFloat("gain", value)) << value;
        // A plain == would accept 0.0f for -0.0f. The default 2.0f is not in the list, so a
        // fallback shows here too.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(prefs_.GetFloat("gain", 2.0f)),
                  std::bit_cast<std::uint32_t>(value))
            << value;
    }
}

TEST_F(PrefStoreTest, NanIsRefusedAndTheOldValueKept) {
    ASSERT_TRUE(prefs_.SetFloat("gain", 0.5f));
    LogCapture log;
    // SQLite turns a NaN into NULL, so it could not be read back as a float. The refusal must
    // leave the stored 0.5 alone.
    EXPECT_FALSE(prefs_.SetFloat("gain", std::numeric_limits<float>::quiet_NaN()));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "'gain'"));
    EXPECT_EQ(prefs_.GetFloat("gain", 1.0f), 0.5f);
}

TEST_F(PrefStoreTest, StringsRoundTripByteForByte) {
    // The empty string must come back as a stored value, not as the default. The quote and the SQL
    // text must stay plain data, and the NUL entry needs its length of 10, or it would end after
    // "nul".
    const std::string kStrings[] = {
        "",
        "Player One",
        "ñandú 日本語 🎮",
        "x'); DROP TABLE pref;--",
        std::string("nul\0inside", 10),
        std::string(1 << 20, 'z'),
        "\xff\xfe not UTF-8",
    };
    for (const std::string& value : kStrings) {
        ASSERT_TRUE(prefs_.SetString("name", value));
        EXPECT_EQ(prefs_.GetString("name", "default"), value);
    }
    EXPECT_TRUE(prefs_.HasKey("name"));
}

TEST_F(PrefStoreTest, ReadingAnotherTypeGivesTheDefaultAndWarns) {
    ASSERT_TRUE(prefs_.SetString("a", "12"));
    ASSERT_TRUE(prefs_.SetInt("b", 12));
    ASSERT_TRUE(prefs_.SetFloat("c", 12.0f));
    // Capturing starts after the three writes, so the warnings come from the reads. Types are not
    // converted: the text "12" does not read as the int 12.
    LogCapture log;
    EXPECT_EQ(prefs_.GetInt("a", -1), -1);
    EXPECT_EQ(prefs_.GetFloat("b", -1.0f), -1.0f);
    EXPECT_EQ(prefs_.GetString("c", "none"), "none");
    for (const char* key : {"'a'", "'b'", "'c'"}) {
        EXPECT_TRUE(log.Contains(LogLevel::Warning, key)) << key;
    }
}

TEST_F(PrefStoreTest, DeleteKeyAndDeleteAll) {
    ASSERT_TRUE(prefs_.SetInt("fps", 60));
    ASSERT_TRUE(prefs_.SetFloat("gain", 0.5f));
    ASSERT_TRUE(prefs_.SetString("name", "P1"));
    EXPECT_TRUE(prefs_.DeleteKey("fps"));
    EXPECT_FALSE(prefs_.HasKey("fps"));
    EXPECT_TRUE(prefs_.HasKey("gain"));
    // Deleting a key that is already gone still counts as success.
    EXPECT_TRUE(prefs_.DeleteKey("fps"));

    EXPECT_TRUE(prefs_.DeleteAll());
    EXPECT_FALSE(prefs_.HasKey("gain"));
    EXPECT_EQ(prefs_.GetString("name", "none"), "none");
    // DeleteAll empties the store but leaves it usable.
    EXPECT_TRUE(prefs_.SetInt("fps", 30));
    EXPECT_EQ(prefs_.GetInt("fps", 0), 30);
}

}  // namespace
}  // namespace eng
