// The typed key-value store for progress and economy, kept in a profile's save table.
#pragma once

#include "platform/store/DateTime.h"
#include "platform/store/ProfileDatabase.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>
#include <type_traits>

namespace eng {

// A view over a ProfileDatabase the caller owns and keeps alive while the store is used; copies
// are cheap and share it. Every value is saved with its type: reading it back as another type
// gives the default and logs a warning. Setters commit before returning and give false when the
// write failed (logged as an error). Keys are arbitrary text.
class SaveStore {
public:
    explicit SaveStore(ProfileDatabase& database) : db_(&database) {}

    int GetInt(std::string_view key, int def) const;
    bool SetInt(std::string_view key, int value);

    bool GetBool(std::string_view key, bool def) const;
    bool SetBool(std::string_view key, bool value);

    DateTime GetDateTime(std::string_view key, DateTime def = DateTime::Min()) const;
    bool SetDateTime(std::string_view key, DateTime value);

    // Stored as the underlying integer. A value that does not fit E's underlying type (saved
    // from another enum) reads as the default with a warning; whether it names an enumerator
    // is the caller's to check.
    template <class E>
    E GetEnum(std::string_view key, E def) const {
        static_assert(std::is_enum_v<E>);
        using U = std::underlying_type_t<E>;
        static_assert(std::numeric_limits<U>::max() <= std::numeric_limits<std::int64_t>::max());
        const std::optional<std::int64_t> raw = GetEnumValue(key);
        if (!raw)
            return def;
        if (*raw < static_cast<std::int64_t>(std::numeric_limits<U>::min()) ||
            *raw > static_cast<std::int64_t>(std::numeric_limits<U>::max())) {
            WarnOutOfRange(key, *raw);
            return def;
        }
        return static_cast<E>(static_cast<U>(*raw));
    }
    template <class E>
    bool SetEnum(std::string_view key, E value) {
        static_assert(std::is_enum_v<E>);
        using U = std::underlying_type_t<E>;
        static_assert(std::numeric_limits<U>::max() <= std::numeric_limits<std::int64_t>::max());
        return SetEnumValue(key, static_cast<std::int64_t>(static_cast<U>(value)));
    }

    // True when the key holds a value of any type.
    bool HasKey(std::string_view key) const;
    // Deleting an absent key succeeds; false when the write failed (logged).
    bool DeleteKey(std::string_view key);

private:
    std::optional<std::int64_t> GetEnumValue(std::string_view key) const;
    bool SetEnumValue(std::string_view key, std::int64_t value);
    static void WarnOutOfRange(std::string_view key, std::int64_t value);

    ProfileDatabase* db_;
};

}  // namespace eng
