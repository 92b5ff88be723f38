/*
 * Holds one world's canvases and screen size. Canvases are appended as they register, and the draw
 * order is worked out afresh on each request, so a changed sortOrder needs no notification.
 */
#include "platform/ui/UISystem.h"

#include <algorithm>

#include "platform/log/Log.h"
#include "platform/ui/Canvas.h"

namespace eng::ui {

UISystem::UISystem(World& world) : world_(&world), loader_(world) {}

UISystem& UISystem::Of(World& world) {
    if (auto* s = world.GetSystem<UISystem>())
        return *s;
    return world.AddSystem<UISystem>(world);
}

void UISystem::SetScreenSize(Vector2 pixels) {
    if (pixels.x <= 0 || pixels.y <= 0) {
        Log::Warning("UI: ignored screen size {} x {}", pixels.x, pixels.y);
        return;
    }
    screen_ = pixels;
}

std::vector<Canvas*> UISystem::Canvases() const {
    std::vector<Canvas*> out;
    for (const Ref<Canvas>& r : canvases_) {
        if (Canvas* c = r.Get())
            out.push_back(c);
    }
    // Must be stable to keep wake order among equals: A, B, C with orders 1, 0, 1 come out as B,
    // A, C.
    std::stable_sort(out.begin(), out.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    return out;
}

void UISystem::Tick(World&) {
    // Sweeps out Refs whose canvas has gone; until then Canvases() skips them.
    std::erase_if(canvases_, [](const Ref<Canvas>& r) { return !r; });
}

void UISystem::Register(Canvas& canvas) {
    canvases_.emplace_back(&canvas);
}

void UISystem::Unregister(Canvas& canvas) {
    std::erase_if(canvases_, [&](const Ref<Canvas>& r) { return !r || r.Get() == &canvas; });
}

}  // namespace eng::ui
