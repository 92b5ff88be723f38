/*
 * Draws the world and then its UI into one pixel target, sharing one painter and one sprite art
 * between both passes.
 */
#include "render/FrameDrawer.h"

#include "platform/engine/World.h"
#include "platform/ui/UISystem.h"
#include "render/ViewCamera.h"

namespace render {

FrameDrawer::FrameDrawer(std::filesystem::path fontDir)
    : text_(std::move(fontDir)), scene_(art_), ui_(art_, text_) {
    // art_ is constructed before text_, so it gets the pointer here, once both exist.
    art_.SetText(&text_);
}

void FrameDrawer::Draw(eng::World& world, const PixelTarget& target) {
    painter_.SetTarget(target);
    art_.SetResources(world.GetServices().resources.get());
    scene_.Draw(painter_, world, FindViewCamera(world), world.GetTime().GameTime());
    if (auto* ui = world.GetSystem<eng::ui::UISystem>()) {
        ui_.Draw(painter_, ui->DrawList(), ui->ScreenSize(),
                 static_cast<float>(world.GetTime().RealTime()));
    }
}

}  // namespace render
