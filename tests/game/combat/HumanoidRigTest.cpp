#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/combat/CharacterInformation.h"
#include "game/combat/CharacterSkill.h"
#include "game/combat/EnemyStats.h"
#include "game/combat/Hero.h"
#include "game/combat/StaticStrings.h"
#include "game/match/GameManager.h"
#include "platform/animation/Animation.h"
#include "platform/animation/Skeleton.h"
#include "platform/log/Log.h"
#include "platform/resources/Resources.h"
#include "support/TestWorld.h"

namespace {

using S = StaticStrings;
using Names = std::vector<std::string_view>;

constexpr std::string_view kRigPath = "Skeletons/Humanoid";
constexpr float kFrame = 1.0f / 60;
// The combo and the energy shot play at 1.5×; the flash strike at 1.
constexpr float kComboSpeed = 1.5f;
// The keys a hero's palette sets (HeroPalette's fields).
constexpr std::array<std::string_view, 7> kPaletteKeys{"skin",   "hair", "cloth1", "cloth2",
                                                       "accent", "top",  "gear"};

// The fighter template tags these slots' areas "Attack"; the hurt box receives them.
bool IsAttackSlot(std::string_view slot) {
    return slot.ends_with("-hit");
}
constexpr std::string_view kHurtSlot = "hurtbox";

bool IsFlash(std::string_view skill) {
    return skill == S::flashAnimation || skill == S::deadpoolFlashAnimation;
}

// The skills of both forms; a replacement the record leaves empty is skipped.
std::vector<const CharacterSkill*> SkillsOf(const CharacterInformation& c) {
    std::vector<const CharacterSkill*> out;
    for (const CharacterSkill* s : {&c.skillOneAnim, &c.skillTwoAnim, &c.skillThreeAnim,
                                    &c.skillTwoSayanAnim, &c.skillThreeSayanAnim}) {
        if (!s->IsEmpty())
            out.push_back(s);
    }
    return out;
}

// Every animation a hero record names, with the field naming it.
std::vector<std::pair<std::string, std::string>> AnimationsOf(const CharacterInformation& c) {
    std::vector<std::pair<std::string, std::string>> out = {
        {"idleAnim", c.idleAnim},
        {"moveForwardAnim", c.moveForwardAnim},
        {"moveBackwardAnim", c.moveBackwardAnim},
        {"defendAnim", c.defendAnim},
        {"pushBackAnim", c.pushBackAnim},
        {"surfAnim", c.surfAnim},
        {"dieAnim", c.dieAnim}};
    if (c.haveSuperSayan)
        out.emplace_back("superSayanAnim", c.superSayanAnim);
    for (const std::string& n : c.attackAnim)
        out.emplace_back("attackAnim", n);
    for (const std::string& n : c.beingHitAnim)
        out.emplace_back("beingHitAnim", n);
    for (const std::string& n : c.buffManaAnim)
        out.emplace_back("buffManaAnim", n);
    for (const CharacterSkill* s : SkillsOf(c)) {
        for (const std::string& n : s->skillAnim)
            out.emplace_back(s->skillName, n);
    }
    return out;
}

// Records what touches the object it sits on.
class Touches : public eng::Behaviour {
public:
    std::vector<std::string> names;

protected:
    void OnTriggerEnter2D(eng::Collider2D& other) override {
        names.push_back(other.gameObject().name);
    }
};

enum class Strike { Combo, Flash };

// Two fighters on the stage as the fighter template sets them up: the attacker facing right
// with hit areas on its fists and feet, the defender `gap` away facing it with its hurt box,
// which records what touches it. Both idle.
struct Bout {
    TestWorld tw;
    eng::SkeletonAnimation* attacker = nullptr;
    std::vector<eng::SkeletonHitArea*> areas;  // in `slots` order
    Touches* touches = nullptr;

    Bout(const std::shared_ptr<const eng::SkeletonData>& rig, float gap,
         const std::vector<std::string>& slots) {
        attacker = &Fighter(rig, "attacker", 0, 1);
        for (const std::string& slot : slots)
            areas.push_back(&Area(rig, *attacker, slot));
        eng::SkeletonAnimation& defender = Fighter(rig, "defender", gap, -1);
        touches = &Area(rig, defender, std::string(kHurtSlot)).gameObject().AddComponent<Touches>();
        tw.StepFrames(2);
    }

    eng::SkeletonAnimation& Fighter(const std::shared_ptr<const eng::SkeletonData>& rig,
                                    const char* name, float x, float facing) {
        eng::GameObject& go = tw.World().CreateGameObject(name);
        go.transform().localPosition = {x, S::yPosition, 0};
        go.transform().localScale = {facing, 1, 1};
        auto& anim = go.AddComponent<eng::SkeletonAnimation>();
        anim.SetSkeletonData(rig);
        EXPECT_TRUE(anim.Initialize(false));
        EXPECT_TRUE(anim.GetSkeleton()->SetSkin(S::normalSkin));
        anim.GetSkeleton()->SetSlotsToSetupPose();
        anim.SpawnBoneFollowers();
        anim.State().SetAnimation(0, S::idleAnimation, true);
        return anim;
    }

    // On the follower of the slot's bone, as the template puts it.
    static eng::SkeletonHitArea& Area(const std::shared_ptr<const eng::SkeletonData>& rig,
                                      eng::SkeletonAnimation& anim, const std::string& slot) {
        const int bone = rig->Slots()[rig->SlotIndex(slot)].bone;
        eng::Transform* follower = anim.transform().Find(rig->Bones()[bone].name);
        EXPECT_NE(follower, nullptr) << slot;
        auto& area = follower->gameObject().AddComponent<eng::SkeletonHitArea>();
        area.slotName = slot;
        return area;
    }
};

// Every hero record, every opponent record and the skeleton they all name, loaded once.
class HumanoidRigTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        resources_ = std::make_unique<eng::Resources>(CLASHLINE_ASSET_DIR);
        eng::LogCapture log;
        rig_ = resources_->Load<eng::SkeletonData>(kRigPath);
        for (Hero hero : AllHeroes()) {
            heroes_.emplace_back(hero, resources_->Load<CharacterInformation>(
                                           GameManager::PlayerCharacterPath(hero)));
        }
        const std::filesystem::path root = std::filesystem::path(CLASHLINE_ASSET_DIR);
        for (const auto& file :
             std::filesystem::recursive_directory_iterator(root / "Enemy" / "Stats")) {
            if (file.path().extension() != ".json")
                continue;
            const std::string path =
                std::filesystem::relative(file.path(), root).replace_extension().generic_string();
            opponents_.emplace_back(path, EnemyStats::Load(*resources_, path));
        }
        for (const eng::LogEntry& e : log.Entries())
            loadErrors_ += e.message + "\n";
    }
    static void TearDownTestSuite() {
        heroes_.clear();
        opponents_.clear();
        rig_.reset();
        resources_.reset();
    }

    // The strikes: every hero's combo hits and the strikes of the flash skills.
    static std::map<std::string, Strike> Strikes() {
        std::map<std::string, Strike> out;
        for (const auto& [hero, info] : heroes_) {
            if (!info)
                continue;  // reported by the loading test
            for (const std::string& a : info->attackAnim)
                out[a] = Strike::Combo;
            for (const CharacterSkill* s : SkillsOf(*info)) {
                if (IsFlash(s->skillName))
                    out[s->skillAnim[1]] = Strike::Flash;
            }
        }
        return out;
    }

    static inline std::unique_ptr<eng::Resources> resources_;
    static inline std::shared_ptr<const eng::SkeletonData> rig_;
    static inline std::vector<std::pair<Hero, std::shared_ptr<const CharacterInformation>>> heroes_;
    static inline std::vector<std::pair<std::string, std::shared_ptr<const EnemyStats>>> opponents_;
    static inline std::string loadErrors_;
};

TEST_F(HumanoidRigTest, EveryRecordNamesTheRigAndEveryAnimationItNamesExists) {
    ASSERT_EQ(loadErrors_, "");
    ASSERT_NE(rig_, nullptr);
    for (const auto& [hero, info] : heroes_) {
        SCOPED_TRACE(std::string(ToString(hero)));
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->characterDataAsset, kRigPath);
        for (const auto& [field, name] : AnimationsOf(*info))
            EXPECT_NE(rig_->FindAnimation(name), nullptr) << field << " names '" << name << "'";
    }
}

// Opponents wear the soldier skins; heroes change to "super" when they transform, each in its own
// haircut, build and worn parts. A missing skin would leave only the default skin's bare body
// showing, or silently drop a hat or a cape.
TEST_F(HumanoidRigTest, EverySkinTheRecordsUseExists) {
    ASSERT_TRUE(rig_);
    std::set<std::string> used{std::string(S::normalSkin)};
    for (const auto& [hero, info] : heroes_) {
        ASSERT_TRUE(info);
        if (info->haveSuperSayan)
            used.insert(std::string(S::sayanSkin));
        // A misspelt haircut would silently fall back to the spiky one.
        if (!info->hairCut.empty()) {
            used.insert("normal-" + info->hairCut);
            if (info->haveSuperSayan)
                used.insert("super-" + info->hairCut);
        }
        if (!info->build.empty())
            used.insert("build-" + info->build);
        if (!info->headgear.empty())
            used.insert("gear-" + info->headgear);
        for (const std::string& piece : info->costume)
            used.insert("gear-" + piece);
    }
    for (const auto& [path, stats] : opponents_) {
        ASSERT_NE(stats, nullptr) << path;
        if (!stats->skinName.empty())
            used.insert(stats->skinName);
    }
    EXPECT_TRUE(used.contains("cr1") && used.contains("cr4")) << "soldier records not seen";
    for (const std::string& skin : used)
        EXPECT_NE(rig_->FindSkin(skin), nullptr) << skin;
}

// One rig serves every hero, so a colour it draws that no palette key reaches would be the same
// on all of them, and a key a hero sets that the rig lacks would fail to recolour anything.
// The whole look goes on in both forms: Kell's hat comes off when it transforms, the coat stays;
// a soldier skin wears none of the hero's parts.
TEST_F(HumanoidRigTest, HeroLooksStackTheirPartsInBothForms) {
    ASSERT_TRUE(rig_);
    const auto kell = std::find_if(heroes_.begin(), heroes_.end(),
                                   [](const auto& h) { return h.first == Hero::Kell; });
    ASSERT_NE(kell, heroes_.end());
    const CharacterInformation& info = *kell->second;
    ASSERT_EQ(info.headgear, "conehat");
    const auto layers = [](const eng::Skeleton& skeleton) {
        std::vector<std::string> names;
        for (const eng::SkinData* layer : skeleton.Layers())
            names.push_back(layer->name);
        return names;
    };
    struct Case {
        std::string_view skin;
        std::string base;
        std::vector<std::string> layers;
        bool hat;
    };
    const Case cases[] = {
        {"normal", "normal-topknot", {"build-lean", "gear-conehat", "gear-coat"}, true},
        {"super", "super-topknot", {"build-lean", "gear-conehat-super", "gear-coat"}, false},
        {"cr1", "cr1", {}, true},  // the soldier's own helmet
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.skin));
        eng::Skeleton skeleton(rig_);
        ASSERT_TRUE(SetHeroSkin(skeleton, info, c.skin));
        skeleton.SetSlotsToSetupPose();
        EXPECT_EQ(skeleton.Skin()->name, c.base);
        EXPECT_EQ(layers(skeleton), c.layers);
        EXPECT_EQ(skeleton.GetAttachment(rig_->SlotIndex("helmet")) != nullptr, c.hat);
    }
}

TEST_F(HumanoidRigTest, HeroPalettesRecolourEveryKeyTheRigDraws) {
    ASSERT_TRUE(rig_);
    std::set<std::string_view> drawn;
    for (const eng::SkinData& skin : rig_->Skins()) {
        for (const eng::AttachmentData& a : skin.attachments) {
            if (!a.paletteKey.empty())
                drawn.insert(a.paletteKey);
        }
    }
    for (std::string_view key : kPaletteKeys) {
        EXPECT_GE(rig_->PaletteIndex(key), 0) << key;
        EXPECT_TRUE(drawn.contains(key)) << "no attachment is drawn in " << key;
    }
    for (const eng::SkeletonData::PaletteEntry& e : rig_->Palette()) {
        EXPECT_NE(std::find(kPaletteKeys.begin(), kPaletteKeys.end(), e.key), kPaletteKeys.end())
            << "no hero sets '" << e.key << "'";
    }
}

// A loop whose last pose differs from its first jumps at every wrap.
TEST_F(HumanoidRigTest, LoopingStatesWrapWithoutAJump) {
    ASSERT_TRUE(rig_);
    std::set<std::string> loops;
    for (const auto& [hero, info] : heroes_) {
        ASSERT_TRUE(info);
        loops.insert({info->idleAnim, info->moveForwardAnim, info->moveBackwardAnim,
                      info->pushBackAnim, info->surfAnim, info->buffManaAnim.back()});
    }
    for (const std::string& name : loops) {
        SCOPED_TRACE(name);
        const eng::AnimationClip* clip = rig_->FindAnimation(name);
        ASSERT_NE(clip, nullptr);
        std::vector<eng::BonePose> first, last;
        for (const eng::BoneData& b : rig_->Bones()) {
            first.push_back(b.setup);
            last.push_back(b.setup);
        }
        clip->ApplyBones(0, first);
        clip->ApplyBones(clip->duration, last);
        for (std::size_t i = 0; i < first.size(); ++i) {
            SCOPED_TRACE(rig_->Bones()[i].name);
            EXPECT_NEAR(eng::BonePose::ShortestTurn(first[i].rotation, last[i].rotation), 0, 0.5f);
            EXPECT_NEAR(first[i].x, last[i].x, 0.01f);
            EXPECT_NEAR(first[i].y, last[i].y, 0.01f);
        }
    }
}

// What a skill routine listens for in its animation: steps in order, any name of a step will
// do, each step after every event of the step before it (so a charge-up precedes its release
// and the grenade marked last is the last one thrown). `minGap` is the least time between two
// steps (a bomb that grows, a circle that spreads); `hold` what the last step must leave of the
// animation (a beam only grows until the animation completes).
struct SkillEvents {
    std::string_view skill;
    int animation;
    std::vector<Names> steps;
    float minGap = 0;
    float hold = 0;
};

const Names kBeamCharge{"Special_Beam_Canon_call", "lantern_ball_start", "kame_ball_start",
                        "spiritbomb_start", "thunder_start"};
const Names kBeamRelease{"Special_Beam_Canon_start", "lantern_start", "kame_ball_end",
                         "spiritbomb_shoot", "thunder_shoot"};
const Names kFlashMove{"flash-move", "flash_move", "sword_pre"};
const Names kFlashRelease{"flash-start", "flash_start", "sword_start", "flash_kame_start"};
const Names kFlashFinish{"flash-end", "sword_end", "flash_last"};
const Names kBomb{"spiritbomb_start"}, kBombShoot{"spiritbomb_shoot"};

const std::vector<SkillEvents>& SkillEventTable() {
    static const std::vector<SkillEvents> table = {
        {S::spiritCannonAnimation, 0, {{"spiritcanon_call"}}},
        {S::spiritCannonAnimation, 1, {{"spiritcanon_call"}}},
        {S::kamekamehaAnimation, 0, {{"kame_ball_start"}, {"kameha_start"}}, 0, 0.5f},
        {S::luffyKamehaAnimation, 0, {{"kame_ball_start"}, {"kameha_start"}}, 0, 0.5f},
        {S::heatdomAnimation, 0, {{"heatdom_call"}, {"heatdom_start"}}, 0, 0.5f},
        {S::greenLanternAnimation, 0, {kBeamCharge, kBeamRelease}, 0, 0.5f},
        {S::deadpoolKameha, 0, {kBeamCharge, kBeamRelease}, 0, 0.5f},
        {S::badmanThunderAnimation, 0, {kBeamCharge, kBeamRelease}, 0, 0.5f},
        {S::specialBeamAnimation, 0, {kBeamCharge, kBeamRelease}, 0, 0.5f},
        {S::kamehaAsukaAnimation, 0, {kBeamCharge, kBeamRelease}, 0, 0.5f},
        {S::thunderBulletAnimation, 0, {{"thunder_start"}, {"thunder_shoot"}}},
        {S::grenadeAnimation, 0, {{"grenade_start"}, {"grenade_shoot"}, {"grenade_end"}}},
        {S::superBallAnimation, 0, {{"super_ball_call"}, {"super_ball_start"}}},
        {S::superRasenganAnimation, 0, {{"super_ball_call"}, {"super_ball_start"}}},
        {S::superBallAsukaAnimation, 0, {{"kame_ball_start"}, {"kameha_start"}}},
        {S::superBallCyrasAnimation, 0, {{"kame_ball_start"}, {"kameha_start"}}},
        // 0.2 of scale a frame from 1 to 10: the bomb needs 45 frames to grow.
        {S::spiritBombAnimation, 0, {kBomb, kBombShoot}, 0.75f},
        {S::spiritBombCyrasAnimation, 0, {kBomb, kBombShoot}},
        {S::spiritRasenganAnimation, 0, {kBomb, kBombShoot}},
        {S::spiritBombFizeAnimation, 0, {kBomb, kBombShoot}},
        {S::spiritBombSakeAnimation, 0, {kBomb, kBombShoot}},
        {S::circlePowerAnimation, 0, {{"circle-call"}, {"circle-start"}, {"circl-end"}}, 0.3f},
        {S::flashAnimation, 0, {kFlashMove}},
        {S::flashAnimation, 1, {kFlashRelease, kFlashFinish}},
        {S::deadpoolFlashAnimation, 0, {kFlashMove}},
        {S::deadpoolFlashAnimation, 1, {kFlashRelease, kFlashFinish}},
        {S::gomuJ4FlashAnimation, 0, {kFlashMove}},
        {S::gomuJ4FlashAnimation, 1, {{"flash_kame_start"}}, 0, 0.5f},
    };
    return table;
}

TEST_F(HumanoidRigTest, SkillAnimationsKeyTheEventsTheirRoutinesListenFor) {
    ASSERT_TRUE(rig_);
    for (const auto& [hero, info] : heroes_) {
        ASSERT_TRUE(info);
        for (const CharacterSkill* skill : SkillsOf(*info)) {
            for (int i = 0; i < static_cast<int>(skill->skillAnim.size()); ++i) {
                const std::string& name = skill->skillAnim[i];
                SCOPED_TRACE(std::string(ToString(hero)) + " " + skill->skillName + " " + name);
                const auto& table = SkillEventTable();
                const auto row = std::find_if(table.begin(), table.end(), [&](const auto& r) {
                    return r.skill == skill->skillName && r.animation == i;
                });
                ASSERT_NE(row, table.end()) << "no event table for this skill";
                const eng::AnimationClip* clip = rig_->FindAnimation(name);
                ASSERT_NE(clip, nullptr);

                float previousLast = -1, previousFirst = -1;
                for (const Names& step : row->steps) {
                    float first = -1, last = -1;
                    for (const eng::AnimationEvent& e : clip->events) {
                        if (std::find(step.begin(), step.end(), e.name) == step.end())
                            continue;
                        first = first < 0 ? e.time : first;
                        last = e.time;
                    }
                    ASSERT_GE(first, 0) << "no event of the step starting '" << step.front() << "'";
                    EXPECT_GT(first, previousLast) << "'" << step.front() << "' out of order";
                    if (previousFirst >= 0) {
                        EXPECT_GE(first - previousFirst, row->minGap) << step.front();
                    }
                    EXPECT_LT(last, clip->duration) << "the routine would get it at the end";
                    previousFirst = first;
                    previousLast = last;
                }
                EXPECT_GE(clip->duration - previousLast, row->hold);
            }
        }
    }
}

// The transformation swaps skin, skills and stats at "change_skill"; at either end of the
// animation the swap would look like a cut.
TEST_F(HumanoidRigTest, TransformationSwapsTheSkinMidWay) {
    ASSERT_TRUE(rig_);
    std::set<std::string> names;
    for (const auto& [hero, info] : heroes_) {
        if (info && info->haveSuperSayan)
            names.insert(info->superSayanAnim);
    }
    ASSERT_FALSE(names.empty());
    for (const std::string& name : names) {
        const eng::AnimationClip* clip = rig_->FindAnimation(name);
        ASSERT_NE(clip, nullptr) << name;
        const auto it = std::find_if(clip->events.begin(), clip->events.end(),
                                     [](const auto& e) { return e.name == "change_skill"; });
        ASSERT_NE(it, clip->events.end()) << name;
        EXPECT_GE(it->time, 0.3f) << name;
        EXPECT_LE(it->time, clip->duration - 0.3f) << name;
    }
}

// Hit areas are on only while striking, and the hurt box is always there: an "Attack" box in
// any other animation would hurt the opponent, a hidden hurt box would make the fighter immune.
TEST_F(HumanoidRigTest, OnlyStrikesShowAttackAreasAndNothingHidesTheHurtBox) {
    ASSERT_TRUE(rig_);
    const int hurt = rig_->SlotIndex(kHurtSlot);
    ASSERT_GE(hurt, 0);
    ASSERT_GE(rig_->Slots()[hurt].attachment, 0) << "the hurt box shows in the setup pose";
    const eng::AttachmentData* hurtBox =
        rig_->DefaultSkin()->Find(hurt, rig_->Slots()[hurt].attachment);
    ASSERT_NE(hurtBox, nullptr);
    EXPECT_TRUE(hurtBox->IsBoundingBox());

    const std::map<std::string, Strike> strikes = Strikes();
    for (const eng::AnimationClip& clip : rig_->Animations()) {
        SCOPED_TRACE(clip.name);
        const bool strike = strikes.contains(clip.name);
        bool shows = false;
        for (const eng::SlotTimeline& t : clip.slots) {
            const std::string& slot = rig_->Slots()[t.slot].name;
            EXPECT_NE(slot, kHurtSlot);
            if (!IsAttackSlot(slot))
                continue;
            for (int a : t.attachments) {
                if (a == eng::SlotTimeline::kNone)
                    continue;
                shows = true;
                EXPECT_TRUE(strike) << slot << " shows outside a strike";
            }
        }
        EXPECT_EQ(shows, strike);
    }
}

// Played as the game plays them, against an opponent standing where the attack drift stops
// (and closer): every strike window lasts at least three frames, is off on the first frame and
// at the end (so the next hit of the combo starts a new contact) and touches the opponent's
// hurt box exactly once. A flash strike deals several blows, its finish event before the last.
TEST_F(HumanoidRigTest, StrikesLastThreeFramesAndLandOncePerWindow) {
    ASSERT_TRUE(rig_);
    std::vector<std::string> attackSlots;
    for (const eng::SlotData& s : rig_->Slots()) {
        if (IsAttackSlot(s.name))
            attackSlots.push_back(s.name);
    }
    ASSERT_EQ(attackSlots.size(), 4u) << "fists and feet";

    for (const auto& [name, kind] : Strikes()) {
        for (float gap : {S::limitCharacterDistance, 2.5f}) {
            SCOPED_TRACE(name + " at " + std::to_string(gap));
            Bout bout(rig_, gap, attackSlots);
            eng::TrackEntry* entry = bout.attacker->State().SetAnimation(0, name, false);
            ASSERT_NE(entry, nullptr);
            entry->TimeScale = kind == Strike::Combo ? kComboSpeed : 1.0f;
            entry->MixDuration = 0.05f;
            int frame = 0, finishFrame = -1;
            entry->Event = [&](eng::TrackEntry&, const eng::AnimationEvent& e) {
                if (std::find(kFlashFinish.begin(), kFlashFinish.end(), e.name) !=
                    kFlashFinish.end()) {
                    finishFrame = frame;
                }
            };
            // Per area, the runs of frames it shows, as (first, last) frame numbers.
            std::vector<std::vector<std::pair<int, int>>> runs(bout.areas.size());
            while (!entry->IsComplete()) {
                ASSERT_LT(frame, 200);
                bout.tw.StepFrames(1);
                ++frame;
                for (std::size_t i = 0; i < bout.areas.size(); ++i) {
                    if (!bout.areas[i]->IsShown())
                        continue;
                    if (runs[i].empty() || runs[i].back().second != frame - 1)
                        runs[i].push_back({frame, frame});
                    runs[i].back().second = frame;
                }
            }
            const int completeFrame = frame;
            bout.tw.StepFrames(2);  // contacts are dispatched at the start of a frame

            std::vector<int> starts;
            for (std::size_t i = 0; i < bout.areas.size(); ++i) {
                for (auto [first, last] : runs[i]) {
                    SCOPED_TRACE(attackSlots[i] + " from frame " + std::to_string(first));
                    EXPECT_GT(first, 1);
                    EXPECT_LT(last, completeFrame);
                    EXPECT_GE(last - first + 1, 3);
                    starts.push_back(first);
                }
            }
            ASSERT_FALSE(starts.empty());
            std::sort(starts.begin(), starts.end());
            // Only the attacker's areas have colliders the hurt box can meet.
            EXPECT_EQ(bout.touches->names.size(), starts.size());
            if (kind == Strike::Flash) {
                EXPECT_GE(starts.size(), 2u);
                EXPECT_GE(finishFrame, 0);
                EXPECT_LT(finishFrame, starts.back()) << "the last blow must be the finisher";
            }
        }
    }
}

// The energy shot leaves from "L-hand2" on the first cast and "R-hand2" on the second; each
// animation must thrust that arm, or the shot would appear at a hand tucked by the chin.
TEST_F(HumanoidRigTest, EnergyShotsLeaveFromTheHandTheAnimationThrusts) {
    ASSERT_TRUE(rig_);
    const std::array<std::pair<std::string_view, std::string_view>, 2> tips{
        {{"L-hand2", "R-hand2"}, {"R-hand2", "L-hand2"}}};
    for (auto [tip, other] : tips) {
        const int bone = rig_->BoneIndex(tip);
        ASSERT_GE(bone, 0) << tip;
        const std::string hand(tip.substr(0, 6));  // "L-hand"
        ASSERT_EQ(rig_->Bones()[rig_->Bones()[bone].parent].name, hand) << tip;
    }
    std::set<std::string> checked;
    for (const auto& [hero, info] : heroes_) {
        ASSERT_TRUE(info);
        const std::vector<std::string>& anims = info->skillOneAnim.skillAnim;
        ASSERT_EQ(anims.size(), 2u);
        for (std::size_t arm = 0; arm < 2; ++arm) {
            if (!checked.insert(anims[arm]).second)
                continue;
            SCOPED_TRACE(anims[arm]);
            eng::Skeleton skeleton(rig_);
            eng::AnimationState state(rig_);
            eng::TrackEntry* entry = state.SetAnimation(0, anims[arm], false);
            ASSERT_NE(entry, nullptr);
            entry->TimeScale = kComboSpeed;
            int fired = 0;
            // The handler sees the pose of the frame before, as a bone follower does.
            entry->Event = [&](eng::TrackEntry&, const eng::AnimationEvent& e) {
                if (e.name != "spiritcanon_call")
                    return;
                ++fired;
                const eng::Vector2 from = skeleton.FindBone(tips[arm].first)->WorldPosition();
                const eng::Vector2 rest = skeleton.FindBone(tips[arm].second)->WorldPosition();
                EXPECT_GT(from.x, 1.5f);
                EXPECT_GT(from.x, rest.x + 0.5f);
                EXPECT_GT(from.y, skeleton.FindBone("hip")->WorldPosition().y);
            };
            for (int frame = 0; frame < 60 && !entry->IsComplete(); ++frame) {
                state.Update(kFrame);
                state.Apply(skeleton);
                skeleton.UpdateWorldTransform();
            }
            EXPECT_EQ(fired, 1);
        }
    }
}

}  // namespace
