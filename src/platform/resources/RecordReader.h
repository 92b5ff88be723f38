// Typed, path-aware reads of one JSON record: every failure becomes one message naming the record
// and the field, e.g. "assets/Player/Stats/Gomu.json: field 'stats.attack[2]': expected ...".
#pragma once

#include <nlohmann/json.hpp>

#include <concepts>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace eng {

class RecordReader;

namespace detail {
template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {};

// The enum type a name table applies to, for T = E or std::vector<E>.
template <class T>
struct ElementOf {
    using type = T;
};
template <class T>
struct ElementOf<std::vector<T>> {
    using type = typename ElementOf<T>::type;
};
}  // namespace detail

// A record type reads itself through a member `bool Read(RecordReader& r)` and must be default
// constructible. Read may stop early on false; a false without a reader error counts as failure.
template <class T>
concept Record = std::default_initializable<T> && requires(T& record, RecordReader& reader) {
    { record.Read(reader) } -> std::convertible_to<bool>;
};

// One row of the name table an enum is read through, e.g. {"crouching", Stance::Crouching}.
template <class E>
struct EnumName {
    std::string_view name;
    E value;
};

// Reads fields of one JSON object. Supported field types: bool, integers up to 64 bits (except
// uint64_t), float, double, std::string, enums (by integer, or by name with a table), Record types
// and std::vector of any of these.
//
// The first error is kept and every later read returns false without touching its output, so a
// Read can call Field for every member and check Ok() once. On failure an output keeps its old
// value. The reader borrows the json: it must outlive the reader.
class RecordReader {
public:
    // `source` names the record in messages (usually its file). A non-object `record` is an error.
    RecordReader(const nlohmann::json& record, std::string source);
    RecordReader(const RecordReader&) = delete;
    RecordReader& operator=(const RecordReader&) = delete;

    // A required field.
    template <class T>
    bool Field(std::string_view name, T& out) {
        const nlohmann::json* value = Find(name, true);
        return value && ReadValue(*value, FieldPath(name), out, NoNames{});
    }

    // A required enum (or vector of enums) given by name, e.g. "stance": "crouching".
    template <class T>
    bool Field(std::string_view name, T& out,
               std::span<const EnumName<typename detail::ElementOf<T>::type>> names) {
        const nlohmann::json* value = Find(name, true);
        return value && ReadValue(*value, FieldPath(name), out, names);
    }

    // A field that may be absent, taking `fallback` then. Present but null or mistyped is an error.
    template <class T>
    bool Optional(std::string_view name, T& out, const std::type_identity_t<T>& fallback) {
        if (const nlohmann::json* value = Find(name, false)) {
            return ReadValue(*value, FieldPath(name), out, NoNames{});
        }
        if (!Ok())
            return false;
        out = fallback;
        return true;
    }

    template <class T>
    bool Optional(std::string_view name, T& out, const std::type_identity_t<T>& fallback,
                  std::span<const EnumName<typename detail::ElementOf<T>::type>> names) {
        if (const nlohmann::json* value = Find(name, false)) {
            return ReadValue(*value, FieldPath(name), out, names);
        }
        if (!Ok())
            return false;
        out = fallback;
        return true;
    }

    // A required nested record; its errors read "field 'name.inner'". Same as Field for records,
    // spelled out where it helps the reader of a Read function.
    template <Record T>
    bool Nested(std::string_view name, T& out) {
        return Field(name, out);
    }

    // Records a validation failure of `name` (e.g. "must be positive") unless an error is already
    // kept. Always returns false, so `return r.Fail(...)` reads naturally.
    bool Fail(std::string_view name, std::string_view message);

    bool Has(std::string_view name) const;
    bool Ok() const { return shared_->error.empty(); }
    // The first error with its source, or empty while Ok().
    const std::string& Error() const { return shared_->error; }
    const std::string& Source() const { return shared_->source; }
    // The raw object, for the odd shape the typed reads do not cover.
    const nlohmann::json& Json() const { return *record_; }

private:
    struct NoNames {};
    struct Shared {
        std::string source;
        std::string error;
    };

    // A reader for a nested object sharing its parent's source and error.
    RecordReader(const nlohmann::json& record, Shared& shared, std::string prefix);

    const nlohmann::json* Find(std::string_view name, bool required);
    std::string FieldPath(std::string_view name) const;
    bool FailAt(std::string_view path, std::string_view message);

    bool ReadBool(const nlohmann::json& v, std::string_view path, bool& out);
    bool ReadString(const nlohmann::json& v, std::string_view path, std::string& out);
    bool ReadInteger(const nlohmann::json& v, std::string_view path, int64_t min, int64_t max,
                     int64_t& out);
    bool ReadFloat(const nlohmann::json& v, std::string_view path, float& out);
    bool ReadDouble(const nlohmann::json& v, std::string_view path, double& out);
    bool ExpectArray(const nlohmann::json& v, std::string_view path);
    bool ExpectObject(const nlohmann::json& v, std::string_view path);
    bool FailUnknownName(std::string_view path, std::string_view got,
                         const std::vector<std::string_view>& known);

    template <class T, class Names>
    bool ReadValue(const nlohmann::json& v, const std::string& path, T& out, const Names& names) {
        if constexpr (std::is_same_v<T, bool>) {
            return ReadBool(v, path, out);
        } else if constexpr (std::is_same_v<T, std::string>) {
            return ReadString(v, path, out);
        } else if constexpr (std::is_same_v<T, float>) {
            return ReadFloat(v, path, out);
        } else if constexpr (std::is_same_v<T, double>) {
            return ReadDouble(v, path, out);
        } else if constexpr (std::is_integral_v<T>) {
            static_assert(sizeof(T) < sizeof(int64_t) || std::is_signed_v<T>,
                          "uint64_t fields are not supported");
            int64_t value = 0;
            if (!ReadInteger(v, path, std::numeric_limits<T>::min(), std::numeric_limits<T>::max(),
                             value)) {
                return false;
            }
            out = static_cast<T>(value);
            return true;
        } else if constexpr (std::is_enum_v<T> && std::is_same_v<Names, NoNames>) {
            std::underlying_type_t<T> value{};
            if (!ReadValue(v, path, value, names))
                return false;
            out = static_cast<T>(value);
            return true;
        } else if constexpr (std::is_enum_v<T>) {
            std::string name;
            if (!ReadString(v, path, name))
                return false;
            for (const EnumName<T>& row : names) {
                if (row.name == name) {
                    out = row.value;
                    return true;
                }
            }
            std::vector<std::string_view> known;
            for (const EnumName<T>& row : names)
                known.push_back(row.name);
            return FailUnknownName(path, name, known);
        } else if constexpr (Record<T>) {
            if (!ExpectObject(v, path))
                return false;
            RecordReader child(v, *shared_, path + ".");
            T record{};
            const bool read = record.Read(child);
            if (!Ok())
                return false;
            if (!read)
                return FailAt(path, "rejected by its reader");
            out = std::move(record);
            return true;
        } else if constexpr (detail::IsVector<T>::value) {
            if (!ExpectArray(v, path))
                return false;
            T values;
            values.reserve(v.size());
            for (std::size_t i = 0; i < v.size(); ++i) {
                typename T::value_type element{};
                if (!ReadValue(v[i], path + '[' + std::to_string(i) + ']', element, names)) {
                    return false;
                }
                values.push_back(std::move(element));
            }
            out = std::move(values);
            return true;
        } else {
            static_assert(sizeof(T) == 0, "RecordReader cannot read this field type");
        }
    }

    Shared own_;
    Shared* shared_;
    const nlohmann::json* record_;
    std::string prefix_;
};

}  // namespace eng
