/*
 * Turns a skeleton's current attachments into filled polygons on a Painter. CollectParts lists the
 * visible attachments with their placement, colour and role, and Draw paints such a list: either
 * as one flat silhouette, or as Under parts, then outlines, then the remaining parts. FillPart
 * does the shape work, building the contour in the part's own frame and mapping it to the screen.
 * The contour buffers are members reused between calls, so one drawer cannot serve two draws at
 * the same time.
 */
#include "render/SkeletonDrawer.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "platform/animation/Skeleton.h"
#include "platform/engine/Transform.h"
#include "render/Pen.h"

namespace render {
namespace {

constexpr float kPi = 3.14159265358979f;

bool EndsWith(std::string_view s, std::string_view tail) {
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

// Twice the area by the shoelace sum, positive for counter-clockwise points with y up: the unit
// square (0,0), (1,0), (1,1), (0,1) gives 2. No points give 0, as the loop body does not run.
float SignedArea2(const std::vector<eng::Vector2>& pts) {
    float area = 0;
    for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++)
        area += pts[j].x * pts[i].y - pts[i].x * pts[j].y;
    return area;
}

// The square root keeps the gap between chord and true curve about the same at each size: 4 px
// gives 12 segments, 25 px gives 21. The limit of 40 is reached near 128 px.
int SegmentsFor(float radiusPx) {
    return std::clamp(static_cast<int>(3 * std::sqrt(std::max(radiusPx, 0.0f))) + 6, 8, 40);
}

}  // namespace

eng::Affine2D SkeletonDrawer::SkeletonToWorld(const eng::Transform& transform) {
    const eng::Vector3 p = transform.Position();
    const eng::Vector3 s = transform.LossyScale();
    return eng::Affine2D::FromTRS(p.x, p.y, transform.Rotation(), s.x, s.y);
}

// Matching is by exact name or suffix, and a slot that matches nothing becomes Body, so a new
// decorative slot gets an ink outline unless it is added here.
PartRole SkeletonDrawer::RoleOf(std::string_view slot) {
    if (slot == "shadow" || slot == "aura")
        return PartRole::Under;
    if (EndsWith(slot, "-fx"))
        return PartRole::Glow;
    if (slot == "eye" || slot == "pupil" || slot == "brow" || slot == "emblem" ||
        EndsWith(slot, "-shade") || EndsWith(slot, "-band") || slot == "helmet-trim")
        return PartRole::Detail;
    return PartRole::Body;
}

// Does not clear `out`, so several skeletons can be gathered into one list; the caller empties it
// between frames.
void SkeletonDrawer::CollectParts(const eng::Skeleton& skeleton,
                                  const eng::Affine2D& skeletonToWorld,
                                  std::vector<PartPose>& out) {
    for (int slot : skeleton.DrawOrder()) {
        const eng::AttachmentData* a = skeleton.GetAttachment(slot);
        if (!a || a->IsBoundingBox())
            continue;
        // The right-hand transform applies first: attachment to skeleton, then skeleton to world.
        out.push_back({a, skeletonToWorld * skeleton.DrawTransform(slot),
                       ToRgba(skeleton.AttachmentColor(*a)),
                       RoleOf(skeleton.Slots()[static_cast<std::size_t>(slot)].Name())});
    }
}

void SkeletonDrawer::Outline(const eng::AttachmentData& a, float grow, int segments,
                             std::vector<eng::Vector2>& out) const {
    out.clear();
    const float hw = a.width * 0.5f + grow, hh = a.height * 0.5f + grow;
    switch (a.kind) {
        case eng::AttachmentKind::Box:
            out.insert(out.end(), {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}});
            break;
        case eng::AttachmentKind::Ellipse:
            for (int i = 0; i < segments; ++i) {
                const float t = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
                out.push_back({std::cos(t) * hw, std::sin(t) * hh});
            }
            break;
        case eng::AttachmentKind::Capsule: {
            // Round ends on the longer side.
            const bool alongX = a.width >= a.height;
            // With a 4 × 2 box and grow 0.5, r is 1.5 and half is 2 - 1.5 + 0.5 = 1. The straight
            // part keeps its length, and the tips move from 2 to 2.5.
            const float r = (alongX ? a.height : a.width) * 0.5f + grow;
            const float half = std::max(0.0f, (alongX ? a.width : a.height) * 0.5f - r + grow);
            const int arc = std::max(3, segments / 2);
            // The first half circle runs from -90 to 90 degrees around +half, the second from 90
            // to 270 around -half. The straight sides come from joining the end of one arc to the
            // start of the other.
            for (int end = 0; end < 2; ++end) {
                const float c = end == 0 ? half : -half;
                const float from = end == 0 ? -kPi / 2 : kPi / 2;
                for (int i = 0; i <= arc; ++i) {
                    const float t = from + kPi * static_cast<float>(i) / static_cast<float>(arc);
                    const eng::Vector2 p{c + std::cos(t) * r, std::sin(t) * r};
                    // A tall capsule is the same contour turned by 90 degrees, which keeps the
                    // winding.
                    out.push_back(alongX ? p : eng::Vector2{-p.y, p.x});
                }
            }
            break;
        }
        case eng::AttachmentKind::Polygon: {
            const std::size_t n = a.points.size();
            // Fewer than three points have no corners to move; FillPart drops such a contour
            // afterwards.
            if (grow == 0 || n < 3) {
                out = a.points;
                break;
            }
            // Each corner moves out along its bisector (mitred, capped at spikes).
            const float sign = SignedArea2(a.points) >= 0 ? 1.0f : -1.0f;
            for (std::size_t i = 0; i < n; ++i) {
                const eng::Vector2 p = a.points[(i + n - 1) % n], c = a.points[i],
                                   q = a.points[(i + 1) % n];
                // Turns the edge by -90 degrees, which points outwards on a counter-clockwise
                // contour: edge (1,0) gives (0,-1). `sign` flips it for clockwise points. The
                // length floor avoids dividing by zero when two points coincide.
                auto normal = [sign](eng::Vector2 from, eng::Vector2 to) {
                    const eng::Vector2 d = to - from;
                    const float len = std::max(d.Length(), 1e-6f);
                    return eng::Vector2{d.y / len * sign, -d.x / len * sign};
                };
                const eng::Vector2 n1 = normal(p, c), n2 = normal(c, q);
                eng::Vector2 m = n1 + n2;
                const float len = m.Length();
                // The normals cancel where the contour doubles back on itself, leaving no
                // bisector, so the first normal stands in.
                m = len > 1e-6f ? m / len : n1;
                // Dividing by this cosine moves both edges out by the full `grow`: a right angle
                // has 0.707, so its corner moves 1.41 times as far. The floor of 0.4 limits a
                // spike to 2.5 times.
                const float cosHalf = std::max(m.x * n1.x + m.y * n1.y, 0.4f);
                out.push_back(c + m * (grow / cosHalf));
            }
            break;
        }
        case eng::AttachmentKind::BoundingBox:
            break;
    }
}

void SkeletonDrawer::FillPart(Painter& painter, const eng::Affine2D& toScreen,
                              const eng::AttachmentData& a, float growPx, Rgba color) {
    if (color.a == 0)
        return;
    // Mean scale in screen pixels per local unit. The absolute value matters for mirrored figures:
    // scale (-40, 40) has determinant -1600 and still gives 40. A collapsed transform gives 0 and
    // must leave before the division below.
    const float ppu = std::sqrt(std::fabs(toScreen.Determinant()));
    if (ppu <= 0)
        return;
    const float radiusPx = std::max(a.width, a.height) * 0.5f * ppu;
    // Converts the growth to local units, so 2 px at scale 40 becomes 0.05. Under uneven scaling
    // the outline is thicker along the more stretched axis.
    Outline(a, growPx / ppu, SegmentsFor(radiusPx), local_);
    if (local_.size() < 3)
        return;
    screen_.resize(local_.size());
    for (std::size_t i = 0; i < local_.size(); ++i)
        screen_[i] = toScreen.Apply(local_[i]);
    painter.FillPolygon(screen_, color);
}

void SkeletonDrawer::Draw(Painter& painter, const eng::Affine2D& worldToScreen,
                          std::span<const PartPose> parts, const SkeletonStyle& style) {
    time_ = style.time;
    if (parts.empty())
        return;
    // Outline width follows the figure's size on screen, within what stays crisp and light.
    const float ppu = std::sqrt(std::fabs(worldToScreen.Determinant()));
    // A scale of 40 gives 2.6 px; the limits take over below about 18 and above about 62.
    const float outlinePx = std::clamp(ppu * 0.065f, 1.2f, 4.0f);

    if (style.flat) {
        const Rgba c = WithAlpha(*style.flat, style.alpha);
        for (const PartPose& p : parts) {
            // The flat colour ignores the part's own alpha, so a faint part would come out as
            // solid as the body.
            if (p.role == PartRole::Under || p.color.a < 200)
                continue;
            FillPart(painter, worldToScreen * p.toWorld, *p.attachment, 0, c);
        }
        return;
    }

    for (const PartPose& p : parts) {
        if (p.role != PartRole::Under)
            continue;
        const eng::Affine2D m = worldToScreen * p.toWorld;
        // Full alpha is the only thing that tells an aura from a shadow here; an aura coloured
        // with less is drawn as one plain shape.
        if (p.color.a == 255) {
            // An aura (the shadow is translucent already): layers of light, brighter inwards,
            // each flickering on its own beat.
            const Rgba glow = Shade(p.color, 0.35f);
            const float t = time_;
            const float a = 1.0f + 0.05f * std::sin(t * 23.0f);
            const float b = 1.0f + 0.05f * std::sin(t * 31.0f + 1.3f);
            // The scale sits to the right of `m`, so it works in the part's own frame, around its
            // origin. Layers go from largest to smallest, as later fills land on top.
            FillPart(painter, m * eng::Affine2D::FromTRS(0, 0, 0, a * 1.1f, b * 1.12f),
                     *p.attachment, 0, WithAlpha(glow, 0.3f * style.alpha));
            FillPart(painter, m, *p.attachment, 0, WithAlpha(glow, 0.45f * style.alpha));
            FillPart(painter, m * eng::Affine2D::FromTRS(0.35f, 0, 0, 0.74f * b, 0.68f * a),
                     *p.attachment, 0, WithAlpha(Shade(p.color, 0.8f), 0.7f * style.alpha));
        } else {
            FillPart(painter, m, *p.attachment, 0, WithAlpha(p.color, style.alpha));
        }
    }
    if (style.outline) {
        const Rgba ink = WithAlpha(kOutline, style.alpha);
        // All ink goes down before any Body fill, so lines between touching parts are covered and
        // just the silhouette's rim stays. Translucent parts are left out because the ink would
        // show through them.
        for (const PartPose& p : parts) {
            if (p.role != PartRole::Body || p.color.a < 255)
                continue;
            FillPart(painter, worldToScreen * p.toWorld, *p.attachment, outlinePx, ink);
        }
    }
    for (const PartPose& p : parts) {
        if (p.role == PartRole::Under)
            continue;
        const eng::Affine2D m = worldToScreen * p.toWorld;
        if (p.role == PartRole::Glow) {
            const float r = std::max(p.attachment->width, p.attachment->height) * 0.5f;
            Pen pen(painter, m);
            // The pen already carries `m`, so these radii are in local units. The halo must come
            // before the fill and the white core after it.
            pen.Glow({0, 0}, r * 2.2f, WithAlpha(p.color, 0.5f * style.alpha), 3);
            FillPart(painter, m, *p.attachment, 0, WithAlpha(p.color, style.alpha));
            pen.Circle({0, 0}, r * 0.55f, WithAlpha(Hex(0xffffff), 0.9f * style.alpha));
            continue;
        }
        FillPart(painter, m, *p.attachment, 0, WithAlpha(p.color, style.alpha));
    }
}

}  // namespace render
