// One player profile on disk: an SQLite database holding the save table and the preference table.
// Opening never fails the game: damaged files are moved aside and the profile starts on defaults.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

class WallClock;

enum class StoreTable { Save, Preference };

// The type tag saved next to every value. These numbers are in players' files: never renumber.
enum class StoredType : std::int32_t {
    Int = 1,
    Bool = 2,
    DateTime = 3,
    Enum = 4,
    Float = 5,
    String = 6,
};

enum class SyncMode {
    // The default: survives the process being killed at any point; power loss may drop the
    // last commits but never corrupts the file.
    Normal,
    // Also survives power loss, at the cost of an fsync per write.
    Full,
};

struct ProfileOpenOptions {
    SyncMode sync = SyncMode::Normal;
    // Stamps the name of a moved-aside file. Null means the system clock; not kept after Open().
    const WallClock* clock = nullptr;
};

// Not thread-safe: one thread at a time uses a database and the stores over it. Every write is
// committed before the call returns. Failures are logged through eng::Log and reported by the
// return value; nothing throws.
class ProfileDatabase {
public:
    // Opens or creates `file` (its folder must exist). A file that cannot be opened, is not a
    // database or fails the integrity check is renamed, with its -wal and -shm files, to
    // "<file>.corrupt-YYYYMMDD-HHMMSS[-N]" and a fresh database is created in its place. When no
    // usable file can be had (unwritable folder, locked by another process, rename failed) the
    // profile lives in memory for this run. All of these are logged as errors.
    // An empty path opens in memory. Null only when not even an in-memory database can be made.
    static std::unique_ptr<ProfileDatabase> Open(const std::filesystem::path& file,
                                                 const ProfileOpenOptions& options = {});
    // A profile that is gone when the object is; null only when SQLite cannot allocate.
    static std::unique_ptr<ProfileDatabase> OpenInMemory();

    ~ProfileDatabase();
    ProfileDatabase(const ProfileDatabase&) = delete;
    ProfileDatabase& operator=(const ProfileDatabase&) = delete;

    bool IsInMemory() const;
    // The file in use; empty when in memory.
    const std::filesystem::path& File() const;
    // Where Open() moved a damaged file; empty when it did not.
    const std::filesystem::path& MovedAsideTo() const;

    // Reads return nullopt when the key is absent, when the read fails (logged as an error) and
    // when the key holds another type (logged as a warning).
    std::optional<std::int64_t> ReadInteger(StoredType type, StoreTable table,
                                            std::string_view key) const;
    std::optional<double> ReadReal(StoredType type, StoreTable table, std::string_view key) const;
    std::optional<std::string> ReadText(StoredType type, StoreTable table,
                                        std::string_view key) const;

    // Writes replace any value of any type under `key`; false when the write failed (logged).
    bool WriteInteger(StoredType type, StoreTable table, std::string_view key, std::int64_t value);
    bool WriteReal(StoredType type, StoreTable table, std::string_view key, double value);
    bool WriteText(StoredType type, StoreTable table, std::string_view key, std::string_view value);

    // True when `key` holds a value of any type; false when absent or the lookup failed (logged).
    bool Contains(StoreTable table, std::string_view key) const;
    // Removing an absent key succeeds; false when the write failed (logged).
    bool Erase(StoreTable table, std::string_view key);
    bool EraseAll(StoreTable table);

private:
    struct Impl;
    // Lets Open() and OpenInMemory() use make_unique while nobody else can construct one.
    class Key {
        explicit Key() = default;
        friend class ProfileDatabase;
    };

public:
    ProfileDatabase(Key, std::unique_ptr<Impl> impl);

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
