// UIParams: the opening parameters of a panel — an ordered list of values of mixed types — and
// their typed reads by position.
#pragma once

#include <any>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/log/Log.h"

namespace API::UI {

// By convention [0] names the panel to reopen when the opened one is left.
using UIParams = std::vector<std::any>;

// `value` as T, or nullopt when it holds another type. Lenient where callers differ in spelling:
// an enum also reads from an int, a string also from a const char* or a string_view.
template <class T>
std::optional<T> ParamAs(const std::any& value) {
    if (const T* exact = std::any_cast<T>(&value))
        return *exact;
    if constexpr (std::is_enum_v<T>) {
        if (const int* i = std::any_cast<int>(&value))
            return static_cast<T>(*i);
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (const char* const* c = std::any_cast<const char*>(&value))
            return *c ? std::string(*c) : std::string();
        if (const std::string_view* v = std::any_cast<std::string_view>(&value))
            return std::string(*v);
    }
    return std::nullopt;
}

// Parameters are read by position: an absent (or empty) one returns false and leaves `out` alone,
// so callers keep their earlier value. One of another type does the same and logs an error
// naming `panel`.
template <class T>
bool ReadParam(const UIParams& parameters, std::size_t index, T& out, std::string_view panel) {
    if (index >= parameters.size() || !parameters[index].has_value())
        return false;
    if (std::optional<T> value = ParamAs<T>(parameters[index])) {
        out = std::move(*value);
        return true;
    }
    eng::Log::Error("UI: panel '{}': parameter {} has an unexpected type ({}); ignored", panel,
                    index, parameters[index].type().name());
    return false;
}

}  // namespace API::UI
