#include "render/FrameRenderer.h"

#include "platform/engine/World.h"
#include "platform/ui/UISystem.h"
#include "render/ViewCamera.h"

namespace render {

FrameRenderer::FrameRenderer(SDL_Renderer* renderer, std::filesystem::path fontDir)
    : renderer_(renderer), text_(std::move(fontDir)), scene_(art_), ui_(art_, text_) {
    art_.SetText(&text_);
}

bool FrameRenderer::Draw(eng::World& world) {
    const std::optional<PixelTarget> target = texture_.Lock(renderer_);
    if (!target)
        return false;
    Draw(world, *target);
    painter_.SetTarget({});
    texture_.Copy();
    return true;
}

void FrameRenderer::Draw(eng::World& world, const PixelTarget& target) {
    painter_.SetTarget(target);
    art_.SetResources(world.GetServices().resources.get());
    scene_.Draw(painter_, world, FindViewCamera(world), world.GetTime().GameTime());
    if (auto* ui = world.GetSystem<eng::ui::UISystem>()) {
        ui_.Draw(painter_, ui->DrawList(), ui->ScreenSize(),
                 static_cast<float>(world.GetTime().RealTime()));
    }
}

}  // namespace render
