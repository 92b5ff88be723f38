// The projectiles between the real fighters: where a shot meets its target, what it does to it
// hit or blocked, which shots of a volley throw back, shots meeting shots, and the homing bombs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "MatchTestKit.h"
#include "game/combat/projectiles/GrenadeBullet.h"
#include "game/combat/projectiles/ProjectileTemplates.h"
#include "game/combat/projectiles/SpiritBomb.h"
#include "game/combat/projectiles/SpiritBombFize.h"
#include "game/combat/projectiles/SpiritBombSake.h"
#include "game/combat/projectiles/SpiritCanon.h"
#include "game/combat/projectiles/SuperBall.h"
#include "game/combat/projectiles/SuperBallCyras.h"
#include "game/combat/projectiles/ThunderBullet.h"
#include "platform/sprite/SpriteRenderer.h"

namespace combat_test {
namespace {

using S = StaticStrings;
using CC = CharacterControls;

// A kind of shot: its template, what its creator sets on it, its hit line offset, the
// skillDamage entry it deals, and whether it is a ball (which bursts rather than vanishes).
struct ShotKind {
    const char* name;
    eng::Prefab (*make)();
    std::function<void(SpiritCanon&)> setup;
    float offset;
    int damageIndex;
    bool ball = false;
};

const auto kNone = [](SpiritCanon&) {};
const auto kLast = [](SpiritCanon& s) {
    if (auto* g = dynamic_cast<GrenadeBullet*>(&s))
        g->lastBullet = true;
    if (auto* b = dynamic_cast<SpiritBombSake*>(&s))
        b->lastBullet = true;
};
const auto kMainBolt = [](SpiritCanon& s) { static_cast<ThunderBullet&>(s).isMainBullet = true; };
const auto kStarted = [](SpiritCanon& s) { static_cast<SuperBall&>(s).isStarted = true; };
const auto kMainTwin = [](SpiritCanon& s) {
    static_cast<SuperBallCyras&>(s).isMain = true;
    static_cast<SuperBallCyras&>(s).isStarted = true;
};

class ProjectilesTest : public MatchFixture {
protected:
    PlayerControls* p = nullptr;
    EnemyControls* e = nullptr;

    void SetUp() override {
        MatchFixture::SetUp();
        hud.enemyAI = false;  // the opponent only reacts
        // Odd damages, so that a blocked half is truncated.
        playerStats.normalSkillDamage = {51, 101, 151};
        enemyStats.skillDamage = {51, 101, 151};
    }

    // Both fighters at their places, facing each other.
    void Stage(float playerX, float enemyX) {
        std::tie(p, e) = SpawnMatch();
        PlaceAt(*p, playerX);
        PlaceAt(*e, enemyX);
        tw->StepFrames(1);
    }
    // The target `shooterIsPlayer` aims at, placed to face right or left.
    CharacterControls& StageFor(bool shooterIsPlayer, bool targetFacesRight) {
        const float targetX = targetFacesRight ? -5.0f : 5.0f;
        Stage(shooterIsPlayer ? -targetX : targetX, shooterIsPlayer ? targetX : -targetX);
        return Side(!shooterIsPlayer);
    }
    CharacterControls& Side(bool isPlayer) const {
        return isPlayer ? static_cast<CharacterControls&>(*p) : *e;
    }
    void Block(CharacterControls& f) {
        f.CharacterDefend();
        ASSERT_TRUE(StepUntil([&] { return f.isDefending; }, 1));
    }

    // A shot of `kind` standing still at `x`, 3 up from the floor, on the shooter's side.
    eng::Ref<SpiritCanon> Shot(const ShotKind& kind, bool byPlayer, float x) {
        eng::GameObject& o = World().Instantiate(kind.make(), "Shot");
        o.layer = byPlayer ? S::playerLayer : S::enemyLayer;
        o.transform().SetPosition({x, S::yPosition + 3, 0});
        SpiritCanon* shot = o.GetComponent<SpiritCanon>();
        kind.setup(*shot);
        return shot;
    }
    // The x at which a shot of `kind` reaches `target`.
    static float HitLine(const ShotKind& kind, const CharacterControls& target) {
        return X(target) + (target.isFaceRight ? kind.offset : -kind.offset);
    }
    // Just short of the hit line, on the side the shot comes from.
    static float ShortOf(float line, const CharacterControls& target) {
        return line + (target.isFaceRight ? 0.05f : -0.05f);
    }
    // The shot's ending once it has reached its target.
    static bool UsedUp(const ShotKind& kind, const eng::Ref<SpiritCanon>& shot) {
        return kind.ball ? Burst(shot) : Gone(shot);
    }
    static bool Gone(const eng::Ref<SpiritCanon>& shot) {
        return !shot || shot->gameObject().IsDestroying();
    }
    // A ball stops and shows its burst instead of vanishing.
    static bool Burst(const eng::Ref<SpiritCanon>& shot) {
        const auto* ball = dynamic_cast<const SuperBall*>(shot.Get());
        return ball && !ball->isStarted &&
               !ball->gameObject().GetComponent<eng::SpriteRenderer>()->Enabled() &&
               ball->explosionParticle->IsPlaying();
    }
    static bool Playing(CharacterControls& f, Particle particle) {
        return (*f.CharacterParticle()->Effect(particle))->IsPlaying();
    }
    template <class T>
    std::vector<T*> Live() {
        std::vector<T*> out;
        for (eng::GameObject* o : World().ActiveScene().RootObjects()) {
            if (T* t = o->GetComponent<T>(); t && !o->IsDestroying())
                out.push_back(t);
        }
        return out;
    }
};

const ShotKind kCanon{"energy shot", &projectile::SpiritCanonTemplate, kNone, 0, 0};
const ShotKind kGrenade{"grenade", &projectile::GrenadeBulletTemplate, kNone, 2, 1};
const ShotKind kLastGrenade{"last grenade", &projectile::GrenadeBulletTemplate, kLast, 2, 1};
const ShotKind kBolt{"main bolt", &projectile::ThunderBulletTemplate, kMainBolt, 3, 1};
const ShotKind kFireBall{"fire ball", &projectile::SpiritBombSakeTemplate, kNone, 0, 2};
const ShotKind kLastFireBall{"last fire ball", &projectile::SpiritBombSakeTemplate, kLast, 0, 2};
const ShotKind kBall{"energy ball", &projectile::SuperBallTemplate, kStarted, 0, 1, true};
const ShotKind kRasengan{"spinning ball", &projectile::SuperRasenganTemplate, kStarted, 0, 1, true};
const ShotKind kSakura{"sakura ball", &projectile::SakuraBombTemplate, kStarted, 0, 1, true};
const ShotKind kTwin{"main twin ball", &projectile::SuperBallCyrasTemplate, kMainTwin, 0, 1, true};

// A shot reaches its target once its x gets to the hit line — the target's x, or 2 (grenade)
// or 3 (thunder bolt) units before it on the side the target faces — and not a bit earlier.
TEST_F(ProjectilesTest, ShotReachesItsTargetAtTheHitLineOnTheSideTheTargetFaces) {
    for (const ShotKind* kind : {&kCanon, &kGrenade, &kBolt, &kFireBall, &kBall}) {
        for (const bool byPlayer : {true, false}) {
            for (const bool targetFacesRight : {true, false}) {
                SCOPED_TRACE(std::string(kind->name) +
                             (byPlayer ? " of the player" : " of the opponent") +
                             (targetFacesRight ? ", target facing right" : ", target facing left"));
                ResetStage();
                CharacterControls& target = StageFor(byPlayer, targetFacesRight);
                ASSERT_EQ(target.isFaceRight, targetFacesRight);
                const int health = target.currentCharacterHealth;
                const float line = HitLine(*kind, target);

                const eng::Ref<SpiritCanon> shot = Shot(*kind, byPlayer, ShortOf(line, target));
                tw->StepFrames(1);
                ASSERT_FALSE(Gone(shot));
                EXPECT_EQ(target.currentCharacterHealth, health);

                shot->transform().SetPosition({line, S::yPosition + 3, 0});
                tw->StepFrames(1);
                EXPECT_EQ(health - target.currentCharacterHealth,
                          Side(byPlayer).GetSkillDamage(kind->damageIndex));
                EXPECT_TRUE(UsedUp(*kind, shot));
            }
        }
    }
}

// An unblocked hit deals the shooter's skill damage with the class's particle and stuns; only
// the pushing classes throw back — of a volley, only its last grenade or fire ball.
TEST_F(ProjectilesTest, UnblockedShotDamagesAndStunsAndOnlyPushersThrowBack) {
    struct Case {
        const ShotKind& kind;
        bool byPlayer;
        Particle particle;
        bool pushes;
    };
    const Case cases[] = {
        {kCanon, true, Particle::IceHit, false},
        {kCanon, false, Particle::IceHit, false},
        {kGrenade, true, Particle::YellowElectricHit, false},
        {kLastGrenade, true, Particle::YellowElectricHit, true},
        {kBolt, true, Particle::ElectricHit, true},
        {kFireBall, true, Particle::FireHit, false},
        {kFireBall, false, Particle::FireHit, false},
        {kLastFireBall, true, Particle::FireHit, true},
        {kLastFireBall, false, Particle::FireHit, true},
        {kBall, true, Particle::ElectricHit, true},
        {kRasengan, true, Particle::IceHit, true},
        {kSakura, true, Particle::ElectricHit, true},
        {kTwin, true, Particle::ElectricHit, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind.name) +
                     (c.byPlayer ? " of the player" : " of the opponent"));
        ResetStage();
        CharacterControls& target = StageFor(c.byPlayer, false);
        const int health = target.currentCharacterHealth;
        const int mana = target.currentCharacterMana;

        const eng::Ref<SpiritCanon> shot = Shot(c.kind, c.byPlayer, HitLine(c.kind, target));
        tw->StepFrames(1);
        EXPECT_EQ(health - target.currentCharacterHealth,
                  Side(c.byPlayer).GetSkillDamage(c.kind.damageIndex));
        EXPECT_EQ(target.currentCharacterMana, mana + S::manaGainWhenBeingHit);
        EXPECT_TRUE(Playing(target, c.particle));
        EXPECT_EQ(AudioOf(target).CountPlayed(SoundName::CannonHit), 1);
        EXPECT_TRUE(target.IsInvoking(CC::kResetFromSpiritCanonTimer));  // the stun
        EXPECT_EQ(target.isPushingBack, c.pushes);
        EXPECT_EQ(target.isPushBackBySkill, c.pushes);
        EXPECT_EQ(AudioOf(target).CountPlayed(SoundName::SkillPush), c.pushes ? 1 : 0);
        EXPECT_EQ(hud.Count("SetComboText"), c.byPlayer ? 1 : 0);

        ASSERT_TRUE(UsedUp(c.kind, shot));
        if (!c.kind.ball)
            continue;
        // A ball stops, bursts and is removed 2 s later.
        EXPECT_TRUE(Same(shot->gameObject().GetComponent<eng::Rigidbody2D>()->velocity, {}));
        tw->Step(SuperBall::kRemoveDelay - 0.1);
        EXPECT_FALSE(Gone(shot));
        EXPECT_EQ(health - target.currentCharacterHealth,
                  Side(c.byPlayer).GetSkillDamage(c.kind.damageIndex));  // it hit only once
        tw->Step(0.15);
        EXPECT_TRUE(Gone(shot));
    }
}

// A blocked shot costs half its damage, truncated, and no stun. Only a player's shot lets the
// blocking opponent lower its guard — of a volley, only its last grenade or fire ball.
TEST_F(ProjectilesTest, BlockedShotCostsHalfAndOnlyAPlayersShotLowersTheGuard) {
    struct Case {
        const ShotKind& kind;
        bool byPlayer;
        bool lowers;
    };
    const Case cases[] = {
        {kCanon, true, true},       {kCanon, false, false},       {kGrenade, true, false},
        {kLastGrenade, true, true}, {kLastGrenade, false, false}, {kBolt, true, true},
        {kFireBall, true, false},   {kLastFireBall, true, true},  {kBall, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind.name) +
                     (c.byPlayer ? " of the player" : " of the opponent"));
        ResetStage();
        CharacterControls& target = StageFor(c.byPlayer, true);
        Block(target);
        const int health = target.currentCharacterHealth;
        const int mana = target.currentCharacterMana;
        const int damage = Side(c.byPlayer).GetSkillDamage(c.kind.damageIndex);
        ASSERT_EQ(damage % 2, 1);

        const eng::Ref<SpiritCanon> shot = Shot(c.kind, c.byPlayer, HitLine(c.kind, target));
        tw->StepFrames(1);
        EXPECT_EQ(health - target.currentCharacterHealth, damage / 2);
        EXPECT_EQ(target.currentCharacterMana, mana + S::manaGainWhenDefending);
        EXPECT_EQ(AudioOf(target).CountPlayed(SoundName::Block), 1);
        EXPECT_TRUE(Playing(target, Particle::Defend));
        EXPECT_FALSE(target.IsInvoking(CC::kResetFromSpiritCanonTimer));
        EXPECT_FALSE(target.isPushingBack);
        EXPECT_EQ(target.isDefending, !c.lowers);
        EXPECT_TRUE(UsedUp(c.kind, shot));
    }
}

// A fighter casting a skill cannot be hit: the shot that reaches it is used up with no effect.
TEST_F(ProjectilesTest, ShotReachingAFighterUsingASkillIsUsedUpWithNoEffect) {
    for (const ShotKind* kind : {&kCanon, &kLastGrenade, &kBall}) {
        for (const bool byPlayer : {true, false}) {
            SCOPED_TRACE(std::string(kind->name) +
                         (byPlayer ? " of the player" : " of the opponent"));
            ResetStage();
            CharacterControls& target = StageFor(byPlayer, false);
            target.isUsingSkill = true;
            const int health = target.currentCharacterHealth;
            const int mana = target.currentCharacterMana;
            const std::string animation = target.currentAnimation;

            const eng::Ref<SpiritCanon> shot = Shot(*kind, byPlayer, HitLine(*kind, target));
            tw->StepFrames(1);
            EXPECT_TRUE(UsedUp(*kind, shot));
            EXPECT_EQ(target.currentCharacterHealth, health);
            EXPECT_EQ(target.currentCharacterMana, mana);
            EXPECT_EQ(target.currentAnimation, animation);
            EXPECT_FALSE(target.IsInvoking(CC::kResetFromSpiritCanonTimer));
            EXPECT_FALSE(target.isPushingBack);
            EXPECT_EQ(AudioOf(target).CountPlayed(SoundName::CannonHit), 0);
        }
    }
}

// Of the nine bolts only the horizontal one on the caster's facing side hits — the others fly
// through the target's hit line harmlessly — and all nine are gone 5 s after they start.
TEST_F(ProjectilesTest, ThunderVolleyHitsOnlyWithItsMainBoltAndVanishesAfterFiveSeconds) {
    for (const bool faceRight : {true, false}) {
        SCOPED_TRACE(faceRight ? "facing right" : "facing left");
        ResetStage();
        Stage(faceRight ? -10 : 10, faceRight ? 10 : -10);
        const int health = e->currentCharacterHealth;
        eng::AnimationEvent shoot;
        shoot.name = "thunder_shoot";
        p->ThunderBullet(*p->CharacterAnimation()->State().GetCurrent(0), shoot);
        const std::vector<ThunderBullet*> bolts = Live<ThunderBullet>();
        ASSERT_EQ(bolts.size(), 9u);
        ASSERT_EQ(std::count_if(bolts.begin(), bolts.end(),
                                [](ThunderBullet* b) { return b->isMainBullet; }),
                  1);
        const eng::Ref<ThunderBullet> main = *std::find_if(
            bolts.begin(), bolts.end(), [](ThunderBullet* b) { return b->isMainBullet; });
        EXPECT_TRUE(Same(main->gameObject().GetComponent<eng::Rigidbody2D>()->velocity,
                         {(faceRight ? 1.0f : -1.0f) * S::thunderBulletSpeed, 0}));

        // Frames from the cast; the bolts start in the first of them.
        const int lifetime = static_cast<int>(std::lround(5.0 / TestWorld::kStep));
        const int margin = 6;
        int frames = 0;
        while (e->currentCharacterHealth == health && frames < 60) {
            tw->StepFrames(1);
            ++frames;
        }
        EXPECT_FALSE(main);
        tw->StepFrames(lifetime - margin - frames);
        EXPECT_EQ(health - e->currentCharacterHealth, p->GetSkillDamage(1));
        // The upward bolt never leaves the stage: only its lifetime removes it.
        EXPECT_FALSE(Live<ThunderBullet>().empty());
        tw->StepFrames(margin + 2);
        EXPECT_TRUE(Live<ThunderBullet>().empty());
        EXPECT_EQ(health - e->currentCharacterHealth, p->GetSkillDamage(1));
    }
}

// The twin-ball skill's second ball deals nothing: it vanishes once it has passed its target.
TEST_F(ProjectilesTest, SecondTwinBallDoesNoDamageAndVanishesPastItsTarget) {
    const ShotKind second{"second twin ball", &projectile::SuperBallCyrasTemplate, kStarted, 0, 1};
    for (const bool targetFacesRight : {true, false}) {
        SCOPED_TRACE(targetFacesRight ? "target facing right" : "target facing left");
        ResetStage();
        CharacterControls& target = StageFor(true, targetFacesRight);
        const int health = target.currentCharacterHealth;
        const float line = HitLine(second, target);
        const eng::Ref<SpiritCanon> shot = Shot(second, true, ShortOf(line, target));
        tw->StepFrames(1);
        ASSERT_FALSE(Gone(shot));
        shot->transform().SetPosition({line, S::yPosition + 3, 0});
        tw->StepFrames(1);
        EXPECT_TRUE(Gone(shot));
        EXPECT_EQ(target.currentCharacterHealth, health);
        EXPECT_FALSE(target.IsInvoking(CC::kResetFromSpiritCanonTimer));
        EXPECT_EQ(hud.Count("SetComboText"), 0);
    }
}

// Shots of the two sides that meet destroy each other and hurt nobody; the player's shot also
// lets a blocking opponent lower its guard (of a volley, only its last grenade).
TEST_F(ProjectilesTest, ShotsOfBothSidesThatMeetAreDestroyed) {
    struct Case {
        const ShotKind& players;
        bool opponentBlocks;
        bool playerBlocks;
        bool opponentLowers;
    };
    const Case cases[] = {
        {kCanon, true, false, true},
        {kGrenade, true, false, false},
        {kLastGrenade, true, false, true},
        {kCanon, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.players.name) +
                     (c.opponentBlocks ? ", opponent blocking" : ", player blocking"));
        ResetStage();
        Stage(-10, 10);
        if (c.opponentBlocks)
            Block(*e);
        if (c.playerBlocks)
            Block(*p);
        const eng::Ref<SpiritCanon> mine = Shot(c.players, true, 0);
        const eng::Ref<SpiritCanon> theirs = Shot(kCanon, false, 0.3f);
        tw->StepFrames(1);
        EXPECT_TRUE(Gone(mine));
        EXPECT_TRUE(Gone(theirs));
        EXPECT_EQ(p->currentCharacterHealth, p->characterHealth);
        EXPECT_EQ(e->currentCharacterHealth, e->characterHealth);
        if (c.opponentBlocks) {
            EXPECT_EQ(e->isDefending, !c.opponentLowers);
        }
        if (c.playerBlocks) {
            EXPECT_TRUE(p->isDefending);
        }
    }
}

// What is left of a ball that burst or a bomb that exploded is no projectile any more: for the
// 2 s it fades it must not swallow the shots that cross it.
TEST_F(ProjectilesTest, BurstBallOrExplodedBombStopsNoMoreShots) {
    for (const bool bomb : {false, true}) {
        SCOPED_TRACE(bomb ? "exploded bomb" : "burst ball");
        ResetStage();
        Stage(-10, 10);
        eng::GameObject* spent = nullptr;
        if (bomb) {
            spent = &World().Instantiate(projectile::SpiritBombTemplate(), "Bomb");
            spent->transform().localScale = {S::spiritBombMaxSize, S::spiritBombMaxSize, 1};
            spent->transform().SetPosition({X(*e), S::yPosition + S::spiritBombTargetOffset, 0});
            spent->GetComponent<SpiritBomb>()->started = true;
        } else {
            spent = &Shot(kBall, true, X(*e))->gameObject();
        }
        const eng::Ref<eng::GameObject> remains(spent);
        const int health = e->currentCharacterHealth;
        tw->StepFrames(1);
        ASSERT_LT(e->currentCharacterHealth, health);
        ASSERT_TRUE(remains);

        // The opponent fires back from where it was hit, through what is left.
        const eng::Vector3 at = remains->transform().Position();
        const eng::Ref<SpiritCanon> reply = Shot(kCanon, false, at.x);
        reply->transform().SetPosition(at);
        tw->StepFrames(2);
        EXPECT_FALSE(Gone(reply));
        EXPECT_TRUE(remains);
    }
}

// A launched bomb homes in at spiritBombSpeed on a point 2 above its target, follows it, and on
// arrival deals the shooter's third-skill damage and throws back — or, blocked, half of it,
// after which a blocking opponent lowers its guard. It hides, bursts and is removed 2 s later.
TEST_F(ProjectilesTest, BombHomesInAndExplodesOnArrival) {
    struct Case {
        const char* what;
        eng::Prefab (*make)();
        bool atOpponent;
        bool blocked;
        Particle particle;
    };
    const Case cases[] = {
        {"energy bomb at the opponent", &projectile::SpiritBombTemplate, true, false,
         Particle::FireHit},
        {"thunder bomb at the opponent", &projectile::SpiritBombNatoTemplate, true, false,
         Particle::ElectricHit},
        {"ice bomb at the opponent", &projectile::FizeBallTemplate, true, false, Particle::IceHit},
        {"energy bomb at the player", &projectile::SpiritBombTemplate, false, false,
         Particle::FireHit},
        {"energy bomb at the blocking opponent", &projectile::SpiritBombTemplate, true, true,
         Particle::FireHit},
        {"energy bomb at the blocking player", &projectile::SpiritBombTemplate, false, true,
         Particle::FireHit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetStage();
        Stage(-8, 8);
        CharacterControls& target = Side(!c.atOpponent);
        CharacterControls& shooter = Side(c.atOpponent);
        if (c.blocked)
            Block(target);
        const int health = target.currentCharacterHealth;
        const int mana = target.currentCharacterMana;

        eng::GameObject& o = World().Instantiate(c.make(), "Bomb");
        const eng::Ref<SpiritBomb> bomb = o.GetComponent<SpiritBomb>();
        o.transform().SetPosition({X(shooter), S::yPosition + S::spiritBombOffset, 0});
        bomb->isEnemy = c.atOpponent;
        bomb->started = true;
        const eng::Vector3 from = o.transform().Position();
        tw->StepFrames(1);
        const eng::Vector3 after = o.transform().Position();
        const eng::Vector2 aim{X(target) - from.x,
                               S::yPosition + S::spiritBombTargetOffset - from.y};
        const eng::Vector2 moved{after.x - from.x, after.y - from.y};
        EXPECT_NEAR(moved.Length(), S::spiritBombSpeed * TestWorld::kStep, 1e-3);
        EXPECT_NEAR(moved.x * aim.y - moved.y * aim.x, 0, 1e-2);  // straight at the target

        // It follows a target that moves.
        const float targetX = X(target) + (c.atOpponent ? 2.0f : -2.0f);
        PlaceAt(target, targetX);
        ASSERT_TRUE(StepUntil([&] { return !bomb || !bomb->started; }, 2));
        ASSERT_TRUE(bomb);
        EXPECT_TRUE(
            Same(o.transform().Position(), {targetX, S::yPosition + S::spiritBombTargetOffset, 0}));
        const int damage = shooter.GetSkillDamage(2);
        EXPECT_EQ(AudioOf(target).CountPlayed(SoundName::BombHit), 1);
        EXPECT_EQ(hud.Count("SetComboText"), c.atOpponent ? 1 : 0);
        EXPECT_TRUE(Playing(target, c.particle));
        if (c.blocked) {
            EXPECT_EQ(health - target.currentCharacterHealth, damage / 2);
            EXPECT_EQ(target.currentCharacterMana, mana + S::manaGainWhenDefending);
            EXPECT_EQ(AudioOf(target).CountPlayed(SoundName::Block), 1);
            EXPECT_FALSE(target.isPushingBack);
            EXPECT_EQ(target.isDefending, !c.atOpponent);
        } else {
            EXPECT_EQ(health - target.currentCharacterHealth, damage);
            EXPECT_EQ(target.currentCharacterMana, mana + S::manaGainWhenBeingHit);
            EXPECT_TRUE(target.isPushingBack);
            EXPECT_TRUE(target.isPushBackBySkill);
            EXPECT_TRUE(Playing(target, Particle::FireHit));
        }
        EXPECT_FALSE(o.GetComponent<eng::SpriteRenderer>()->Enabled());
        EXPECT_TRUE(bomb->bombExplosion->IsPlaying());
        if (auto* ice = dynamic_cast<SpiritBombFize*>(bomb.Get())) {
            EXPECT_FALSE(ice->ballParticle->IsPlaying());
        }
        tw->Step(SpiritBomb::kRemoveDelay - 0.1);
        EXPECT_TRUE(bomb);
        tw->Step(0.15);
        EXPECT_FALSE(bomb);
        EXPECT_EQ(health - target.currentCharacterHealth, c.blocked ? damage / 2 : damage);
    }
}

// A bomb that is never launched stays where it was formed; a launched one whose target is gone
// (a beaten survival opponent) is removed instead of hanging in the air.
TEST_F(ProjectilesTest, BombWaitsUntilLaunchedAndIsRemovedWithoutATarget) {
    Stage(-8, 8);
    eng::GameObject& o = World().Instantiate(projectile::SpiritBombTemplate(), "Bomb");
    const eng::Ref<SpiritBomb> bomb = o.GetComponent<SpiritBomb>();
    const eng::Vector3 formed{X(*p), S::yPosition + S::spiritBombOffset, 0};
    o.transform().SetPosition(formed);
    tw->Step(1);
    EXPECT_TRUE(Same(o.transform().Position(), formed));
    EXPECT_EQ(e->currentCharacterHealth, e->characterHealth);

    bomb->started = true;
    World().Destroy(e->gameObject());
    tw->StepFrames(2);
    EXPECT_FALSE(bomb);
}

}  // namespace
}  // namespace combat_test
