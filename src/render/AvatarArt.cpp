/*
 * Turns a portrait id into a badge: a hero and kind choose the colours, skin and posed rig parts,
 * which are then painted through a Pen. Draw has Parse check the id, asks FaceFor for the Face
 * stored under it, and paints back to front, so each layer may cover the one before. FaceFor does
 * the costly work of loading, posing and framing on the first request for an id; later draws reuse
 * the stored parts and transform. A Face with no parts is the signal for Draw to paint the stock
 * face.
 */
#include "render/AvatarArt.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "game/combat/CharacterInformation.h"
#include "game/combat/Hero.h"
#include "platform/animation/Skeleton.h"
#include "platform/log/Log.h"
#include "platform/resources/Resources.h"

namespace render {
namespace {

using V = eng::Vector2;

// Parts of the rig that make a portrait: head, face, hair, helmet, and the collar.
bool PortraitSlot(std::string_view slot) {
    // Only membership counts here, not order: the parts stay in the sequence CollectParts gives
    // them.
    static constexpr std::array<std::string_view, 17> kSlots{
        "headgear-back", "hair-back", "neck",       "collar", "head",       "jaw",
        "beard",         "eye",       "pupil",      "brow",   "hair-front", "helmet",
        "helmet-trim",   "chest",     "undershirt", "armour", "emblem"};
    return std::find(kSlots.begin(), kSlots.end(), slot) != kSlots.end();
}

// Headgear is left out: a wide hat would shrink the face; the badge clips it instead.
bool FramesTheHead(std::string_view slot) {
    return slot == "head" || slot == "hair-front" || slot == "hair-back" || slot == "jaw";
}

// Accepts exactly '#' and six hex digits, so "#e8b896" gives 0xe8b896; anything else gives
// nothing, and the caller keeps its default.
std::optional<Rgba> ParseHex(const std::string& text) {
    unsigned value = 0;
    if (text.size() != 7 || text[0] != '#')
        return std::nullopt;
    const auto [end, ec] = std::from_chars(text.data() + 1, text.data() + 7, value, 16);
    // from_chars stops quietly at the first character that is not a hex digit: "#12xx56" would
    // pass as 0x12 without the test on the end pointer.
    if (ec != std::errc() || end != text.data() + 7)
        return std::nullopt;
    return Hex(value);
}

// Grows `lo`/`hi` by where a part's outline reaches in skeleton space.
void Extend(const PartPose& p, V& lo, V& hi) {
    const eng::AttachmentData& a = *p.attachment;
    std::vector<V> pts = a.points;
    // Other kinds are measured by their width by height box centred on the part's origin. All four
    // corners are transformed, so a rotated part still gets a correct extent.
    if (a.kind != eng::AttachmentKind::Polygon) {
        const float hw = a.width * 0.5f, hh = a.height * 0.5f;
        pts = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
    }
    for (const V& q : pts) {
        const V w = p.toWorld.Apply(q);
        lo = {std::min(lo.x, w.x), std::min(lo.y, w.y)};
        hi = {std::max(hi.x, w.x), std::max(hi.y, w.y)};
    }
}

}  // namespace

// Splits at the first slash, so a second slash ends up in the kind and matches nothing. Matching
// is case-sensitive.
std::optional<AvatarArt::Name> AvatarArt::Parse(std::string_view name) {
    const std::size_t slash = name.find('/');
    if (slash == std::string_view::npos)
        return std::nullopt;
    const std::string_view hero = name.substr(0, slash), kind = name.substr(slash + 1);
    if (!HeroFromString(hero))
        return std::nullopt;
    Name out;
    out.hero = std::string(hero);
    if (kind == "Normal") {
        out.kind = Kind::Normal;
    } else if (kind == "Super") {
        out.kind = Kind::Super;
    } else if (kind == "Unlock") {
        out.kind = Kind::Unlock;
    } else if (kind.size() == 8 && kind.substr(0, 7) == "Soldier" && kind[7] >= '1' &&
               kind[7] <= '4') {
        out.kind = Kind::Soldier;
        // The digit was checked to lie in '1'..'4', so "Soldier3" gives 3.
        out.soldier = kind[7] - '0';
    } else {
        return std::nullopt;
    }
    return out;
}

// The returned reference stays valid as more ids are added, because std::map does not move its
// elements. The key is the whole id, so each kind of a hero has its own Face.
const AvatarArt::Face& AvatarArt::FaceFor(const std::string& key, const Name& name,
                                          eng::Resources* resources) {
    if (const auto it = faces_.find(key); it != faces_.end())
        return it->second;
    Face face;
    // These colours stand when there is no record, and each one also stands alone when its own
    // palette entry cannot be parsed.
    face.skin = Hex(0xe8b896);
    face.hair = Hex(0x5a2e1a);
    face.cloth1 = Hex(0x2f7f6f);
    face.cloth2 = Hex(0xe9dcc0);
    face.accent = Hex(0xc8452f);
    std::shared_ptr<const CharacterInformation> info;
    if (resources) {
        info = resources->Load<CharacterInformation>("Player/Character/" + name.hero);
        if (info)
            face.data = resources->Load<eng::SkeletonData>(info->characterDataAsset);
    }
    if (info) {
        // A Super portrait of a hero without a super palette falls back on the ordinary one.
        const bool super = name.kind == Kind::Super && info->superPalette;
        const HeroPalette& pal = super ? *info->superPalette : info->palette;
        face.skin = ParseHex(pal.skin).value_or(face.skin);
        face.hair = ParseHex(pal.hair).value_or(face.hair);
        face.cloth1 = ParseHex(pal.cloth1).value_or(face.cloth1);
        face.cloth2 = ParseHex(pal.cloth2).value_or(face.cloth2);
        face.accent = ParseHex(pal.accent).value_or(face.accent);
    }
    if (face.data) {
        eng::Skeleton skeleton(face.data);
        // Unlock keeps the normal skin, as does a Super whose record has no super look; soldier 3
        // asks for "cr3".
        std::string skin = "normal";
        if (name.kind == Kind::Super && info && info->haveSuperSayan)
            skin = "super";
        if (name.kind == Kind::Soldier)
            skin = "cr" + std::to_string(name.soldier);
        if (info) {
            SetHeroSkin(skeleton, *info, skin);
            ApplyHeroPalette(skeleton, *info, name.kind == Kind::Super);
        } else if (!skeleton.SetSkin(skin)) {
            skeleton.SetSkin("normal");
        }
        // Pose first, then world transforms, and only then CollectParts, since framing and drawing
        // both rely on each part's toWorld.
        skeleton.SetToSetupPose();
        skeleton.UpdateWorldTransform();
        std::vector<PartPose> all;
        SkeletonDrawer::CollectParts(skeleton, {}, all);
        // The bounds start inside out, so the first point sets both. If no head part turns up, hi
        // stays below lo and the size test further down fails.
        V lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
        for (std::size_t i = 0; i < all.size(); ++i) {
            const int slot = all[i].attachment->slot;
            const std::string_view slotName =
                face.data->Slots()[static_cast<std::size_t>(slot)].name;
            if (!PortraitSlot(slotName))
                continue;
            // Every portrait part is kept, but only the head parts set the scale.
            if (FramesTheHead(slotName))
                Extend(all[i], lo, hi);
            face.parts.push_back(all[i]);
        }
        // An empty or flat box is refused here, which also keeps the division by size away from
        // zero.
        if (hi.x > lo.x && hi.y > lo.y) {
            // The head fills most of the badge, a little above the middle, the collar below.
            const float size = std::max(hi.x - lo.x, hi.y - lo.y);
            // A head 3 wide and 2 high gives s = 0.24, so it covers 0.72 by 0.48 of the unit box,
            // centred at (0, 0.1).
            const float s = 0.72f / size;
            const V c{(lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f};
            face.fit = eng::Affine2D::FromTRS(-c.x * s, -c.y * s + 0.1f, 0, s, s);
        } else {
            face.parts.clear();
        }
    }
    return faces_.emplace(key, std::move(face)).first->second;
}

bool AvatarArt::Draw(std::string_view nameText, const Pen& pen, eng::Resources* resources) {
    const std::optional<Name> name = Parse(nameText);
    if (!name)
        return false;
    const Face& face = FaceFor(std::string(nameText), *name, resources);

    // The badge: a rounded square in the hero's colours, lit from above.
    pen.RoundRect(-0.5f, -0.5f, 0.5f, 0.5f, 0.12f, Hex(0x141018));
    pen.RoundRect(-0.46f, -0.46f, 0.46f, 0.46f, 0.1f, Shade(face.cloth2, -0.35f));
    pen.VGradient(-0.42f, -0.42f, 0.42f, 0.4f, Shade(face.cloth2, -0.2f),
                  Shade(face.cloth1, -0.05f), 8);
    if (name->kind == Kind::Super || name->kind == Kind::Unlock) {
        pen.Star({0, 0.05f}, 0.55f, 0.18f, 10, 9, WithAlpha(Shade(face.accent, 0.3f), 0.75f));
        pen.Glow({0, 0.1f}, 0.42f, WithAlpha(Shade(face.accent, 0.5f), 0.8f), 3);
    } else {
        pen.Circle({0, 0.1f}, 0.36f, WithAlpha(Shade(face.accent, 0.2f), 0.35f));
    }

    if (!face.parts.empty()) {
        Painter& painter = pen.GetPainter();
        // The pen may flip an axis on the way to the screen, so the corner is taken with min and
        // the size with fabs.
        const V a = pen.Screen({-0.44f, -0.44f}), b = pen.Screen({0.44f, 0.44f});
        const SDL_Rect box{static_cast<int>(std::floor(std::min(a.x, b.x))),
                           static_cast<int>(std::floor(std::min(a.y, b.y))),
                           static_cast<int>(std::ceil(std::fabs(b.x - a.x))),
                           static_cast<int>(std::ceil(std::fabs(b.y - a.y)))};
        // Keeps hats and shoulders inside the border; the matching PopClip must follow before
        // anything else is painted.
        painter.PushClip(box);
        SkeletonStyle style;
        // The drawer paints straight to the painter, so the pen's opacity has to be handed over,
        // scaled from 0..255 to 0..1.
        style.alpha = pen.Tint().a / 255.0f;
        // The right-hand transform applies first: skeleton space to unit box, then unit box to
        // screen.
        drawer_.Draw(painter, pen.ToScreen() * face.fit, face.parts, style);
        painter.PopClip();
    } else {
        // No record to draw from: a stock face in the badge's colours.
        pen.Circle({0, 0.08f}, 0.28f, face.skin);
        pen.Ellipse({0, 0.26f}, 0.3f, 0.14f, face.hair);
        pen.Rect(0.06f, 0.06f, 0.14f, 0.12f, Hex(0x17171d));
    }
    if (name->kind == Kind::Unlock)
        pen.Ring({0, 0}, 0.44f, 0.5f, Hex(0xffd54a));
    return true;
}

}  // namespace render
