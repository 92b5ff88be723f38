#include "render/UIRenderer.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/Skeleton.h"
#include "platform/animation/SkeletonAnimation.h"
#include "platform/log/Log.h"
#include "render/Pen.h"
#include "render/UIArt.h"

namespace render {
namespace {

using eng::Affine2D;
using eng::ui::DrawCommand;
using eng::ui::Rect;

// Canvas rect → the screen rect that bounds it, for clips.
SDL_Rect ScreenBounds(const Affine2D& toScreen, const Rect& r) {
    const eng::Vector2 pts[4] = {
        toScreen.Apply({r.XMin(), r.YMin()}), toScreen.Apply({r.XMax(), r.YMin()}),
        toScreen.Apply({r.XMax(), r.YMax()}), toScreen.Apply({r.XMin(), r.YMax()})};
    float x0 = pts[0].x, x1 = x0, y0 = pts[0].y, y1 = y0;
    for (const eng::Vector2& p : pts) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    const int ix0 = static_cast<int>(std::floor(x0 + 0.5f));
    const int iy0 = static_cast<int>(std::floor(y0 + 0.5f));
    return {ix0, iy0, static_cast<int>(std::floor(x1 + 0.5f)) - ix0,
            static_cast<int>(std::floor(y1 + 0.5f)) - iy0};
}

// The command's own turn about its pivot, in canvas space.
Affine2D Turn(const DrawCommand& cmd) {
    if (cmd.rotation == 0)
        return {};
    const Affine2D toPivot = Affine2D::FromTRS(cmd.pivot.x, cmd.pivot.y, cmd.rotation, 1, 1);
    const Affine2D back = Affine2D::FromTRS(-cmd.pivot.x, -cmd.pivot.y, 0, 1, 1);
    return toPivot * back;
}

}  // namespace

void UIRenderer::Draw(Painter& painter, const std::vector<DrawCommand>& list,
                      eng::Vector2 canvasSize, float time) {
    const float w = static_cast<float>(painter.Width()), h = static_cast<float>(painter.Height());
    const float sx = canvasSize.x > 0 ? w / canvasSize.x : 1;
    const float sy = canvasSize.y > 0 ? h / canvasSize.y : 1;
    // Canvas (y up) → output pixels (y down).
    const Affine2D canvasToScreen{sx, 0, 0, -sy, 0, h};
    for (const DrawCommand& cmd : list) {
        const Affine2D toScreen = canvasToScreen * Turn(cmd);
        if (cmd.clip)
            painter.PushClip(ScreenBounds(canvasToScreen, *cmd.clip));
        painter.SetGrey(cmd.grey);
        if (cmd.kind == DrawCommand::Kind::Image)
            DrawImage(painter, cmd, toScreen, time);
        else if (cmd.kind == DrawCommand::Kind::Skeleton)
            DrawSkeleton(painter, cmd, toScreen, time);
        else
            DrawText(painter, cmd, toScreen);
        painter.SetGrey(false);
        if (cmd.clip)
            painter.PopClip();
    }
    cache_.EndFrame();
}

void UIRenderer::DrawSkeleton(Painter& painter, const DrawCommand& cmd, const Affine2D& toScreen,
                              float time) {
    const eng::Skeleton* skeleton = cmd.skeleton ? cmd.skeleton->GetSkeleton() : nullptr;
    if (!skeleton)
        return;
    // A hero of the shared rig stands about 5 units tall from its feet at the origin.
    constexpr float kFigureHeight = 5.4f;
    const float scale = cmd.rect.height / kFigureHeight;
    const Affine2D frame = Affine2D::FromTRS(cmd.rect.x + cmd.rect.width / 2, cmd.rect.YMin(), 0,
                                             cmd.flipX ? -scale : scale, scale);
    parts_.clear();
    SkeletonDrawer::CollectParts(*skeleton, frame, parts_);
    SkeletonStyle style;
    style.time = time;
    style.alpha = cmd.color.a;
    skeletons_.Draw(painter, toScreen, parts_, style);
}

void UIRenderer::DrawImage(Painter& painter, const DrawCommand& cmd, const Affine2D& toScreen,
                           float time) {
    const Rgba tint = ToRgba(cmd.color);
    if (cmd.sprite.empty()) {
        const Pen pen(painter, toScreen, tint, time);
        pen.Rect(cmd.rect.XMin(), cmd.rect.YMin(), cmd.rect.XMax(), cmd.rect.YMax(), Hex(0xffffff));
        return;
    }
    // A fill shows part of the sprite: the art is laid out over the whole sprite's box and cut
    // to the filled part.
    Rect full = cmd.rect;
    const bool partial = cmd.uv.width < 0.999f || cmd.uv.x > 0.001f;
    if (partial && cmd.uv.width > 1e-4f) {
        const float w = cmd.rect.width / cmd.uv.width;
        full = {cmd.rect.x - cmd.uv.x * w, cmd.rect.y, w, cmd.rect.height};
    }
    // Unit box → canvas: centred on the box, mirrored when flipX.
    const eng::Vector2 c = full.Center();
    const Affine2D boxToCanvas =
        Affine2D::FromTRS(c.x, c.y, 0, cmd.flipX ? -full.width : full.width, full.height);
    const Pen pen(painter, toScreen * boxToCanvas, tint, time);
    if (partial)
        painter.PushClip(ScreenBounds(toScreen, cmd.rect));
    const float aspect = full.height > 0 ? full.width / full.height : 1;
    const auto drawArt = [&](const Pen& p) {
        if (art_->Draw(cmd.sprite, p, aspect))
            return;
        if (warned_.insert(cmd.sprite).second)
            eng::Log::Warning("UI: no art for sprite '{}'; drawn as a plain panel", cmd.sprite);
        DrawUIFallback(p, aspect);
    };
    // Upright art that does not move by itself is drawn once into an image and blitted; the
    // tint then applies to the image as a whole, as it would to a sprite's texture.
    const SDL_Rect bounds = ScreenBounds(toScreen, full);
    const PixelTarget* image = nullptr;
    if (cacheArt && cmd.rotation == 0 && !SpriteArt::Animated(cmd.sprite)) {
        const ArtCache::Key key{cmd.sprite, bounds.w, bounds.h, cmd.flipX, cmd.grey};
        image = cache_.Get(key, [&](Painter& p) {
            const float w = static_cast<float>(bounds.w), h = static_cast<float>(bounds.h);
            drawArt(Pen(p, Affine2D{cmd.flipX ? -w : w, 0, 0, -h, w * 0.5f, h * 0.5f},
                        {255, 255, 255, 255}, time));
        });
    }
    if (image)
        painter.BlitImage(*image, bounds.x, bounds.y, tint);
    else
        drawArt(pen);
    if (partial)
        painter.PopClip();
}

void UIRenderer::DrawText(Painter& painter, const DrawCommand& cmd, const Affine2D& toScreen) {
    // Text space: the command's rect in screen pixels, upright; `toScreen` adds the turn.
    const eng::Vector2 tl = toScreen.Apply({cmd.rect.XMin(), cmd.rect.YMax()});
    const float sx = std::hypot(toScreen.a, toScreen.c);
    const float sy = std::hypot(toScreen.b, toScreen.d);
    if (cmd.rotation == 0 && !cmd.flipX) {
        const SDL_FRect box{tl.x, tl.y, cmd.rect.width * sx, cmd.rect.height * sy};
        text_->Draw(painter, cmd.runs, box, cmd.alignment, cmd.font, cmd.fontSize * sy, {},
                    textShadows);
        return;
    }
    // Rotated or mirrored: lay out at the origin, then place with the command's frame.
    const SDL_FRect box{0, 0, cmd.rect.width * sx, cmd.rect.height * sy};
    const Affine2D local = Affine2D::FromTRS(cmd.rect.XMin(), cmd.rect.YMax(), 0, 1 / sx, -1 / sy);
    Affine2D place = toScreen * local;
    if (cmd.flipX) {
        place = place * Affine2D{-1, 0, 0, 1, box.w, 0};
    }
    text_->Draw(painter, cmd.runs, box, cmd.alignment, cmd.font, cmd.fontSize * sy, place,
                textShadows);
}

}  // namespace render
