/*
 * Exercises SaveStore on an in-memory database that the fixture opens anew for each test, so no
 * keys carry over. Typed setters report success as a bool, and typed getters return a default when
 * the key is absent or holds another type. LogCapture separates the two cases: a missing key is
 * silent, while a type mismatch must warn. One test puts a PrefStore on the same database to check
 * that the two stores keep their keys apart.
 */
#include "platform/store/SaveStore.h"

#include "platform/log/Log.h"
#include "platform/store/PrefStore.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>

namespace eng {
namespace {

// The lowest, zero and highest values of an int8_t, so a round trip shows that the sign and both
// ends of the range survive.
enum class Tier : std::int8_t { Bronze = -128, Silver = 0, Gold = 127 };
// All is 4294967295, above the largest 32-bit int, and it later serves as a value too wide for
// Tier.
enum class Flags : std::uint32_t { None = 0, All = 0xFFFF'FFFF };
// An unscoped enum without a fixed underlying type, one value negative, to cover enums that are
// not enum classes.
enum Legacy { kLegacyA = 3, kLegacyB = -7 };

class SaveStoreTest : public ::testing::Test {
protected:
    // Declared before save_ because members are built in order and destroyed in reverse: the
    // database must be open when save_ is constructed from it, and it outlives save_.
    std::unique_ptr<ProfileDatabase> db_ = ProfileDatabase::OpenInMemory();
    SaveStore save_{*db_};
};

TEST_F(SaveStoreTest, AbsentKeysReadTheDefaultQuietly) {
    LogCapture log;
    // FromCivil's result is dereferenced directly, so the date has to be a real one; 2024 is a
    // leap year, which makes 29 February valid.
    const DateTime someDay = *DateTime::FromCivil(2024, 2, 29, 13, 5, 9);
    EXPECT_EQ(save_.GetInt("missing", 42), 42);
    // Both defaults are tried, since a getter that returned one fixed bool would pass with a
    // single one.
    EXPECT_TRUE(save_.GetBool("missing", true));
    EXPECT_FALSE(save_.GetBool("missing", false));
    EXPECT_EQ(save_.GetDateTime("missing"), DateTime::Min());
    EXPECT_EQ(save_.GetDateTime("missing", someDay), someDay);
    EXPECT_EQ(save_.GetEnum("missing", Tier::Gold), Tier::Gold);
    EXPECT_FALSE(save_.HasKey("missing"));
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(SaveStoreTest, EveryTypeRoundTrips) {
    const int kInts[] = {
        0, 1, -1, 1'000'000'007, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};
    for (int value : kInts) {
        ASSERT_TRUE(save_.SetInt("int", value));
        // The default 5 is not among the written values, so a read that fell back to it would fail
        // the check. The loops below pick their defaults by the same rule.
        EXPECT_EQ(save_.GetInt("int", 5), value);
    }
    for (bool value : {true, false}) {
        ASSERT_TRUE(save_.SetBool("bool", value));
        EXPECT_EQ(save_.GetBool("bool", !value), value);
    }
    const DateTime kTimes[] = {DateTime::Min(), DateTime::Max(),
                               *DateTime::FromCivil(2000, 2, 29, 23, 59, 59)};
    for (DateTime value : kTimes) {
        ASSERT_TRUE(save_.SetDateTime("time", value));
        // One second before Max equals none of the three written times, so the default stays
        // distinguishable even from Max.
        EXPECT_EQ(save_.GetDateTime("time", DateTime::Max().AddSeconds(-1)), value);
    }
    for (Tier value : {Tier::Bronze, Tier::Silver, Tier::Gold}) {
        ASSERT_TRUE(save_.SetEnum("tier", value));
        // Silver is the default unless Silver itself was written; then it is Gold, so default and
        // stored value differ in each round.
        EXPECT_EQ(save_.GetEnum("tier", Tier::Silver == value ? Tier::Gold : Tier::Silver), value);
    }
    ASSERT_TRUE(save_.SetEnum("flags", Flags::All));
    EXPECT_EQ(save_.GetEnum("flags", Flags::None), Flags::All);
    ASSERT_TRUE(save_.SetEnum("legacy", kLegacyB));
    EXPECT_EQ(save_.GetEnum("legacy", kLegacyA), kLegacyB);
}

// Keys are bound as data: none of these may change the SQL or collide with another key.
TEST_F(SaveStoreTest, KeysAreDataNotSql) {
    // The key with the embedded zero is built with an explicit length of 10, because a plain
    // literal would stop at the zero and become the same key as the last entry, "nul". A store
    // that cut keys at a zero byte would mix up these two.
    const std::string kKeys[] = {
        "",
        "x'); DROP TABLE save;--",
        "'; DELETE FROM save; SELECT '",
        "it's",
        "\"quoted\"",
        "a;b;c",
        "%_*?",
        "ключ 鍵 🔑",
        "line\nbreak",
        std::string("nul\0inside", 10),
        "nul",
    };
    // Each key gets its own number, from 100 to 110, and all are written before the first is read.
    // If two keys collapsed into one, the later write would replace the earlier number and the
    // read loop would notice.
    for (std::size_t i = 0; i < std::size(kKeys); ++i) {
        ASSERT_TRUE(save_.SetInt(kKeys[i], static_cast<int>(i) + 100)) << kKeys[i];
    }
    for (std::size_t i = 0; i < std::size(kKeys); ++i) {
        EXPECT_TRUE(save_.HasKey(kKeys[i])) << kKeys[i];
        EXPECT_EQ(save_.GetInt(kKeys[i], -1), static_cast<int>(i) + 100) << kKeys[i];
    }
    // A further write and read show that the table is still usable after those keys.
    EXPECT_TRUE(save_.SetBool("still-works", true));
    EXPECT_TRUE(save_.GetBool("still-works", false));
}

TEST_F(SaveStoreTest, ReadingAnotherTypeGivesTheDefaultAndWarns) {
    // readsDefault tells whether the getter gave back its default. Each row picks a default unlike
    // the stored value, so a value that was converted instead of refused would be noticed: true
    // read as an int would give 1, not 9.
    struct Mismatch {
        const char* name;
        std::function<bool(SaveStore&)> write;
        std::function<bool(const SaveStore&)> readsDefault;
    };
    const DateTime day = *DateTime::FromCivil(2024, 1, 2);
    const Mismatch kCases[] = {
        {"int as bool", [](SaveStore& s) { return s.SetInt("k", 1); },
         [](const SaveStore& s) { return s.GetBool("k", false) == false; }},
        {"bool as int", [](SaveStore& s) { return s.SetBool("k", true); },
         [](const SaveStore& s) { return s.GetInt("k", 9) == 9; }},
        {"date-time as int", [&](SaveStore& s) { return s.SetDateTime("k", day); },
         [](const SaveStore& s) { return s.GetInt("k", 9) == 9; }},
        {"int as date-time", [](SaveStore& s) { return s.SetInt("k", 1000); },
         [](const SaveStore& s) { return s.GetDateTime("k") == DateTime::Min(); }},
        {"enum as int", [](SaveStore& s) { return s.SetEnum("k", Tier::Gold); },
         [](const SaveStore& s) { return s.GetInt("k", 9) == 9; }},
        {"int as enum", [](SaveStore& s) { return s.SetInt("k", 0); },
         [](const SaveStore& s) { return s.GetEnum("k", Tier::Gold) == Tier::Gold; }},
        // The same tag but a value another enum wrote, too wide for this one.
        {"wide enum as narrow", [](SaveStore& s) { return s.SetEnum("k", Flags::All); },
         [](const SaveStore& s) { return s.GetEnum("k", Tier::Silver) == Tier::Silver; }},
    };
    for (const Mismatch& c : kCases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.write(save_));
        // The capture opens after the write, so only messages from the read count. The rows share
        // the key "k", so each write after the first also replaces a value of another type.
        LogCapture log;
        EXPECT_TRUE(c.readsDefault(save_));
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "'k'"));
        EXPECT_FALSE(log.Contains(LogLevel::Error, ""));
    }
}

TEST_F(SaveStoreTest, WritingAnotherTypeReplacesTheValue) {
    ASSERT_TRUE(save_.SetInt("coins", 250));
    ASSERT_TRUE(save_.SetBool("coins", true));
    EXPECT_TRUE(save_.GetBool("coins", false));
    LogCapture log;
    // A key holds one value with one type: the bool has replaced 250, so an int read falls back to
    // 0 and does not find the old number.
    EXPECT_EQ(save_.GetInt("coins", 0), 0);
}

TEST_F(SaveStoreTest, DeleteKeyRemovesOnlyThatKey) {
    ASSERT_TRUE(save_.SetInt("gems", 12));
    ASSERT_TRUE(save_.SetInt("gold", 30));
    EXPECT_TRUE(save_.HasKey("gems"));
    EXPECT_TRUE(save_.DeleteKey("gems"));
    EXPECT_FALSE(save_.HasKey("gems"));
    EXPECT_EQ(save_.GetInt("gems", -1), -1);
    EXPECT_EQ(save_.GetInt("gold", -1), 30);
    // Deleting a key that was never set counts as success, so the result does not tell whether
    // something was there.
    EXPECT_TRUE(save_.DeleteKey("never-set"));
}

TEST_F(SaveStoreTest, SaveAndPreferenceTablesDoNotShareKeys) {
    PrefStore prefs(*db_);
    ASSERT_TRUE(save_.SetInt("volume", 1));
    ASSERT_TRUE(prefs.SetInt("volume", 2));
    EXPECT_EQ(save_.GetInt("volume", 0), 1);
    EXPECT_EQ(prefs.GetInt("volume", 0), 2);
    ASSERT_TRUE(prefs.DeleteAll());
    EXPECT_FALSE(prefs.HasKey("volume"));
    EXPECT_EQ(save_.GetInt("volume", 0), 1);
    // DeleteAll has emptied the preferences, so the value is written again; the next lines can
    // then check the other direction, that deleting the save key leaves the preference alone.
    ASSERT_TRUE(prefs.SetInt("volume", 2));
    ASSERT_TRUE(save_.DeleteKey("volume"));
    EXPECT_EQ(prefs.GetInt("volume", 0), 2);
}

}  // namespace
}  // namespace eng
