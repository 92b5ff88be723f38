// AutoScale: fits an element to the screen's shape — scaled by how the screen's height-to-width
// ratio compares with the design's (ScreenRatio, 1280 × 720).
#pragma once

#include <optional>

#include "platform/engine/Behaviour.h"
#include "platform/ui/LayoutBinder.h"

struct ScreenRatio {
    float width = 1280;
    float height = 720;
};

// Applied once, when the object wakes, from the world's screen size.
class AutoScale : public eng::Behaviour, public eng::ui::LayoutBindable {
public:
    // All: always scaled; Smaller: only on screens wider than the design ratio.
    enum class ScaleType { All = 0, Smaller = 1 };

    ScaleType Type = ScaleType::All;
    ScreenRatio DefaultScreenRatio;

    // r / r0 with r = height / width of the screen and r0 of the design; nothing where the type
    // leaves the object alone, or for a screen or design without area.
    static std::optional<float> ScaleFor(float screenWidth, float screenHeight, ScaleType type,
                                         const ScreenRatio& design);

    void BindLayout(eng::ui::LayoutBinder& binder) override;

protected:
    void Awake() override;
};
