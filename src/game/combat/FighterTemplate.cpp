/*
 * Assembles a fighter's body, animation and hit areas from a template and hands them to its
 * controls. BuildFighterParts adds the components and child objects and records them in
 * FighterParts; AttachFighterParts then copies these into CharacterControls, so it has to run
 * second. The beam, circle and dash objects start inactive.
 */
#include "game/combat/FighterTemplate.h"

#include "game/combat/StaticStrings.h"
#include "game/combat/projectiles/ProjectileTemplates.h"
#include "platform/animation/SkeletonHitArea.h"
#include "platform/engine/Transform.h"
#include "platform/engine/World.h"
#include "platform/particles/ParticleSystem.h"

namespace {

// Recurses through the whole subtree, because setting the layer on the parent alone would leave
// its children on theirs.
void SetLayer(eng::GameObject& object, int layer) {
    object.layer = layer;
    for (eng::Transform* child : object.transform().Children())
        SetLayer(child->gameObject(), layer);
}

}  // namespace

FighterParts BuildFighterParts(eng::GameObject& fighter, const FighterTemplate& options) {
    eng::World& world = fighter.GetWorld();
    FighterParts parts;
    if (options.isPlayer)
        fighter.tag = "Player";

    parts.animation = &fighter.AddComponent<eng::SkeletonAnimation>();
    parts.ghost = &fighter.AddComponent<GhostTrail>();
    if (options.addAudio)
        options.addAudio(fighter);
    auto& body = fighter.AddComponent<eng::BoxCollider2D>();
    body.size = options.bodySize;
    body.offset = options.bodyOffset;
    parts.body = &body;

    if (options.addParticles) {
        options.addParticles(fighter);
        // The controller is looked up after the callback, which may have placed it on the fighter
        // or on a child.
        parts.particle = fighter.GetComponentInChildren<CharacterParticleController>(true);
    }

    eng::GameObject& beam =
        world.CreateGameObject(FighterTemplate::kBeamObjectName, &fighter.transform());
    beam.tag = std::string(CharacterControls::kKamekamehaTag);
    beam.transform().localPosition = options.beamPosition;
    auto& beamBox = beam.AddComponent<eng::BoxCollider2D>();
    beamBox.size = options.beamSize;
    parts.beam = &beamBox;

    eng::GameObject& circle =
        world.CreateGameObject(FighterTemplate::kCircleObjectName, &fighter.transform());
    circle.tag = std::string(CharacterControls::kCirclePowerTag);
    circle.transform().localPosition = options.circlePosition;
    auto& circleArea = circle.AddComponent<eng::CircleCollider2D>();
    circleArea.radius = CharacterControls::kCircleRestRadius;
    parts.circle = &circleArea;

    eng::GameObject& surf =
        world.CreateGameObject(FighterTemplate::kSurfEffectObjectName, &fighter.transform());
    auto& trail = surf.AddComponent<eng::ParticleSystem>();
    trail.effectId = FighterTemplate::kSurfEffectId;
    trail.looping = true;
    trail.playOnAwake = true;
    trail.rateOverTime = 40;
    trail.startLifetime = {0.15f, 0.25f};
    trail.startSpeed = {1, 3};
    trail.direction = {-1, 0};
    trail.spreadDegrees = 40;
    parts.surfEffect = &surf;

    // One hit area per named slot: each child carries the attack tag and takes its slot's name,
    // both in its object name and as the slot it follows. An empty list creates none.
    for (const std::string& slot : options.attackSlots) {
        eng::GameObject& area =
            world.CreateGameObject(FighterTemplate::kAttackAreaPrefix + slot, &fighter.transform());
        area.tag = std::string(CharacterControls::kAttackTag);
        area.AddComponent<eng::SkeletonHitArea>().slotName = slot;
    }

    // Must follow the creation of all the children, since an object added later would miss the
    // fighter's layer.
    SetLayer(fighter, options.isPlayer ? StaticStrings::playerLayer : StaticStrings::enemyLayer);
    // At rest until a beam, a circle power or a dash plays.
    beam.SetActive(false);
    circle.SetActive(false);
    surf.SetActive(false);
    return parts;
}

void AttachFighterParts(CharacterControls& controls, const FighterParts& parts) {
    controls.characterAnimation = parts.animation;
    controls.characterGhostScript = parts.ghost;
    // A fighter built without particles keeps whatever controller its controls already hold.
    if (parts.particle)
        controls.characterParticle = parts.particle;
    controls.kamekamehaHitbox = parts.beam;
    controls.circlePowerHitbox = parts.circle;
    controls.surfAnimation = parts.surfEffect;
    projectile::AssignTemplates(controls);
}
