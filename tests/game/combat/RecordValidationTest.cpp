/*
 * Checks that hero, player-stat, enemy-stat and enemy-AI records are accepted or refused when
 * loaded from JSON, and that a refusal logs an error with the file and the field. The tests start
 * from a valid Json value, change it where needed, write it below a scratch directory and load it
 * through a new eng::Resources rooted there. The two tables of broken records apply one mutation
 * to a new valid record per case, so a failing case points at one rule. Log captures are opened
 * before the loads whose messages they check. The last two tests go through EnemyStats::Load,
 * which also looks up the hero that the stats name.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "game/combat/CharacterInformation.h"
#include "game/combat/EnemyAI.h"
#include "game/combat/EnemyStats.h"
#include "game/combat/PlayerStats.h"
#include "platform/log/Log.h"
#include "platform/resources/Resources.h"
#include "platform/store/ScratchDir.h"

namespace {

using Json = nlohmann::json;

// A hero with a super form and one replacement, valid as it stands; each case breaks one rule.
Json ValidHero() {
    // Several values sit right at a limit, so that one edit crosses it: attackAnim has 5 entries,
    // beingHitAnim 3 and buffManaAnim 2, and one more entry makes each too long. Costs rise 30,
    // 120, 190, and the super skill two costs 130, which fits between skill one and the kept skill
    // three. Leave skillThreeSayanAnim and superPalette out: the test of the valid hero relies on
    // their absence.
    return Json::parse(R"({
  "charName": "TESTER", "haveSuperSayan": true,
  "normalAva": "Avatars/Tester/Normal", "sayanAva": "Avatars/Tester/Super",
  "unlockAva": "Avatars/Tester/Unlock", "characterDataAsset": "Skeletons/Humanoid",
  "idleAnim": "Idle", "moveForwardAnim": "MoveForward", "moveBackwardAnim": "MoveBackward",
  "attackAnim": ["Attack1", "Attack2", "Attack3", "Attack4", "Attack5"],
  "defendAnim": "Defend", "beingHitAnim": ["Hit1", "Hit2", "Hit3"], "pushBackAnim": "PushBack",
  "buffManaAnim": ["BuffMana1", "BuffMana2"], "surfAnim": "Surf",
  "superSayanAnim": "SuperSayan", "dieAnim": "Die",
  "skillOneAnim": {"skillAnim": ["SpiritCannon1", "SpiritCannon2"], "skillName": "SpiritCannon",
                   "skillMana": 30, "isZoomInWhenUse": false},
  "skillTwoAnim": {"skillAnim": ["Kamekameha"], "skillName": "Kamekameha", "skillMana": 120,
                   "isZoomInWhenUse": true},
  "skillThreeAnim": {"skillAnim": ["Flash1", "Flash2"], "skillName": "Flash", "skillMana": 190,
                     "isZoomInWhenUse": true},
  "skillTwoSayanAnim": {"skillAnim": ["SuperBall"], "skillName": "SuperBall", "skillMana": 130,
                        "isZoomInWhenUse": false},
  "palette": {"skin": "#E8B896", "hair": "#5A2E1A", "cloth1": "#2F7F6F", "cloth2": "#E9DCC0",
              "accent": "#C8452F", "top": "#2F7F6F", "gear": "#27346A"},
  "hairCut": "crop", "build": "broad", "headgear": "band", "costume": ["sash", "wraps"]
})");
}

// Each skill-damage list needs exactly three entries, one per skill. The broken cases replace one
// list with two entries or turn a single entry negative.
Json ValidPlayerStats() {
    return Json::parse(R"({
  "normalHealth": 1500, "normalAttackDamage": 150, "normalMana": 200, "normalCritRate": 10,
  "normalSkillDamage": [60, 260, 420],
  "superSayanHealth": 1900, "superSayanAttackDamage": 190, "superSayanMana": 250,
  "superSayanCritRate": 15, "superSayanSkillDamage": [75, 320, 520]
})");
}

// The character path is where the resolving test writes ValidHero(). The skin "super" demands a
// hero with a super form, a rule that EnemyStats::Load applies when it looks the hero up; a plain
// Load of this record needs no hero file.
Json ValidEnemyStats() {
    return Json::parse(R"({
  "character": "Player/Character/Tester", "skinName": "super", "skinAva": "Avatars/Tester/Super",
  "health": 1200, "attackDamage": 140, "mana": 250, "critRate": 12, "skillDamage": [50, 200, 300]
})");
}

// Waiting times may be fractions but not negative; chances are percentages from 0 to 100.
Json ValidEnemyAI() {
    return Json::parse(R"({
  "decisionTimeAfterAttack": 1.1, "decisionTimeAfterBeingAttacked": 0.7,
  "counterAttackChance": 30, "nearPosChance": 40, "surfChance": 25, "useSkillChance": 30,
  "goBackBehindChance": 30, "escapeFromBuffManaChance": 35, "defendChance": 30,
  "defendSkillChance": 20
})");
}

// A throwaway assets root holding the records one test writes.
class RecordValidationTest : public ::testing::Test {
protected:
    // Takes a record path without its extension. The parent directories are created first because
    // an ofstream does not create them. The stream is a temporary, so the file is flushed and
    // closed when the statement ends, before a load can read it. Writing to the same path again
    // replaces the content, which the case loops depend on.
    void Write(const std::string& path, const Json& json) {
        const std::filesystem::path file = FileOf(path);
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << json.dump(2);
    }
    // Also builds the start of the expected log messages, so its spelling of the path must match
    // what the loader reports.
    std::string FileOf(const std::string& path) const {
        return (dir_.Path() / (path + ".json")).string();
    }
    // Replaces the previous Resources, so a record cached for an earlier case cannot be returned
    // for a file rewritten since. References from earlier calls dangle afterwards: a test that
    // loads several related records must call this once and keep the result.
    eng::Resources& Fresh() {
        resources_.emplace(dir_.Path());
        return *resources_;
    }

    // Declared before resources_, so it is built first and outlives the Resources that reads from
    // it.
    eng::test::ScratchDir dir_;
    // Empty until Fresh() is called.
    std::optional<eng::Resources> resources_;
};

// One way to spoil a valid hero. breakIt is a std::function because some cases capture the local
// skillOf helper, which a plain function pointer could not hold.
struct BreakCase {
    const char* what;
    std::function<void(Json&)> breakIt;
    // Expected after "<file>: field '".
    const char* fieldAndMessage;
};

TEST_F(RecordValidationTest, ValidHeroLoadsWithItsReplacementAndKeepsTheUnreplacedBaseSkill) {
    Write("Player/Character/Tester", ValidHero());
    eng::LogCapture log;
    const auto hero = Fresh().Load<CharacterInformation>("Player/Character/Tester");
    ASSERT_NE(hero, nullptr);
    EXPECT_TRUE(log.Entries().empty());
    EXPECT_EQ(hero->SuperSkillTwo().skillName, "SuperBall");
    EXPECT_TRUE(hero->skillThreeSayanAnim.IsEmpty());
    // Comparing addresses shows that the fallback is the base member itself and not an equal copy.
    EXPECT_EQ(&hero->SuperSkillThree(), &hero->skillThreeAnim);
    EXPECT_FALSE(hero->superPalette.has_value());
    EXPECT_EQ(hero->skillThreeAnim.skillAnim.size(), 2u);
}

// The counterpart of the "super form without transformation" case below: the same missing
// superSayanAnim is an error only while haveSuperSayan is true.
TEST_F(RecordValidationTest, HeroWithoutSuperFormNeedsNoTransformationAnimation) {
    Json json = ValidHero();
    json["haveSuperSayan"] = false;
    json.erase("superSayanAnim");
    json.erase("skillTwoSayanAnim");
    Write("Player/Character/Tester", json);
    const auto hero = Fresh().Load<CharacterInformation>("Player/Character/Tester");
    ASSERT_NE(hero, nullptr);
    EXPECT_TRUE(hero->superSayanAnim.empty());
    EXPECT_EQ(&hero->SuperSkillTwo(), &hero->skillTwoAnim);
}

TEST_F(RecordValidationTest, BrokenHeroRecordsFailNamingFileAndField) {
    // Builds a complete skill, so that a case breaks just the rule on names and slots. The callers
    // pass the animation count which that skill plays and a cost that keeps the order of the three
    // skills.
    auto skillOf = [](const char* name, Json anims, int mana) {
        return Json{{"skillAnim", std::move(anims)},
                    {"skillName", name},
                    {"skillMana", mana},
                    {"isZoomInWhenUse", true}};
    };
    // The cost cases work on 30, 120, 190 and 130. Skill two at 30 fails because equal is not
    // enough. Super skill two at 20 fails against skill one's 30. At 195 it passes that check, but
    // the super form still uses the base skill three at 190, so the error is reported on
    // skillThreeAnim, a field the case did not touch.
    const BreakCase cases[] = {
        {"six combo hits", [](Json& j) { j["attackAnim"].push_back("Attack6"); },
         "attackAnim': must hold 1 to 5 animations, got 6"},
        {"no combo at all (the damage split would divide by zero)",
         [](Json& j) { j["attackAnim"] = Json::array(); },
         "attackAnim': must hold 1 to 5 animations, got 0"},
        {"four hit reactions", [](Json& j) { j["beingHitAnim"].push_back("Hit4"); },
         "beingHitAnim': must hold 1 to 3 animations, got 4"},
        {"three charging steps", [](Json& j) { j["buffManaAnim"].push_back("BuffMana3"); },
         "buffManaAnim': must hold 1 to 2 animations, got 3"},
        {"no charging step", [](Json& j) { j["buffManaAnim"] = Json::array(); },
         "buffManaAnim': must hold 1 to 2 animations, got 0"},
        {"empty combo entry", [](Json& j) { j["attackAnim"][1] = ""; },
         "attackAnim[1]': must name an animation"},
        {"empty idle", [](Json& j) { j["idleAnim"] = ""; }, "idleAnim': must name an animation"},
        {"no skeleton", [](Json& j) { j["characterDataAsset"] = ""; },
         "characterDataAsset': must name a skeleton record"},
        {"super form without transformation", [](Json& j) { j.erase("superSayanAnim"); },
         "superSayanAnim': missing"},
        {"beam as skill one",
         [&](Json& j) { j["skillOneAnim"] = skillOf("Kamekameha", {"Kamekameha"}, 10); },
         "skillOneAnim.skillName': \"Kamekameha\" is a second skill and cannot be skill 1"},
        {"bomb as skill two",
         [&](Json& j) { j["skillTwoAnim"] = skillOf("SpiritBomb", {"SpiritBomb"}, 120); },
         "skillTwoAnim.skillName': \"SpiritBomb\" is a third skill and cannot be skill 2"},
        {"energy shot as skill three",
         [&](Json& j) {
             // Two animations are the right count for this skill, so the slot is the only thing
             // wrong.
             j["skillThreeAnim"] = skillOf("SpiritCannon", {"A", "B"}, 190);
         },
         "skillThreeAnim.skillName': \"SpiritCannon\" is a first skill and cannot be skill 3"},
        {"flash as super skill two",
         [&](Json& j) {
             j["skillTwoSayanAnim"] = skillOf("Flash", {"F1", "F2"}, 130);
         },
         "skillTwoSayanAnim.skillName': \"Flash\" is a third skill and cannot be skill 2"},
        {"unknown skill",
         [&](Json& j) { j["skillThreeAnim"] = skillOf("Rasengan", {"Rasengan"}, 190); },
         "skillThreeAnim.skillName': unknown skill \"Rasengan\""},
        {"energy shot with one arm",
         [](Json& j) { j["skillOneAnim"]["skillAnim"] = {"SpiritCannon1"}; },
         "skillOneAnim.skillAnim': \"SpiritCannon\" plays 2 animation(s), got 1"},
        {"flash without its strike", [](Json& j) { j["skillThreeAnim"]["skillAnim"] = {"Flash1"}; },
         "skillThreeAnim.skillAnim': \"Flash\" plays 2 animation(s), got 1"},
        {"beam with two animations",
         [](Json& j) {
             // A braced list of plain strings becomes a JSON array, so the loader sees two
             // animations where this skill plays one.
             j["skillTwoAnim"]["skillAnim"] = {"K1", "K2"};
         },
         "skillTwoAnim.skillAnim': \"Kamekameha\" plays 1 animation(s), got 2"},
        {"base skill without animation",
         [](Json& j) { j["skillTwoAnim"]["skillAnim"] = Json::array(); },
         "skillTwoAnim.skillAnim': a base skill needs its animations"},
        {"negative cost", [](Json& j) { j["skillOneAnim"]["skillMana"] = -5; },
         "skillOneAnim.skillMana': must not be negative, got -5"},
        {"skill two as cheap as skill one", [](Json& j) { j["skillTwoAnim"]["skillMana"] = 30; },
         "skillTwoAnim.skillMana': must cost more than skill one (30), got 30"},
        {"skill three cheaper than skill two",
         [](Json& j) { j["skillThreeAnim"]["skillMana"] = 100; },
         "skillThreeAnim.skillMana': must cost more than skill two (120), got 100"},
        {"super skill two cheaper than skill one",
         [](Json& j) { j["skillTwoSayanAnim"]["skillMana"] = 20; },
         "skillTwoSayanAnim.skillMana': must cost more than skill one (30), got 20"},
        {"kept skill three cheaper than the super skill two",
         [](Json& j) { j["skillTwoSayanAnim"]["skillMana"] = 195; },
         "skillThreeAnim.skillMana': must cost more than skill two in super form (195), got 190"},
        {"colour name instead of hex", [](Json& j) { j["palette"]["hair"] = "gold"; },
         "palette.hair': expected a colour \"#RRGGBB\", got \"gold\""},
        {"no gear colour", [](Json& j) { j["palette"].erase("gear"); }, "palette.gear': missing"},
        {"unnamed costume piece", [](Json& j) { j["costume"][1] = ""; },
         "costume[1]': must name a costume piece"},
        {"costume piece worn twice", [](Json& j) { j["costume"][1] = "sash"; },
         "costume[1]': \"sash\" is worn twice"},
    };
    for (const BreakCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A new copy per case keeps mutations from piling up.
        Json json = ValidHero();
        c.breakIt(json);
        Write("Player/Character/Tester", json);
        // Opened inside the loop, so that a message from an earlier case cannot satisfy this one.
        eng::LogCapture log;
        EXPECT_EQ(Fresh().Load<CharacterInformation>("Player/Character/Tester"), nullptr);
        // fieldAndMessage carries the closing quote of the field name: "idleAnim': must name an
        // animation" completes ": field '" to ": field 'idleAnim': must name an animation".
        const std::string expected =
            FileOf("Player/Character/Tester") + ": field '" + c.fieldAndMessage;
        // The failure text checks for an empty capture first, because front() on an empty list is
        // undefined.
        EXPECT_TRUE(log.Contains(eng::LogLevel::Error, expected))
            << "expected: " << expected
            << "\ngot: " << (log.Entries().empty() ? "(nothing)" : log.Entries().front().message);
    }
}

TEST_F(RecordValidationTest, BrokenNumberRecordsFailNamingFileAndField) {
    struct NumberCase {
        const char* what;
        Json (*valid)();
        std::function<void(Json&)> breakIt;
        // Load takes the record type as a template argument, which a table cannot store, so each
        // case carries a callable that fixes the type and reduces the result to a bool.
        std::function<bool(eng::Resources&, const std::string&)> loads;
        const char* fieldAndMessage;
    };
    auto player = [](eng::Resources& r, const std::string& p) {
        return r.Load<PlayerStats>(p) != nullptr;
    };
    auto enemy = [](eng::Resources& r, const std::string& p) {
        return r.Load<EnemyStats>(p) != nullptr;
    };
    auto ai = [](eng::Resources& r, const std::string& p) { return r.Load<EnemyAI>(p) != nullptr; };
    // The numbers lie just outside their ranges where possible: 0 for a minimum of 1, and 101 and
    // -1 for a percentage.
    const NumberCase cases[] = {
        {"no health (health shares divide by it)", ValidPlayerStats,
         [](Json& j) { j["normalHealth"] = 0; }, player,
         "normalHealth': must be at least 1, got 0"},
        {"no super mana", ValidPlayerStats, [](Json& j) { j["superSayanMana"] = 0; }, player,
         "superSayanMana': must be at least 1, got 0"},
        {"crit above 100", ValidPlayerStats, [](Json& j) { j["normalCritRate"] = 101; }, player,
         "normalCritRate': must be a percentage from 0 to 100, got 101"},
        {"two skill damages", ValidPlayerStats,
         [](Json& j) {
             j["normalSkillDamage"] = {1, 2};
         },
         player, "normalSkillDamage': must hold one damage per skill (3), got 2"},
        {"negative skill damage", ValidPlayerStats,
         [](Json& j) { j["superSayanSkillDamage"][1] = -2; }, player,
         "superSayanSkillDamage[1]': must not be negative, got -2"},
        {"no hero", ValidEnemyStats, [](Json& j) { j["character"] = ""; }, enemy,
         "character': must name a hero record"},
        {"no skin field", ValidEnemyStats, [](Json& j) { j.erase("skinName"); }, enemy,
         "skinName': missing"},
        {"no mana", ValidEnemyStats, [](Json& j) { j["mana"] = 0; }, enemy,
         "mana': must be at least 1, got 0"},
        {"negative crit", ValidEnemyStats, [](Json& j) { j["critRate"] = -1; }, enemy,
         "critRate': must be a percentage from 0 to 100, got -1"},
        {"negative wait", ValidEnemyAI, [](Json& j) { j["decisionTimeAfterAttack"] = -1; }, ai,
         "decisionTimeAfterAttack': must not be negative, got -1"},
        {"chance above 100", ValidEnemyAI, [](Json& j) { j["defendChance"] = 150; }, ai,
         "defendChance': must be a percentage from 0 to 100, got 150"},
        {"chance as text", ValidEnemyAI, [](Json& j) { j["surfChance"] = "often"; }, ai,
         "surfChance': expected a number"},
    };
    for (const NumberCase& c : cases) {
        SCOPED_TRACE(c.what);
        Json json = c.valid();
        c.breakIt(json);
        // All three record types share this path; the new Resources in each case keeps them apart.
        Write("Records/Broken", json);
        eng::LogCapture log;
        EXPECT_FALSE(c.loads(Fresh(), "Records/Broken"));
        const std::string expected = FileOf("Records/Broken") + ": field '" + c.fieldAndMessage;
        EXPECT_TRUE(log.Contains(eng::LogLevel::Error, expected))
            << "expected: " << expected
            << "\ngot: " << (log.Entries().empty() ? "(nothing)" : log.Entries().front().message);
    }
}

TEST_F(RecordValidationTest, EnemyStatsLoadResolvesItsHero) {
    Write("Player/Character/Tester", ValidHero());
    Write("Enemy/Stats/Good", ValidEnemyStats());
    eng::LogCapture log;
    // One instance serves all the loads below, since the pointer comparison holds only within one
    // cache.
    eng::Resources& resources = Fresh();
    const auto stats = EnemyStats::Load(resources, "Enemy/Stats/Good");
    ASSERT_NE(stats, nullptr);
    EXPECT_EQ(stats->character, resources.Load<CharacterInformation>("Player/Character/Tester"))
        << "the opponent shares the hero record every other reader gets";
    // Load must therefore resolve the hero on an object of its own, leaving the cached one without
    // a character.
    EXPECT_EQ(resources.Load<EnemyStats>("Enemy/Stats/Good")->character, nullptr)
        << "the cached record itself stays unresolved";
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(RecordValidationTest, EnemyStatsLoadFailsOnAMissingHeroOrAMissingSuperSkin) {
    Json plainHero = ValidHero();
    // Only the flag changes; the super animations stay in the record, so the flag alone decides
    // that there is no super form.
    plainHero["haveSuperSayan"] = false;
    Write("Player/Character/Plain", plainHero);
    Json missing = ValidEnemyStats();
    missing["character"] = "Player/Character/Nobody";
    Write("Enemy/Stats/Missing", missing);
    Json superOnPlain = ValidEnemyStats();
    superOnPlain["character"] = "Player/Character/Plain";
    Write("Enemy/Stats/SuperOnPlain", superOnPlain);

    eng::LogCapture log;
    eng::Resources& resources = Fresh();
    EXPECT_EQ(EnemyStats::Load(resources, "Enemy/Stats/Missing"), nullptr);
    // The error names the stats file and its character field, the place to correct, and quotes the
    // absent hero path.
    EXPECT_TRUE(
        log.Contains(eng::LogLevel::Error,
                     FileOf("Enemy/Stats/Missing") +
                         ": field 'character': no hero record at 'Player/Character/Nobody'"));
    // This hero does exist, so the refusal comes from skinName, still "super" from
    // ValidEnemyStats().
    EXPECT_EQ(EnemyStats::Load(resources, "Enemy/Stats/SuperOnPlain"), nullptr);
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error,
                             FileOf("Enemy/Stats/SuperOnPlain") +
                                 ": field 'skinName': 'Player/Character/Plain' has no super form"));
}

}  // namespace
