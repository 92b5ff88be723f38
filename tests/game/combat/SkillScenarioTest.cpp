// Every skill of every hero, cast in a real fight scene with the shipped records against an
// opponent that only stands there: the damage it takes must be what the records say, blocked or
// not, and the caster must come back to idle with nothing left flying.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "FighterTestKit.h"
#include "game/combat/EnemyAI.h"
#include "game/combat/EnemyControls.h"
#include "game/combat/PlayerControls.h"
#include "game/combat/StaticStrings.h"
#include "game/match/FightScene.h"
#include "game/match/GameManager.h"
#include "platform/audio/NullAudioDevice.h"
#include "platform/engine/Engine.h"
#include "platform/random/Random.h"
#include "platform/services/Services.h"

namespace {

using S = StaticStrings;
constexpr double kStep = 1.0 / 60.0;

struct Cast {
    Hero hero;
    bool super;
    int slot;
    std::string skill;
};

std::string Describe(const Cast& c, bool byOpponent) {
    return std::string(byOpponent ? "opponent " : "player ") + std::string(ToString(c.hero)) +
           (c.super ? " (super) " : " ") + "skill " + std::to_string(c.slot + 1) + " " + c.skill;
}

// How many separate hits a skill lands on a target that stands still; 0: a flash strike, whose
// count depends on the strike animation (at least one).
int HitsOf(const std::string& skill) {
    if (skill == S::grenadeAnimation)
        return 2;
    if (skill == S::spiritBombSakeAnimation)
        return 3;
    if (skill == S::flashAnimation || skill == S::deadpoolFlashAnimation)
        return 0;
    return 1;
}

class SkillScene {
public:
    SkillScene(Hero playerHero, Hero enemyHero, float gap = 8)
        : world_([] {
              auto clock =
                  std::make_unique<eng::FakeWallClock>(*eng::DateTime::FromCivil(2026, 1, 1));
              eng::Services s = eng::Services::Make(
                  std::move(clock), eng::ProfileDatabase::OpenInMemory(), CLASHLINE_ASSET_DIR);
              s.audio = std::make_unique<eng::NullAudioDevice>();
              return s;
          }()) {
        eng::Random::InitState(7);
        GameManager::ResetForTests();
        GameManager::Bind(*world_.GetServices().resources);
        GameManager::AssignHero(playerHero);
        GameManager::ChooseDifficultyVersus(VersusDifficult::Easy);
        GameManager::SetEnemyHeroVersusMode(enemyHero);
        if (GameManager::enemyAI) {
            // The opponent never raises a guard by itself: the blocked runs force it.
            auto ai = std::make_shared<EnemyAI>(*GameManager::enemyAI);
            ai->defendSkillChance = 0;
            ai->defendChance = 0;
            GameManager::enemyAI = ai;
        }
        hud_.enemyAI = false;
        FightHud::Set(&hud_);
        world_.RegisterScene("GameScene", [](eng::World& w) { BuildFightScene(w); });
        world_.LoadScene("GameScene");
        world_.Step(kStep);
        player = dynamic_cast<PlayerControls*>(GameManager::playerController.Get());
        enemy = dynamic_cast<EnemyControls*>(GameManager::enemyController.Get());
        if (player && enemy) {
            eng::Vector3 at = player->transform().Position();
            at.x += gap;
            enemy->transform().SetPosition(at);
            for (CharacterControls* f :
                 {static_cast<CharacterControls*>(player), static_cast<CharacterControls*>(enemy)})
                f->characterHealth = f->currentCharacterHealth = 1'000'000;
        }
    }
    ~SkillScene() {
        FightHud::Set(nullptr);
        GameManager::Unbind();
        GameManager::ResetForTests();
    }

    // `guard`: the fighter's block is held up (forced) through the step.
    void Step(CharacterControls* guard) {
        if (guard)
            guard->isDefending = true;
        world_.Step(kStep);
    }
    int Projectiles() {
        const auto roots = world_.ActiveScene().RootObjects();
        return static_cast<int>(std::count_if(roots.begin(), roots.end(), [](auto* o) {
            return o->name == "Projectile" && !o->IsDestroying();
        }));
    }
    // Until `done` or `seconds` pass; false on the timeout.
    template <class Done>
    bool StepUntil(Done done, double seconds, CharacterControls* guard = nullptr) {
        for (double t = 0; t < seconds; t += kStep) {
            if (done())
                return true;
            Step(guard);
        }
        return done();
    }
    static bool Back(const CharacterControls& f) {
        return !f.isUsingSkill && f.currentAnimation == f.idleAnim;
    }

    PlayerControls* player = nullptr;
    EnemyControls* enemy = nullptr;

private:
    eng::World world_;
    combat_test::RecordingHud hud_;
};

// The player-side casts of `hero`: its three skills, and the super form's two where it has one.
std::vector<Cast> CastsOf(Hero hero) {
    eng::World world(eng::Services::Make(
        std::make_unique<eng::FakeWallClock>(*eng::DateTime::FromCivil(2026, 1, 1)),
        eng::ProfileDatabase::OpenInMemory(), CLASHLINE_ASSET_DIR));
    GameManager::ResetForTests();
    GameManager::Bind(*world.GetServices().resources);
    GameManager::AssignHero(hero);
    const auto info = GameManager::playerCharacter;
    GameManager::Unbind();
    GameManager::ResetForTests();
    std::vector<Cast> casts;
    if (!info) {
        ADD_FAILURE() << "no record for " << ToString(hero);
        return casts;
    }
    const CharacterSkill* normal[] = {&info->skillOneAnim, &info->skillTwoAnim,
                                      &info->skillThreeAnim};
    for (int slot = 0; slot < 3; ++slot)
        casts.push_back({hero, false, slot, normal[slot]->skillName});
    if (info->haveSuperSayan) {
        casts.push_back({hero, true, 1, info->SuperSkillTwo().skillName});
        casts.push_back({hero, true, 2, info->SuperSkillThree().skillName});
    }
    return casts;
}

// One cast of `cast` by the player (or, when `byOpponent`, of the same slot by that hero as the
// opponent) at the other fighter standing 8 units away, its guard forced up or not.
void PlayCast(const Cast& cast, bool byOpponent, bool guard) {
    SCOPED_TRACE(Describe(cast, byOpponent) + (guard ? ", blocked" : ", unblocked"));
    SkillScene scene(byOpponent ? Hero::Geta : cast.hero, byOpponent ? cast.hero : Hero::Geta);
    ASSERT_TRUE(scene.player && scene.enemy);
    CharacterControls& caster = byOpponent ? static_cast<CharacterControls&>(*scene.enemy)
                                           : static_cast<CharacterControls&>(*scene.player);
    CharacterControls& target = byOpponent ? static_cast<CharacterControls&>(*scene.player)
                                           : static_cast<CharacterControls&>(*scene.enemy);
    if (cast.super) {
        scene.player->currentCharacterMana = scene.player->characterMana;
        scene.player->PlayerSuperSayan();
        ASSERT_TRUE(scene.StepUntil([&] { return SkillScene::Back(caster); }, 6));
    }
    // A versus opponent wears its record's skin, which may be the super form's.
    const std::string skill = caster.skills[cast.slot].skillName;
    SCOPED_TRACE("casting " + skill);
    if (!byOpponent) {
        ASSERT_EQ(skill, cast.skill);
    }
    const int damage = caster.GetSkillDamage(cast.slot);
    ASSERT_GT(damage, 0);
    caster.currentCharacterMana = caster.characterMana;
    const int before = target.currentCharacterHealth;
    if (byOpponent) {
        scene.enemy->CharacterUseSkill(cast.slot);
    } else {
        scene.player->PlayerUseSkillButton(cast.slot);
    }
    EXPECT_NE(caster.currentAnimation, caster.idleAnim) << "the skill did not start";
    const bool ended = scene.StepUntil(
        [&] {
            return SkillScene::Back(caster) && scene.Projectiles() == 0 && !target.isPushingBack &&
                   target.characterAnimation && target.characterAnimation->TimeScale == 1;
        },
        10, guard ? &target : nullptr);
    EXPECT_TRUE(ended) << "caster, target or projectiles still busy";
    const int dealt = before - target.currentCharacterHealth;
    const int perHit =
        guard ? static_cast<int>(S::blockDamageRemain * static_cast<float>(damage)) : damage;
    const int hits = HitsOf(skill);
    if (hits > 0) {
        EXPECT_EQ(dealt, hits * perHit);
    } else {
        const int flashHit = std::max(perHit, 1);
        EXPECT_GE(dealt, flashHit);
        EXPECT_EQ(dealt % flashHit, 0) << "dealt " << dealt;
    }
}

bool IsBeam(std::string_view skill) {
    return skill == S::kamekamehaAnimation || skill == S::heatdomAnimation ||
           skill == S::kamehaAsukaAnimation || skill == S::deadpoolKameha ||
           skill == S::luffyKamehaAnimation;
}

// The opponent's block chances must mean what its record says: at 100 the guard is up before the
// blow or the beam arrives, so it takes only the blocked share and never reels.
TEST(GuardTiming, AnOpponentSureToBlockBlocksAStrikeAtStrikingRange) {
    for (Hero hero : AllHeroes()) {
        SCOPED_TRACE(ToString(hero));
        SkillScene scene(hero, Hero::Geta, 3);
        ASSERT_TRUE(scene.player && scene.enemy);
        scene.enemy->defendChance = 100;
        const int before = scene.enemy->currentCharacterHealth;
        scene.player->PlayerAttackButton();
        ASSERT_EQ(scene.enemy->currentEnemyState, EnemyState::Defend);
        bool reeled = false;
        scene.StepUntil(
            [&] {
                reeled |= scene.enemy->currentAnimation.starts_with("Hit");
                return SkillScene::Back(*scene.player);
            },
            3);
        EXPECT_FALSE(reeled);
        const int full = scene.player->damagePerhit[0];
        EXPECT_EQ(before - scene.enemy->currentCharacterHealth,
                  static_cast<int>(S::blockDamageRemain * static_cast<float>(full)));
    }
}

TEST(GuardTiming, AnOpponentSureToBlockSkillsBlocksEveryBeam) {
    for (Hero hero : AllHeroes()) {
        for (const Cast& cast : CastsOf(hero)) {
            if (cast.super || !IsBeam(cast.skill))
                continue;
            for (float gap : {6.0f, 10.0f, 20.0f}) {
                SCOPED_TRACE(Describe(cast, false) + " at " + std::to_string(gap));
                SkillScene scene(hero, Hero::Geta, gap);
                ASSERT_TRUE(scene.player && scene.enemy);
                scene.enemy->defendSkillChance = 100;
                const int damage = scene.player->GetSkillDamage(cast.slot);
                scene.player->currentCharacterMana = scene.player->characterMana;
                const int before = scene.enemy->currentCharacterHealth;
                scene.player->PlayerUseSkillButton(cast.slot);
                bool reeled = false;
                scene.StepUntil(
                    [&] {
                        reeled |= scene.enemy->currentAnimation.starts_with("Hit");
                        return SkillScene::Back(*scene.player);
                    },
                    8);
                EXPECT_FALSE(reeled);
                EXPECT_EQ(before - scene.enemy->currentCharacterHealth,
                          static_cast<int>(S::blockDamageRemain * static_cast<float>(damage)));
            }
        }
    }
}

class SkillScenario : public ::testing::TestWithParam<Hero> {};

TEST_P(SkillScenario, EverySkillDealsItsRecordDamage) {
    for (const Cast& cast : CastsOf(GetParam())) {
        for (const bool guard : {false, true}) {
            PlayCast(cast, false, guard);
            // The opponent never transforms: one cast per slot.
            if (!cast.super)
                PlayCast(cast, true, guard);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryHero, SkillScenario,
                         ::testing::ValuesIn(AllHeroes().begin(), AllHeroes().end()),
                         [](const ::testing::TestParamInfo<Hero>& info) {
                             return std::string(ToString(info.param));
                         });

}  // namespace
