// Fighter test kit: a small fighter rig and hero record, recording fakes of the HUD and the
// sound player, a test fighter for either side and a fixture that puts two of them on a stage.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/combat/CameraController.h"
#include "game/combat/CharacterControls.h"
#include "game/combat/FightHud.h"
#include "game/combat/FighterAudio.h"
#include "game/combat/FighterTemplate.h"
#include "game/combat/StaticStrings.h"
#include "game/match/GameManager.h"
#include "platform/animation/AnimationTestRig.h"
#include "platform/camera/Camera.h"
#include "platform/camera/CameraFollow.h"
#include "platform/camera/CameraShake.h"
#include "platform/random/Random.h"
#include "platform/tween/TweenService.h"
#include "support/TestWorld.h"

namespace combat_test {

// Shared by TestHero, which names it as the skeleton to load, and the fixture's SetUp, which
// writes the rig there. The two must agree or fighters are built without a skeleton.
inline constexpr const char* kRigPath = "Skeletons/TestFighter";
inline constexpr float kSkillDuration = 0.4f;

// Every skill state with the animations its record lists: two for the energy shot (one per arm)
// and the flash skills (dash-in, strike), one for the rest.
inline std::vector<std::string> SkillAnimations(std::string_view state) {
    const std::string s(state);
    // The energy shot is handled before the count check because its two animations are numbered by
    // arm, giving the state name plus "1" and "2", not the "In" and "Strike" endings of the flash
    // skills.
    if (state == StaticStrings::spiritCannonAnimation)
        return {s + "1", s + "2"};
    if (CharacterSkill::AnimationCountOf(state) == 2)
        return {s + "In", s + "Strike"};
    return {s};
}

// root → body (y 2) → L-hand2 (x -1), R-hand2 (x 1); the right fist's bounding box is the only
// hit box, shown from 0.15 s to 0.3 s of every attack. Attacks last 0.45 s (0.3 s at their
// speed of 1.5); skill animations last 0.4 s and key the event "cast" at 0.1 s.
inline nlohmann::json FighterRig() {
    using nlohmann::json;
    json doc;
    // The "normal" body refers to this colour by name, so a hero record can recolour it. The
    // "super" body has a fixed colour instead and does not use the palette.
    doc["palette"] = {{"skin", "#e0b090"}};
    doc["bones"] = json::array({{{"name", "root"}},
                                {{"name", "body"}, {"parent", "root"}, {"y", 2}},
                                {{"name", "L-hand2"}, {"parent", "body"}, {"x", -1}},
                                {{"name", "R-hand2"}, {"parent", "body"}, {"x", 1}}});
    // The body slot starts with an attachment, but the fist slot has none, so the hit box stays
    // hidden until an attack animation keys it on.
    doc["slots"] = json::array({{{"name", "body"}, {"bone", "body"}, {"attachment", "body"}},
                                {{"name", "R-fist-hit"}, {"bone", "R-hand2"}}});
    // The bounding box sits in "default", apart from the two looks, so "normal" and "super"
    // fighters strike with the same box and neither skin has to repeat it.
    doc["skins"] = json::array({{{"name", "default"},
                                 {"attachments", json::array({{{"slot", "R-fist-hit"},
                                                               {"kind", "boundingbox"},
                                                               {"width", 1.5},
                                                               {"height", 1},
                                                               {"x", 0.75}}})}},
                                {{"name", "normal"},
                                 {"attachments", json::array({{{"slot", "body"},
                                                               {"kind", "box"},
                                                               {"width", 2},
                                                               {"height", 4},
                                                               {"palette", "skin"}}})}},
                                {{"name", "super"},
                                 {"attachments", json::array({{{"slot", "body"},
                                                               {"kind", "box"},
                                                               {"width", 2.2},
                                                               {"height", 4},
                                                               {"color", "#ffff00"}}})}}});
    json animations = json::array();
    // Appends one animation to the list. Each has a single body key at x 0, so playing it does not
    // shift the fighter's shape, and `strikes` decides whether the fist box is switched on during
    // it.
    const auto add = [&](const std::string& name, double duration,
                         std::vector<std::pair<double, std::string>> events, bool strikes) {
        json a = {
            {"name", name},
            {"duration", duration},
            {"bones", json::array({{{"bone", "body"}, {"keys", {{{"time", 0}, {"x", 0}}}}}})}};
        if (strikes) {
            // The second key's null attachment hides the box again. Without it the slot would have
            // no key that ends the strike, and tests waiting for the area to switch off would
            // fail.
            a["slots"] = json::array({{{"slot", "R-fist-hit"},
                                       {"keys",
                                        {{{"time", 0.15}, {"attachment", "R-fist-hit"}},
                                         {{"time", 0.3}, {"attachment", nullptr}}}}}});
        }
        json ev = json::array();
        for (const auto& [time, eventName] : events)
            ev.push_back({{"time", time}, {"name", eventName}});
        a["events"] = ev;
        animations.push_back(a);
    };
    add("Idle", 1.0, {}, false);
    add("MoveForward", 0.5, {}, false);
    add("MoveBackward", 0.5, {}, false);
    // Five attacks to match the five names in TestHero's attackAnim. A name listed there but not
    // added here would have no animation to play.
    for (int i = 1; i <= 5; ++i)
        add("Attack" + std::to_string(i), 0.45, {}, true);
    add("Defend", 0.2, {}, false);
    for (int i = 1; i <= 3; ++i)
        add("Hit" + std::to_string(i), 0.3, {}, false);
    add("PushBack", 0.4, {}, false);
    add("BuffMana1", 0.3, {}, false);
    add("BuffMana2", 0.6, {}, false);
    add("Surf", 0.3, {}, false);
    add("Die", 1.0, {}, false);
    // The event that changes the skills is keyed at 0.5 s, halfway through, so a test can look at
    // the fighter both before and after the change within one transformation.
    add("SuperSayan", 1.0, {{0.5, std::string(CharacterControls::kChangeSkillEvent)}}, false);
    // The states come from CharacterSkill itself, so a skill added to a slot there gets its
    // animations in this rig without a change here.
    for (int slot = 0; slot < 3; ++slot) {
        for (std::string_view state : CharacterSkill::SkillsOfSlot(slot)) {
            // Only names ending in "Strike" carry the hit box, so a flash skill's dash-in cannot
            // hit by it. The box closes at 0.3 s, inside the 0.4 s that the animation lasts.
            for (const std::string& name : SkillAnimations(state))
                add(name, kSkillDuration, {{0.1, "cast"}}, name.ends_with("Strike"));
        }
    }
    doc["animations"] = animations;
    return doc;
}

// Takes the animation names from SkillAnimations, the same function FighterRig uses, so the record
// and the rig cannot disagree about them.
inline CharacterSkill Skill(std::string_view state, int mana, bool zoom = true) {
    CharacterSkill skill;
    skill.skillAnim = SkillAnimations(state);
    skill.skillName = std::string(state);
    skill.skillMana = mana;
    skill.isZoomInWhenUse = zoom;
    return skill;
}

// A hero with a super form: energy shot 30, beam 120, circle power 190; in super form the beam
// becomes "BadmanThunder" and the third skill stays.
inline std::shared_ptr<CharacterInformation> TestHero() {
    // Each call makes a separate record and returns it non-const, so a test may alter fields
    // before spawning without touching other fighters or tests.
    auto hero = std::make_shared<CharacterInformation>();
    hero->charName = "TESTER";
    hero->haveSuperSayan = true;
    hero->characterDataAsset = kRigPath;
    hero->idleAnim = "Idle";
    hero->moveForwardAnim = "MoveForward";
    hero->moveBackwardAnim = "MoveBackward";
    hero->attackAnim = {"Attack1", "Attack2", "Attack3", "Attack4", "Attack5"};
    hero->defendAnim = "Defend";
    hero->beingHitAnim = {"Hit1", "Hit2", "Hit3"};
    hero->pushBackAnim = "PushBack";
    hero->buffManaAnim = {"BuffMana1", "BuffMana2"};
    hero->surfAnim = "Surf";
    hero->superSayanAnim = "SuperSayan";
    hero->dieAnim = "Die";
    hero->skillOneAnim = Skill(StaticStrings::spiritCannonAnimation, 30, false);
    hero->skillTwoAnim = Skill(StaticStrings::kamekamehaAnimation, 120);
    hero->skillThreeAnim = Skill(StaticStrings::circlePowerAnimation, 190);
    hero->skillTwoSayanAnim = Skill(StaticStrings::badmanThunderAnimation, 130);
    // Deliberately unlike the rig's skin colour, so a test can tell that the record's palette
    // reached the skeleton.
    hero->palette.skin = "#102030";
    return hero;
}

// The figures a test fighter gets in Awake. `health` and `mana` are the maximums: health starts
// full, but mana starts at half, so the default 200 gives 100 to spend.
struct FighterNumbers {
    int health = 1000;
    int damage = 600;
    int mana = 200;
    int critRate = -1;  // never critical, so damage is exact
    std::array<int, 3> skillDamage{50, 100, 150};
};

// Stands in for the fight's HUD. The plain fields at the top are answers that a test sets for the
// fighters to read; the members after them record what the fighters reported, for the test to
// check afterwards.
class RecordingHud : public FightHud {
public:
    bool tutorial = false;
    bool enemyAI = true;
    int stage = 1;
    int instruction = -1;

    // Names of the commands received, in order. Health and mana reports go to their own lists and
    // button updates are dropped, so counting those names here gives 0.
    std::vector<std::string> calls;
    // (isPlayer, current) of every report, in order.
    std::vector<std::pair<bool, int>> health, mana;
    // Points at the transform passed to the last CheckEndGame and does not own it, so it is good
    // only while that fighter exists. Null means that no fight end was reported.
    eng::Transform* endGameFighter = nullptr;
    bool endGameIsRight = false;
    bool newEnemyIsRight = false;

    int Count(std::string_view call) const {
        return static_cast<int>(std::count(calls.begin(), calls.end(), call));
    }
    // Picks one side's values and keeps their order: reports (true, 100), (false, 90), (true, 70)
    // give 100, 70 for the player.
    std::vector<int> ManaOf(bool isPlayer) const {
        std::vector<int> out;
        for (const auto& [side, value] : mana) {
            if (side == isPlayer)
                out.push_back(value);
        }
        return out;
    }

    bool IsTutorial() const override { return tutorial; }
    bool IsEnemyAbleToUseAI() const override { return enemyAI; }
    int CurrentSurvivalStage() const override { return stage; }
    int CurrentInstructionIndex() const override { return instruction; }
    void ContinueDecreaseTime() override { calls.push_back("ContinueDecreaseTime"); }
    void PauseDecreaseTime() override { calls.push_back("PauseDecreaseTime"); }
    void StopDecreaseTime() override { calls.push_back("StopDecreaseTime"); }
    void CheckEndGame(eng::Transform& deadFighter, bool isRight) override {
        calls.push_back("CheckEndGame");
        endGameFighter = &deadFighter;
        endGameIsRight = isRight;
    }
    void PlaySurvivalStageEndEffect() override { calls.push_back("PlaySurvivalStageEndEffect"); }
    void NewEnemyAppear(bool isRight) override {
        calls.push_back("NewEnemyAppear");
        newEnemyIsRight = isRight;
    }
    void CharacterRevive() override { calls.push_back("CharacterRevive"); }
    void InstructionComplete() override { calls.push_back("InstructionComplete"); }
    void PlayGameMusic() override { calls.push_back("PlayGameMusic"); }
    void StopGameMusic() override { calls.push_back("StopGameMusic"); }
    void SetComboText() override { calls.push_back("SetComboText"); }
    void SetCurrentHealthBar(bool isPlayer, int current, int /*max*/) override {
        health.emplace_back(isPlayer, current);
    }
    void SetCurrentManaText(bool isPlayer, int current, int /*max*/) override {
        mana.emplace_back(isPlayer, current);
    }
    // Accepted but not recorded, so a test cannot observe button updates through this class.
    void SetPlayerButtonStatus(int, int, const std::array<CharacterSkill, 3>&, int) override {}
    void StartSuperSayan() override { calls.push_back("StartSuperSayan"); }
    void DisableSuperSayanButton() override { calls.push_back("DisableSuperSayanButton"); }
};

// A sound player that logs requests instead of playing them. It is a component as well as a
// FighterAudio, so the template can add it to the fighter's object and TestFighter::Audio can find
// it there.
class RecordingAudio : public eng::Behaviour, public FighterAudio {
public:
    struct Call {
        // True for a play request, false for a stop; both kinds share one list so that their
        // relative order is kept.
        bool play;
        SoundName sound;
        bool loop;
    };
    std::vector<Call> calls;

    // Leaves out the stops but keeps repeats, so a sound requested twice appears twice and
    // CountPlayed returns 2 for it.
    std::vector<SoundName> Played() const {
        std::vector<SoundName> out;
        for (const Call& c : calls) {
            if (c.play)
                out.push_back(c.sound);
        }
        return out;
    }
    int CountPlayed(SoundName sound) const {
        const auto played = Played();
        return static_cast<int>(std::count(played.begin(), played.end(), sound));
    }
    // True if a stop was requested at any point. It does not check that the sound had been played,
    // nor whether it was started again later.
    bool Stopped(SoundName sound) const {
        return std::any_of(calls.begin(), calls.end(),
                           [&](const Call& c) { return !c.play && c.sound == sound; });
    }

    // Logged with loop false, so this call looks the same in the list as the other overload called
    // with false.
    void PlaySound(SoundName sound) override { calls.push_back({true, sound, false}); }
    void PlaySound(SoundName sound, bool loop) override { calls.push_back({true, sound, loop}); }
    void StopSound(SoundName sound) override { calls.push_back({false, sound, false}); }
};

// Defines an override that only logs "Routine:event" and does not call the base routine, so none
// of the base's own work for that skill event runs. The rig's "cast" event reaching Kamekameha is
// logged as "Kamekameha:cast".
#define COMBAT_TEST_RECORD_EVENT(Routine)                                   \
    void Routine(eng::TrackEntry&, const eng::AnimationEvent& e) override { \
        events.push_back(std::string(#Routine) + ":" + e.name);             \
    }

// Either side, with the subclass duties of the class comment and nothing of the player's or the
// opponent's own rules but the attack gate; records the skill events and the reaction shown
// after every basic hit taken.
class TestFighter : public CharacterControls {
public:
    // Only stores the arguments. Awake applies them, after the base class has done its own waking.
    TestFighter(bool isPlayer, std::shared_ptr<const CharacterInformation> hero,
                FighterNumbers numbers, std::string skin)
        : side_(isPlayer), hero_(std::move(hero)), numbers_(numbers), skin_(std::move(skin)) {}

    using CharacterControls::OnTriggerEnter2D;  // tests touch fighters with probes

    std::vector<std::string> events;
    std::vector<std::string> reactions;  // currentAnimation after each basic hit taken
    // Counts the calls and still passes them on to the base, unlike the skill events, so the
    // fighter's return to idle goes on as usual.
    int kameToIdle = 0;
    int basicHitsConnected = 0;

    // Requires a fighter that was given the recorder, as Spawn does. On one built without it,
    // GetComponent finds nothing and there is no object to refer to.
    RecordingAudio& Audio() { return *gameObject().GetComponent<RecordingAudio>(); }

    // With no opponent on the stage the distance is 0, so a fighter spawned alone can still run
    // its logic.
    float CheckCharacterDistance() override {
        const CharacterControls* o = Opponent();
        return o ? CalculateCharacterDistance(o->transform()) : 0;
    }
    // Reads the opponent's flag, not this fighter's own: it asks whether the other side is being
    // pushed back by the beam.
    bool CheckIsKamePushBack() override {
        const CharacterControls* o = Opponent();
        return o && o->isKamePushBack;
    }
    void CharacterMove() override {
        if (isAbleToMove)
            CharacterControls::CharacterMove();
    }
    // The gate sits here, so a test that calls CharacterAttack while isAbleToAttack is false sees
    // nothing happen, just as CharacterMove does nothing while isAbleToMove is false.
    void CharacterAttack() override {
        if (isAbleToAttack)
            CharacterControls::CharacterAttack();
    }
    void PlayCharacterDeadSound() override {
        PlaySound(IsPlayer() ? SoundName::PlayerDead : SoundName::EnemyDead);
    }
    // The HUD is looked up on every report and may be absent, as it is during the fixture's
    // teardown; the report is then skipped.
    void SetManaBar() override {
        if (FightHud* hud = FightHud::Current())
            hud->SetCurrentManaText(IsPlayer(), currentCharacterMana, characterMana);
    }
    void SetHealthBar() override {
        if (FightHud* hud = FightHud::Current())
            hud->SetCurrentHealthBar(IsPlayer(), currentCharacterHealth, characterHealth);
    }
    void FromKamekamehaToIdle() override {
        ++kameToIdle;
        CharacterControls::FromKamekamehaToIdle();
    }

    COMBAT_TEST_RECORD_EVENT(SpiritCanon)
    COMBAT_TEST_RECORD_EVENT(Kamekameha)
    COMBAT_TEST_RECORD_EVENT(SpecialBeam)
    COMBAT_TEST_RECORD_EVENT(LuffyKameha)
    COMBAT_TEST_RECORD_EVENT(ThunderBullet)
    COMBAT_TEST_RECORD_EVENT(Grenade)
    COMBAT_TEST_RECORD_EVENT(SuperBall)
    COMBAT_TEST_RECORD_EVENT(SuperRasengan)
    COMBAT_TEST_RECORD_EVENT(SuperBallAsuka)
    COMBAT_TEST_RECORD_EVENT(SuperBallCyras)
    COMBAT_TEST_RECORD_EVENT(SpiritBomb)
    COMBAT_TEST_RECORD_EVENT(SpiritBombCyras)
    COMBAT_TEST_RECORD_EVENT(SpiritRasengan)
    COMBAT_TEST_RECORD_EVENT(SpiritBombFize)
    COMBAT_TEST_RECORD_EVENT(SpiritBombSake)
    COMBAT_TEST_RECORD_EVENT(CirclePower)
    COMBAT_TEST_RECORD_EVENT(FlashMove)
    COMBAT_TEST_RECORD_EVENT(FlashAttack)
    COMBAT_TEST_RECORD_EVENT(GomuJ4FlashAttack)

protected:
    // The order matters: the base wakes first, then the side is set, then the record and skin. The
    // numbers are written after both initialisers so that nothing set there replaces them, and
    // InitAttackPerhit runs once the damage is in place.
    void Awake() override {
        CharacterControls::Awake();
        InitializeCharacter(side_);
        AnimationInitialize(hero_, skin_);
        characterHealth = currentCharacterHealth = numbers_.health;
        characterMana = numbers_.mana;
        currentCharacterMana = numbers_.mana / 2;
        characterDamage = numbers_.damage;
        characterCritRate = numbers_.critRate;
        skillDamage = numbers_.skillDamage;
        InitAttackPerhit();
    }
    void Update() override {
        CharacterControls::Update();
        // Turns to face the opponent each frame, but stops once that opponent is dead or gone,
        // leaving the fighter facing the way it last looked.
        if (const CharacterControls* o = Opponent(); o && !o->IsDead())
            LookAtTheOpposite(o->transform());
    }
    void OnBasicHitConnected() override { ++basicHitsConnected; }
    void OnBasicHitTaken() override { reactions.push_back(currentAnimation); }

private:
    bool side_;
    // Held as shared and const, so several fighters can use one record and none of them can change
    // it.
    std::shared_ptr<const CharacterInformation> hero_;
    FighterNumbers numbers_;
    std::string skin_;
};

#undef COMBAT_TEST_RECORD_EVENT

// A stage with a fight camera, the recording HUD and (on demand) the two fighters, in Versus
// unless a test picks another mode.
class FighterFixture : public ::testing::Test {
protected:
    // Declared before the world so that it is destroyed after it, which keeps the written files in
    // place for as long as the world may read them.
    eng::test::ScratchAssets assets;
    std::unique_ptr<TestWorld> tw;
    RecordingHud hud;
    // Owned by the world and set again by each SetUp, so a copy of this pointer must not be kept
    // across ResetStage.
    CameraController* camera = nullptr;

    void SetUp() override {
        GameManager::ResetForTests();
        // Set after the reset, so that the reset cannot undo it. A test that needs another mode
        // changes it in its body, before spawning fighters.
        GameManager::gameMode = GamePlayMode::Versus;
        // Needed because ResetStage runs SetUp again on the same fixture: without a new recorder,
        // the calls and settings of the previous row would carry over.
        hud = RecordingHud();
        assets.Write(kRigPath, FighterRig().dump());
        tw = std::make_unique<TestWorld>(12345, assets.Root());
        eng::Tweens(tw->World());
        // The HUD is in place before any fighter can be spawned, so reports made while one wakes
        // are recorded too.
        FightHud::Set(&hud);
        eng::GameObject& cam = tw->World().CreateGameObject("Main Camera");
        cam.AddComponent<eng::Camera>();
        cam.AddComponent<eng::CameraFollow>();
        cam.AddComponent<eng::CameraShake>();
        camera = &cam.AddComponent<CameraController>();
    }
    void TearDown() override {
        // The HUD is withdrawn before the world goes, so fighters being destroyed find no HUD and
        // cannot write to the recorder.
        FightHud::Set(nullptr);
        tw.reset();
        GameManager::ResetForTests();
    }

    eng::World& World() { return tw->World(); }
    // A fresh stage, for tables whose rows each need one.
    void ResetStage() {
        // Ends the world and everything in it: fighters, probes and pointers from before this call
        // are no longer valid, and the mode is Versus again.
        TearDown();
        SetUp();
    }

    // The default hero is evaluated on each call, so fighters spawned without one do not share a
    // record. The reference returned stays good until the stage is torn down.
    TestFighter& Spawn(bool isPlayer, FighterNumbers numbers = {},
                       std::shared_ptr<const CharacterInformation> hero = TestHero(),
                       std::string skin = "normal") {
        FighterTemplate options;
        options.isPlayer = isPlayer;
        // Names the only hit-box slot of the rig, so each fighter gets one attack area, and the
        // basic attacks all strike through it.
        options.attackSlots = {"R-fist-hit"};
        options.addAudio = [](eng::GameObject& go) { go.AddComponent<RecordingAudio>(); };
        TestFighter* made = nullptr;
        // Building happens inside the callback, which also fills `made`. Instantiate must have run
        // it by the time it returns, since the pointer is dereferenced straight after.
        World().Instantiate(
            [&](eng::GameObject& go) {
                made = &BuildFighter<TestFighter>(go, options, isPlayer, hero, numbers, skin);
            },
            isPlayer ? "Player" : "Enemy");
        return *made;
    }

    // Both fighters, woken and past their first frame.
    std::pair<TestFighter*, TestFighter*> SpawnBoth(FighterNumbers player = {},
                                                    FighterNumbers enemy = {}) {
        // Both are spawned before the first frame is stepped, so each already has its opponent
        // when that frame runs.
        TestFighter& p = Spawn(true, player);
        TestFighter& e = Spawn(false, enemy);
        tw->StepFrames(1);
        return {&p, &e};
    }

    // Moves the fighter sideways only; height and depth are kept so that it stays where it stood
    // on the stage.
    static void PlaceAt(CharacterControls& fighter, float x) {
        const eng::Vector3 at = fighter.transform().Position();
        fighter.transform().SetPosition({x, at.y, at.z});
    }
    static float X(const CharacterControls& fighter) { return fighter.transform().Position().x; }

    // Steps frames until `done` or `seconds` have passed; true when it came true.
    bool StepUntil(const std::function<bool()>& done, double seconds = 5) {
        // The division is cut to whole frames and one is added, so the time is not undershot: with
        // a step of 0.125 s, 1 s gives 8 + 1 = 9 frames. The condition is tested before each step,
        // so one that already holds costs no frame, and once more after the last.
        const int frames = static_cast<int>(seconds / TestWorld::kStep) + 1;
        for (int i = 0; i < frames; ++i) {
            if (done())
                return true;
            tw->StepFrames(1);
        }
        return done();
    }

    // A trigger of `tag` on `layer`, somewhere off the stage, to touch fighters with.
    eng::BoxCollider2D& Probe(std::string_view tag, int layer) {
        // Each call makes a new object. Placing it at height 500 keeps it away from the fighters,
        // so it touches one only when a test passes it to OnTriggerEnter2D.
        eng::GameObject& go = World().CreateGameObject(std::string("probe ") + std::string(tag));
        go.tag = std::string(tag);
        go.layer = layer;
        go.transform().localPosition = {0, 500, 0};
        return go.AddComponent<eng::BoxCollider2D>();
    }
};

// A stream position whose next Range(0, 100) is r, for every r in 0..99.
inline const std::array<std::uint64_t, 100>& StatesForDraws() {
    // Built once, on the first call, and kept for the rest of the run, because the search is too
    // long to repeat for every forced draw.
    static const std::array<std::uint64_t, 100> table = [] {
        std::array<std::uint64_t, 100> states{};
        std::array<bool, 100> found{};
        int missing = 100;
        // A fixed seed makes the search find the same states in every run. With even draws it
        // takes about 520 steps on average to meet all 100 values.
        eng::RandomGenerator walk(7);
        while (missing > 0) {
            const std::uint64_t state = walk.State();
            // The draw is tried on a second generator set to the same state. Drawing from `walk`
            // itself would move it on, and the saved state has to be the one just before the draw.
            eng::RandomGenerator probe;
            probe.SetState(state);
            const int r = probe.Range(0, 100);
            // Only the first state found for a value is kept, and only new values lower the count:
            // draws of 42, 7 and 42 leave 98 missing, not 97.
            if (!found[static_cast<std::size_t>(r)]) {
                found[static_cast<std::size_t>(r)] = true;
                states[static_cast<std::size_t>(r)] = state;
                --missing;
            }
            walk.NextU32();
        }
        return states;
    }();
    return table;
}

// Needs r in 0..99, as it is used directly as an index. It sets the shared random stream, so it
// must come right before the code under test: only the next draw is forced, and it yields r only
// if it is a Range(0, 100).
inline void ForceNextDraw(int r) {
    eng::Random::SetState(StatesForDraws()[static_cast<std::size_t>(r)]);
}

}  // namespace combat_test
