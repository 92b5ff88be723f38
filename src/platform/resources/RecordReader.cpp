/*
 * Looks up the fields of a JSON object and turns their values into C++ types, checking kind and
 * range first. The header's templates get a value from Find and hand it, with its path, to the
 * typed read that fits. That read either writes its output or goes through FailAt, which stores
 * the message in a block shared by the root reader and its nested readers. One error deep inside a
 * record therefore stops lookups at every level.
 */
#include "platform/resources/RecordReader.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <cfloat>
#include <cmath>

namespace eng {
namespace {

// What a value is, for "expected X, got Y": the kind plus a short look at scalars.
std::string Describe(const nlohmann::json& v) {
    switch (v.type()) {
        case nlohmann::json::value_t::null:
            return "null";
        case nlohmann::json::value_t::boolean:
            return fmt::format("boolean {}", v.get<bool>());
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned:
        case nlohmann::json::value_t::number_float:
            // dump keeps the JSON spelling, so a refused 3.0 shows as 3.0 and not as 3.
            return fmt::format("number {}", v.dump());
        case nlohmann::json::value_t::string: {
            constexpr std::size_t kShown = 32;
            const auto& s = v.get_ref<const std::string&>();
            if (s.size() <= kShown)
                return fmt::format("string \"{}\"", s);
            return fmt::format("string \"{}...\"", s.substr(0, kShown));
        }
        // Arrays and objects give only their type name, which keeps a large value out of the
        // message.
        default:
            return v.type_name();
    }
}

}  // namespace

// shared_ points into this very object, which is why a reader must not be copied. With the error
// set here, Find returns null for every field.
RecordReader::RecordReader(const nlohmann::json& record, std::string source)
    : own_{std::move(source), {}}, shared_(&own_), record_(&record) {
    if (!record.is_object()) {
        own_.error = fmt::format("{}: expected an object, got {}", own_.source, Describe(record));
    }
}

// own_ stays unused here: source and error live in the root reader, which must outlive this one.
// With the prefix "stats.", the field "attack" is reported as "stats.attack".
RecordReader::RecordReader(const nlohmann::json& record, Shared& shared, std::string prefix)
    : shared_(&shared), record_(&record), prefix_(std::move(prefix)) {}

bool RecordReader::Fail(std::string_view name, std::string_view message) {
    return FailAt(FieldPath(name), message);
}

bool RecordReader::Has(std::string_view name) const {
    return record_->is_object() && record_->contains(name);
}

const nlohmann::json* RecordReader::Find(std::string_view name, bool required) {
    if (!Ok())
        return nullptr;
    const auto it = record_->find(name);
    if (it == record_->end()) {
        if (required)
            FailAt(FieldPath(name), "missing");
        // For an optional field, null while Ok() still holds means absent; Optional relies on that
        // to tell a fallback from an earlier failure.
        return nullptr;
    }
    return &*it;
}

std::string RecordReader::FieldPath(std::string_view name) const {
    return prefix_ + std::string(name);
}

bool RecordReader::FailAt(std::string_view path, std::string_view message) {
    // Only the first failure is stored, since later ones are often just its consequences.
    if (Ok())
        shared_->error = fmt::format("{}: field '{}': {}", shared_->source, path, message);
    return false;
}

bool RecordReader::ReadBool(const nlohmann::json& v, std::string_view path, bool& out) {
    if (!v.is_boolean())
        return FailAt(path, "expected a boolean, got " + Describe(v));
    out = v.get<bool>();
    return true;
}

bool RecordReader::ReadString(const nlohmann::json& v, std::string_view path, std::string& out) {
    if (!v.is_string())
        return FailAt(path, "expected a string, got " + Describe(v));
    out = v.get<std::string>();
    return true;
}

bool RecordReader::ReadInteger(const nlohmann::json& v, std::string_view path, int64_t min,
                               int64_t max, int64_t& out) {
    // A fraction where a whole number belongs is usually a unit mix-up (seconds for frames), so
    // even 3.0 is refused rather than truncated.
    if (!v.is_number_integer())
        return FailAt(path, "expected an integer, got " + Describe(v));
    // The unsigned case compares as uint64_t, because a value above the int64_t maximum would turn
    // negative if read as signed. It can skip min, as the callers pass a type's lowest value,
    // which is 0 or less. For an int8_t field, 200 fails against 127; for a uint32_t field, -5
    // fails against 0.
    const bool inRange = v.is_number_unsigned()
                             ? v.get<uint64_t>() <= static_cast<uint64_t>(max)
                             : v.get<int64_t>() >= min && v.get<int64_t>() <= max;
    if (!inRange)
        return FailAt(path, fmt::format("{} is out of range [{}, {}]", v.dump(), min, max));
    out = v.get<int64_t>();
    return true;
}

bool RecordReader::ReadFloat(const nlohmann::json& v, std::string_view path, float& out) {
    double value = 0;
    if (!ReadDouble(v, path, value))
        return false;
    // Checked before the cast, since converting a double beyond float's range is undefined. 1e39
    // is refused, as FLT_MAX is about 3.4e38.
    if (std::fabs(value) > FLT_MAX) {
        return FailAt(path, fmt::format("{} is out of range for a float", v.dump()));
    }
    out = static_cast<float>(value);
    return true;
}

bool RecordReader::ReadDouble(const nlohmann::json& v, std::string_view path, double& out) {
    // Whole numbers count as well, so 3 is accepted and read as 3.0.
    if (!v.is_number())
        return FailAt(path, "expected a number, got " + Describe(v));
    out = v.get<double>();
    return true;
}

bool RecordReader::ExpectArray(const nlohmann::json& v, std::string_view path) {
    // FailAt returns false, so the result is true just for an array, and the message is built only
    // on a mismatch.
    return v.is_array() || FailAt(path, "expected an array, got " + Describe(v));
}

bool RecordReader::ExpectObject(const nlohmann::json& v, std::string_view path) {
    return v.is_object() || FailAt(path, "expected an object, got " + Describe(v));
}

bool RecordReader::FailUnknownName(std::string_view path, std::string_view got,
                                   const std::vector<std::string_view>& known) {
    return FailAt(
        path, fmt::format("unknown name \"{}\"; expected one of {}", got, fmt::join(known, ", ")));
}

}  // namespace eng
