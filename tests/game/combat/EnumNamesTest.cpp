/*
 * Checks that the name tables of the game's enumerations match hand-written lists, in both
 * directions. A single template helper walks a list in order, treats the position as the
 * enumerator's value and compares the table row, ToString and the FromString function with it. The
 * tests pass it one enumeration at a time together with that enumeration's own conversion
 * functions. Reordering, inserting or renaming an enumerator therefore fails here until the
 * matching list is changed too.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/audio/SoundName.h"
#include "game/combat/Hero.h"
#include "game/combat/Particle.h"
#include "game/match/BoostType.h"
#include "game/match/GamePlayMode.h"
#include "game/match/VersusDifficult.h"

namespace {

// Each table lists the enumerators in value order: the value is what the save store keeps and
// the name what record paths and save keys are built from, so neither may drift.
template <class E>
void ExpectNameTable(std::span<const eng::EnumName<E>> table,
                     std::initializer_list<const char*> names, std::string_view (*toString)(E),
                     std::optional<E> (*fromString)(std::string_view)) {
    // The sizes must agree before the loop, because it indexes the table by position and a shorter
    // table would be read past its end. A failed ASSERT leaves only this helper, so the calling
    // test still goes on to its next table.
    ASSERT_EQ(table.size(), names.size());
    int value = 0;
    for (const char* name : names) {
        SCOPED_TRACE(name);
        const E e = static_cast<E>(value);
        EXPECT_EQ(table[value].name, name);
        EXPECT_EQ(table[value].value, e);
        EXPECT_EQ(toString(e), name);
        EXPECT_EQ(fromString(name), e);
        ++value;
    }
    EXPECT_EQ(toString(static_cast<E>(value)), "") << "a value past the last has no name";
    EXPECT_EQ(toString(static_cast<E>(-1)), "");
    EXPECT_EQ(fromString(""), std::nullopt);
    // Matching is exact: for Hero this looks up "Gomu " with a trailing space, which must not be
    // trimmed into "Gomu".
    EXPECT_EQ(fromString(std::string(*names.begin()) + " "), std::nullopt);
}

TEST(EnumNamesTest, HeroNamesFollowTheirValues) {
    ExpectNameTable<Hero>(HeroNames(),
                          {"Gomu", "Geta", "Nato", "GomuSS", "Late", "Sake", "Polo", "Cyras",
                           "GomuSSJ4", "Kell", "Asuka", "Fize", "DP9", "Puffy", "Suman", "Badman"},
                          ToString, HeroFromString);
    // Guards the indexing below, and ties heroCount to the list that AllHeroes returns.
    ASSERT_EQ(AllHeroes().size(), static_cast<std::size_t>(heroCount));
    for (int i = 0; i < heroCount; ++i)
        EXPECT_EQ(AllHeroes()[i], static_cast<Hero>(i));
    EXPECT_EQ(HeroFromString("gomu"), std::nullopt) << "file names are case-sensitive";
}

// Names are compared letter by letter, so spellings such as "Trainning" and "Sayan" are part of
// what is pinned.
TEST(EnumNamesTest, SharedEnumerationsFollowTheirValues) {
    ExpectNameTable<GamePlayMode>(
        GamePlayModeNames(),
        {"Tutorial", "FirstBattle", "Story", "Versus", "Trainning", "Survival", "None"}, ToString,
        GamePlayModeFromString);
    ExpectNameTable<VersusDifficult>(VersusDifficultNames(), {"Easy", "Normal", "Hard", "Extreme"},
                                     ToString, VersusDifficultFromString);
    ExpectNameTable<BoostType>(BoostTypeNames(), {"Health", "Attack", "Sayan"}, ToString,
                               BoostTypeFromString);
    ExpectNameTable<Particle>(
        ParticleNames(),
        {"Defend", "Hit", "KameHit", "SuperSayan", "ElectricHit", "YellowElectricHit", "FireHit",
         "IceHit", "SwordHit", "PhysicHit", "Revive"},
        ToString, ParticleFromString);
    ExpectNameTable<SoundName>(
        SoundNameNames(),
        {"MenuMusic",     "GameMusic",   "Fight",       "KO",         "Win",       "Lose",
         "ButtonClick",   "Attack1",     "Attack2",     "Attack3",    "Hit1",      "Hit2",
         "Hit3",          "HitFinal1",   "HitFinal2",   "Block",      "Surf",      "BuffMana",
         "NotEnoughMana", "SuperSayan",  "EnemyDead",   "PlayerDead", "CannonHit", "BombThrow",
         "SkillPush",     "KamePrepare", "CannonShot",  "KameShot",   "KameHit",   "BombHit",
         "BombPrepare",   "ClaimReward", "CollectCoin", "TimeIsUp"},
        ToString, SoundNameFromString);
}

}  // namespace
