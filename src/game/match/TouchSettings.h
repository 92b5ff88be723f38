// TouchSettings: when the on-screen controls show (by the last input used, always, never) and
// where the player put each of them (place, size, opacity), kept in the preference store.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/engine/World.h"
#include "platform/input/InputDevices.h"
#include "platform/math/Vector.h"

namespace eng {
class PrefStore;
}

enum class TouchControlsMode { Auto = 0, Always = 1, Never = 2 };

// "AUTO", "ALWAYS", "NEVER": what the settings popup shows.
std::string_view TouchControlsModeLabel(TouchControlsMode mode);

// One control as the player placed it: its anchored position (canvas units, relative to the
// anchor it has in the match panel), a factor on its size, and its opacity.
struct TouchPlacement {
    eng::Vector2 position;
    float scale = 1;
    float opacity = 1;

    friend bool operator==(const TouchPlacement&, const TouchPlacement&) = default;
};

// Element name in the match panel → placement; a control missing here keeps its place in the
// panel's layout.
using TouchLayout = std::map<std::string, TouchPlacement, std::less<>>;

// A frame system only so that the World owns it and code finds it (Of(world)); read from the
// world's preference store on first use (defaults without one), written at every change. The
// match panel watches Revision() to apply a change made while it is open. Main loop only.
class TouchSettings : public eng::FrameSystem {
public:
    // Integer: the TouchControlsMode. String: the layout as JSON,
    // {"attackButton": {"x": -105, "y": 95, "scale": 1.2, "opacity": 0.8}, ...}.
    static constexpr std::string_view kModeKey = "TouchControls";
    static constexpr std::string_view kLayoutKey = "TouchLayout";
    static constexpr float kMinScale = 0.6f;
    static constexpr float kMaxScale = 1.6f;
    static constexpr float kMinOpacity = 0.2f;
    static constexpr float kMaxOpacity = 1.0f;

    // The controls that show and hide together and that the layout editor places, as the match
    // panel names them: the joystick and every fighter button (the pause button stays apart:
    // it is always there).
    static std::span<const std::string_view> ControlNames();
    // What the layout editor calls one: "JOYSTICK", "ATTACK", "SKILL 1", ... (the name itself for
    // an unknown one).
    static std::string_view ControlLabel(std::string_view control);

    // The world's settings, added (and read) on first use.
    static TouchSettings& Of(eng::World& world);
    explicit TouchSettings(eng::PrefStore* prefs);

    void Tick(eng::World&) override {}

    TouchControlsMode Mode() const { return mode_; }
    // Saved at once; false when the write failed (logged by the store; the mode still applies).
    bool SetMode(TouchControlsMode mode);

    const TouchLayout& Layout() const { return layout_; }
    // Scale and opacity are clamped into their ranges, non-finite numbers and unknown controls
    // dropped (logged). Saved at once; false when the write failed.
    bool SetLayout(TouchLayout layout);
    // Back to the panel's own layout.
    bool ResetLayout();

    // Grows at every change of mode or layout.
    std::uint64_t Revision() const { return revision_; }

    // Whether the controls show in this mode after this input (nothing used yet counts as a
    // finger: a phone has nothing else).
    static bool Shown(TouchControlsMode mode, std::optional<eng::InputKind> lastUsed);

    // The layout in its stored form, and back (bad entries logged and left out).
    static std::string ToJson(const TouchLayout& layout);
    static TouchLayout FromJson(std::string_view text);

private:
    static TouchLayout Clean(TouchLayout layout);

    eng::PrefStore* prefs_;
    TouchControlsMode mode_ = TouchControlsMode::Auto;
    TouchLayout layout_;
    std::uint64_t revision_ = 0;
};
