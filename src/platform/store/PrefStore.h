// The preference store for settings, kept in a profile's preference table.
#pragma once

#include "platform/store/ProfileDatabase.h"

#include <string>
#include <string_view>

namespace eng {

// A view over a ProfileDatabase the caller owns and keeps alive while the store is used; copies
// are cheap and share it. Every value is saved with its type: reading it back as another type
// gives the default and logs a warning. Setters commit before returning and give false when the
// write failed (logged as an error). Keys are arbitrary text.
class PrefStore {
public:
    explicit PrefStore(ProfileDatabase& database) : db_(&database) {}

    int GetInt(std::string_view key, int def) const;
    bool SetInt(std::string_view key, int value);

    float GetFloat(std::string_view key, float def) const;
    // NaN is refused (false, logged): SQLite cannot store it. Infinities are kept.
    bool SetFloat(std::string_view key, float value);

    // Strings are bytes to the store: any content, including NULs, comes back as it went in.
    std::string GetString(std::string_view key, std::string_view def) const;
    bool SetString(std::string_view key, std::string_view value);

    // True when the key holds a value of any type.
    bool HasKey(std::string_view key) const;
    // Deleting an absent key succeeds; false when the write failed (logged).
    bool DeleteKey(std::string_view key);
    // Clears every preference; the save table is untouched.
    bool DeleteAll();

private:
    ProfileDatabase* db_;
};

}  // namespace eng
