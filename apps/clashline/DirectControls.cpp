/*
 * Forwards button presses and releases to one fighter's PlayerControls through the MatchControls
 * interface. The fighter is looked up again on each event, so input arriving when there is none is
 * dropped.
 */
#include "DirectControls.h"

#include "game/combat/PlayerControls.h"

DirectControls::DirectControls(PlayerControls& player) : player_(&player) {
    // First come, first served: if other controls are current, this object stays unregistered and
    // Registered() returns false.
    if (!MatchControls::Current())
        MatchControls::Set(this);
}

DirectControls::~DirectControls() = default;  // the base clears the registration

void DirectControls::ButtonDown(ControlButton button) {
    PlayerControls* p = player_.Get();
    if (!p)
        return;
    switch (button) {
        case ControlButton::Attack:
            p->PlayerAttackButton();
            break;
        case ControlButton::Defend:
            p->PlayerStartDefend();
            break;
        case ControlButton::BuffMana:
            p->PlayerStartBuffMana();
            break;
        case ControlButton::Surf:
            p->PlayerSurfButton();
            break;
        // Buttons count from 1 but the skill argument from 0, so Skill3 passes 2.
        case ControlButton::Skill1:
            p->PlayerUseSkillButton(0);
            break;
        case ControlButton::Skill2:
            p->PlayerUseSkillButton(1);
            break;
        case ControlButton::Skill3:
            p->PlayerUseSkillButton(2);
            break;
        case ControlButton::SuperSayan:
            p->PlayerSuperSayan();
            break;
        case ControlButton::Pause:
            break;  // pausing belongs to the match flow
    }
}

void DirectControls::ButtonUp(ControlButton button) {
    PlayerControls* p = player_.Get();
    if (!p)
        return;
    // Defend and BuffMana last while held, so release cancels what the press started; the other
    // buttons act on the press alone.
    if (button == ControlButton::Defend)
        p->PlayerCancelDefend();
    else if (button == ControlButton::BuffMana)
        p->PlayerCancelBuffMana();
}
