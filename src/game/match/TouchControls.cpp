/*
 * Keeps the touch controls in step with the settings, the last input and the screen, and tells the
 * fight camera how much of the screen is covered. Awake notes where each control rests in the
 * layout. Each Update then builds a small Signature and compares it with the one last applied, so
 * placing, fading and measuring happen on a change and not every frame. The measured insets are
 * kept and handed to the camera on every Refresh.
 */
#include "game/match/TouchControls.h"

#include <algorithm>

#include "game/combat/CameraController.h"
#include "game/match/GameManager.h"
#include "game/match/TouchSettings.h"
#include "platform/engine/World.h"
#include "platform/input/InputDevices.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TreeSearch.h"
#include "platform/ui/UISystem.h"

namespace {

// The HUD's top row: bars, avatars, clock and the pause button under it.
constexpr const char* kTopElements[] = {"PlayerGroup", "OpponentGroup", "ClockFrame",
                                        "pauseButton"};

// Gets or adds, so repeated calls on one object share a single group.
eng::ui::CanvasGroup& GroupOf(eng::GameObject& object) {
    if (auto* g = object.GetComponent<eng::ui::CanvasGroup>())
        return *g;
    return object.AddComponent<eng::ui::CanvasGroup>();
}

}  // namespace

void TouchControls::Awake() {
    for (std::string_view name : TouchSettings::ControlNames()) {
        // Names absent from this panel are skipped, so an index into controls_ is not an index
        // into ControlNames.
        eng::GameObject* object = eng::ui::FindDescendant(gameObject(), name);
        if (!object)
            continue;
        auto& rect = eng::ui::RectTransform::Of(*object);
        // These rest values must be noted before Apply first moves anything, because every later
        // placement is worked out from them.
        controls_.push_back(
            {std::string(name), object, rect.anchoredPosition, object->transform().localScale});
        GroupOf(*object);
    }
    for (const char* name : kTopElements) {
        if (eng::GameObject* object = eng::ui::FindDescendant(gameObject(), name))
            top_elements_.emplace_back(object);
    }
}

void TouchControls::Update() {
    Refresh();
}

TouchControls::Signature TouchControls::Now() {
    eng::World& world = GetWorld();
    const TouchSettings& settings = TouchSettings::Of(world);
    Signature s;
    s.shown = alwaysShown || TouchSettings::Shown(settings.Mode(), eng::Devices(world).LastUsed());
    s.settings = settings.Revision();
    s.screen = eng::ui::UISystem::Of(world).ScreenSize();
    // One bit per control: with controls 0 and 2 active the mask is 5. The bound of 32 matches the
    // width of the mask, as a longer shift would be undefined.
    for (std::size_t i = 0; i < controls_.size() && i < 32; ++i) {
        const eng::GameObject* o = controls_[i].object.Get();
        if (o && o->ActiveInHierarchy())
            s.active |= 1u << i;
    }
    return s;
}

void TouchControls::Refresh() {
    const Signature now = Now();
    // The flag forces the first pass even if the first real signature happens to equal a default
    // one.
    if (!everApplied_ || now != applied_)
        Reapply(now);
    // The camera may come after the panel; telling it again costs nothing.
    if (CameraController* camera = GameManager::camera.Get())
        camera->SetScreenInsets(top_, bottom_);
}

void TouchControls::Reapply(const Signature& now) {
    // Compared before applied_ is overwritten; after that the two revisions would always match and
    // no new placement would be applied.
    const bool placementChanged = !everApplied_ || now.settings != applied_.settings;
    applied_ = now;
    everApplied_ = true;
    shown_ = now.shown;
    const TouchSettings& settings = TouchSettings::Of(GetWorld());
    if (placementChanged)
        Apply(settings);
    const TouchLayout& layout = settings.Layout();
    for (const Control& c : controls_) {
        eng::GameObject* o = c.object.Get();
        if (!o)
            continue;
        eng::ui::CanvasGroup& group = GroupOf(*o);
        const auto it = layout.find(c.name);
        // A control without a saved entry is fully opaque while shown.
        const float opacity = it == layout.end() ? 1.0f : it->second.opacity;
        group.alpha = shown_ ? opacity : 0.0f;
        group.blocksRaycasts = shown_;
    }
    // Measured here, at rest, not every frame: a pressed button grows for a moment, and the
    // floor must not bob with it.
    MeasureInsets();
}

void TouchControls::Apply(const TouchSettings& settings) {
    for (const Control& c : controls_) {
        eng::GameObject* o = c.object.Get();
        if (!o)
            continue;
        const auto it = settings.Layout().find(c.name);
        const bool placed = it != settings.Layout().end();
        eng::ui::RectTransform::Of(*o).anchoredPosition =
            placed ? it->second.position : c.restPosition;
        // Scaled from the rest scale, not the current one, so repeated calls do not add up: a rest
        // scale of 1.5 with factor 0.8 gives 1.2 each time.
        const float k = placed ? it->second.scale : 1.0f;
        o->transform().localScale = {c.restScale.x * k, c.restScale.y * k, c.restScale.z};
    }
}

void TouchControls::MeasureInsets() {
    const float height = applied_.screen.y;
    // Avoids dividing by zero and keeps the insets measured before.
    if (height <= 0)
        return;
    // Used as it stands when none of the top elements is active.
    float top = CameraController::kHudTopFraction;
    float lowest = height;
    bool anyTop = false;
    for (const auto& ref : top_elements_) {
        eng::GameObject* o = ref.Get();
        if (!o || !o->ActiveInHierarchy())
            continue;
        lowest = std::min(lowest, eng::ui::RectTransform::Of(*o).CanvasRect().YMin());
        anyTop = true;
    }
    // Heights count from the bottom edge: on a screen 1000 high, a lowest top element ending at
    // 850 gives 0.15. The clamp stops the top share at half the screen.
    if (anyTop)
        top = std::clamp(1 - lowest / height, 0.0f, 0.5f);
    float bottom = 0;
    if (shown_) {
        for (const Control& c : controls_) {
            eng::GameObject* o = c.object.Get();
            if (!o || !o->ActiveInHierarchy())
                continue;
            const eng::ui::Rect r = eng::ui::RectTransform::Of(*o).CanvasRect();
            // On a screen 1000 high, a control from 100 to 300 has its middle at 0.2 and raises
            // the floor to 0.3. One from 500 to 700 has its middle at 0.6 and is ignored.
            const float middle = (r.YMin() + r.YMax()) / 2 / height;
            if (middle <= kBottomHalf)
                bottom = std::max(bottom, r.YMax() / height);
        }
        bottom = std::min(bottom, kMaxBottomInset);
    }
    top_ = top;
    bottom_ = bottom;
}
