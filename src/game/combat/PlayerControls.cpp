/*
 * Turns button presses and the walking axis into fighter actions, on top of the shared behaviour
 * in CharacterControls. Button handlers put the press on the match tape and then call the
 * Character... overrides, which apply the gates, deal with the opponent, camera and HUD, and hand
 * over to the base class or StartSkillUse. Surf, defend and mana charging are gated in the
 * handlers instead. Awake must load the stats before the mode boosts, which are fractions of them.
 * The opponent and HUD are looked up on each use and may be absent.
 */
#include "game/combat/PlayerControls.h"

#include "game/combat/CameraController.h"
#include "game/combat/EnemyControls.h"
#include "game/combat/FightHud.h"
#include "game/combat/StoryLevelBoost.h"
#include "game/combat/projectiles/SpiritBomb.h"
#include "game/match/GameManager.h"
#include "game/match/MatchTape.h"
#include "platform/input/InputAxes.h"
#include "platform/log/Log.h"

namespace {

bool IsMode(GamePlayMode mode) {
    return GameManager::gameMode == mode;
}

}  // namespace

// --- set-up ---

void PlayerControls::Awake() {
    CharacterControls::Awake();
    InitializeCharacter(true);
    AnimationInitialize(GameManager::playerCharacter, "normal");
    if (GameManager::playerStats) {
        StatInitialize(*GameManager::playerStats);
    } else {
        eng::Log::Error("PlayerControls on '{}': no player stats", gameObject().name);
    }
    // Must come after StatInitialize: the boosts multiply the health and damage set there, and a
    // mana boost copies the maximum set there.
    SpecialStatInitialize();
}

void PlayerControls::Start() {
    CharacterControls::Start();
    if (!isAbleToSuperSayan) {
        if (FightHud* hud = Hud())
            hud->DisableSuperSayanButton();
    }
}

void PlayerControls::Update() {
    CharacterControls::Update();
    // The fighter stops turning once the opponent is dead, and keeps its last facing.
    if (const CharacterControls* o = Opponent(); o && !o->isDead)
        LookAtTheOpposite(o->transform());
}

void PlayerControls::StatInitialize(const PlayerStats& stats) {
    characterHealth = currentCharacterHealth = stats.normalHealth;
    characterMana = stats.normalMana;
    currentCharacterMana = stats.normalMana / 2;
    characterDamage = stats.normalAttackDamage;
    characterCritRate = stats.normalCritRate;
    skillDamage = stats.normalSkillDamage;
    // Comes after characterDamage is set, because the combo split is worked out from it.
    InitAttackPerhit();
}

void PlayerControls::SpecialStatInitialize() {
    switch (GameManager::gameMode) {
        case GamePlayMode::Story: {
            StoryLevelBoost* story = StoryLevelBoost::Current();
            if (!story || !story->IsCurrentLevelBoosted()) {
                // Zero fractions leave the maxima as they are, but the call still sets current
                // health to the maximum and redoes the combo split.
                Boost(0, 0, false);
                return;
            }
            // The boost kind cycles with the level index: 0 raises health, 1 raises attack, 2
            // fills mana. The extra +3 and second % keep a negative index in range: -1 % 3 is -1,
            // which becomes 2.
            const int kind = ((story->CurrentLevelIndex() % 3) + 3) % 3;
            if (kind == 0) {
                Boost(GameManager::boostFraction, 0, false);
            } else if (kind == 1) {
                Boost(0, GameManager::boostFraction, false);
            } else {
                Boost(0, 0, true);
            }
            // Cleared only once it has been applied, so one story boost serves one fight.
            story->ClearCurrentLevelBoost();
            return;
        }
        case GamePlayMode::Survival:
        case GamePlayMode::Versus: {
            const GameManager::ModeBoosts boosts = GameManager::TakeBoosts(GameManager::gameMode);
            Boost(boosts.health, boosts.attack, boosts.fullMana);
            return;
        }
        default:
            return;
    }
}

// With health 1000 and a fraction of 0.25, maximum and current health both become 1250. The combo
// split is redone because attack damage may have changed. The mana boost fills current mana
// without raising the maximum.
void PlayerControls::Boost(float healthBoost, float attackBoost, bool manaBoost) {
    characterHealth += static_cast<int>(static_cast<float>(characterHealth) * healthBoost);
    currentCharacterHealth = characterHealth;
    characterDamage += static_cast<int>(static_cast<float>(characterDamage) * attackBoost);
    InitAttackPerhit();
    if (manaBoost)
        currentCharacterMana = characterMana;
}

// --- helpers ---

bool PlayerControls::BothAlive() const {
    const CharacterControls* o = Opponent();
    return !isDead && o && !o->isDead;
}

EnemyControls* PlayerControls::Enemy() const {
    // Gives null both when there is no opponent and when the opponent is another kind of fighter,
    // so callers need only one check.
    return dynamic_cast<EnemyControls*>(Opponent());
}

bool PlayerControls::AtTutorialStep(int index) const {
    const FightHud* hud = Hud();
    return hud && hud->CurrentInstructionIndex() == index && !hud->IsTutorial();
}

// --- buttons ---

void PlayerControls::Record(ReplayEvent event) {
    if (MatchTape* tape = MatchTape::Find(GetWorld()))
        tape->Command(event);
}

void PlayerControls::PlayerAttackButton() {
    // Recorded ahead of the gates in CharacterAttack, so a refused press is on the tape too.
    Record(ReplayEvent::Attack);
    CharacterAttack();
}

void PlayerControls::PlayerUseSkillButton(int index) {
    // Relies on the three skill events being consecutive enumerators: index 2 records Skill1 + 2.
    // Any other index is not recorded but still goes to CharacterUseSkill, which refuses it.
    if (index >= 0 && index < 3)
        Record(static_cast<ReplayEvent>(static_cast<int>(ReplayEvent::Skill1) + index));
    CharacterUseSkill(index);
}

void PlayerControls::PlayerSurfButton() {
    Record(ReplayEvent::Surf);
    // These checks belong to the button alone: CharacterSurf does not repeat them, so a direct
    // call to it skips the mana test.
    if (BothAlive() && isAbleToSurf && currentCharacterMana >= manaToSurf)
        CharacterSurf();
}

void PlayerControls::PlayerSuperSayan() {
    Record(ReplayEvent::Transform);
    CharacterSuperSayan();
}

void PlayerControls::PlayerStartDefend() {
    Record(ReplayEvent::DefendDown);
    if (BothAlive() && isAbleToDefense)
        CharacterDefend();
}

void PlayerControls::PlayerCancelDefend() {
    Record(ReplayEvent::DefendUp);
    if (BothAlive() && isAbleToDefense)
        ResetToIdleAnimation();
}

void PlayerControls::PlayerStartBuffMana() {
    Record(ReplayEvent::ChargeDown);
    if (BothAlive() && isAbleToBuffMana && currentCharacterMana < characterMana)
        CharacterBuffMana();
}

void PlayerControls::PlayerCancelBuffMana() {
    Record(ReplayEvent::ChargeUp);
    if (BothAlive() && isAbleToBuffMana && currentCharacterMana < characterMana)
        ResetToIdleAnimation();
}

// --- the gated actions ---

void PlayerControls::CharacterMove() {
    if (!isAbleToMove)
        return;
    // In Survival the player may keep walking after the opponent dies; in the other modes a dead
    // opponent ends walking.
    if (const CharacterControls* o = Opponent(); o && o->isDead && !IsMode(GamePlayMode::Survival))
        return;
    movementState = eng::Axes(GetWorld()).GetAxis(kHorizontalAxis);
    // The walk uses the value the tape hands back, not the raw axis, so the tape has the last word
    // on movement.
    if (MatchTape* tape = MatchTape::Find(GetWorld()))
        movementState = tape->Axis(movementState);
    CharacterControls::CharacterMove();
}

void PlayerControls::CharacterAttack() {
    if (isFrozen || !BothAlive() || !isAbleToAttack)
        return;
    // Drops a pending return to idle, which could otherwise cut into the new attack.
    CancelInvoke(kResetToIdleTimer);
    // The opponent is told to defend before the base class starts the first attack.
    if (isFirstAtack) {
        if (EnemyControls* enemy = Enemy())
            enemy->EnemyDefend(true);
    }
    CharacterControls::CharacterAttack();
}

void PlayerControls::CharacterSurf() {
    if (AtTutorialStep(2)) {
        if (FightHud* hud = Hud())
            hud->InstructionComplete();
    }
    CharacterControls::CharacterSurf();
}

void PlayerControls::CharacterUseSkill(int index) {
    if (isFrozen || !BothAlive() || !isAbleToUseSkill)
        return;
    // Has to come before the mana check, which indexes `skills` and would read out of bounds for a
    // bad index. An empty skill name marks a slot with nothing to use.
    if (index < 0 || index >= static_cast<int>(skills.size()) ||
        skills[static_cast<std::size_t>(index)].skillName.empty()) {
        StartSkillUse(index);  // logs the refusal
        return;
    }
    const CharacterSkill& skill = skills[static_cast<std::size_t>(index)];
    if (currentCharacterMana < skill.skillMana) {
        PlaySound(SoundName::NotEnoughMana);
        return;
    }
    const bool zoom = skill.isZoomInWhenUse;
    StartSkillUse(index);
    // Skill 0 leaves the opponent free to defend. The others start the skill camera and disable
    // the opponent instead.
    if (index == 0) {
        if (EnemyControls* enemy = Enemy())
            enemy->EnemyDefend(false);
        return;
    }
    if (CameraController* camera = FightCamera())
        camera->StartCameraSkill(transform(), zoom);
    if (CharacterControls* o = Opponent())
        DisableOpponent(*o);
}

void PlayerControls::CharacterSuperSayan() {
    if (isFrozen || !BothAlive() || !isAbleToSuperSayan || !isReadyToSuperSayan)
        return;
    // Mana must be exactly full, as the transformation spends all of it.
    if (currentCharacterMana != characterMana) {
        PlaySound(SoundName::NotEnoughMana);
        return;
    }
    if (FightHud* hud = Hud())
        hud->DisableSuperSayanButton();
    currentCharacterMana = 0;
    SetManaBar();
    if (CameraController* camera = FightCamera())
        camera->StartCameraSkill(transform(), true);
    if (CharacterControls* o = Opponent())
        DisableOpponent(*o);
    CharacterControls::CharacterSuperSayan();
}

// --- overrides ---

float PlayerControls::CheckCharacterDistance() {
    const CharacterControls* o = Opponent();
    return o ? CalculateCharacterDistance(o->transform()) : 0;
}

// The base class returns this fighter to idle first; then an opponent still defending is released
// from its guard.
void PlayerControls::FromKamekamehaToIdle() {
    CharacterControls::FromKamekamehaToIdle();
    if (EnemyControls* enemy = Enemy(); enemy && enemy->isDefending)
        enemy->DefendToIdle();
}

void PlayerControls::CharacterBackFromFreeze() {
    CharacterControls* o = Opponent();
    if (!o)
        return;
    // The opponent leaves its freeze before its state is set to Idle, and only then is it asked to
    // defend.
    o->FromFreezeToIdle();
    if (EnemyControls* enemy = Enemy()) {
        enemy->currentEnemyState = EnemyState::Idle;
        enemy->EnemySkillDefend();
    }
}

void PlayerControls::CharacterBackFromCirclePower() {
    CharacterBackFromFreeze();
}

// The opponent is released and the tutorial step reported before the base class makes the change.
void PlayerControls::ChangeSuperSayan() {
    if (EnemyControls* enemy = Enemy())
        enemy->BackFromFreezeAfterSayan();
    if (AtTutorialStep(4)) {
        if (FightHud* hud = Hud())
            hud->InstructionComplete();
    }
    CharacterControls::ChangeSuperSayan();
}

void PlayerControls::DisableEnemyDefend() {
    if (EnemyControls* enemy = Enemy(); enemy && enemy->currentEnemyState == EnemyState::Defend)
        enemy->DefendToIdle();
}

// Once the opponent is dead the player's own death is no longer checked, so the first death
// stands.
void PlayerControls::CheckDie() {
    if (const CharacterControls* o = Opponent(); o && o->isDead)
        return;
    CharacterControls::CheckDie();
}

void PlayerControls::DieSurvival() {
    PlayEndGame();
}

bool PlayerControls::CheckIsKamePushBack() {
    const CharacterControls* o = Opponent();
    return o && o->isKamePushBack;
}

void PlayerControls::SetManaBar() {
    FightHud* hud = Hud();
    if (!hud)
        return;
    hud->SetCurrentManaText(true, currentCharacterMana, characterMana);
    // The buttons are refreshed along with the text because their status depends on current mana,
    // so code that changes mana should call this afterwards.
    hud->SetPlayerButtonStatus(currentCharacterMana, manaToSurf, skills, characterMana);
}

void PlayerControls::SetHealthBar() {
    if (FightHud* hud = Hud())
        hud->SetCurrentHealthBar(true, currentCharacterHealth, characterHealth);
}

void PlayerControls::PlayCharacterDeadSound() {
    PlaySound(SoundName::PlayerDead);
}

void PlayerControls::OnBasicHitBlocked() {
    // A blocked hit is what completes tutorial step 3; at other times it has no effect here.
    if (!AtTutorialStep(3))
        return;
    ResetToIdleAnimation();
    if (FightHud* hud = Hud())
        hud->InstructionComplete();
}

// --- revive and the tutorial ---

void PlayerControls::Revive() {
    // Cleared first, because BothAlive refuses actions while it is set. With a maximum of 1000,
    // health comes back at 500.
    isDead = false;
    currentCharacterHealth = characterHealth / 2;
    SetHealthBar();
    isKamePushBack = true;
    StartRoutine(ReviveRoutine());
    if (CameraController* camera = FightCamera())
        camera->StopCameraSkill();
    if (FightHud* hud = Hud()) {
        hud->CharacterRevive();
        hud->PlayGameMusic();
    }
    if (EnemyControls* enemy = Enemy())
        enemy->PushBackRevive();
}

eng::Routine PlayerControls::ReviveRoutine() {
    SetCharacterState("Idle");
    PlayParticle(Particle::Revive);
    // Holds the idle pose and aura for kReviveDuration before the normal idle reset; Revive itself
    // does not wait for this.
    co_await eng::Seconds(kReviveDuration);
    ResetToIdleAnimation();
}

void PlayerControls::StartSayanTutorial() {
    isAbleToMove = false;
    currentCharacterMana = characterMana;
    SetManaBar();
}

void PlayerControls::SetFlashSurfPosition() {
    if (const CharacterControls* opponent = Opponent())
        SetFlashSurfPosition(*opponent);
}

void PlayerControls::SpiritBombShoot(eng::GameObject& bomb) {
    // Aimed at the opponent.
    if (auto* script = bomb.GetComponent<::SpiritBomb>())
        script->isEnemy = true;
    CharacterControls::SpiritBombShoot(bomb);
}
