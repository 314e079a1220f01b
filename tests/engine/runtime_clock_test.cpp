/*
 * Checks the runtime's clock-driven parts: the tick on which a timer fires, how many ticks a host
 * may skip before that, and the seeded random numbers. The timer cases run twice, once ticking all
 * the way and once skipping the idle ticks, and both must fire at the same tick. Callbacks write
 * notes into the fixture's list of calls, which the tests compare whole, so an extra or missing
 * firing shows up.
 */
#include "tests/engine/runtime_fixture.h"

#include <limits>
#include <set>

namespace engine::runtime_test {
namespace {

struct TimerCase {
  int startTick;
  double delayMs;
  int firesAtTick;
};

class Timer : public RuntimeTest, public ::testing::WithParamInterface<TimerCase> {
 protected:
  // The case's timer, started at its tick, notes the tick it fires at.
  void startTheTimer() {
    const TimerCase& c = GetParam();
    Container& owner = box("owner", Rect::of(0, 0, 10, 10));
    // The clock is moved on first, because the delay counts from the time at the start: 500 ms
    // begun at tick 10 is 12 ticks, so it fires at tick 22.
    ticks(c.startTick);
    runtime.timers().start(c.delayMs, runtime.nowMs(), &owner, "later",
                           [this] { note("fired at tick " + std::to_string(runtime.tickCount())); });
  }
};

// 24 ticks a second: a tick is 41.67 ms, and a timer fires on the first tick that reaches its time.
TEST_P(Timer, FiresOnceOnTheFirstTickThatReachesItsTime) {
  const TimerCase& c = GetParam();
  startTheTimer();
  // Runs 48 ticks beyond the expected one, so that a timer firing a second time would be caught.
  ticks(c.firesAtTick - c.startTick + 48);
  EXPECT_EQ(calls, std::vector<std::string>{"fired at tick " + std::to_string(c.firesAtTick)});
  EXPECT_EQ(runtime.timers().pending(), 0u);
}

// A host asleep on a still screen passes the ticks before the timer's and runs that one.
TEST_P(Timer, IdleTicksEndJustBeforeTheTickThatFiresIt) {
  startTheTimer();
  // For 1000 ms begun at tick 0 this passes 23 ticks, and the single tick below is the 24th.
  runtime.passIdleTicks(runtime.idleTicks());
  EXPECT_EQ(runtime.idleTicks(), 0u);
  runtime.tick();
  EXPECT_EQ(calls, std::vector<std::string>{"fired at tick " + std::to_string(GetParam().firesAtTick)});
  // With no timer left nothing limits the sleep, which is reported as the largest count there is.
  EXPECT_EQ(runtime.idleTicks(), std::numeric_limits<uint64_t>::max());
}

// The tick is the start plus the delay divided by 41.67 and rounded up, but at least one: 41 ms
// needs one tick, 42 ms needs two, and zero or negative delays wait for the next tick. Delays of
// exact length, such as 125 ms for three ticks, must not slip to a fourth through rounding.
INSTANTIATE_TEST_SUITE_P(Cases, Timer,
                         ::testing::Values(TimerCase{0, 0, 1}, TimerCase{0, 41, 1}, TimerCase{0, 42, 2},
                                           TimerCase{0, 100, 3}, TimerCase{0, 1000, 24}, TimerCase{10, 500, 22},
                                           TimerCase{5, 250, 11}, TimerCase{14, 1000, 38}, TimerCase{7, 125, 10},
                                           TimerCase{3, -20, 4}),
                         [](const auto& info) {
                           // Test names may not hold a minus sign, so a negative delay is named as
                           // 0.
                           return "AtTick" + std::to_string(info.param.startTick) + "After" +
                                  std::to_string(int(info.param.delayMs < 0 ? 0 : info.param.delayMs)) + "ms";
                         });

using Timers = RuntimeTest;

TEST_F(Timers, DueTogetherTheyFireInTheOrderOfTheirTime) {
  // All four delays end within the first tick of 41.67 ms, so one tick fires them all. The two at
  // 30 ms tie and keep the order they were started in.
  for (auto [delay, name] : {std::pair{30.0, "third"}, {10.0, "first"}, {20.0, "second"}, {30.0, "fourth"}}) {
    runtime.timers().start(delay, runtime.nowMs(), nullptr, name, [this, name = std::string(name)] { note(name); });
  }
  runtime.tick();
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "second", "third", "fourth"}));
}

TEST_F(Timers, ACancelledTimerDoesNotFire) {
  int id = runtime.timers().start(10, runtime.nowMs(), nullptr, "later", [this] { note("fired"); });
  runtime.timers().cancel(id);
  // The 10 ms timer would have been due on the first of these ticks.
  ticks(2);
  EXPECT_EQ(calls, std::vector<std::string>{});
}

std::vector<double> draws(Random& r, int n) {
  std::vector<double> out;
  for (int i = 0; i < n; ++i) out.push_back(r.next());
  return out;
}

TEST(RandomNumbers, TheSameSeedGivesTheSameRunInTheUnitInterval) {
  Random a(7), b(7), c(8);
  std::vector<double> run = draws(a, 1000);
  EXPECT_EQ(run, draws(b, 1000));
  EXPECT_NE(run, draws(c, 1000));
  // A set drops duplicates, so equal sizes mean that no value came twice.
  EXPECT_EQ(std::set<double>(run.begin(), run.end()).size(), run.size());
  double low = 1, high = 0, sum = 0;
  for (double v : run) {
    EXPECT_GE(v, 0.0);
    EXPECT_LT(v, 1.0);
    low = std::min(low, v);
    high = std::max(high, v);
    sum += v;
  }
  EXPECT_LT(low, 0.01);
  EXPECT_GT(high, 0.99);
  EXPECT_NEAR(sum / run.size(), 0.5, 0.05);

  // 1000 numbers have been drawn from it by now, so reseeding must also restart the sequence.
  a.reseed(7);
  EXPECT_EQ(draws(a, 1000), run);
}

TEST_F(Timers, TheRuntimeDrawsFromItsSeed) {
  RecordingLog otherLog{calls};
  Runtime seeded(otherLog, platform, 42);
  Random same(42);
  // Equality from the very first number also shows that building the runtime uses up none of them.
  EXPECT_EQ(draws(seeded.random(), 20), draws(same, 20));
}

}  // namespace
}  // namespace engine::runtime_test
