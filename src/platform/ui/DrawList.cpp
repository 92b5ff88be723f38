/*
 * Flattens the active UI into draw commands in two passes. WalkUI first visits the elements in
 * draw order; for each one the frame is split into a Pose, and the Add functions turn its images,
 * skeletons and texts into commands, dropping those that would show nothing. The same walk
 * collects button tints by target image. The second pass multiplies those tints into the finished
 * commands, using a sources list that runs parallel to the output, and removes images that became
 * transparent.
 */
#include "platform/ui/DrawList.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/animation/SkeletonGraphic.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/UIParts.h"
#include "platform/ui/UISystem.h"
#include "platform/ui/UITreeWalk.h"

namespace eng::ui {
namespace {

Color Multiply(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// The element's placement split into what a renderer takes: a pivot point, a rotation and
// per-axis scales (x negative when mirrored).
struct Pose {
    Vector2 pivot;
    float rotation;
    float sx, sy;
};

// Takes the angle from the matrix's y axis and projects the x axis onto it, so sy is never
// negative and mirroring shows up as a negative sx. A vertical flip thus becomes a half turn plus
// a horizontal mirror.
Pose PoseOf(const Affine2& m) {
    const float theta = std::atan2(-m.c, m.d);
    const float cs = std::cos(theta), sn = std::sin(theta);
    return {{m.tx, m.ty},
            theta * 180.0f / 3.14159265358979f,
            m.a * cs + m.b * sn,
            std::hypot(m.c, m.d)};
}

// `local` (pivot-relative) placed by the pose, as an unrotated box in canvas pixels.
void Place(DrawCommand& cmd, const Pose& pose, const Rect& local) {
    // A negative sx reverses the edges, hence the swap below: pivot 100, sx -2 and local -10..30
    // give 120 and 40, stored as 40..120 with flipX set.
    float x0 = pose.pivot.x + local.XMin() * pose.sx, x1 = pose.pivot.x + local.XMax() * pose.sx;
    cmd.flipX = pose.sx < 0;
    if (x1 < x0)
        std::swap(x0, x1);
    const float y0 = pose.pivot.y + local.YMin() * pose.sy;
    const float y1 = pose.pivot.y + local.YMax() * pose.sy;
    cmd.rect = Rect::MinMax({x0, y0}, {x1, y1});
    cmd.pivot = pose.pivot;
    // Rounding noise from atan2 is snapped to exactly 0, because the clip tests in AddImage and
    // AddText compare the rotation with 0.
    cmd.rotation = std::fabs(pose.rotation) < 1e-4f ? 0 : pose.rotation;
}

void AddImage(std::vector<DrawCommand>& out, const Image& image, const ElementVisit& v,
              const Pose& pose) {
    DrawCommand cmd;
    cmd.kind = DrawCommand::Kind::Image;
    cmd.object = &v.object;
    cmd.clip = v.clip;
    cmd.color = image.color;
    cmd.color.a *= v.group.alpha;
    if (cmd.color.a <= 0)
        return;
    cmd.sprite = image.sprite;
    cmd.imageType = image.type;
    cmd.fillOrigin = image.fillOrigin;
    cmd.grey = image.grey;
    Rect local = v.frame.local;
    if (image.type == ImageType::Filled) {
        const float fill = std::clamp(image.fillAmount, 0.0f, 1.0f);
        cmd.fillAmount = fill;
        // Box and uv shrink together so the sprite is cut, not squeezed. With width 200 and fill
        // 0.25, a left origin keeps the first 50 units and uv 0..0.25; otherwise the last 50 units
        // and uv 0.75..1.
        const float w = local.width * fill;
        if (image.fillOrigin == FillOrigin::Left) {
            local = {local.XMin(), local.YMin(), w, local.height};
            cmd.uv = {0, 0, fill, 1};
        } else {
            local = {local.XMax() - w, local.YMin(), w, local.height};
            cmd.uv = {1 - fill, 0, fill, 1};
        }
    }
    Place(cmd, pose, local);
    // The rect is the box before rotation, so a turned element may reach into the clip even when
    // its rect does not; it is culled by the clip only when unrotated. A fill of 0 ends here as an
    // empty rect.
    if (cmd.rect.Empty() ||
        (cmd.clip && cmd.clip->Intersect(cmd.rect).Empty() && cmd.rotation == 0))
        return;
    out.push_back(std::move(cmd));
}

void AddText(std::vector<DrawCommand>& out, const Text& text, const ElementVisit& v,
             const Pose& pose) {
    DrawCommand cmd;
    cmd.kind = DrawCommand::Kind::Text;
    cmd.object = &v.object;
    cmd.clip = v.clip;
    cmd.color = text.color;
    cmd.color.a *= v.group.alpha;
    if (cmd.color.a <= 0)
        return;
    RichText parsed = text.Parsed();
    if (parsed.plain.empty())
        return;
    // Runs carry their own colours, so the group alpha has to be applied to each of them as well
    // as to cmd.color.
    for (TextRun& run : parsed.runs)
        run.color.a *= v.group.alpha;
    cmd.runs = std::move(parsed.runs);
    cmd.text = std::move(parsed.plain);
    cmd.font = text.font;
    // Font size follows the vertical scale alone; a horizontal stretch widens the box but not the
    // glyph size.
    cmd.fontSize = text.fontSize * pose.sy;
    cmd.alignment = text.alignment;
    Place(cmd, pose, v.frame.local);
    if (cmd.rect.Empty() ||
        (cmd.clip && cmd.clip->Intersect(cmd.rect).Empty() && cmd.rotation == 0))
        return;
    out.push_back(std::move(cmd));
}

// Checks only the component's own state; whether the object is active is left to the walk.
bool Drawn(const Behaviour& b) {
    return b.Enabled() && !b.IsDestroying();
}

void AddSkeleton(std::vector<DrawCommand>& out, const SkeletonGraphic& graphic,
                 const ElementVisit& v, const Pose& pose) {
    if (!graphic.GetSkeleton() || v.group.alpha <= 0)
        return;
    DrawCommand cmd;
    cmd.kind = DrawCommand::Kind::Skeleton;
    cmd.object = &v.object;
    cmd.clip = v.clip;
    cmd.color = {1, 1, 1, v.group.alpha};
    cmd.skeleton = &graphic;
    Place(cmd, pose, v.frame.local);
    if (cmd.rect.Empty())
        return;
    out.push_back(std::move(cmd));
}

}  // namespace

std::vector<DrawCommand> BuildDrawList(UISystem& system) {
    std::vector<DrawCommand> out;
    // Must stay index for index with out: an entry is pushed only when an Add function really
    // appended a command.
    std::vector<const Image*> sources;  // per command: the image it shows (null for texts)
    out.reserve(256);  // a screen's worth, so a typical frame never regrows the list
    sources.reserve(256);
    // Button tints by target image. A target may be drawn before its button is reached (an
    // earlier sibling's image), so the tints go on once the walk is done.
    std::map<const Image*, Color> tints;

    WalkUI(system, [&](const ElementVisit& v) {
        // A disabled Button adds no tint at all, so its image keeps its own colour and does not
        // take disabledColor.
        if (const Button* b = v.parts.button; b && Drawn(*b)) {
            if (const Image* target = b->TargetImage()) {
                // The walk already knows the combined group state, so passing it in saves a climb
                // through the ancestors for each button.
                const Color tint = b->CurrentTint(v.group.interactable);
                auto [it, added] = tints.emplace(target, tint);
                // Several buttons may share one target image; their tints multiply, so the result
                // does not depend on which is met first.
                if (!added)
                    it->second = Multiply(it->second, tint);
            }
        }
        // Computed at most once per element, and only if it has something to draw.
        std::optional<Pose> pose;
        for (const auto& owned : v.object.Components()) {
            const Component* c = owned.get();
            if (const auto* image = ExactCast<Image>(c)) {
                if (!Drawn(*image))
                    continue;
                if (!pose)
                    pose = PoseOf(v.frame.toCanvas);
                const std::size_t before = out.size();
                AddImage(out, *image, v, *pose);
                if (out.size() > before)
                    sources.push_back(image);
            } else if (const auto* graphic = dynamic_cast<const SkeletonGraphic*>(c)) {
                if (!Drawn(*graphic))
                    continue;
                if (!pose)
                    pose = PoseOf(v.frame.toCanvas);
                const std::size_t before = out.size();
                AddSkeleton(out, *graphic, v, *pose);
                if (out.size() > before)
                    sources.push_back(nullptr);
            } else if (const auto* text = ExactCast<Text>(c)) {
                if (!Drawn(*text))
                    continue;
                if (!pose)
                    pose = PoseOf(v.frame.toCanvas);
                const std::size_t before = out.size();
                AddText(out, *text, v, *pose);
                if (out.size() > before)
                    sources.push_back(nullptr);
            }
        }
    });

    if (tints.empty())
        return out;
    bool cleared = false;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const auto it = sources[i] ? tints.find(sources[i]) : tints.end();
        if (it == tints.end())
            continue;
        // The colour already holds the group alpha: image alpha 1, group 0.8 and a disabled tint
        // of 0.5 end at 0.4.
        out[i].color = Multiply(out[i].color, it->second);
        cleared = cleared || out[i].color.a <= 0;
    }
    // Erasing waits until the loop is over, since removing a command earlier would shift out
    // against sources.
    if (cleared) {
        std::erase_if(out, [](const DrawCommand& c) {
            return c.kind == DrawCommand::Kind::Image && c.color.a <= 0;
        });
    }
    return out;
}

}  // namespace eng::ui
