/*
 * Gives typed access to the preference table by passing each call to the shared ProfileDatabase
 * with the matching type tag. The database reports a missing key, a type mismatch and a failed
 * read alike as no value, which the getters turn into the caller's default. What is added here is
 * the narrowing from the stored 64-bit integers and doubles to int and float.
 */
#include "platform/store/PrefStore.h"

#include "platform/log/Log.h"

#include <cmath>
#include <limits>
#include <utility>

namespace eng {

int PrefStore::GetInt(std::string_view key, int def) const {
    const auto value = db_->ReadInteger(StoredType::Int, StoreTable::Preference, key);
    if (!value)
        return def;
    // A stored 3000000000 fits the database's 64 bits but not a 32-bit int, so it gives the
    // default instead of a wrapped number.
    if (!std::in_range<int>(*value)) {
        Log::Warning("PrefStore: key '{}' holds {}, out of range for an int; using the default",
                     key, *value);
        return def;
    }
    return static_cast<int>(*value);
}

// Replaces the type along with the value, so a key that held a string becomes an int.
bool PrefStore::SetInt(std::string_view key, int value) {
    return db_->WriteInteger(StoredType::Int, StoreTable::Preference, key, value);
}

float PrefStore::GetFloat(std::string_view key, float def) const {
    const auto value = db_->ReadReal(StoredType::Float, StoreTable::Preference, key);
    if (!value)
        return def;
    // Only an edited file holds a finite double beyond float range.
    if (std::isfinite(*value) && std::abs(*value) > std::numeric_limits<float>::max()) {
        Log::Warning("PrefStore: key '{}' holds {}, out of range for a float; using the default",
                     key, *value);
        return def;
    }
    // Infinities pass the check above and convert unchanged.
    return static_cast<float>(*value);
}

bool PrefStore::SetFloat(std::string_view key, float value) {
    // SQLite would turn NaN into NULL, and later reads would report the key as damaged.
    if (std::isnan(value)) {
        Log::Error("PrefStore: refusing to store NaN under key '{}'", key);
        return false;
    }
    return db_->WriteReal(StoredType::Float, StoreTable::Preference, key, value);
}

std::string PrefStore::GetString(std::string_view key, std::string_view def) const {
    auto value = db_->ReadText(StoredType::String, StoreTable::Preference, key);
    return value ? std::move(*value) : std::string(def);
}

bool PrefStore::SetString(std::string_view key, std::string_view value) {
    return db_->WriteText(StoredType::String, StoreTable::Preference, key, value);
}

// A lookup that fails also gives false.
bool PrefStore::HasKey(std::string_view key) const {
    return db_->Contains(StoreTable::Preference, key);
}

bool PrefStore::DeleteKey(std::string_view key) {
    return db_->Erase(StoreTable::Preference, key);
}

bool PrefStore::DeleteAll() {
    return db_->EraseAll(StoreTable::Preference);
}

}  // namespace eng
