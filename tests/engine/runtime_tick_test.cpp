#include "tests/engine/runtime_fixture.h"

#include <thread>

namespace engine::runtime_test {
namespace {

using TickOrder = RuntimeTest;

TEST_F(TickOrder, NoticesThenTimersThenEnterFrameThenClipsAdvance) {
  MovieClip& clock = show(clip("Clock", frames(2)));
  takeCalls();
  clock.addEventListener(EventType::EnterFrame, "onTick", &clock, [this](Event&) { note("enterFrame"); });
  runtime.timers().start(0, runtime.nowMs(), &clock, "onTimer", [this] {
    note("timer");
    runtime.post([this] { note("notice posted by the timer"); });
  });
  runtime.post([this] { note("notice"); });

  runtime.tick();
  EXPECT_EQ(takeCalls(), (std::vector<std::string>{"notice", "timer", "enterFrame", "Clock 2"}));
  runtime.tick();
  EXPECT_EQ(takeCalls(), (std::vector<std::string>{"notice posted by the timer", "enterFrame", "Clock 1"}));
}

TEST_F(TickOrder, WorkFromAnotherThreadRunsOnTheNextTick) {
  std::thread worker([this] { runtime.post([this] { note("decoded"); }); });
  worker.join();
  EXPECT_EQ(calls, std::vector<std::string>{});
  runtime.tick();
  EXPECT_EQ(calls, std::vector<std::string>{"decoded"});
}

TEST_F(TickOrder, ParentsGoBeforeChildrenInTreeOrder) {
  TimelineBuilder board(3);
  board.place(1, "left", 1, 3, kind("Left", frames(3)));
  board.place(2, "right", 1, 3, kind("Right", frames(3)));
  MovieClip& b = show(clip("Board", board.build()));
  b.setName("board");
  for (const char* name : {"left", "right"}) listen(b.child(name), EventType::EnterFrame);
  listen(b, EventType::EnterFrame);
  show(clip("After", frames(2)));
  takeCalls();
  runtime.tick();
  EXPECT_EQ(calls, (std::vector<std::string>{"board enterFrame", "left enterFrame", "right enterFrame", "Board 2",
                                             "Left 2", "Right 2", "After 2"}));
}

TEST_F(TickOrder, AClipIsAdvancedAtMostOncePerTick) {
  auto early = clip("Early", frames(3));
  show(early);
  // On its frame 2 the later clip takes the early one under it, where the tick would reach it again.
  show(clip("Late", frames(3), {{2, [early](MovieClip& self) { self.addChild(early); }}}));
  takeCalls();
  runtime.tick();
  EXPECT_EQ(calls, (std::vector<std::string>{"Early 2", "Late 2"}));
  EXPECT_EQ(early->currentFrame(), 2);
}

TEST_F(TickOrder, AClipCreatedDuringTheTickIsNotAdvancedUntilTheNext) {
  std::shared_ptr<MovieClip> born;
  stage().addEventListener(EventType::EnterFrame, "spawn", nullptr, [&](Event&) {
    if (born) return;
    born = clip("Born", frames(3));
    show(born);
  });
  TimelineBuilder t(3);
  t.place(1, "placed", 2, 3, kind("Placed", frames(3)));
  show(clip("Board", t.build()));
  takeCalls();

  runtime.tick();
  EXPECT_EQ(takeCalls(), (std::vector<std::string>{"Born 1", "Placed 1", "Board 2"}));
  runtime.tick();
  EXPECT_EQ(takeCalls(), (std::vector<std::string>{"Board 3", "Placed 2", "Born 2"}));
}

// Only clips on the stage are advanced: one never put there, one taken off before the tick, and
// one taken off during the tick by a clip advanced before it.
TEST_F(TickOrder, AClipOffTheStageIsNotAdvanced) {
  auto loose = clip("Loose", frames(3));
  loose->enterFirstFrame();
  auto removed = clip("Removed", frames(3));
  show(removed);
  stage().removeChild(*removed);
  std::shared_ptr<MovieClip> late = clip("Late", frames(3));
  show(clip("Early", frames(3), {{2, [this, &late](MovieClip&) { stage().removeChild(*late); }}}));
  show(late);
  takeCalls();
  ticks(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"Early 2", "Early 3"}));
  EXPECT_EQ(loose->currentFrame(), 1);
  EXPECT_EQ(removed->currentFrame(), 1);
  EXPECT_EQ(late->currentFrame(), 1);
}

// What a tick can still change, each alone on an otherwise still stage.
TEST_F(TickOrder, ATickIsIdleOnlyWhenNothingCanRunInIt) {
  struct Case {
    const char* what;
    std::function<void(RuntimeTest&)> arrange;
    bool idle;
  };
  const std::vector<Case> cases = {
      {"a still stage", [](RuntimeTest&) {}, true},
      {"a clip that plays", [](RuntimeTest& t) { t.show(t.clip("Playing", frames(3))); }, false},
      {"a clip that has stopped", [](RuntimeTest& t) { t.show(t.clip("Stopped", frames(3))).stop(); }, true},
      {"a clip of one frame", [](RuntimeTest& t) { t.show(t.clip("Single", frames(1))); }, true},
      {"a clip that plays off the stage", [](RuntimeTest& t) { t.clip("Loose", frames(3))->enterFirstFrame(); },
       true},
      {"an enterFrame listener", [](RuntimeTest& t) { t.listen(t.stage(), EventType::EnterFrame); }, false},
      {"an enterFrame listener off the stage",
       [](RuntimeTest& t) {
         auto loose = std::make_shared<Container>();
         t.listen(*loose, EventType::EnterFrame);
         t.stage().addChild(loose);
         t.stage().removeChild(*loose);
       },
       true},
      {"work posted from another thread",
       [](RuntimeTest& t) { std::thread([&t] { t.runtime.post([] {}); }).join(); }, false},
  };
  struct Fresh : RuntimeTest {
    void TestBody() override {}
  };
  for (const Case& c : cases) {
    Fresh fresh;
    c.arrange(fresh);
    EXPECT_EQ(fresh.runtime.idleTicks() > 0, c.idle) << c.what;
  }
}

TEST_F(TickOrder, PassingIdleTicksMovesOnlyTheClock) {
  bool woken = false;
  runtime.setWake([&woken] { woken = true; });
  MovieClip& still = show(clip("Still", frames(3)));
  still.stop();
  takeCalls();
  runtime.passIdleTicks(240);
  EXPECT_EQ(runtime.tickCount(), 240u);
  EXPECT_EQ(still.currentFrame(), 1);
  EXPECT_FALSE(woken);
  // Work that came during a sleep wakes the host, and runs at the tick after those slept through.
  runtime.post([this] { note("posted"); });
  EXPECT_TRUE(woken);
  EXPECT_EQ(runtime.idleTicks(), 0u);
  runtime.passIdleTicks(3);
  runtime.tick();
  EXPECT_EQ(runtime.tickCount(), 244u);
  EXPECT_EQ(takeCalls(), std::vector<std::string>{"posted"});
  // A clip that plays: no tick passes unrun.
  still.play();
  runtime.passIdleTicks(1);
  EXPECT_EQ(runtime.tickCount(), 244u);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].rfind("fail passIdleTicks:", 0), 0u);
}

}  // namespace
}  // namespace engine::runtime_test
