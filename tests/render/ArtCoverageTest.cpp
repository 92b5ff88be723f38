// Every sprite id and particle effect the game names must draw something: the ids are gathered
// from what the game really builds (a fight scene, every projectile template) and from its data
// (hero and opponent records, interface layouts), so new content without art fails here.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>

#include "MatchRunner.h"
#include "PixelImage.h"
#include "game/combat/CharacterInformation.h"
#include "game/combat/GamePlayBackground.h"
#include "game/combat/Hero.h"
#include "game/combat/Particle.h"
#include "game/combat/projectiles/ProjectileTemplates.h"
#include "game/match/FightScene.h"
#include "game/match/GameManager.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/sprite/SpriteRenderer.h"
#include "render/ParticleDrawer.h"
#include "render/Pen.h"
#include "render/SpriteArt.h"
#include "render/TextCache.h"
#include "render/WorldView.h"
#include "support/TestWorld.h"

namespace render {
namespace {

namespace fs = std::filesystem;
using test::PixelImage;

// The pixel tests count as drawn whatever differs from this colour, so art painted in exactly this
// green would go uncounted.
constexpr Rgba kBackground = Hex(0x20ff20);  // a green no art uses

// Calls `f` on the object first and then recurses into its children, so one call on a root reaches
// the whole tree under it.
void Walk(const eng::GameObject& object, const std::function<void(const eng::GameObject&)>& f) {
    f(object);
    for (const eng::Transform* child : object.transform().Children())
        Walk(child->gameObject(), f);
}

// The ids a running fight uses: its scene (backdrops, fighters' effects) and every projectile.
struct GameIds {
    // Sets, so an id named by many objects is drawn and judged once.
    std::set<std::string> sprites;
    std::set<std::string> effects;
};

// Builds a throwaway fight, adds the projectiles to the same world, then walks the scene's trees
// and copies the ids out. The result holds plain strings, so it outlives the world, which ends
// with this call.
GameIds IdsOfAFight() {
    GameIds ids;
    eng::LogCapture quiet;  // projectiles without a match around them complain; not our concern
    TestWorld tw;
    // GameManager is reached through static calls and so outlives a single test; it is reset
    // before being bound to this world's resources.
    GameManager::ResetForTests();
    GameManager::Bind(tw.Resources());
    MatchSetup setup;
    // EXPECT rather than ASSERT, because a fatal gtest assertion returns without a value and this
    // function returns GameIds.
    EXPECT_TRUE(SetUpMatchRecords(setup));
    BuildFightScene(tw.World());
    // The list is kept by hand: a projectile template missing from it is not instantiated here,
    // and ids that only it names are not gathered.
    for (const eng::Prefab& prefab :
         {projectile::SpiritCanonTemplate(), projectile::ThunderBulletTemplate(),
          projectile::GrenadeBulletTemplate(), projectile::SuperBallTemplate(),
          projectile::SuperRasenganTemplate(), projectile::SakuraBombTemplate(),
          projectile::SuperBallCyrasTemplate(), projectile::SpiritBombTemplate(),
          projectile::SpiritBombNatoTemplate(), projectile::SpiritRasenganTemplate(),
          projectile::FizeBallTemplate(), projectile::SpiritBombSakeTemplate()})
        tw.World().Instantiate(prefab, "Projectile");
    // The walk comes after the projectiles are instantiated, so that it can meet them along with
    // the fight's own objects.
    for (eng::GameObject* root : tw.World().ActiveScene().RootObjects()) {
        Walk(*root, [&](const eng::GameObject& o) {
            for (const auto* s : o.GetComponents<eng::SpriteRenderer>()) {
                // A renderer with no sprite set names nothing; its empty id would otherwise be
                // held to have art.
                if (!s->spriteId.empty())
                    ids.sprites.insert(s->spriteId);
            }
            // A backdrop lists several ids, and the whole list is taken, not just the one on show.
            for (const auto* b : o.GetComponents<GamePlayBackground>())
                ids.sprites.insert(b->backGround.begin(), b->backGround.end());
            // Effect ids are not filtered as sprite ids are: an empty one would be kept and
            // checked like the others.
            for (const auto* ps : o.GetComponents<eng::ParticleSystem>())
                ids.effects.insert(ps->effectId);
        });
    }
    // Undoes the Bind above while `tw`, which owns the bound resources, is still alive.
    GameManager::Unbind();
    return ids;
}

// Every "key": "value" string in the JSON files under `dir`.
std::set<std::string> ValuesIn(const fs::path& dir, const std::string& key) {
    std::set<std::string> out;
    // A std::function because the lambda calls itself. It descends into values whether or not
    // their key matched: for the key "sprite", {"sprite": "a", "children": [{"sprite": "b"}]}
    // yields both a and b.
    std::function<void(const nlohmann::json&)> visit = [&](const nlohmann::json& j) {
        if (j.is_object()) {
            for (auto it = j.begin(); it != j.end(); ++it) {
                if (it.key() == key && it->is_string() && !it->get<std::string>().empty())
                    out.insert(it->get<std::string>());
                visit(*it);
            }
        } else if (j.is_array()) {
            for (const auto& e : j)
                visit(e);
        }
    };
    // The iterator throws when `dir` does not exist, so a wrong asset path fails the test instead
    // of giving an empty set.
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        if (entry.path().extension() != ".json")
            continue;
        std::ifstream in(entry.path());
        // With exceptions off, a file that does not parse becomes a discarded value, neither
        // object nor array, and adds no ids.
        visit(nlohmann::json::parse(in, nullptr, false));
    }
    return out;
}

// Portrait ids come from two places: three keys in the hero records and one in the opponents'
// stats.
std::set<std::string> AvatarIds() {
    std::set<std::string> out;
    const fs::path assets = CLASHLINE_ASSET_DIR;
    for (const char* key : {"normalAva", "sayanAva", "unlockAva"}) {
        const auto v = ValuesIn(assets / "Player" / "Character", key);
        out.insert(v.begin(), v.end());
    }
    const auto skins = ValuesIn(assets / "Enemy" / "Stats", "skinAva");
    out.insert(skins.begin(), skins.end());
    return out;
}

// How many pixels of a 96 × 96 box the art changes.
int PixelsDrawn(SpriteArt& art, const std::string& id, eng::Resources* resources) {
    // A fresh image each time, so the count belongs to this id alone.
    PixelImage image(96, 96, kBackground);
    Painter painter;
    painter.SetTarget(image.Target());
    art.SetResources(resources);
    // The unit box onto the image, y up.
    const Pen pen(painter, {96, 0, 0, -96, 48, 48}, {255, 255, 255, 255}, 0.3f);
    // Refusing an id and drawing nothing visible both come out as 0.
    if (!art.Draw(id, pen, 1))
        return 0;
    return image.CountDifferent(kBackground);
}

TEST(ArtCoverage, EverySpriteTheGameNamesDrawsSomething) {
    std::set<std::string> ids = IdsOfAFight().sprites;
    const auto avatars = AvatarIds();
    ids.insert(avatars.begin(), avatars.end());
    const auto ui = ValuesIn(fs::path(CLASHLINE_ASSET_DIR) / "UI", "sprite");
    // Layouts may leave out the "UI/" prefix that the art ids carry: "Button" becomes "UI/Button",
    // while "UI/Button" stays as it is.
    for (const std::string& s : ui)
        ids.insert(s.rfind("UI/", 0) == 0 ? s : "UI/" + s);
    for (const std::string& id : SpriteArt::FixedIds())
        ids.insert(id);
    // Guards the loop below, which would pass without checking a thing if the set came out empty.
    ASSERT_GT(ids.size(), 40u) << "the gathering found too little to mean anything";

    TestWorld tw;
    TextCache text;  // signs that are words are set in the game's font
    SpriteArt art;
    art.SetText(&text);
    for (const std::string& id : ids) {
        const SpriteArt::Coverage coverage = SpriteArt::CoverageOf(id);
        EXPECT_NE(coverage, SpriteArt::Coverage::None) << id << " has no art";
        // Ids under "UI/" may have any coverage but None; the others must have art of their own.
        if (id.rfind("UI/", 0) != 0) {
            EXPECT_EQ(coverage, SpriteArt::Coverage::Own) << id << " should have art of its own";
        }
        // More than a twelfth of the box must change: 96 * 96 / 12 = 768 of 9216 pixels.
        EXPECT_GT(PixelsDrawn(art, id, &tw.Resources()), 96 * 96 / 12)
            << id << " draws (almost) nothing";
    }
    // The counter-check: made-up ids must draw nothing and report no coverage, otherwise the loop
    // above would prove little.
    EXPECT_EQ(PixelsDrawn(art, "Bullet/NoSuchShot", &tw.Resources()), 0);
    EXPECT_EQ(SpriteArt::CoverageOf("Avatars/NoSuchHero/Normal"), SpriteArt::Coverage::None);
}

// The portrait shows the hero's hair, or the headgear that covers it (a hood, a head wrap).
TEST(ArtCoverage, AvatarsWearTheirHerosColours) {
    TestWorld tw;
    SpriteArt art;
    // Drops the leading character and reads the rest as base 16, so "#ff8000" becomes 0xff8000.
    const auto colour = [](const std::string& hex) {
        return Hex(static_cast<std::uint32_t>(std::stoul(hex.substr(1), nullptr, 16)));
    };
    for (const Hero hero : AllHeroes()) {
        const std::string name(ToString(hero));
        const auto info = tw.Resources().Load<CharacterInformation>("Player/Character/" + name);
        ASSERT_NE(info, nullptr) << name;
        PixelImage image(96, 96, kBackground);
        Painter painter;
        painter.SetTarget(image.Target());
        art.SetResources(&tw.Resources());
        // The matrix sends the unit box's corner (0.5, 0.5) to x = 96 * 0.5 + 48 = 96 and y = -96
        // * 0.5 + 48 = 0, the image's top right.
        art.Draw(info->normalAva, Pen(painter, {96, 0, 0, -96, 48, 48}), 1);
        const bool hair = image.Count(colour(info->palette.hair), 3) > 40;
        // The gear colour counts only for a hero whose record names headgear; a bare-headed hero
        // must show the hair colour.
        const bool headgear =
            !info->headgear.empty() && image.Count(colour(info->palette.gear), 3) > 40;
        EXPECT_TRUE(hair || headgear)
            << info->normalAva << " lacks " << name << "'s hair and headgear colours";
    }
}

TEST(ArtCoverage, EveryParticleEffectDrawsSomething) {
    // Effects come from the fight, the particle name table, one literal and the drawer's own list,
    // so a name known to just one of them is still checked.
    std::set<std::string> ids = IdsOfAFight().effects;
    for (const auto& p : ParticleNames())
        ids.insert(std::string(p.name));
    ids.insert("Meteor");  // the stage's shower
    for (const std::string_view id : ParticleDrawer::KnownEffects())
        ids.insert(std::string(id));

    TestWorld tw;
    ParticleDrawer drawer;
    for (const std::string& id : ids) {
        EXPECT_TRUE(ParticleDrawer::HasLook(id)) << id << " has no look of its own";
        auto& ps = tw.World().CreateGameObject(id).AddComponent<eng::ParticleSystem>();
        ps.effectId = id;
        ps.burstCount = 12;
        ps.startSize = {0.5f, 0.5f};
        ps.startSpeed = {3, 3};
        ps.startLifetime = {1, 1};
        // Start and end colours are both opaque white, so no burst fades out through its colour
        // before it is drawn.
        ps.startColor = {1, 1, 1, 1};
        ps.endColor = {1, 1, 1, 1};
        ps.spreadDegrees = 360;
        ASSERT_TRUE(ps.Play());
        // A tenth of the lifetime of 1 set above: the particles have left their start but have not
        // yet expired.
        ps.Simulate(0.1f);
        PixelImage image(128, 128, kBackground);
        Painter painter;
        painter.SetTarget(image.Target());
        drawer.Draw(painter, WorldView({0, 0}, 3, 128, 128), ps);
        EXPECT_GT(image.CountDifferent(kBackground), 100) << id << " draws (almost) nothing";
        // Each system goes before the next id's is made, so they do not pile up in the world; `ps`
        // must not be used after this.
        tw.World().Destroy(ps.gameObject());
    }
}

}  // namespace
}  // namespace render
