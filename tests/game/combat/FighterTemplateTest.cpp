// The fighter template: parts, tags, layers and rest states, and fighters missing optional parts.
#include "game/combat/FighterTemplate.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/combat/FighterTestKit.h"
#include "platform/animation/SkeletonHitArea.h"
#include "platform/particles/ParticleSystem.h"

namespace combat_test {
namespace {

using S = StaticStrings;

class FighterTemplateTest : public FighterFixture {
protected:
    // Visits the root first and then each subtree depth first, so a check in the callback covers
    // nested parts such as hitboxes as well as direct children.
    static void ForEachObject(eng::GameObject& root,
                              const std::function<void(eng::GameObject&)>& fn) {
        fn(root);
        for (eng::Transform* child : root.transform().Children())
            ForEachObject(child->gameObject(), fn);
    }
};

// The enemy of the second pass joins the player of the first in the same world, so the parts of
// both sides are checked while the two exist together.
TEST_F(FighterTemplateTest, BuildsEveryPartOnTheSidesLayerAtRest) {
    for (const bool isPlayer : {true, false}) {
        SCOPED_TRACE(isPlayer ? "player" : "enemy");
        TestFighter& f = Spawn(isPlayer);
        tw->StepFrames(1);  // bone followers come with the first frame
        eng::GameObject& go = f.gameObject();
        const int layer = isPlayer ? S::playerLayer : S::enemyLayer;
        int objects = 0;
        ForEachObject(go, [&](eng::GameObject& o) {
            ++objects;
            EXPECT_EQ(o.layer, layer) << o.name;
        });
        // Keeps the layer check from passing on a nearly empty tree, where the walk would have had
        // little to compare.
        EXPECT_GT(objects, 10);
        EXPECT_EQ(go.tag, isPlayer ? "Player" : "Untagged");

        EXPECT_EQ(f.CharacterAnimation(), go.GetComponent<eng::SkeletonAnimation>());
        EXPECT_TRUE(f.CharacterAnimation()->IsValid());
        EXPECT_EQ(f.characterGhostScript.Get(), go.GetComponent<GhostTrail>());
        EXPECT_FALSE(f.characterGhostScript->IsOn());
        EXPECT_NE(f.CharacterAudio(), nullptr);
        ASSERT_NE(f.CharacterParticle(), nullptr);
        EXPECT_EQ(f.CharacterParticle()->gameObject().name,
                  CharacterParticleController::kObjectName);
        ASSERT_NE(go.GetComponent<eng::BoxCollider2D>(), nullptr);  // the body receives contacts

        // ASSERT rather than EXPECT wherever a part is dereferenced next, so a part that was not
        // built ends the test with a failure instead of a crash.
        ASSERT_TRUE(f.kamekamehaHitbox);
        EXPECT_EQ(f.kamekamehaHitbox->gameObject().tag, CharacterControls::kKamekamehaTag);
        EXPECT_FALSE(f.kamekamehaHitbox->gameObject().ActiveSelf());
        ASSERT_TRUE(f.circlePowerHitbox);
        EXPECT_EQ(f.circlePowerHitbox->gameObject().tag, CharacterControls::kCirclePowerTag);
        EXPECT_EQ(f.circlePowerHitbox->radius, 2);
        EXPECT_FALSE(f.circlePowerHitbox->gameObject().ActiveSelf());
        ASSERT_TRUE(f.surfAnimation);
        EXPECT_FALSE(f.surfAnimation->ActiveSelf());
        EXPECT_EQ(f.surfAnimation->GetComponent<eng::ParticleSystem>()->effectId,
                  FighterTemplate::kSurfEffectId);

        // The area's object is named by the prefix plus the slot name. Spawn asks for the slot
        // "R-fist-hit", so both this lookup and the component's slotName depend on that string.
        eng::Transform* area =
            go.transform().Find(std::string(FighterTemplate::kAttackAreaPrefix) + "R-fist-hit");
        ASSERT_NE(area, nullptr);
        EXPECT_EQ(area->gameObject().tag, CharacterControls::kAttackTag);
        EXPECT_EQ(area->gameObject().GetComponent<eng::SkeletonHitArea>()->slotName, "R-fist-hit");
    }
}

// The basic-attack hit area is switched on by the attack's striking frames only.
TEST_F(FighterTemplateTest, AttackHitAreaFollowsTheStrikingFrames) {
    auto [p, e] = SpawnBoth();
    auto* area = p->transform()
                     .Find(std::string(FighterTemplate::kAttackAreaPrefix) + "R-fist-hit")
                     ->gameObject()
                     .GetComponent<eng::SkeletonHitArea>();
    EXPECT_FALSE(area->IsShown());
    p->CharacterAttack();
    // The rig shows the box from 0.15 s to 0.3 s of the animation. At the attack speed of 1.5 that
    // is about 0.1 s to 0.2 s of game time, so each wait of 0.3 s leaves room for both changes.
    ASSERT_TRUE(StepUntil([&] { return area->IsShown(); }, 0.3));
    ASSERT_TRUE(StepUntil([&] { return !area->IsShown(); }, 0.3));
}

TEST_F(FighterTemplateTest, SkinAndPaletteComeFromTheRecord) {
    // One row: the skin asked for, the skin the skeleton must end up with, and the state expected
    // in the second skill slot.
    struct Case {
        std::string skin;
        std::string shown;
        std::string_view skillTwo;
    };
    // Only "super" swaps the second skill for the record's super version. An empty or unknown name
    // must fall back to "normal" for the look and keep the ordinary beam.
    const Case cases[] = {
        {"normal", "normal", S::kamekamehaAnimation},
        {"super", "super", S::badmanThunderAnimation},
        {"", "normal", S::kamekamehaAnimation},
        {"cr9", "normal", S::kamekamehaAnimation},  // a skin the rig lacks (logged)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.skin);
        eng::LogCapture log;
        TestFighter& f = Spawn(false, {}, TestHero(), c.skin);
        const eng::Skeleton& skeleton = *f.CharacterAnimation()->GetSkeleton();
        EXPECT_EQ(skeleton.Skin()->name, c.shown);
        EXPECT_EQ(f.skills[1].skillName, c.skillTwo);
        const std::optional<eng::Color> skin = skeleton.PaletteColor("skin");
        ASSERT_TRUE(skin.has_value());
        // The record's "#102030" has to win over the rig's own "#e0b090": red is 0x10, or 16/255
        // (about 0.063), and blue is 0x30, or 48/255 (about 0.188).
        EXPECT_NEAR(skin->r, 0x10 / 255.0f, 1e-6);
        EXPECT_NEAR(skin->b, 0x30 / 255.0f, 1e-6);
        // Expected for every row, so a fighter already wearing the super skin reports the same
        // transformation settings as a normal one.
        EXPECT_EQ(f.superSayanAnim, "SuperSayan");
        EXPECT_TRUE(f.isAbleToSuperSayan);
    }
}

// Without a sound player or effects a fighter still fights; without a skeleton its flow goes on.
TEST_F(FighterTemplateTest, FighterWithoutOptionalPartsStillFights) {
    // This template leaves addAudio and attackSlots unset and clears addParticles, unlike the one
    // in Spawn, so the null checks below hold for the sound player and the effects.
    FighterTemplate bare;
    bare.isPlayer = false;
    bare.addParticles = nullptr;
    TestFighter* f = nullptr;
    World().Instantiate(
        [&](eng::GameObject& go) {
            f = &BuildFighter<TestFighter>(go, bare, false, TestHero(), FighterNumbers{},
                                           std::string("normal"));
        },
        "Bare enemy");
    Spawn(true);
    tw->StepFrames(1);
    EXPECT_EQ(f->CharacterAudio(), nullptr);
    EXPECT_EQ(f->CharacterParticle(), nullptr);
    // The trigger handler is called directly with a probe on the player's layer, so the enemy
    // takes a basic hit without any movement or physics contact.
    f->OnTriggerEnter2D(Probe(CharacterControls::kAttackTag, S::playerLayer));
    EXPECT_LT(f->currentCharacterHealth, 1000);
    EXPECT_EQ(f->currentAnimation, "Hit2");

    // No skeleton data at all: the states still complete.
    auto hero = TestHero();
    // Changes this test's own record before the fighter is built. Nothing is written under that
    // path, so loading the skeleton fails and the error must name it.
    hero->characterDataAsset = "Skeletons/Missing";
    eng::LogCapture log;
    TestFighter& ghost = Spawn(true, {}, hero);
    tw->StepFrames(1);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "Skeletons/Missing"));
    // A fighter starts with half its mana, here 100, while the skill at index 1 costs 120. Raising
    // it to 200 covers the cost.
    ghost.currentCharacterMana = 200;
    ghost.StartSkillUse(1);
    EXPECT_TRUE(ghost.isUsingSkill);
    // There is no animation to wait for, so two frames must be enough for the skill state to end
    // and the flow to return to idle.
    tw->StepFrames(2);
    EXPECT_EQ(ghost.currentAnimation, "Idle");
    EXPECT_FALSE(ghost.isUsingSkill);
}

}  // namespace
}  // namespace combat_test
