/*
 * Finds the art for a sprite id by its prefix and passes the rest of the id to the backdrop,
 * bullet, avatar or interface code. CoverageOf and Draw branch on the same prefixes and must be
 * changed together, or an id could be reported as covered and yet not be drawn. The remaining
 * functions answer questions about an id without drawing it.
 */
#include "render/SpriteArt.h"

#include "render/BackdropArt.h"
#include "render/BulletArt.h"
#include "render/UIArt.h"

namespace render {
namespace {

constexpr std::string_view kBackdrops = "Backdrops/";
constexpr std::string_view kBullets = "Bullet/";
constexpr std::string_view kAvatars = "Avatars/";
constexpr std::string_view kUI = "UI/";

bool StartsWith(std::string_view s, std::string_view head) {
    // `substr` shortens the count to what is there, so an id shorter than the prefix simply
    // compares unequal.
    return s.substr(0, head.size()) == head;
}

template <class Names>
bool Listed(const Names& names, std::string_view name) {
    for (std::string_view n : names) {
        if (n == name)
            return true;
    }
    return false;
}

}  // namespace

// The prefixes exclude each other, so the order of the tests does not matter. An unknown name
// after a known prefix gives None.
SpriteArt::Coverage SpriteArt::CoverageOf(std::string_view id) {
    if (StartsWith(id, kBackdrops))
        return Listed(BackdropNames(), id.substr(kBackdrops.size())) ? Coverage::Own
                                                                     : Coverage::None;
    if (StartsWith(id, kBullets))
        return Listed(BulletNames(), id.substr(kBullets.size())) ? Coverage::Own : Coverage::None;
    if (StartsWith(id, kAvatars))
        return AvatarArt::Parse(id.substr(kAvatars.size())) ? Coverage::Own : Coverage::None;
    if (StartsWith(id, kUI)) {
        switch (MatchUIArt(id.substr(kUI.size()))) {
            case UIArtMatch::Exact:
                return Coverage::Own;
            case UIArtMatch::Family:
                return Coverage::Family;
            case UIArtMatch::None:
                break;
        }
    }
    return Coverage::None;
}

// Avatars use `resources_` and interface art uses `text_`, so both must be set, or left null,
// before this call.
bool SpriteArt::Draw(std::string_view id, const Pen& pen, float aspect) {
    if (StartsWith(id, kBackdrops))
        return DrawBackdrop(id.substr(kBackdrops.size()), pen);
    if (StartsWith(id, kBullets))
        return DrawBullet(id.substr(kBullets.size()), pen);
    if (StartsWith(id, kAvatars))
        return avatars_.Draw(id.substr(kAvatars.size()), pen, resources_);
    if (StartsWith(id, kUI))
        return DrawUIArt(id.substr(kUI.size()), pen, aspect, text_) != UIArtMatch::None;
    return false;
}

// Looks at the prefix alone, so a bullet name without art also counts as animated.
bool SpriteArt::Animated(std::string_view id) {
    return StartsWith(id, kBullets) || StartsWith(id, "UI/SuperLight/");
}

bool SpriteArt::Opaque(std::string_view id) {
    // The coverage test is needed because an unknown backdrop paints nothing and so hides nothing.
    return StartsWith(id, kBackdrops) && CoverageOf(id) == Coverage::Own;
}

eng::Vector2 SpriteArt::WorldSize(std::string_view id) {
    if (StartsWith(id, kBackdrops))
        return kBackdropSize;
    return {1, 1};
}

std::vector<std::string> SpriteArt::FixedIds() {
    std::vector<std::string> ids;
    for (std::string_view n : BackdropNames())
        ids.push_back(std::string(kBackdrops) + std::string(n));
    for (std::string_view n : BulletNames())
        ids.push_back(std::string(kBullets) + std::string(n));
    // These names are written out by hand, so a new fixed interface sprite has to be added here to
    // be listed.
    for (std::string_view n : {"ButtonGreen", "ButtonRed", "IconClose", "IconMusicOff",
                               "IconMusicOn", "IconSoundOff", "IconSoundOn", "PopupFrame"})
        ids.push_back(std::string(kUI) + std::string(n));
    return ids;
}

}  // namespace render
