// FighterTemplate: builds a fighter's object — skeleton, ghost trail, sound player slot, particle
// child, beam and circle hit areas, dash effect, body trigger and basic-attack hit areas — on
// its side's layer, then adds the fighter's controls.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "game/combat/CharacterControls.h"
#include "platform/engine/GameObject.h"
#include "platform/math/Vector.h"

// Shapes and placement are for a fighter facing right at scale 1 (a turned fighter mirrors
// them); the hit areas' rest sizes are content.
struct FighterTemplate {
    static constexpr const char* kBeamObjectName = "KamekamehaHitbox";
    static constexpr const char* kCircleObjectName = "CirclePowerHitbox";
    static constexpr const char* kSurfEffectObjectName = "SurfEffect";
    static constexpr const char* kSurfEffectId = "Surf";
    static constexpr const char* kAttackAreaPrefix = "AttackHit-";

    bool isPlayer = true;
    // Bounding-box slots of the rig that basic attacks strike with; one "Attack" hit area each.
    std::vector<std::string> attackSlots{"L-fist-hit", "R-fist-hit", "L-foot-hit", "R-foot-hit"};
    // The trigger on the fighter's own object that receives the contacts.
    eng::Vector2 bodySize{2.0f, 5.0f};
    eng::Vector2 bodyOffset{0.0f, 2.5f};
    // The beam's box at rest (a skill grows it forward) and the circle's centre.
    eng::Vector3 beamPosition{2.0f, 2.5f, 0.0f};
    eng::Vector2 beamSize{2.0f, 1.5f};
    eng::Vector3 circlePosition{0.0f, 2.5f, 0.0f};
    // Adds the fighter's sound player (a component implementing FighterAudio) to the fighter's
    // object; empty: the fighter plays no sounds.
    std::function<void(eng::GameObject&)> addAudio;
    // Builds the particle child; empty: the fighter shows no effects.
    std::function<void(eng::GameObject&)> addParticles = [](eng::GameObject& fighter) {
        CharacterParticleController::BuildTemplate(fighter);
    };
};

// What BuildFighterParts made, for the controls to hold.
struct FighterParts {
    eng::Ref<eng::SkeletonAnimation> animation;
    eng::Ref<GhostTrail> ghost;
    eng::Ref<CharacterParticleController> particle;
    eng::Ref<eng::BoxCollider2D> beam;
    eng::Ref<eng::CircleCollider2D> circle;
    eng::Ref<eng::GameObject> surfEffect;
    eng::Ref<eng::BoxCollider2D> body;
};

// Everything of the template but the controls, on `fighter` (usually inside a prefab, so nothing
// wakes before the whole fighter is built). The skeleton gets its data later, from the hero
// record (CharacterControls::AnimationInitialize).
FighterParts BuildFighterParts(eng::GameObject& fighter, const FighterTemplate& options);
// Points the controls' fields at the parts.
void AttachFighterParts(CharacterControls& controls, const FighterParts& parts);

// The whole fighter: the parts, then `Controls` (a CharacterControls, built from `args`), which
// finds them when it wakes and is pointed at them here as well. Returns the controls, owned by
// `fighter`.
template <class Controls, class... Args>
Controls& BuildFighter(eng::GameObject& fighter, const FighterTemplate& options, Args&&... args) {
    const FighterParts parts = BuildFighterParts(fighter, options);
    Controls& controls = fighter.AddComponent<Controls>(std::forward<Args>(args)...);
    AttachFighterParts(controls, parts);
    return controls;
}
