/*
 * Typed access to the save table of a ProfileDatabase. Ints, bools, dates and enums are all stored
 * as 64-bit integers and told apart by their type tag, so a getter checks the number before
 * converting it. An absent key, another type, a failed read and an unfit number all give the
 * caller's default.
 */
#include "platform/store/SaveStore.h"

#include "platform/log/Log.h"

#include <utility>

namespace eng {

int SaveStore::GetInt(std::string_view key, int def) const {
    const auto value = db_->ReadInteger(StoredType::Int, StoreTable::Save, key);
    if (!value)
        return def;
    // The column is wider than int: with a 32-bit int, a bare cast would turn 3000000000 into
    // -1294967296.
    if (!std::in_range<int>(*value)) {
        WarnOutOfRange(key, *value);
        return def;
    }
    return static_cast<int>(*value);
}

bool SaveStore::SetInt(std::string_view key, int value) {
    return db_->WriteInteger(StoredType::Int, StoreTable::Save, key, value);
}

bool SaveStore::GetBool(std::string_view key, bool def) const {
    const auto value = db_->ReadInteger(StoredType::Bool, StoreTable::Save, key);
    if (!value)
        return def;
    // A stored 2 gives the default instead of passing as true.
    if (*value != 0 && *value != 1) {
        WarnOutOfRange(key, *value);
        return def;
    }
    return *value == 1;
}

bool SaveStore::SetBool(std::string_view key, bool value) {
    return db_->WriteInteger(StoredType::Bool, StoreTable::Save, key, value ? 1 : 0);
}

DateTime SaveStore::GetDateTime(std::string_view key, DateTime def) const {
    const auto value = db_->ReadInteger(StoredType::DateTime, StoreTable::Save, key);
    if (!value)
        return def;
    const auto dateTime = DateTime::FromSeconds(*value);
    if (!dateTime) {
        WarnOutOfRange(key, *value);
        return def;
    }
    return *dateTime;
}

bool SaveStore::SetDateTime(std::string_view key, DateTime value) {
    return db_->WriteInteger(StoredType::DateTime, StoreTable::Save, key, value.Seconds());
}

// True for a value of any type, so a getter may still return its default.
bool SaveStore::HasKey(std::string_view key) const {
    return db_->Contains(StoreTable::Save, key);
}

bool SaveStore::DeleteKey(std::string_view key) {
    return db_->Erase(StoreTable::Save, key);
}

// The number comes back unchecked; the caller must make sure it names an enumerator.
std::optional<std::int64_t> SaveStore::GetEnumValue(std::string_view key) const {
    return db_->ReadInteger(StoredType::Enum, StoreTable::Save, key);
}

bool SaveStore::SetEnumValue(std::string_view key, std::int64_t value) {
    return db_->WriteInteger(StoredType::Enum, StoreTable::Save, key, value);
}

// The stored value is left alone, so the warning repeats on every read until the key is rewritten
// or deleted.
void SaveStore::WarnOutOfRange(std::string_view key, std::int64_t value) {
    Log::Warning("SaveStore: key '{}' holds {}, out of range for its type; using the default", key,
                 value);
}

}  // namespace eng
