/*
 * Renders a contact sheet of all heroes into a new off-screen surface, without a window or a
 * running world. It first lists the forms to show, sizes the sheet from that list, then paints
 * each cell in turn: panel, floor, posed skeleton, name. The list order is what the cell
 * arithmetic relies on: base forms come first, one per hero, and super forms follow.
 */
#include "render/RosterSheet.h"

#include <string>

#include "game/combat/CharacterInformation.h"
#include "game/combat/Hero.h"
#include "platform/animation/AnimationState.h"
#include "platform/animation/Skeleton.h"
#include "platform/animation/SkeletonData.h"
#include "platform/resources/Resources.h"
#include "render/Painter.h"
#include "render/SkeletonDrawer.h"
#include "render/TextCache.h"

namespace render {
namespace {

constexpr Rgba kBackdrop = Hex(0x2a2f3a);
constexpr Rgba kCell = Hex(0x353b48);
constexpr Rgba kFloor = Hex(0x22262e);

struct Entry {
    Hero hero;
    bool super;
};

// The idle pose a little into its loop, where the guard is up.
void Pose(eng::Skeleton& skeleton, const std::shared_ptr<const eng::SkeletonData>& data,
          const CharacterInformation& info) {
    eng::AnimationState state(data);
    if (state.SetAnimation(0, info.idleAnim, true)) {
        state.Update(0.3f);
        state.Apply(skeleton);
    }
    // Runs even when the idle animation is missing, so the figure is still drawn in the pose it
    // already had.
    skeleton.UpdateWorldTransform();
}

}  // namespace

SurfacePtr DrawRosterSheet(eng::Resources& resources, TextCache* text,
                           const RosterSheetLayout& layout) {
    std::vector<Entry> entries;
    for (const Hero hero : AllHeroes())
        entries.push_back({hero, false});
    for (const Hero hero : AllHeroes()) {
        const auto info =
            resources.Load<CharacterInformation>("Player/Character/" + std::string(ToString(hero)));
        // A hero whose record does not load gets no super entry, but keeps its base cell.
        if (info && info->haveSuperSayan)
            entries.push_back({hero, true});
    }
    // Base forms fill whole rows; the super forms start a row of their own.
    const int perRow = std::max(1, layout.perRow);
    // Rounds up: 10 heroes at 8 per row give (10 + 7) / 8 = 2 rows. The super count is rounded the
    // same way, and none adds no row.
    const int baseRows = (static_cast<int>(AllHeroes().size()) + perRow - 1) / perRow;
    const int superCount = static_cast<int>(entries.size() - AllHeroes().size());
    const int rows = baseRows + (superCount + perRow - 1) / perRow;
    const int width = perRow * layout.cellWidth, height = rows * layout.cellHeight;

    SurfacePtr surface(
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!surface)
        return nullptr;
    Painter painter;
    // The painter writes directly into the surface's memory as 32-bit pixels, so the pitch in
    // bytes is divided by 4 to give a stride in pixels.
    painter.SetTarget(
        {static_cast<std::uint32_t*>(surface->pixels), width, height, surface->pitch / 4});
    painter.Clear(kBackdrop);
    SkeletonDrawer drawer;
    std::vector<PartPose> parts;

    const float cw = static_cast<float>(layout.cellWidth);
    const float ch = static_cast<float>(layout.cellHeight);
    // A fighter stands up to about 6.8 units tall with its hair; it fills most of the cell.
    const float ppu = ch / 8.6f;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Entry& e = entries[i];
        const int base = static_cast<int>(AllHeroes().size());
        const int index = static_cast<int>(i);
        // Super forms skip the unused end of the last base row. With 10 heroes at 8 per row, the
        // first super form has index 10 and lands in cell 2 * 8 + 0 = 16, the start of the third
        // row.
        const int cell = index < base ? index : baseRows * perRow + (index - base);
        const float x0 = static_cast<float>(cell % perRow) * cw;
        const float y0 = static_cast<float>(cell / perRow) * ch;
        painter.FillRect({x0 + 3, y0 + 3, cw - 6, ch - 6}, kCell);
        const float floorY = y0 + ch * 0.84f;
        painter.FillRect({x0 + 3, floorY, cw - 6, ch * 0.16f - 3}, kFloor);

        const std::string name(ToString(e.hero));
        const auto info = resources.Load<CharacterInformation>("Player/Character/" + name);
        const auto data =
            info ? resources.Load<eng::SkeletonData>(info->characterDataAsset) : nullptr;
        // The panel and floor are already painted, so a failed load leaves an empty cell and the
        // others keep their places.
        if (!info || !data)
            continue;
        eng::Skeleton skeleton(data);
        SetHeroSkin(skeleton, *info, e.super ? "super" : "normal");
        ApplyHeroPalette(skeleton, *info, e.super);
        // Must come before Pose, or it would undo what the idle animation sets on the slots.
        skeleton.SetSlotsToSetupPose();
        Pose(skeleton, data, *info);
        parts.clear();
        SkeletonDrawer::CollectParts(skeleton, {}, parts);
        // The negative y scale turns the rig's upward y into the surface's downward y. At the
        // default cell size the feet stand 72 pixels from the cell's left edge and 6 above the
        // floor's top edge.
        const eng::Affine2D toScreen =
            eng::Affine2D::FromTRS(x0 + cw * 0.45f, floorY - ch * 0.02f, 0, ppu, -ppu);
        drawer.Draw(painter, toScreen, parts);

        if (text) {
            const eng::ui::TextRun run{info->charName + (e.super ? " +" : ""),
                                       {0.95f, 0.95f, 0.95f, 1}};
            text->Draw(painter, {&run, 1}, {x0, floorY + 4, cw, ch * 0.16f - 8},
                       eng::ui::TextAlignment::MiddleCenter, "bold", ch * 0.06f, {});
        }
    }
    return surface;
}

}  // namespace render
