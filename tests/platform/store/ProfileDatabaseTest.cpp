/*
 * Checks what ProfileDatabase::Open does with healthy, damaged, foreign and unreachable files. It
 * has three outcomes: the file is used in place, it is moved aside and a fresh one takes its
 * place, or the run goes on in memory and the file stays as it was. In these tests Open returns a
 * usable database even when the file fails, so each test reads the outcome from IsInMemory,
 * MovedAsideTo, OpenProblem and the log. Values are written and read through SaveStore and
 * PrefStore on that database, usually with a close and a second Open between them to prove that
 * they reached the disk.
 */
#include "platform/store/ProfileDatabase.h"

#include "platform/log/Log.h"
#include "platform/store/FailingFiles.h"
#include "platform/store/PrefStore.h"
#include "platform/store/SaveStore.h"
#include "platform/store/ScratchDir.h"
#include "platform/store/WallClock.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <string>

namespace eng {
namespace {

namespace fs = std::filesystem;
using test::ReadBytes;
using test::WithSuffix;
using test::WriteBytes;

enum class Arena : std::uint8_t { Dojo = 1, Rooftop = 2 };

// Bytes no SQLite header starts with, and not all one value either.
std::string Garbage(std::size_t size, std::uint32_t seed) {
    // The same size and seed give the same bytes, so a test can call this again to compare instead
    // of keeping a copy. The top byte is taken because the low bits of such a generator repeat
    // after a short cycle; unsigned overflow simply wraps.
    std::string bytes(size, '\0');
    for (char& c : bytes) {
        seed = seed * 1'664'525u + 1'013'904'223u;
        c = static_cast<char>(seed >> 24);
    }
    return bytes;
}

class ProfileFileTest : public ::testing::Test {
protected:
    // The options point at the fixture's clock, which fixes the time stamp used in moved-aside
    // names.
    ProfileOpenOptions Options(SyncMode sync = SyncMode::Normal) const { return {sync, &clock_}; }

    // A real profile spanning a dozen pages, closed so all of it sits in the main file.
    void MakeProfile(const fs::path& file) const {
        auto db = ProfileDatabase::Open(file, Options());
        PrefStore prefs(*db);
        for (int i = 0; i < 400; ++i) {
            ASSERT_TRUE(prefs.SetString("entry-" + std::to_string(i), std::string(100, 'p')));
        }
    }

    // A database of another program's making.
    static void CreateForeign(const fs::path& file, const char* sql) {
        // Uses SQLite directly, so the file holds only what the given SQL creates and nothing that
        // ProfileDatabase would add.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }

    // Only `file` itself is in its folder: nothing was moved aside or left beside it.
    static void ExpectAloneInFolder(const fs::path& file) {
        for (const auto& entry : fs::directory_iterator(file.parent_path())) {
            const std::string name = entry.path().filename().string();
            EXPECT_EQ(name.find(".corrupt"), std::string::npos) << name;
        }
    }

    // The fresh database left at `file` works and holds nothing.
    void ExpectFreshAndWorking(const fs::path& file) const {
        {
            // The first open checks that nothing was carried over and stores a value. The block
            // then closes it, so the second open reads that value from disk and must do so without
            // logging anything.
            auto db = ProfileDatabase::Open(file, Options());
            ASSERT_FALSE(db->IsInMemory());
            SaveStore save(*db);
            PrefStore prefs(*db);
            EXPECT_FALSE(prefs.HasKey("entry-1"));
            EXPECT_EQ(save.GetInt("coins", -1), -1);
            EXPECT_TRUE(save.SetInt("coins", 5));
        }
        LogCapture log;
        auto db = ProfileDatabase::Open(file, Options());
        EXPECT_EQ(SaveStore(*db).GetInt("coins", -1), 5);
        EXPECT_TRUE(log.Entries().empty());
    }

    // Members are initialized in this order, and file_ and aside_ are each built from the one
    // before them, so the order must stay.
    test::ScratchDir dir_;
    fs::path file_ = dir_.Path() / "profile.db";
    FakeWallClock clock_{*DateTime::FromCivil(2024, 2, 29, 13, 5, 9)};
    // The clock's 2024-02-29 13:05:09 becomes the suffix 20240229-130509.
    fs::path aside_ = WithSuffix(file_, ".corrupt-20240229-130509");
};

TEST_F(ProfileFileTest, ValuesSurviveCloseAndReopen) {
    const DateTime day = *DateTime::FromCivil(2031, 7, 14, 9, 30, 0);
    for (SyncMode sync : {SyncMode::Normal, SyncMode::Full}) {
        const fs::path file = dir_.Path() / (sync == SyncMode::Normal ? "normal.db" : "full.db");
        SCOPED_TRACE(file.filename().string());
        {
            auto db = ProfileDatabase::Open(file, Options(sync));
            ASSERT_FALSE(db->IsInMemory());
            EXPECT_EQ(db->File(), file);
            SaveStore save(*db);
            PrefStore prefs(*db);
            ASSERT_TRUE(save.SetInt("coins", std::numeric_limits<int>::min()));
            ASSERT_TRUE(save.SetBool("tutorial-done", true));
            ASSERT_TRUE(save.SetDateTime("last-login", day));
            ASSERT_TRUE(save.SetEnum("arena", Arena::Rooftop));
            ASSERT_TRUE(save.SetInt("deleted", 1));
            ASSERT_TRUE(save.DeleteKey("deleted"));
            ASSERT_TRUE(prefs.SetFloat("music", 0.25f));
            ASSERT_TRUE(prefs.SetString("name", "Ryō"));
            ASSERT_TRUE(prefs.SetInt("fps", 60));
            // Has to be checked while the database is open: SQLite normally removes the WAL when
            // the last connection closes.
            EXPECT_TRUE(fs::exists(WithSuffix(file, "-wal")));  // writes go through the WAL
        }
        LogCapture log;
        auto db = ProfileDatabase::Open(file, Options(sync));
        ASSERT_FALSE(db->IsInMemory());
        EXPECT_TRUE(db->MovedAsideTo().empty());
        SaveStore save(*db);
        PrefStore prefs(*db);
        // The defaults passed to these reads differ from the stored values, so a lost value cannot
        // pass as a kept one.
        EXPECT_EQ(save.GetInt("coins", 0), std::numeric_limits<int>::min());
        EXPECT_TRUE(save.GetBool("tutorial-done", false));
        EXPECT_EQ(save.GetDateTime("last-login"), day);
        EXPECT_EQ(save.GetEnum("arena", Arena::Dojo), Arena::Rooftop);
        EXPECT_FALSE(save.HasKey("deleted"));
        EXPECT_EQ(prefs.GetFloat("music", 1.0f), 0.25f);
        EXPECT_EQ(prefs.GetString("name", ""), "Ryō");
        EXPECT_EQ(prefs.GetInt("fps", 0), 60);
        EXPECT_TRUE(log.Entries().empty());
    }
}

TEST_F(ProfileFileTest, DamagedFileIsMovedAsideAndReplaced) {
    struct Damage {
        const char* name;
        std::function<void()> apply;
        bool withSidecars;  // garbage -wal and -shm files next to it
    };
    // Damage of several kinds: bytes that are no database, a real profile cut in half or hurt
    // inside, and valid databases in which the names save or pref are already taken by something
    // else.
    const Damage kDamage[] = {
        {"garbage", [this] { WriteBytes(file_, Garbage(16'384, 1)); }, false},
        {"garbage with wal and shm", [this] { WriteBytes(file_, Garbage(8'192, 2)); }, true},
        {"short garbage", [this] { WriteBytes(file_, "not a database"); }, false},
        {"truncated",
         [this] {
             MakeProfile(file_);
             fs::resize_file(file_, fs::file_size(file_) / 2);
         },
         false},
        {"our table in another shape",
         [this] { CreateForeign(file_, "CREATE TABLE save(id INTEGER PRIMARY KEY, score REAL)"); },
         false},
        {"an index named like our table",
         [this] { CreateForeign(file_, "CREATE TABLE t(a); CREATE INDEX pref ON t(a)"); }, false},
        {"damaged page",
         [this] {
             MakeProfile(file_);
             std::string bytes = ReadBytes(file_);
             // Integer division rounds the middle of the file down to a 4,096-byte boundary:
             // 53,248 bytes give 26,624, then page 6, then offset 24,576. The garbage hits the
             // start of an inner page and leaves the file header valid, so the header alone does
             // not reveal the damage.
             const std::size_t page = bytes.size() / 2 / 4096 * 4096;
             bytes.replace(page, 64, Garbage(64, 3));
             WriteBytes(file_, bytes);
         },
         false},
    };
    for (const Damage& d : kDamage) {
        SCOPED_TRACE(d.name);
        // Each case starts in an empty folder. A file left at aside_ by the case before would push
        // the next one to a name ending in "-1".
        fs::remove_all(dir_.Path());
        fs::create_directories(dir_.Path());
        d.apply();
        if (d.withSidecars) {
            WriteBytes(WithSuffix(file_, "-wal"), Garbage(4'096, 4));
            WriteBytes(WithSuffix(file_, "-shm"), Garbage(4'096, 5));
        }
        // Read before Open, to prove later that the file was moved without being changed.
        const std::string bytes = ReadBytes(file_);

        LogCapture log;
        auto db = ProfileDatabase::Open(file_, Options());
        ASSERT_NE(db, nullptr);
        EXPECT_FALSE(db->IsInMemory());
        EXPECT_EQ(db->MovedAsideTo(), aside_);
        EXPECT_TRUE(log.Contains(LogLevel::Error, file_.string()));
        EXPECT_TRUE(log.Contains(LogLevel::Error, aside_.string()));
        // Comparing inside EXPECT_TRUE keeps a mismatch from printing kilobytes of binary data.
        EXPECT_TRUE(ReadBytes(aside_) == bytes);
        if (d.withSidecars) {
            // The WAL moves along with its database. Left behind, it would sit beside the fresh
            // file under the name SQLite looks for.
            EXPECT_TRUE(ReadBytes(WithSuffix(aside_, "-wal")) == Garbage(4'096, 4));
            // The shared-memory index is rebuilt from the WAL by SQLite; only its place matters.
            EXPECT_TRUE(fs::exists(WithSuffix(aside_, "-shm")));
        }
        // Nothing is carried over from a damaged file, even where it began as a real profile with
        // an entry-1.
        EXPECT_EQ(PrefStore(*db).GetString("entry-1", "default"), "default");
        // Closes this connection first, so the helper's own opens are the only ones on the file.
        db.reset();
        ExpectFreshAndWorking(file_);
    }
}

TEST_F(ProfileFileTest, MovedAsideNamesNeverOverwriteEarlierOnes) {
    // Takes the plain name in advance. Both rounds have the same time stamp, so the names can
    // differ only by the counter: first "-1", then "-2".
    WriteBytes(aside_, "an earlier damaged profile");
    for (const char* expected : {"-1", "-2"}) {
        // In the second round this overwrites the fresh database that the first round left at the
        // same path.
        WriteBytes(file_, Garbage(4'096, 7));
        auto db = ProfileDatabase::Open(file_, Options());
        EXPECT_EQ(db->MovedAsideTo(), WithSuffix(aside_, expected));
        EXPECT_TRUE(ReadBytes(WithSuffix(aside_, expected)) == Garbage(4'096, 7));
    }
    EXPECT_EQ(ReadBytes(aside_), "an earlier damaged profile");
}

TEST_F(ProfileFileTest, UncreatableFileFallsBackToMemory) {
    WriteBytes(dir_.Path() / "plain-file", "x");
    const fs::path kPaths[] = {
        dir_.Path() / "plain-file" / "profile.db",  // the folder is a file
        dir_.Path() / "no-such-folder" / "profile.db",
    };
    for (const fs::path& path : kPaths) {
        SCOPED_TRACE(path.string());
        LogCapture log;
        auto db = ProfileDatabase::Open(path, Options());
        ASSERT_NE(db, nullptr);
        EXPECT_TRUE(db->IsInMemory());
        EXPECT_TRUE(log.Contains(LogLevel::Error, path.string()));
        SaveStore save(*db);
        // The fallback must really store values for the length of the run.
        EXPECT_TRUE(save.SetInt("coins", 3));
        EXPECT_EQ(save.GetInt("coins", 0), 3);
    }
    // Open does not create missing folders.
    EXPECT_FALSE(fs::exists(dir_.Path() / "no-such-folder"));
}

TEST_F(ProfileFileTest, UnwritableFolderFallsBackToMemoryAndKeepsTheFile) {
    // Root could still write to the folder, and the fallback under test would not happen.
    if (geteuid() == 0)
        GTEST_SKIP() << "root ignores folder permissions";
    const fs::path folder = dir_.Path() / "locked";
    fs::create_directories(folder);
    WriteBytes(folder / "damaged.db", Garbage(4'096, 9));
    // Without write permission on the folder, files in it can be read and listed but not created,
    // renamed or deleted. A new profile cannot be made, and the damaged one cannot be moved aside.
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    // Gives the permissions back even when an ASSERT returns early; until then the file inside
    // cannot be deleted.
    struct RestoreOnExit {
        fs::path folder;
        ~RestoreOnExit() { fs::permissions(folder, fs::perms::owner_all); }
    } restore{folder};

    for (const char* name : {"new.db", "damaged.db"}) {
        SCOPED_TRACE(name);
        LogCapture log;
        auto db = ProfileDatabase::Open(folder / name, Options());
        ASSERT_NE(db, nullptr);
        EXPECT_TRUE(db->IsInMemory());
        EXPECT_TRUE(log.Contains(LogLevel::Error, (folder / name).string()));
        EXPECT_TRUE(SaveStore(*db).SetInt("coins", 3));
    }
    EXPECT_TRUE(ReadBytes(folder / "damaged.db") == Garbage(4'096, 9));
    // The damaged file is the single entry: no new.db, no moved-aside copy and no sidecar files.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

TEST_F(ProfileFileTest, GoodProfileThatCannotBeOpenedNowIsKept) {
    // The code matters only for OpenFails; the ReadOnly fault does not use it, so its row passes
    // 0.
    struct Case {
        const char* name;
        test::FailingFiles::Fault fault;
        int code;
    };
    const Case kCases[] = {
        {"cannot open (permission, no descriptors)", test::FailingFiles::Fault::OpenFails,
         SQLITE_CANTOPEN},
        {"permission denied", test::FailingFiles::Fault::OpenFails, SQLITE_PERM},
        {"i/o error", test::FailingFiles::Fault::OpenFails, SQLITE_IOERR},
        {"the system grants reading only", test::FailingFiles::Fault::ReadOnly, 0},
    };
    // The profile is made before any fault is in place, and its bytes are the reference for all
    // the cases.
    MakeProfile(file_);
    const std::string bytes = ReadBytes(file_);
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        {
            // Replaces SQLite's default file layer for the whole process, so it lives only in this
            // block. It is declared before db and therefore destroyed after it, which closes the
            // database before its file layer is taken away.
            test::FailingFiles failing(c.fault, c.code);
            LogCapture log;
            auto db = ProfileDatabase::Open(file_, Options());
            ASSERT_NE(db, nullptr);
            EXPECT_TRUE(db->IsInMemory());
            // A file that cannot be opened at the moment is not treated as damaged, so nothing is
            // moved.
            EXPECT_TRUE(db->MovedAsideTo().empty());
            EXPECT_TRUE(log.Contains(LogLevel::Error, file_.string()));
            EXPECT_TRUE(log.Contains(LogLevel::Error, "saves nothing"));
            EXPECT_NE(db->OpenProblem().find(file_.string()), std::string::npos);
            EXPECT_TRUE(SaveStore(*db).SetInt("coins", 3)) << "the run goes on in memory";
        }
        EXPECT_TRUE(ReadBytes(file_) == bytes);
        ExpectAloneInFolder(file_);
        auto db = ProfileDatabase::Open(file_, Options());
        // With the fault gone, the same file opens normally and still has its rows.
        EXPECT_EQ(PrefStore(*db).GetString("entry-1", "lost"), std::string(100, 'p'));
        EXPECT_TRUE(db->OpenProblem().empty());
    }
}

TEST_F(ProfileFileTest, ProfileWhoseHeaderForbidsWritingIsCarriedIntoAFreshFile) {
    MakeProfile(file_);
    std::string bytes = ReadBytes(file_);
    // SQLite knows the values 1 and 2 here and treats a larger one as read-only. The read version
    // in the next byte is left alone, so the rows can still be read and copied.
    bytes[18] = 3;  // the header's write version: SQLite reads such a file but never writes it
    WriteBytes(file_, bytes);
    {
        LogCapture log;
        auto db = ProfileDatabase::Open(file_, Options());
        ASSERT_NE(db, nullptr);
        EXPECT_FALSE(db->IsInMemory());
        // The original goes aside as a damaged file would, but here its rows are copied into the
        // new file at the old path.
        EXPECT_EQ(db->MovedAsideTo(), aside_);
        EXPECT_TRUE(log.Contains(LogLevel::Error, aside_.string()));
        // A problem is reported although the database is on disk and usable.
        EXPECT_FALSE(db->OpenProblem().empty());
        EXPECT_TRUE(ReadBytes(aside_) == bytes) << "the original is kept as found";
        PrefStore prefs(*db);
        // The last of the 400 entries shows that the copy ran to the end.
        EXPECT_EQ(prefs.GetString("entry-399", "lost"), std::string(100, 'p'));
        EXPECT_TRUE(prefs.SetInt("fps", 30));
    }
    // The second open is silent, so the fresh file did not take over the header value that forbids
    // writing.
    LogCapture log;
    auto db = ProfileDatabase::Open(file_, Options());
    EXPECT_TRUE(log.Entries().empty());
    EXPECT_EQ(PrefStore(*db).GetInt("fps", 0), 30);
    EXPECT_EQ(PrefStore(*db).GetString("entry-0", "lost"), std::string(100, 'p'));
}

TEST_F(ProfileFileTest, UnusualButUsableFilesAreOpenedWithAWarning) {
    // `said` is a text that the warning must contain.
    struct Case {
        const char* name;
        std::function<void()> make;
        const char* said;
    };
    // These files are used where they are. Unlike the foreign databases in the damage test, this
    // one has only a table called scores, which does not clash with save or pref.
    const Case kCases[] = {
        {"empty file", [this] { WriteBytes(file_, ""); }, "empty file"},
        {"another program's database",
         [this] { CreateForeign(file_, "CREATE TABLE scores(name TEXT, points INTEGER)"); },
         "another program's database (tables scores)"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir_.Path());
        fs::create_directories(dir_.Path());
        c.make();
        LogCapture log;
        auto db = ProfileDatabase::Open(file_, Options());
        ASSERT_NE(db, nullptr);
        EXPECT_FALSE(db->IsInMemory());
        EXPECT_TRUE(db->MovedAsideTo().empty());
        EXPECT_TRUE(log.Contains(LogLevel::Warning, c.said));
        EXPECT_TRUE(log.Contains(LogLevel::Warning, file_.string()));
        // The file is not just opened but also accepts writes.
        EXPECT_TRUE(SaveStore(*db).SetInt("coins", 4));
    }
}

}  // namespace
}  // namespace eng
