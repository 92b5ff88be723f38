/*
 * Translates control buttons to and from their text names through one table, and holds the single
 * pointer to the registered controls. Current hands out whatever Set stored last, without owning
 * it.
 */
#include "game/match/MatchControls.h"

#include <array>
#include <utility>

namespace {

MatchControls* current = nullptr;

constexpr std::array<std::pair<ControlButton, std::string_view>, 9> kNames{{
    {ControlButton::Attack, "attack"},
    {ControlButton::Defend, "block"},
    {ControlButton::BuffMana, "charge"},
    {ControlButton::Surf, "surf"},
    {ControlButton::Skill1, "skill1"},
    {ControlButton::Skill2, "skill2"},
    {ControlButton::Skill3, "skill3"},
    {ControlButton::SuperSayan, "transform"},
    {ControlButton::Pause, "pause"},
}};

}  // namespace

// A value not in the table gives an empty name.
std::string_view ControlButtonName(ControlButton button) {
    for (const auto& [b, name] : kNames) {
        if (b == button)
            return name;
    }
    return {};
}

std::optional<ControlButton> ControlButtonFromName(std::string_view name) {
    for (const auto& [b, n] : kNames) {
        if (n == name)
            return b;
    }
    return std::nullopt;
}

MatchControls::~MatchControls() {
    // Only its own registration is cleared, so controls destroyed after a successor has registered
    // do not remove the successor.
    if (current == this)
        current = nullptr;
}

MatchControls* MatchControls::Current() {
    return current;
}

void MatchControls::Set(MatchControls* controls) {
    current = controls;
}
