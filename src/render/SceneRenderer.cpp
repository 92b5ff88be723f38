/*
 * Turns a world into one painted frame in three steps: walk the object trees and gather drawable
 * components into a flat list, sort that list from back to front, then paint it item by item. The
 * list, the skeleton part buffer and the view are members that each frame refills, so the drawing
 * helpers depend on Draw having set the view and gathered the items first. Items hold borrowed
 * component pointers, so the world must not change between gathering and painting. Ghost trails
 * and the set of sprite ids already warned about carry over from frame to frame.
 */
#include "render/SceneRenderer.h"

#include <algorithm>
#include <cmath>

#include "game/combat/CharacterControls.h"
#include "game/combat/GhostTrail.h"
#include "platform/animation/Skeleton.h"
#include "platform/animation/SkeletonAnimation.h"
#include "platform/camera/Camera.h"
#include "platform/engine/Collider2D.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/log/Log.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/sprite/SpriteRenderer.h"
#include "platform/ui/Canvas.h"
#include "render/Pen.h"

namespace render {
namespace {

constexpr Rgba kNoCamera = Hex(0x101018);

// Decides for sprites, skeletons and particles; the power colliders are tested on their enabled
// flag and tag instead.
bool Shown(const eng::Behaviour& b) {
    return b.Enabled() && !b.IsDestroying();
}

// The caster a power belongs to: the fighter its hit area hangs under.
const CharacterControls* CasterOf(const eng::Component& area) {
    // Only the direct parent is looked at. A hit area nested deeper, or one at the root, has no
    // caster, and the callers then fall back to default facing and colours.
    const eng::Transform* parent = area.transform().Parent();
    return parent ? parent->gameObject().GetComponent<CharacterControls>() : nullptr;
}

// Midway between the caster's hands, in the world; nothing without a posed skeleton.
std::optional<eng::Vector2> HandsOf(const CharacterControls* caster) {
    const eng::SkeletonAnimation* anim = caster ? caster->characterAnimation.Get() : nullptr;
    const eng::Skeleton* sk = anim ? anim->GetSkeleton() : nullptr;
    const eng::Bone* l = sk ? sk->FindBone("L-hand2") : nullptr;
    const eng::Bone* r = sk ? sk->FindBone("R-hand2") : nullptr;
    if (!l || !r)
        return std::nullopt;
    // Bone positions are relative to the skeleton, so the midpoint is taken there and then carried
    // into the world once.
    const eng::Affine2D toWorld = SkeletonDrawer::SkeletonToWorld(anim->transform());
    return toWorld.Apply((l->WorldPosition() + r->WorldPosition()) * 0.5f);
}

// Any gap along the way, from a missing caster to a palette without an "accent" entry, ends at the
// light blue below.
Rgba AccentOf(const CharacterControls* caster) {
    if (caster) {
        if (const eng::SkeletonAnimation* anim = caster->characterAnimation.Get()) {
            if (const eng::Skeleton* sk = anim->GetSkeleton()) {
                if (const auto c = sk->PaletteColor("accent"))
                    return ToRgba(*c);
            }
        }
    }
    return Hex(0x8fd8ff);
}

}  // namespace

// Returning early drops the whole subtree, not just this object, because children are reached only
// from the end of this method.
void SceneRenderer::Collect(const eng::GameObject& object) {
    if (!object.ActiveInHierarchy() || object.IsDestroying())
        return;
    if (object.GetComponent<eng::ui::Canvas>())
        return;  // a UI tree: drawn from the draw list
    const float z = object.transform().Position().z;
    for (const auto& owned : object.Components()) {
        const eng::Component* c = owned.get();
        // The list's current size serves as a rising number, so it records the order of the walk:
        // parents before children, and components in their order on the object.
        const int seq = static_cast<int>(items_.size());
        if (const auto* sprite = dynamic_cast<const eng::SpriteRenderer*>(c)) {
            // The pointer stored is the one already cast to its concrete type. Item keeps it as a
            // void pointer, and DrawItem casts it back by kind, so storing the base pointer c
            // here, or a kind that does not match, would break that cast.
            if (Shown(*sprite) && !sprite->spriteId.empty())
                items_.push_back({sprite->sortingOrder, z, Kind::Sprite, seq, sprite});
        } else if (const auto* anim = dynamic_cast<const eng::SkeletonAnimation*>(c)) {
            if (Shown(*anim) && anim->GetSkeleton())
                items_.push_back({0, z, Kind::Skeleton, seq, anim});
        } else if (const auto* ps = dynamic_cast<const eng::ParticleSystem*>(c)) {
            if (Shown(*ps) && ps->ParticleCount() > 0)
                items_.push_back({0, z, Kind::Particles, seq, ps});
        } else if (const auto* box = dynamic_cast<const eng::BoxCollider2D*>(c)) {
            // A collider is drawn only if its object carries the power's tag; ordinary colliders
            // add no item.
            if (box->enabled && object.CompareTag(CharacterControls::kKamekamehaTag))
                items_.push_back({0, z, Kind::Beam, seq, box});
        } else if (const auto* circle = dynamic_cast<const eng::CircleCollider2D*>(c)) {
            if (circle->enabled && object.CompareTag(CharacterControls::kCirclePowerTag))
                items_.push_back({0, z, Kind::Circle, seq, circle});
        }
    }
    for (const eng::Transform* child : object.transform().Children())
        Collect(child->gameObject());
}

void SceneRenderer::Draw(Painter& painter, eng::World& world, const eng::Camera* camera,
                         double gameTime) {
    stats_ = {};
    const Rgba clear = camera ? ToRgba(camera->backgroundColor) : kNoCamera;
    // Without a camera the stats are zeroed, but the last view and the ghost trails stay as they
    // were.
    if (!camera) {
        painter.Clear({clear.r, clear.g, clear.b, 255});
        return;
    }
    view_ = WorldView::Of(*camera, painter.Width(), painter.Height());

    items_.clear();
    // The persistent scene is walked first, so on a full tie its objects are painted beneath those
    // of the active scene.
    for (eng::Scene* scene : {&world.PersistentScene(), &world.ActiveScene()}) {
        scene->ForEachRoot([&](const eng::GameObject* root) { Collect(*root); });
    }
    std::stable_sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
        if (a.order != b.order)
            return a.order < b.order;
        if (std::fabs(a.z - b.z) > 1e-3f)
            return a.z > b.z;
        // Compares the enumerators' declared order, so reordering Kind changes which things cover
        // which.
        if (a.kind != b.kind)
            return a.kind < b.kind;
        return a.sequence < b.sequence;
    });
    // A backdrop that fills the whole view makes clearing a wasted pass over every pixel.
    if (items_.empty() || !CoversView(items_.front()))
        painter.Clear({clear.r, clear.g, clear.b, 255});
    for (const Item& item : items_)
        DrawItem(painter, item, gameTime);
    // Comes after the items are painted, when each trail in the list has had its update for this
    // frame.
    ghosts_.EndFrame(gameTime);
}

// Tells whether the furthest item hides everything behind it. A needless false costs only a clear,
// while a wrong true would let the target's old pixels show through, so any doubt answers false.
bool SceneRenderer::CoversView(const Item& item) const {
    if (item.kind != Kind::Sprite)
        return false;
    const auto& sprite = *static_cast<const eng::SpriteRenderer*>(item.component);
    // The edge test below compares upright boxes, so a rotated sprite is refused outright.
    if (!SpriteArt::Opaque(sprite.spriteId) || sprite.color.a < 1 ||
        sprite.transform().Rotation() != 0)
        return false;
    const eng::Vector3 p = sprite.transform().Position();
    const eng::Vector3 scale = sprite.transform().LossyScale();
    const eng::Vector2 size = SpriteArt::WorldSize(sprite.spriteId);
    // Mirrored sprites have a negative scale, so the absolute value is needed for a usable half
    // size. With the view centred on 0 and 8 wide to each side, a sprite at x = 1 with half width
    // 8.5 starts at -7.5 and does not cover it.
    const float hw = std::fabs(size.x * scale.x) * 0.5f, hh = std::fabs(size.y * scale.y) * 0.5f;
    const eng::Vector2 c = view_.Centre();
    return p.x - hw <= c.x - view_.HalfWidth() && p.x + hw >= c.x + view_.HalfWidth() &&
           p.y - hh <= c.y - view_.HalfHeight() && p.y + hh >= c.y + view_.HalfHeight();
}

void SceneRenderer::DrawSkeleton(Painter& painter, const eng::SkeletonAnimation& anim,
                                 double gameTime) {
    // Dereferenced without a test because Collect admits only components that have a skeleton.
    const eng::Skeleton& skeleton = *anim.GetSkeleton();
    const eng::Affine2D toWorld = SkeletonDrawer::SkeletonToWorld(anim.transform());
    parts_.clear();
    SkeletonDrawer::CollectParts(skeleton, toWorld, parts_);
    if (const GhostTrail* trail = anim.gameObject().GetComponent<GhostTrail>()) {
        // Done before the view test, so the trail keeps recording while the fighter is off screen,
        // and its ghosts can show even when the fighter does not. Drawing them here also puts them
        // beneath the fighter.
        ghosts_.Update(*trail, gameTime, parts_, skeleton.DataPtr());
        const Rgba accent = ToRgba(skeleton.PaletteColor("accent").value_or(eng::Color{}));
        stats_.ghosts += ghosts_.Draw(painter, view_.WorldToScreen(), skeletons_, *trail, gameTime,
                                      Shade(accent, 0.35f));
    }
    // A fighter reaches about 5 units up from its feet and a few to each side.
    const eng::Vector2 at{toWorld.x, toWorld.y + 2.5f};
    // The tested box reaches from 3.5 units below the feet to 8.5 above, and 6 to each side.
    if (!view_.Overlaps(at, {6, 6}))
        return;
    // "You": a gold ring at the player's feet, under the fighter, so the player's own hero reads
    // at a glance even in a mirror match.
    if (const auto* fighter = anim.gameObject().GetComponent<CharacterControls>();
        fighter && fighter->IsPlayer() && !fighter->IsDead()) {
        // Squashing y to 0.3 makes circles look as if they lie on the ground: the radius of 1.6
        // becomes an ellipse 3.2 units wide and 0.96 tall.
        const Pen flat = Pen(painter, view_.WorldToScreen())
                             .Through(eng::Affine2D::FromTRS(toWorld.x, toWorld.y, 0, 1, 0.3f));
        flat.Ellipse({0, 0}, 1.6f, 1.6f, Hex(0xFFD23F, 60));
        flat.Ring({0, 0}, 1.35f, 1.6f, Hex(0xFFD23F, 230));
    }
    SkeletonStyle style;
    style.time = static_cast<float>(gameTime);
    // The parts are already in world space, so only the view's transform is passed.
    skeletons_.Draw(painter, view_.WorldToScreen(), parts_, style);
    ++stats_.skeletons;
}

// Each case casts the component back to the type Collect stored for that kind; a new kind needs
// both a branch there and a case here.
void SceneRenderer::DrawItem(Painter& painter, const Item& item, double gameTime) {
    const float time = static_cast<float>(gameTime);
    switch (item.kind) {
        case Kind::Skeleton:
            DrawSkeleton(painter, *static_cast<const eng::SkeletonAnimation*>(item.component),
                         gameTime);
            return;
        case Kind::Beam: {
            const auto& box = *static_cast<const eng::BoxCollider2D*>(item.component);
            const CharacterControls* caster = CasterOf(box);
            // Facing is read from the sign of the caster's overall horizontal scale, so a mirrored
            // parent counts too. No caster means facing right.
            const float facing = caster && caster->transform().LossyScale().x < 0 ? -1.0f : 1.0f;
            powers_.DrawBeam(
                painter, view_, box, facing, HandsOf(caster),
                PowerColorsFor(caster ? caster->currentAnimation : "", AccentOf(caster)), time);
            // Counts the beams handed to the drawer, which may still skip one outside the view.
            // Circles and particle systems are counted the same way, whereas a sprite counts only
            // once its art has been drawn.
            ++stats_.beams;
            return;
        }
        case Kind::Circle: {
            const auto& circle = *static_cast<const eng::CircleCollider2D*>(item.component);
            const CharacterControls* caster = CasterOf(circle);
            powers_.DrawCircle(
                painter, view_, circle,
                PowerColorsFor(caster ? caster->currentAnimation : "", AccentOf(caster)), time);
            ++stats_.circles;
            return;
        }
        case Kind::Sprite: {
            const auto& sprite = *static_cast<const eng::SpriteRenderer*>(item.component);
            const eng::Transform& t = sprite.transform();
            const eng::Vector3 p = t.Position();
            const eng::Vector3 scale = t.LossyScale();
            const eng::Vector2 size = SpriteArt::WorldSize(sprite.spriteId);
            const eng::Vector2 extent{size.x * scale.x, size.y * scale.y};
            if (!view_.Overlaps(p.XY(), {extent.x * 0.75f, extent.y * 0.75f}))
                return;
            const eng::Affine2D frame =
                eng::Affine2D::FromTRS(p.x, p.y, t.Rotation(), extent.x, extent.y);
            // The frame applies first and the view second: sprite art works in a unit frame
            // stretched to the sprite's world size, then goes to pixels. The sprite's colour
            // becomes the pen's tint and so multiplies every colour of the art.
            const Pen pen(painter, view_.WorldToScreen() * frame, ToRgba(sprite.color), time);
            // The stretched frame hides the true proportions, so the art is told them: 4 wide by 2
            // high gives 2. A sprite with next to no height gets 1 instead of a division by zero.
            const float aspect =
                std::fabs(extent.y) > 1e-6f ? std::fabs(extent.x / extent.y) : 1.0f;
            if (art_->Draw(sprite.spriteId, pen, aspect)) {
                ++stats_.sprites;
            } else if (warned_.insert(sprite.spriteId).second) {
                // Reached only when inserting the id succeeds, which is the first time it fails to
                // draw, so a missing sprite does not fill the log every frame.
                eng::Log::Warning("Scene: no art for sprite '{}' on '{}'", sprite.spriteId,
                                  sprite.gameObject().name);
            }
            return;
        }
        case Kind::Particles: {
            const auto& ps = *static_cast<const eng::ParticleSystem*>(item.component);
            particles_.Draw(painter, view_, ps);
            ++stats_.particleSystems;
            stats_.particles += static_cast<int>(ps.ParticleCount());
            return;
        }
    }
}

}  // namespace render
