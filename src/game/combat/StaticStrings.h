// StaticStrings: the fixed tuning numbers of a fight, the animation state names, the camera-shake
// presets, the two skin names and the record paths. Nothing here changes while the game runs.
#pragma once

#include <array>
#include <string_view>

class StaticStrings {
public:
    StaticStrings() = delete;

    // Arena, match and layers. Distances are stage units, times seconds.
    static constexpr int targetFrameRate = 60;
    static constexpr float minBoundary = -29.0f;
    static constexpr float maxBoundary = 29.0f;
    static constexpr float survivalMinBoundary = -23.0f;
    static constexpr float survivalMaxBoundary = 23.0f;
    static constexpr int timePerNormalMatch = 210;
    static constexpr int timePerSurvivalGame = 180;
    static constexpr float comboTime = 3.0f;
    static constexpr int playerLayer = 9;
    static constexpr int enemyLayer = 8;
    static constexpr float xScale = 1.0f;
    static constexpr float yScale = 1.0f;
    static constexpr float xPosition = 12.0f;
    static constexpr float yPosition = -6.0f;
    static constexpr float enemySpawningPosition = 50.0f;

    // Movement and timing of a fighter.
    static constexpr float movementSpeed = 30.0f;
    static constexpr float attackMoveStep = 8.0f;
    static constexpr float limitCharacterDistance = 3.5f;
    static constexpr float pushBackMoveStep = 50.0f;
    static constexpr float pushBackDistance = 15.0f;
    static constexpr float surfMoveStep = 120.0f;
    static constexpr float surfDistance = 17.0f;
    static constexpr float surfFlashMoveStep = 250.0f;
    static constexpr float attackDelayed = 0.4f;
    static constexpr float attackFullDelayed = 0.3f;
    static constexpr float beingHitDelayed = 0.5f;
    static constexpr float kamekamehaPushBackDelay = 0.4f;

    // Mana and damage.
    static constexpr int manaGainWhenBeingHit = 3;
    static constexpr int manaGainWhenDefending = 1;
    static constexpr int numberManaIncrease = 3;
    static constexpr float manaIncreaseSpeed = 0.03f;
    static constexpr float blockDamageRemain = 0.5f;

    // Opponent behaviour.
    static constexpr float enoughDistanceToAttack = 3.5f;
    static constexpr float enoughDistanceToAttackFar = 7.0f;
    static constexpr float enoughDistanceToDefend = 3.5f;
    static constexpr float enoughManaPercentageToStop = 0.3f;
    static constexpr float escapeFromBuffManaRepeatTime = 1.5f;

    // Projectiles and skills.
    static constexpr float spiritCannonSpeed = 70.0f;
    static constexpr float spiritCannonSelfDestroyPos = 100.0f;
    static constexpr float grenadeBulletSpeed = 70.0f;
    static constexpr float grenadeBulletOffset = 1.5f;
    static constexpr float grenadeBulletUpLimit = 3.0f;
    static constexpr float grenadeBulletDownLimit = 1.5f;
    static constexpr float spiritBombOffset = 14.0f;
    static constexpr float spiritBombMaxSize = 10.0f;
    static constexpr float spiritBombSpeed = 70.0f;
    static constexpr float spiritBombIncreaseSizeAmount = 0.2f;
    static constexpr float spiritBombIncreaseSizeSpeed = 0.001f;
    static constexpr float spiritBombTargetOffset = 2.0f;
    static constexpr float superBallOffset = 3.0f;
    static constexpr float superBallSakeOffset = 4.0f;
    static constexpr float superBallSpeed = 70.0f;
    static constexpr float superBallSakeSpeed = 50.0f;
    static constexpr float thunderBulletSpeed = 70.0f;

    // Camera-shake presets of the camera's shake component.
    static constexpr std::string_view lastHitShake = "LastHit";
    static constexpr std::string_view endSkillShake = "LargeExplosion";
    static constexpr std::string_view startSkillShake = "SmallExplosion";

    // Lengths of the sound cycles (attack swings, hits, finishing hits).
    static constexpr int attackSoundSize = 3;
    static constexpr int beingHitSoundSize = 3;
    static constexpr int beingHitBackSoundSize = 2;

    // Animation states; the three arrays are indexed by the current step.
    static constexpr std::string_view idleAnimation = "Idle";
    static constexpr std::string_view moveForwardAnimation = "MoveForward";
    static constexpr std::string_view moveBackwardAnimation = "MoveBackward";
    static constexpr std::array<std::string_view, 5> attackAnimation{
        "Attack1", "Attack2", "Attack3", "Attack4", "Attack5"};
    static constexpr std::string_view defendAnimation = "Defend";
    static constexpr std::array<std::string_view, 3> beingHitAnimation{"Hit1", "Hit2", "Hit3"};
    static constexpr std::string_view pushBackAnimation = "PushBack";
    static constexpr std::array<std::string_view, 2> buffManaAnimation{"BuffMana1", "BuffMana2"};
    static constexpr std::string_view surfAnimation = "Surf";
    static constexpr std::string_view dieAnimation = "Die";
    static constexpr std::string_view superSayanAnimation = "SuperSayan";

    // Skill states; a skill record's skillName is one of these (CharacterSkill binds them to
    // slots).
    static constexpr std::string_view spiritCannonAnimation = "SpiritCannon";
    static constexpr std::string_view kamekamehaAnimation = "Kamekameha";
    static constexpr std::string_view heatdomAnimation = "Heatdom";
    static constexpr std::string_view spiritBombAnimation = "SpiritBomb";
    static constexpr std::string_view thunderBulletAnimation = "ThunderBullet";
    static constexpr std::string_view grenadeAnimation = "Grenade";
    static constexpr std::string_view specialBeamAnimation = "SpecialBeam";
    static constexpr std::string_view superBallAnimation = "SuperBall";
    static constexpr std::string_view superBallCyrasAnimation = "SuperBallCyras";
    static constexpr std::string_view spiritBombCyrasAnimation = "SpiritBombCyras";
    static constexpr std::string_view spiritBombSakeAnimation = "SpiritBombSake";
    static constexpr std::string_view flashAnimation = "Flash";
    static constexpr std::string_view greenLanternAnimation = "GreenLantern";
    static constexpr std::string_view circlePowerAnimation = "CirclePower";
    static constexpr std::string_view gomuJ4FlashAnimation = "GomuJ4Flash";
    static constexpr std::string_view kamehaAsukaAnimation = "KamehaAsuka";
    static constexpr std::string_view superBallAsukaAnimation = "SuperBallAsuka";
    static constexpr std::string_view spiritBombFizeAnimation = "SpiritBombFize";
    static constexpr std::string_view deadpoolKameha = "DeadpoolKameha";
    static constexpr std::string_view deadpoolFlashAnimation = "DeadpoolFlash";
    static constexpr std::string_view superRasenganAnimation = "SuperRasengan";
    static constexpr std::string_view spiritRasenganAnimation = "SpiritRasengan";
    static constexpr std::string_view badmanThunderAnimation = "BadmanThunder";
    static constexpr std::string_view luffyKamehaAnimation = "LuffyKameha";

    // The two skins of a hero skeleton: base form and super form.
    static constexpr std::string_view normalSkin = "normal";
    static constexpr std::string_view sayanSkin = "super";

    // Record paths (no extension). GameManager completes the open-ended ones with a hero or
    // difficulty enumerator name, or with numbers in plain decimal.
    static constexpr std::string_view playerCharacterPath = "Player/Character/";
    static constexpr std::string_view playerStatsPath = "Player/Stats/";
    static constexpr std::string_view playerStatsTutorialPath =
        "Player/Tutorial Stats/Tutorial Stats";
    static constexpr std::string_view enemyStatsStoryModePath = "Enemy/Stats/Story Mode";
    static constexpr std::string_view enemyAIStoryModePath = "Enemy/AI/Story Mode";
    static constexpr std::string_view mapPath = "/Map ";
    static constexpr std::string_view levelPath = "/Level ";
    static constexpr std::string_view enemyStatsVersusModePath = "Enemy/Stats/Versus Mode/";
    static constexpr std::string_view enemyAIVersusModePath = "Enemy/AI/Versus Mode/";
    static constexpr std::string_view enemyStatsTrainingModePath =
        "Enemy/Stats/Training Mode/Training";
    static constexpr std::string_view enemyAITrainingModePath = "Enemy/AI/Training Mode/Training";
    static constexpr std::string_view enemyStatsTutorialPath = "Enemy/Stats/Tutorial/Tutorial";
    static constexpr std::string_view enemyAITutorialPath = "Enemy/AI/Tutorial/Tutorial";
    static constexpr std::string_view enemyStatsFirstBattle =
        "Enemy/Stats/First Battle/First Battle";
    static constexpr std::string_view enemyAIFirstBattle = "Enemy/AI/First Battle/First Battle";
    static constexpr std::string_view enemySurvivalStatsPath = "Enemy/Stats/Survival Mode/Stage ";
    static constexpr std::string_view enemySurvivalAIPath = "Enemy/AI/Survival Mode/Stage ";
    static constexpr std::string_view testPath = "Enemy/Stats/Test/Test";

    // Left and right limits of the arena on x: the narrower Survival arena while the current
    // mode (GameManager::gameMode) is Survival, the normal one otherwise.
    static float GetMinBoundary();
    static float GetMaxBoundary();
    // A fresh draw from 18 to 22, both ends included, at every call: a Survival opponent walking
    // in is ready to fight once it is this close to the centre.
    static float GetEnemyReadyToFightPos();
};
