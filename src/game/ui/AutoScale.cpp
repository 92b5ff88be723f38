/*
 * Computes one scale factor from the screen's and the design's height-to-width ratios and applies
 * it on waking. The layout fields must be bound before that, since nothing recomputes the scale
 * later.
 */
#include "game/ui/AutoScale.h"

#include <string>

#include "platform/engine/GameObject.h"
#include "platform/ui/UISystem.h"

// For a 1280 × 720 design r0 is 0.5625: a 2400 × 1080 screen has r = 0.45 and gets 0.8, while 1024
// × 768 has r = 0.75 and gets about 1.33, or nothing with Smaller.
std::optional<float> AutoScale::ScaleFor(float screenWidth, float screenHeight, ScaleType type,
                                         const ScreenRatio& design) {
    // Written as negated comparisons so that NaN is rejected along with zero and negative sizes.
    if (!(screenWidth > 0) || !(screenHeight > 0) || !(design.width > 0) || !(design.height > 0))
        return std::nullopt;
    const float r = screenHeight / screenWidth;
    const float r0 = design.height / design.width;
    if (type == ScaleType::Smaller && !(r < r0))
        return std::nullopt;
    return r / r0;
}

void AutoScale::BindLayout(eng::ui::LayoutBinder& b) {
    std::string type = "All";
    b.Fields().Optional("Type", type, type);
    if (type == "Smaller")
        Type = ScaleType::Smaller;
    else if (type != "All")
        b.Fail("Type", "expected All or Smaller");
    b.Fields().Optional("width", DefaultScreenRatio.width, DefaultScreenRatio.width);
    b.Fields().Optional("height", DefaultScreenRatio.height, DefaultScreenRatio.height);
}

void AutoScale::Awake() {
    const eng::Vector2 screen = eng::ui::UISystem::Of(GetWorld()).ScreenSize();
    if (const auto s = ScaleFor(screen.x, screen.y, Type, DefaultScreenRatio))
        gameObject().transform().localScale = {*s, *s, *s};
}
