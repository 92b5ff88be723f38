// UISystem: the UI of one World — its canvases, the screen size they cover, the pointer event
// system, the layout loader and the draw list.
#pragma once

#include <vector>

#include "platform/engine/Ref.h"
#include "platform/engine/World.h"
#include "platform/math/Vector.h"
#include "platform/ui/DrawList.h"
#include "platform/ui/LayoutLoader.h"
#include "platform/ui/UIEventSystem.h"

namespace eng::ui {

class Canvas;

// A frame system owned by its World, created on first use through Of(). Canvases register
// themselves when they wake and leave when destroyed; the system only keeps Refs to them.
class UISystem : public FrameSystem {
public:
    explicit UISystem(World& world);

    // The world's UI, added to it if it has none yet.
    static UISystem& Of(World& world);

    World& GetWorld() const { return *world_; }

    // Screen size in pixels (1280 × 720 until the app sets it); every canvas covers it.
    void SetScreenSize(Vector2 pixels);
    Vector2 ScreenSize() const { return screen_; }
    // Window coordinates (origin top-left, y down) to canvas pixels (origin lower-left, y up).
    Vector2 FromTopLeft(Vector2 window) const { return {window.x, screen_.y - window.y}; }

    // Live canvases in draw order: by sortOrder, then by when they woke. Inactive ones included.
    std::vector<Canvas*> Canvases() const;

    UIEventSystem& Events() { return events_; }
    LayoutLoader& Loader() { return loader_; }
    std::vector<DrawCommand> DrawList() { return BuildDrawList(*this); }

    void Tick(World& world) override;

private:
    friend class Canvas;
    void Register(Canvas& canvas);
    void Unregister(Canvas& canvas);

    World* world_;
    Vector2 screen_{1280, 720};
    std::vector<Ref<Canvas>> canvases_;  // wake order
    UIEventSystem events_{*this};
    LayoutLoader loader_;
};

}  // namespace eng::ui
