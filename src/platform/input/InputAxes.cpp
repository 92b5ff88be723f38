/*
 * Stores axis values by name and gives each world one shared set, created when Axes finds none.
 */
#include "platform/input/InputAxes.h"

#include <algorithm>
#include <cmath>

#include "platform/log/Log.h"

namespace eng {

float InputAxes::GetAxis(std::string_view name) const {
    const auto it = axes_.find(name);
    return it == axes_.end() ? 0.0f : it->second;
}

void InputAxes::SetAxis(std::string_view name, float value) {
    // Checked before the clamp, because std::clamp would let NaN through.
    if (!std::isfinite(value)) {
        Log::Error("InputAxes: value {} for axis '{}' refused", value, name);
        return;
    }
    const float clamped = std::clamp(value, -1.0f, 1.0f);
    // Looking up by view needs no string; one is built just for a new axis.
    const auto it = axes_.find(name);
    if (it == axes_.end())
        axes_.emplace(std::string(name), clamped);
    else
        it->second = clamped;
}

void InputAxes::ResetAll() {
    for (auto& [name, value] : axes_)
        value = 0;
}

InputAxes& Axes(World& world) {
    if (InputAxes* a = world.GetSystem<InputAxes>())
        return *a;
    return world.AddSystem<InputAxes>();
}

}  // namespace eng
