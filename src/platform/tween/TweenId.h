// TweenId: the int or string a tween is tagged with so a group of tweens can be killed together.
#pragma once

#include <string>
#include <utility>
#include <variant>

namespace eng {

// An unset id matches nothing: Kill(TweenId{}) kills no tween.
class TweenId {
public:
    TweenId() = default;
    TweenId(int id) : value_(id) {}                                 // NOLINT: SetId(0)
    TweenId(std::string id) : value_(std::move(id)) {}              // NOLINT
    TweenId(const char* id) : value_(std::string(id ? id : "")) {}  // NOLINT: SetId("camera")

    bool IsSet() const { return !std::holds_alternative<std::monostate>(value_); }
    bool operator==(const TweenId&) const = default;

private:
    std::variant<std::monostate, int, std::string> value_;
};

// How a looping tween begins its next pass: from the start again, or back the way it came.
enum class LoopType { Restart, Yoyo };

}  // namespace eng
