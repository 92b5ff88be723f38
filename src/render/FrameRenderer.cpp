/*
 * Locks the streaming texture, draws the frame into it and copies it to the output.
 */
#include "render/FrameRenderer.h"

namespace render {

FrameRenderer::FrameRenderer(SDL_Renderer* renderer, std::filesystem::path fontDir)
    : FrameDrawer(std::move(fontDir)), renderer_(renderer) {}

bool FrameRenderer::Draw(eng::World& world) {
    const std::optional<PixelTarget> target = texture_.Lock(renderer_);
    if (!target)
        return false;
    FrameDrawer::Draw(world, *target);
    // Copy() unlocks the texture, so the painter must let go of its pixels first.
    GetPainter().SetTarget({});
    texture_.Copy();
    return true;
}

}  // namespace render
