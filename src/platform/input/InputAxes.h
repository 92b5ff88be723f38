// InputAxes: named virtual joystick axes in [-1, 1] that the app, a bot or a test sets and the
// fighters read.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "platform/engine/World.h"

namespace eng {

// A frame system only so that the World owns it and code finds it (Axes(world)); it does no
// per-frame work: values stay until set again. The app maps keys, pads or the on-screen stick
// to SetAxis before each Step; that mapping is not kept here.
class InputAxes : public FrameSystem {
public:
    void Tick(World&) override {}

    // 0 for a name never set.
    float GetAxis(std::string_view name) const;
    // Clamped to [-1, 1]; a non-finite value is refused (logged) and leaves the axis as it was.
    void SetAxis(std::string_view name, float value);
    // Every axis back to 0 (focus lost, match over).
    void ResetAll();

private:
    std::map<std::string, float, std::less<>> axes_;
};

// The world's axes, added on first use.
InputAxes& Axes(World& world);

}  // namespace eng
