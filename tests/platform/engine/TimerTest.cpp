/*
 * Named timers on a Behaviour are checked here by moving a test world's clock with Step and
 * looking at what ran. The callbacks append labels to one vector in the fixture, so a single
 * comparison shows both how often and in what order they fired. IsInvoking tells whether a name
 * still has a timer pending.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TestWorld.h"

namespace {

class Host : public eng::Behaviour {};

struct TimerFixture : ::testing::Test {
    TestWorld tw;
    Host& host = tw.World().CreateGameObject("host").AddComponent<Host>();
    std::vector<std::string> fired;
    // The callback captures the fixture's `this` and its own copy of the label, so it writes into
    // `fired` long after the argument is gone.
    auto Record(std::string what) {
        return [this, what] { fired.push_back(what); };
    }
};

TEST_F(TimerFixture, FiresOnceAfterItsDelayInDueOrder) {
    host.Invoke("late", 0.5f, Record("late"));
    host.Invoke("early", 0.25f, Record("early"));
    tw.Step(0.2);
    EXPECT_TRUE(fired.empty());
    EXPECT_TRUE(host.IsInvoking("late"));
    // Moves the clock from 0.2 to 0.7, past both due times in one step. The order then follows the
    // due times, although "late" was scheduled first.
    tw.Step(0.5);
    EXPECT_EQ(fired, (std::vector<std::string>{"early", "late"}));
    EXPECT_FALSE(host.IsInvoking("late"));
    tw.Step(1);
    EXPECT_EQ(fired.size(), 2u);
}

TEST_F(TimerFixture, CancelByNameLeavesTheOthersAndCancelAllStopsEverything) {
    host.Invoke("a", 0.1f, Record("a"));
    host.Invoke("a", 0.2f, Record("a2"));
    host.Invoke("b", 0.1f, Record("b"));
    host.InvokeRepeating("r", 0.1f, 0.1f, Record("r"));
    host.CancelInvoke("a");
    // "a2" is not due until 0.2, so this check, not the list below, shows that one cancel removed
    // both timers named "a".
    EXPECT_FALSE(host.IsInvoking("a"));
    tw.Step(0.1);
    EXPECT_EQ(fired, (std::vector<std::string>{"b", "r"}));
    host.CancelInvoke();
    EXPECT_FALSE(host.IsInvoking("r"));
    tw.Step(1);
    EXPECT_EQ(fired.size(), 2u);
}

TEST_F(TimerFixture, RepeatingKeepsItsCadenceAndPausesAtTimeScaleZero) {
    host.InvokeRepeating("tick", 0.5f, 1.0f, Record("tick"));
    tw.Step(0.5);
    EXPECT_EQ(fired.size(), 1u);
    tw.Step(2.0);  // due at 1.5 and 2.5
    EXPECT_EQ(fired.size(), 3u);

    tw.Time().SetTimeScale(0);
    tw.Step(10);
    EXPECT_EQ(fired.size(), 3u) << "game-time timers must not run while paused";
    EXPECT_TRUE(host.IsInvoking("tick"));

    tw.Time().SetTimeScale(1);
    // The next call was due at 3.5 and the clock stood at 2.5, so one second brings exactly one
    // call; the ten paused seconds are not made up.
    tw.Step(1.0);
    EXPECT_EQ(fired.size(), 4u);
}

TEST_F(TimerFixture, ACallbackMayCancelItselfOrScheduleMore) {
    int count = 0;
    host.InvokeRepeating("self", 0.1f, 0.1f, [&] {
        if (++count == 2)
            host.CancelInvoke("self");
    });
    // Scheduled from inside a callback at 0.1 and due at 0.2, so "chain2" still fires within the
    // same Step(1).
    host.Invoke("chain", 0.1f, [&] { host.Invoke("chain2", 0.1f, Record("chain2")); });
    tw.Step(1);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(fired, (std::vector<std::string>{"chain2"}));
}

TEST_F(TimerFixture, EndsWithItsBehaviourButNotWithDeactivation) {
    host.Invoke("while-inactive", 0.2f, Record("inactive"));
    host.gameObject().SetActive(false);
    tw.Step(0.3);
    EXPECT_EQ(fired, (std::vector<std::string>{"inactive"}));

    host.gameObject().SetActive(true);
    host.InvokeRepeating("gone", 0.1f, 0.1f, Record("gone"));
    // Destroyed before the first call at 0.1, so "gone" never reaches the list.
    tw.World().Destroy(host.gameObject());
    tw.Step(1);
    EXPECT_EQ(fired.size(), 1u);
}

TEST_F(TimerFixture, RefusesARepeatThatWouldSpin) {
    eng::LogCapture log;
    // With no interval the timer would be due again at the same instant for ever. Even its first
    // call is withheld.
    host.InvokeRepeating("spin", 0, 0, Record("spin"));
    tw.Step(0.1);
    EXPECT_TRUE(fired.empty());
    EXPECT_TRUE(log.Contains(eng::LogLevel::Error, "spin"));
}

}  // namespace
