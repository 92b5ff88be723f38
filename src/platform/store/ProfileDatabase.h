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

// The names the stores' log lines use (the desktop's SQLite profile and the browser's).
inline const char* StoreTableName(StoreTable table) {
    return table == StoreTable::Save ? "save" : "preference";
}

// A tag as read from a file, which may hold a number no type has.
inline std::string StoredTypeName(std::int64_t tag) {
    switch (static_cast<StoredType>(tag)) {
        case StoredType::Int:
            return "int";
        case StoredType::Bool:
            return "bool";
        case StoredType::DateTime:
            return "date-time";
        case StoredType::Enum:
            return "enum";
        case StoredType::Float:
            return "float";
        case StoredType::String:
            return "string";
    }
    return "unknown (type " + std::to_string(tag) + ")";
}

inline std::string StoredTypeName(StoredType type) {
    return StoredTypeName(static_cast<std::int64_t>(type));
}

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
    // Opens or creates `file` (its folder must exist). Only proven damage moves a file aside: one
    // that is not a database, fails the integrity check or holds our tables in another shape is
    // renamed, with its -wal and -shm files, to "<file>.corrupt-YYYYMMDD-HHMMSS[-N]" and a fresh
    // database is created in its place. A file that reads fine but whose content refuses writes
    // is kept aside under the same name and its values are carried into a fresh file. A file
    // that merely cannot be opened now (permissions, no descriptors, a read-only folder, a lock,
    // an I/O error) is left where it is and the profile lives in memory for this run; so it does
    // when a move or a fresh file fails. All of these are logged as errors and kept in
    // OpenProblem(); an empty file or another program's database is logged as a warning.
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
    // Where Open() moved a damaged or unwritable file; empty when it did not.
    const std::filesystem::path& MovedAsideTo() const;
    // Why Open() did not use the file as it found it, in a sentence for the log or the player;
    // empty when it did (and for OpenInMemory).
    const std::string& OpenProblem() const;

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
