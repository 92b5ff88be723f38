/*
 * Checks the turn logic of a versus pick without any UI: the player selects and picks, then the
 * opponent, then nobody until Init() starts over. Init() puts both sides on the random box with a
 * hero already drawn, and the ownership test passed to the constructor limits those draws. Fixed
 * random seeds keep the runs repeatable.
 */
#include <gtest/gtest.h>

#include <set>

#include "game/match/VersusPicks.h"
#include "platform/random/Random.h"

namespace {

TEST(VersusPicksTest, ThePlayerPicksThenTheOpponentThenARepickStartsOver) {
    eng::Random::InitState(7);
    const std::set<Hero> owned{Hero::Gomu, Hero::Nato, Hero::Kell};
    // The lambda holds the set by reference, so owned has to outlive picks.
    VersusPicks picks([&](Hero h) { return owned.count(h) > 0; });
    picks.Init();
    EXPECT_EQ(picks.Turn(), VersusTurn::Player);
    EXPECT_FALSE(picks.PlayerFrame()) << "on the random box";

    EXPECT_TRUE(picks.Select(Hero::Nato));
    EXPECT_FALSE(picks.Select(Hero::Nato)) << "the frame is there already";
    EXPECT_EQ(picks.PlayerHero(), Hero::Nato);
    // Pick() returns the side that has just picked, while Turn() gives the side that comes next.
    EXPECT_EQ(picks.Pick(), VersusTurn::Player);
    EXPECT_EQ(picks.Turn(), VersusTurn::Enemy);

    EXPECT_TRUE(picks.Select(Hero::Asuka));  // a hero on trial can be chosen by hand
    EXPECT_EQ(picks.EnemyHero(), Hero::Asuka);
    EXPECT_EQ(picks.PlayerHero(), Hero::Nato) << "the player's pick stays";
    EXPECT_EQ(picks.Pick(), VersusTurn::Enemy);
    EXPECT_EQ(picks.Turn(), VersusTurn::None);

    EXPECT_FALSE(picks.Select(Hero::Gomu)) << "both are picked";
    EXPECT_FALSE(picks.SelectRandom());
    EXPECT_EQ(picks.Pick(), VersusTurn::None) << "asks for a repick";
    EXPECT_EQ(picks.Turn(), VersusTurn::None);

    picks.Init();
    EXPECT_EQ(picks.Turn(), VersusTurn::Player);
    EXPECT_FALSE(picks.PlayerFrame());
    EXPECT_FALSE(picks.EnemyFrame());
}

TEST(VersusPicksTest, RandomPicksDrawOnlyOwnedHeroesAndOnlyWhenTheFrameMoves) {
    eng::Random::InitState(3);
    const std::set<Hero> owned{Hero::Geta, Hero::Polo, Hero::Badman};
    VersusPicks picks([&](Hero h) { return owned.count(h) > 0; });
    std::set<Hero> drawn;
    // Each round draws for both sides, so 400 draws make a missing owned hero practically
    // impossible.
    for (int i = 0; i < 200; ++i) {
        picks.Init();
        drawn.insert(picks.PlayerHero());
        drawn.insert(picks.EnemyHero());
    }
    EXPECT_EQ(drawn, owned) << "every owned hero comes up, nothing else";

    picks.Init();
    // Comparing the generator's state shows whether a draw took place, even if it would have given
    // the same hero.
    const std::uint64_t before = eng::Random::State();
    EXPECT_FALSE(picks.SelectRandom()) << "already on the random box";
    EXPECT_EQ(eng::Random::State(), before) << "no draw";
    picks.Select(Hero::Polo);
    EXPECT_TRUE(picks.SelectRandom());
    EXPECT_NE(eng::Random::State(), before);
    EXPECT_FALSE(picks.PlayerFrame());
}

TEST(VersusPicksTest, ARosterOwningOnlyGomuDrawsGomuForBothSides) {
    VersusPicks picks;  // no roster: Gomu alone
    picks.Init();
    EXPECT_EQ(picks.PlayerHero(), Hero::Gomu);
    EXPECT_EQ(picks.EnemyHero(), Hero::Gomu);
    // When the ownership test refuses every hero, the draw still has to end with one, and that is
    // Gomu.
    VersusPicks none([](Hero) { return false; });
    none.Init();
    EXPECT_EQ(none.PlayerHero(), Hero::Gomu);
}

}  // namespace
