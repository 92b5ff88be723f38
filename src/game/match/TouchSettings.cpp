/*
 * Keeps the mode and arrangement of the on-screen controls in memory and mirrors each change to
 * the preference store as it happens. Reading runs from the store through FromJson and Clean into
 * layout_; a change runs through Clean into layout_, then ToJson to the store, so both ways pass
 * the same filter. The setters update memory and revision_ before writing, so a failed write still
 * leaves the new value in force until the program ends.
 */
#include "game/match/TouchSettings.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "platform/log/Log.h"
#include "platform/store/PrefStore.h"

namespace {

// These names are also the keys of the stored JSON, so renaming one makes Clean drop what players
// saved under the old name. The position matters too: ControlLabel uses it as the index into
// kLabels, so a new control needs its label at the same place.
constexpr std::array<std::string_view, 9> kControls{
    "joystick",     "buffMana",     "defendButton",
    "surfButton",   "attackButton", "skill1Button",
    "skill2Button", "skill3Button", "toSuperSayanFormButton",
};
// In kControls order.
constexpr std::array<std::string_view, 9> kLabels{
    "JOYSTICK", "CHARGE", "BLOCK", "DASH", "ATTACK", "SKILL 1", "SKILL 2", "SKILL 3", "TRANSFORM",
};

bool IsControl(std::string_view name) {
    return std::find(kControls.begin(), kControls.end(), name) != kControls.end();
}

}  // namespace

std::string_view TouchControlsModeLabel(TouchControlsMode mode) {
    switch (mode) {
        case TouchControlsMode::Auto:
            return "AUTO";
        case TouchControlsMode::Always:
            return "ALWAYS";
        case TouchControlsMode::Never:
            return "NEVER";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "AUTO";
}

// "attackButton" is found at index 4 and gives kLabels[4], "ATTACK". An unknown name comes back as
// the caller's own view, valid only as long as the caller's characters are.
std::string_view TouchSettings::ControlLabel(std::string_view control) {
    const auto it = std::find(kControls.begin(), kControls.end(), control);
    return it == kControls.end() ? control
                                 : kLabels[static_cast<std::size_t>(it - kControls.begin())];
}

std::span<const std::string_view> TouchSettings::ControlNames() {
    return kControls;
}

TouchSettings& TouchSettings::Of(eng::World& world) {
    if (TouchSettings* s = world.GetSystem<TouchSettings>())
        return *s;
    // The settings keep this raw pointer without owning the store. With a null one they work in
    // memory only.
    return world.AddSystem<TouchSettings>(world.GetServices().prefs.get());
}

TouchSettings::TouchSettings(eng::PrefStore* prefs) : prefs_(prefs) {
    if (!prefs_)
        return;
    const int mode = prefs_->GetInt(kModeKey, static_cast<int>(TouchControlsMode::Auto));
    // The range test relies on the enumerators running from 0 to 2 without gaps. A stored 3 or -1
    // leaves mode_ at Auto, and the bad value stays in the store until the next SetMode.
    if (mode >= 0 && mode <= static_cast<int>(TouchControlsMode::Never)) {
        mode_ = static_cast<TouchControlsMode>(mode);
    } else {
        eng::Log::Error("Touch controls: stored mode {} is unknown; they show by the last input",
                        mode);
    }
    if (prefs_->HasKey(kLayoutKey))
        layout_ = FromJson(prefs_->GetString(kLayoutKey, "{}"));
}

// The revision grows even when the mode is the same as before. Without a store there is nothing to
// fail, so the result is true.
bool TouchSettings::SetMode(TouchControlsMode mode) {
    mode_ = mode;
    ++revision_;
    return !prefs_ || prefs_->SetInt(kModeKey, static_cast<int>(mode));
}

bool TouchSettings::SetLayout(TouchLayout layout) {
    // Cleaned before it is kept and saved, so memory and store agree; a scale of 2 passed in reads
    // back from Layout() as 1.6.
    layout_ = Clean(std::move(layout));
    ++revision_;
    return !prefs_ || prefs_->SetString(kLayoutKey, ToJson(layout_));
}

bool TouchSettings::ResetLayout() {
    layout_.clear();
    ++revision_;
    return !prefs_ || prefs_->DeleteKey(kLayoutKey);
}

bool TouchSettings::Shown(TouchControlsMode mode, std::optional<eng::InputKind> lastUsed) {
    switch (mode) {
        case TouchControlsMode::Always:
            return true;
        case TouchControlsMode::Never:
            return false;
        case TouchControlsMode::Auto:
            break;
    }
    return !lastUsed || *lastUsed == eng::InputKind::Pointer;
}

TouchLayout TouchSettings::Clean(TouchLayout layout) {
    // The header has no increment because erase already returns the next entry; stepping again
    // would skip one.
    for (auto it = layout.begin(); it != layout.end();) {
        TouchPlacement& p = it->second;
        // Finiteness is tested before the clamps, since std::clamp lets NaN through. The position
        // is only checked for being finite, with no range applied.
        if (!IsControl(it->first) || !std::isfinite(p.position.x) || !std::isfinite(p.position.y) ||
            !std::isfinite(p.scale) || !std::isfinite(p.opacity)) {
            eng::Log::Error("Touch layout: entry '{}' dropped (unknown control or bad number)",
                            it->first);
            it = layout.erase(it);
            continue;
        }
        p.scale = std::clamp(p.scale, kMinScale, kMaxScale);
        p.opacity = std::clamp(p.opacity, kMinOpacity, kMaxOpacity);
        ++it;
    }
    return layout;
}

std::string TouchSettings::ToJson(const TouchLayout& layout) {
    nlohmann::json doc = nlohmann::json::object();
    for (const auto& [name, p] : layout) {
        doc[name] = {
            {"x", p.position.x}, {"y", p.position.y}, {"scale", p.scale}, {"opacity", p.opacity}};
    }
    return doc.dump();
}

TouchLayout TouchSettings::FromJson(std::string_view text) {
    // The false argument turns exceptions off: broken text gives a discarded value, tested next.
    const auto doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        eng::Log::Error(
            "Touch layout: the stored layout is not a JSON object; the default one "
            "applies");
        return {};
    }
    TouchLayout layout;
    for (const auto& item : doc.items()) {
        // Named, not bound: the browser build's clang cannot capture a structured binding.
        const std::string& name = item.key();
        const nlohmann::json& entry = item.value();
        // The order of the tests matters: operator[] on a const object requires the key to exist,
        // so contains comes first. A number written as a string, like "1.2", counts as missing.
        const auto number = [&entry](const char* key) -> std::optional<float> {
            if (!entry.is_object() || !entry.contains(key) || !entry[key].is_number())
                return std::nullopt;
            return entry[key].get<float>();
        };
        const auto x = number("x"), y = number("y"), scale = number("scale"),
                   opacity = number("opacity");
        if (!x || !y || !scale || !opacity) {
            eng::Log::Error(
                "Touch layout: entry '{}' needs numbers x, y, scale and opacity; it "
                "keeps its default place",
                name);
            continue;
        }
        layout[name] = {{*x, *y}, *scale, *opacity};
    }
    // The entries are well formed by now but may still name an unknown control or lie out of
    // range, such as an opacity of 0.05, which becomes 0.2.
    return Clean(std::move(layout));
}
