// CharacterInformation: a hero's look, animations and three skills, read from
// "Player/Character/<Hero>". Read-only once loaded; fighters copy what they need.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/combat/CharacterSkill.h"
#include "game/combat/HeroLook.h"
#include "platform/resources/RecordReader.h"

namespace eng {
class Skeleton;
}

class CharacterInformation {
public:
    static constexpr std::size_t maxAttackAnimations = 5;
    static constexpr std::size_t maxBeingHitAnimations = 3;
    static constexpr std::size_t maxBuffManaAnimations = 2;

    // Display name. The HUD recognises some heroes by comparing it with the upper-case
    // enumerator name, so the records use exactly that ("GOMUSS").
    std::string charName;
    // The hero has a super form: the transformation works and its skeleton has the "super" skin.
    bool haveSuperSayan = false;
    // Sprite ids: avatar in base form, in super form, and the picture of a granted hero.
    std::string normalAva;
    std::string sayanAva;
    std::string unlockAva;
    // Record path of the skeleton the animation runtime loads ("Skeletons/Humanoid"); it carries
    // the skins "normal" and "super".
    std::string characterDataAsset;

    // Animation names per state.
    std::string idleAnim;
    std::string moveForwardAnim;
    std::string moveBackwardAnim;
    std::vector<std::string> attackAnim;  // the combo, 1 to 5 hits
    std::string defendAnim;
    std::vector<std::string> beingHitAnim;  // 1 to 3 reactions
    std::string pushBackAnim;
    std::vector<std::string> buffManaAnim;  // lead-ins, then the loop: 1 or 2 steps
    std::string surfAnim;
    std::string superSayanAnim;  // empty without a super form
    std::string dieAnim;

    // The three skills in base form, and the super-form replacements of skills two and three
    // (an empty replacement keeps the base skill).
    CharacterSkill skillOneAnim;
    CharacterSkill skillTwoAnim;
    CharacterSkill skillThreeAnim;
    CharacterSkill skillTwoSayanAnim;
    CharacterSkill skillThreeSayanAnim;

    // The look on the shared rig; superPalette is set only for heroes with a super form.
    HeroPalette palette;
    std::optional<HeroPalette> superPalette;
    // The rig's haircut ("crop", "long"...); empty for the plain spiky cut.
    std::string hairCut;
    // The rig's build ("broad", "slim"...: skin "build-<name>"); empty for the rig as drawn.
    std::string build;
    // Worn parts, each the rig's skin "gear-<name>" (or "gear-<name>-super" in super form where
    // the rig has one): the headgear, empty for none, and the costume pieces.
    std::string headgear;
    std::vector<std::string> costume;

    // Reads every field. Fails with a reader error naming the field for: an empty animation
    // name; a combo, hit-reaction or charging list outside 1..5, 1..3, 1..2; a missing
    // transformation animation on a hero with a super form; a skill in a slot its state is not
    // bound to (the first skill is always "SpiritCannon"); costs that do not rise strictly from
    // skill one to skill three, in base form and in super form.
    bool Read(eng::RecordReader& r);

    // Skills two and three as a fighter in super form (or an opponent with the "super" skin)
    // uses them: the replacement where there is one, else the base skill.
    const CharacterSkill& SuperSkillTwo() const;
    const CharacterSkill& SuperSkillThree() const;
};

// Recolours `skeleton` with the hero's palette (its super palette when `super` and it has one);
// keys the rig lacks are left out.
void ApplyHeroPalette(eng::Skeleton& skeleton, const CharacterInformation& info, bool super);

// Puts the hero's haircut of `skin` ("normal" or "super") on `skeleton`, falling back to the
// plain skin and then to "normal" when the rig lacks one, and lays the hero's build, headgear
// and costume over it (a part the rig lacks is logged and left off). Other skins (soldier
// armour) are set as they are, without the hero's parts. False only when not even "normal"
// exists.
bool SetHeroSkin(eng::Skeleton& skeleton, const CharacterInformation& info, std::string_view skin);
