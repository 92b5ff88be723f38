// The browser build's ProfileDatabase: the save and preference tables kept in memory for reads
// and written through to the page's IndexedDB store on every set (js/library.js). The page loads
// the store before the game starts, moving damaged values aside there.
#include <cstdlib>
#include <cstring>
#include <map>

#include "platform/log/Log.h"
#include "platform/store/ProfileDatabase.h"
#include "web/BrowserCalls.h"

namespace eng {
namespace {

// The type tag travels with the raw bytes, in memory and in the page's store, so that a read can
// tell a key saved under another type from one that fits.
struct Value {
    StoredType type;
    std::string bytes;  // integers and reals: 8 bytes, little-endian; text as it is
};
using Table = std::map<std::string, Value, std::less<>>;

// Copies the object's bytes as they lie in memory; the assert keeps out types that are not 64 bits
// wide. The integer 258 becomes 02 01 and six zero bytes.
template <class T>
std::string Encode(T value) {
    static_assert(sizeof(T) == 8);
    std::string bytes(8, '\0');
    std::memcpy(bytes.data(), &value, 8);  // wasm is little-endian
    return bytes;
}

template <class T>
std::optional<T> Decode(const std::string& bytes) {
    // Bytes loaded from the page may have another length; only exactly eight make a number, and
    // Read reports the rest as damaged.
    if (bytes.size() != 8)
        return std::nullopt;
    T value;
    std::memcpy(&value, bytes.data(), 8);
    return value;
}

// Reads one number and moves the caller's cursor past it; four bytes must remain. memcpy is used
// because a key or value of odd length leaves the cursor unaligned.
std::uint32_t U32(const std::uint8_t*& at) {
    std::uint32_t v;
    std::memcpy(&v, at, 4);
    at += 4;
    return v;
}

bool KnownType(std::uint32_t type) {
    return type >= static_cast<std::uint32_t>(StoredType::Int) &&
           type <= static_cast<std::uint32_t>(StoredType::String);
}

}  // namespace

// What the public methods share. An empty `file` is also the mode flag: it means memory only, and
// writes then skip the page.
struct ProfileDatabase::Impl {
    std::filesystem::path file;  // "indexeddb:clashline" when kept by the browser
    std::filesystem::path movedAsideTo;
    std::string openProblem;
    Table tables[2];

    Table& Of(StoreTable table) { return tables[table == StoreTable::Save ? 0 : 1]; }
    bool Persistent() const { return !file.empty(); }

    // A missing key gives nullopt silently, while a type mismatch or a number of the wrong length
    // is logged first. Values are not converted between types.
    template <class T>
    std::optional<T> Read(StoredType type, StoreTable table, std::string_view key) {
        const Table& t = Of(table);
        const auto it = t.find(key);
        if (it == t.end())
            return std::nullopt;
        if (it->second.type != type) {
            Log::Warning("ProfileDatabase: {} key '{}' is stored as {}, not {}; using the default",
                         StoreTableName(table), key, StoredTypeName(it->second.type),
                         StoredTypeName(type));
            return std::nullopt;
        }
        if constexpr (std::is_same_v<T, std::string>) {
            return it->second.bytes;
        } else {
            const std::optional<T> value = Decode<T>(it->second.bytes);
            if (!value)
                Log::Warning(
                    "ProfileDatabase: {} key '{}' holds a damaged {} value; using the "
                    "default",
                    StoreTableName(table), key, StoredTypeName(type));
            return value;
        }
    }

    // The page's store comes first: if it refuses, the table keeps its old value and reads do not
    // show the refused one. An existing key takes the new type as well as the new bytes.
    bool Write(StoredType type, StoreTable table, std::string_view key, std::string bytes) {
        if (Persistent() &&
            !clashline_store_put(table == StoreTable::Save ? 0 : 1, key.data(), key.size(),
                                 static_cast<int>(type), bytes.data(), bytes.size())) {
            Log::Error(
                "ProfileDatabase: writing {} key '{}' failed: the browser's store refused it",
                StoreTableName(table), key);
            return false;
        }
        Table& t = Of(table);
        const auto it = t.find(key);
        if (it != t.end())
            it->second = {type, std::move(bytes)};
        else
            t.emplace(std::string(key), Value{type, std::move(bytes)});
        return true;
    }
};

ProfileDatabase::ProfileDatabase(Key, std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defaulted here because destroying the unique_ptr needs the complete Impl.
ProfileDatabase::~ProfileDatabase() = default;

std::unique_ptr<ProfileDatabase> ProfileDatabase::OpenInMemory() {
    return std::make_unique<ProfileDatabase>(Key{}, std::make_unique<Impl>());
}

// The browser keeps one profile per site: `file` only chooses between it (any name) and memory
// (empty). The page opened the store already; what it could not use is in its problem text.
std::unique_ptr<ProfileDatabase> ProfileDatabase::Open(const std::filesystem::path& file,
                                                       const ProfileOpenOptions&) {
    auto impl = std::make_unique<Impl>();
    if (file.empty())
        return std::make_unique<ProfileDatabase>(Key{}, std::move(impl));
    // Fetched before the snapshot because both outcomes use it: it explains a null snapshot, or
    // tells of values moved aside in a usable store.
    if (char* problem = clashline_store_problem()) {
        impl->openProblem = problem;
        std::free(problem);
    }
    std::uint8_t* snapshot = clashline_store_snapshot();
    // Returning before `file` is set leaves the profile in memory mode, so later writes do not
    // call the page.
    if (!snapshot) {
        if (impl->openProblem.empty())
            impl->openProblem = "the browser's storage is not available";
        Log::Error("ProfileDatabase: {}; the profile lives in memory", impl->openProblem);
        return std::make_unique<ProfileDatabase>(Key{}, std::move(impl));
    }
    // From here on Persistent() holds and changes are written through.
    impl->file = "indexeddb:clashline";
    const std::uint8_t* at = snapshot;
    const std::uint32_t count = U32(at);
    // Fields must be read in the order the page packed them. An entry with a 2-byte key and an
    // 8-byte value takes 4+4+4+2+4+8 = 26 bytes.
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint32_t table = U32(at);
        const std::uint32_t type = U32(at);
        const std::uint32_t keyLength = U32(at);
        std::string key(reinterpret_cast<const char*>(at), keyLength);
        at += keyLength;
        const std::uint32_t valueLength = U32(at);
        std::string bytes(reinterpret_cast<const char*>(at), valueLength);
        // The cursor passes the entry before it is judged, so a skipped one does not throw off the
        // next.
        at += valueLength;
        // The page checked every value's shape; this only guards the block itself.
        if (table < 2 && KnownType(type))
            impl->tables[table][std::move(key)] = {static_cast<StoredType>(type), std::move(bytes)};
    }
    // The strings above are copies, so nothing points into the block any more.
    std::free(snapshot);
    if (!impl->openProblem.empty()) {
        impl->movedAsideTo = "indexeddb:clashline/aside";
        Log::Error("ProfileDatabase: {}", impl->openProblem);
    }
    return std::make_unique<ProfileDatabase>(Key{}, std::move(impl));
}

// Also true when Open was given a file but the page had no store.
bool ProfileDatabase::IsInMemory() const {
    return !impl_->Persistent();
}
const std::filesystem::path& ProfileDatabase::File() const {
    return impl_->file;
}
const std::filesystem::path& ProfileDatabase::MovedAsideTo() const {
    return impl_->movedAsideTo;
}
const std::string& ProfileDatabase::OpenProblem() const {
    return impl_->openProblem;
}

// Read checks `type` against the stored tag, not against the C++ result, so the caller must pass a
// type kept as an integer.
std::optional<std::int64_t> ProfileDatabase::ReadInteger(StoredType type, StoreTable table,
                                                         std::string_view key) const {
    return impl_->Read<std::int64_t>(type, table, key);
}
std::optional<double> ProfileDatabase::ReadReal(StoredType type, StoreTable table,
                                                std::string_view key) const {
    return impl_->Read<double>(type, table, key);
}
std::optional<std::string> ProfileDatabase::ReadText(StoredType type, StoreTable table,
                                                     std::string_view key) const {
    return impl_->Read<std::string>(type, table, key);
}

bool ProfileDatabase::WriteInteger(StoredType type, StoreTable table, std::string_view key,
                                   std::int64_t value) {
    return impl_->Write(type, table, key, Encode(value));
}
bool ProfileDatabase::WriteReal(StoredType type, StoreTable table, std::string_view key,
                                double value) {
    return impl_->Write(type, table, key, Encode(value));
}
bool ProfileDatabase::WriteText(StoredType type, StoreTable table, std::string_view key,
                                std::string_view value) {
    return impl_->Write(type, table, key, std::string(value));
}

// Looks at the key alone: it can be true where a read gives nullopt for a mismatched type or
// damaged bytes.
bool ProfileDatabase::Contains(StoreTable table, std::string_view key) const {
    const Table& t = impl_->Of(table);
    return t.find(key) != t.end();
}

// Store before table, as in Write, so a refusal leaves the key readable. A key absent from the
// table still counts as erased.
bool ProfileDatabase::Erase(StoreTable table, std::string_view key) {
    if (impl_->Persistent() &&
        !clashline_store_erase(table == StoreTable::Save ? 0 : 1, key.data(), key.size())) {
        Log::Error("ProfileDatabase: deleting {} key '{}' failed: the browser's store refused it",
                   StoreTableName(table), key);
        return false;
    }
    Table& t = impl_->Of(table);
    if (const auto it = t.find(key); it != t.end())
        t.erase(it);
    return true;
}

// Clears one table and leaves the other; a refusal by the page keeps the table in memory whole.
bool ProfileDatabase::EraseAll(StoreTable table) {
    if (impl_->Persistent() && !clashline_store_erase_all(table == StoreTable::Save ? 0 : 1)) {
        Log::Error("ProfileDatabase: deleting all {} keys failed: the browser's store refused it",
                   StoreTableName(table));
        return false;
    }
    impl_->Of(table).clear();
    return true;
}

}  // namespace eng
