/*
 * Checks in what order a runtime tick does its work, which clips it advances, and which ticks a
 * host may pass without running them. The frame scripts, the listeners and the runtime's own log
 * all write into the fixture's `calls`, so comparing that one list checks the order across them.
 * Clips made by `clip()` note their frame 1 as soon as `show()` enters it, which is why tests call
 * `takeCalls()` before they tick. For quiet stretches `idleTicks()` tells how many ticks can be
 * passed and `passIdleTicks()` passes them; the last test plays one scene both ways and compares
 * the records.
 */
#include "tests/engine/runtime_fixture.h"

#include <algorithm>
#include <thread>

namespace engine::runtime_test {
namespace {

using TickOrder = RuntimeTest;

TEST_F(TickOrder, NoticesThenTimersThenEnterFrameThenClipsAdvance) {
  MovieClip& clock = show(clip("Clock", frames(2)));
  takeCalls();
  clock.addEventListener(EventType::EnterFrame, "onTick", &clock, [this](Event&) { note("enterFrame"); });
  // With a delay of 0 the timer is due at the very next tick. The notice it posts comes after that
  // tick's notices have run, so it waits for the following tick. The timer fires once: the second
  // list has no "timer".
  runtime.timers().start(0, runtime.nowMs(), &clock, "onTimer", [this] {
    note("timer");
    runtime.post([this] { note("notice posted by the timer"); });
  });
  runtime.post([this] { note("notice"); });

  runtime.tick();
  EXPECT_EQ(takeCalls(), (std::vector<std::string>{"notice", "timer", "enterFrame", "Clock 2"}));
  runtime.tick();
  // The clock has two frames, so its second advance wraps round from 2 to 1.
  EXPECT_EQ(takeCalls(), (std::vector<std::string>{"notice posted by the timer", "enterFrame", "Clock 1"}));
}

TEST_F(TickOrder, WorkFromAnotherThreadRunsOnTheNextTick) {
  std::thread worker([this] { runtime.post([this] { note("decoded"); }); });
  // Joining first makes sure the work is queued before the tick, and that no other thread touches
  // `calls` while it is read. The empty list then shows that posting alone runs nothing.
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
  // The children get their listeners before the board gets its own, so the board coming first
  // below is owed to the tree and not to the order of registration. All enterFrame handlers also
  // run before any clip advances.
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
  // The guard lets the handler spawn on the first tick only; it is called again on the second.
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
  // "Born 1" and "Placed 1" are first frames being entered, not advances. A child placed on frame
  // 2 enters its own frame 1 before the board's action for that frame runs.
  EXPECT_EQ(takeCalls(), (std::vector<std::string>{"Born 1", "Placed 1", "Board 2"}));
  runtime.tick();
  // Tree order again: the board was shown before the spawned clip, and its child comes between
  // them.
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
  // Early stands before Late on the stage, so its frame 2 action removes Late before Late's turn
  // in the same tick. The capture is by reference, so `late` has to outlive the ticks.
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
  // `TestBody` is pure virtual in gtest's `Test`, so it needs a body before a fixture can be
  // created by hand. Each case gets a new runtime, and nothing arranged for one case can keep the
  // next from being idle.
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
  // Posted work brings `idleTicks()` to 0 but does not stop ticks already slept through from being
  // passed: 240 + 3 = 243, and the tick that runs the work makes 244.
  runtime.passIdleTicks(3);
  runtime.tick();
  EXPECT_EQ(runtime.tickCount(), 244u);
  EXPECT_EQ(takeCalls(), std::vector<std::string>{"posted"});
  // A clip that plays: no tick passes unrun.
  still.play();
  runtime.passIdleTicks(1);
  EXPECT_EQ(runtime.tickCount(), 244u);
  // The refusal is reported through the log, and it is the only line because `takeCalls()` has
  // just emptied the list.
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].rfind("fail passIdleTicks:", 0), 0u);
}

// A host that sleeps through every quiet run of ticks sees what a host ticking each one sees,
// on the same ticks: a board whose children come, go and move on some frames and stand still
// on others, a frame sound, frame actions, a nested clip, a timer, a clip that stops itself and
// one that goes round, and a hidden clip whose child moves on every frame until the board shows
// it.
TEST(QuietFrames, SleepingThroughThemChangesNothingThatTickingShows) {
  struct Fresh : RuntimeTest {
    void TestBody() override {}
  };
  auto run = [](bool sleep) {
    Fresh t;
    struct Recording : AudioBackend {
      RuntimeTest* test;
      void play(int, const std::string& name, bool, double) override {
        test->note("tick " + std::to_string(test->runtime.tickCount()) + ": sound " + name);
      }
      void stop(int) override {}
      void stopAll() override {}
    } audio;
    audio.test = &t;
    t.runtime.soundLibrary().add("chime", 500);
    t.runtime.mixer().setBackend(&audio);
    // The tick number in front makes a line match only if the same thing happened on the same
    // tick.
    auto at = [&t](const std::string& what) { t.note("tick " + std::to_string(t.runtime.tickCount()) + ": " + what); };

    TimelineBuilder spinner(12);
    TimelineBuilder board(30);
    board.place(1, "spinner", 1, 30, [&] {
      // Made directly and not by `clip()`, which puts a script on every frame and would leave no
      // frame quiet. The script holds a raw pointer to its clip, since a shared one would make the
      // clip own itself.
      auto made = std::make_shared<MovieClip>("Spinner", spinner.build());
      made->addFrameScript(6, [at, self = made.get()] { at("spinner at " + std::to_string(self->currentFrame())); });
      return made;
    });
    board.place(2, "visitor", 5, 12, [] { return std::make_shared<Shape>(); });
    Placement moving{3, "moving", 15, 18, [] { return std::make_shared<Shape>(); }, {}, {}};
    moving.motion = [](int n) { return Transform{double(n) * 10, 0, 1, 1, 0, 1}; };
    board.place(moving);
    board.sound(20, "chime");
    TimelineBuilder hint(30);
    Placement hand{1, "hand", 2, 30, [] { return std::make_shared<Shape>(); }, {}, {}};
    hand.motion = [](int n) { return Transform{double(n), 0, 1, 1, 0, 1}; };
    hint.place(hand);
    auto hidden = std::make_shared<MovieClip>("Hint", hint.build());
    hidden->addFrameScript(30, [self = hidden.get()] { self->stop(); });
    hidden->setVisible(false);
    t.show(hidden);
    auto made = std::make_shared<MovieClip>("Board", board.build());
    // The board reaches frame 25 after 24 ticks, when the hint, shown at the same time and never
    // stopped so far, is at its own frame 25. The hand must then stand where ticking would have
    // put it, even if its moves were slept through.
    made->addFrameScript(25, [at, hidden] {
      at("board at 25");
      hidden->setVisible(true);
    });
    MovieClip& b = t.show(made);
    auto once = std::make_shared<MovieClip>("Once", TimelineBuilder(40).build());
    once->addFrameScript(33, [at, self = once.get()] {
      at("once stops");
      self->stop();
    });
    t.show(once);
    t.runtime.timers().start(700, t.runtime.nowMs(), &b, "later", [at] { at("timer"); });

    int ran = 0;
    // Over 100 ticks the board of 30 frames wraps three times and ends on frame 11, so its events
    // recur within the run.
    for (int done = 0; done < 100;) {
      // The cap keeps both hosts ending on tick 100: with 90 done and 240 idle ticks on offer,
      // only 10 are passed. The ticking host takes 0 here and so runs every tick.
      uint64_t quiet = sleep ? std::min<uint64_t>(t.runtime.idleTicks(), 100 - done) : 0;
      if (quiet > 0) {
        t.runtime.passIdleTicks(quiet);
        done += int(quiet);
      } else {
        t.runtime.tick();
        ++done;
        ++ran;
      }
      std::string where = "board " + std::to_string(b.currentFrame()) + ", once " +
                          std::to_string(once->currentFrame()) + ", children " + std::to_string(b.numChildren());
      if (auto* moved = b.findChild("moving")) where += ", moving at " + std::to_string(moved->x());
      if (auto* hand = hidden->findChild("hand")) where += ", hand at " + std::to_string(hand->x());
      at(where);
    }
    // `audio` is declared after `t` and so is destroyed before it; the mixer must let go of its
    // pointer first.
    t.runtime.mixer().setBackend(nullptr);
    return std::pair{t.calls, ran};
  };
  auto [ticked, ranTicking] = run(false);
  auto [slept, ranSleeping] = run(true);
  // The sleeping host reports only the ticks it ran and the ends of the runs it slept through.
  std::vector<std::string> tickedAtSleptTicks;
  // If the host slept from tick 6 to tick 11, the ticked lines for 7 to 10 have no counterpart and
  // are dropped. What remains must equal the sleeper's record line for line, so a wrong position
  // or tick on its side shows up.
  for (const std::string& line : ticked) {
    if (std::find(slept.begin(), slept.end(), line) != slept.end()) tickedAtSleptTicks.push_back(line);
  }
  EXPECT_EQ(tickedAtSleptTicks, slept);
  EXPECT_EQ(ranTicking, 100);
  EXPECT_LT(ranSleeping, 50) << "the quiet runs were ticked one by one";
  // The filter above also drops an event that the sleeping host missed altogether. Counting each
  // kind of event in the two full records catches that.
  for (const char* event : {"sound chime", "spinner at 6", "board at 25", "timer", "once stops"}) {
    EXPECT_EQ(std::count_if(ticked.begin(), ticked.end(), [&](const std::string& l) { return l.find(event) != std::string::npos; }),
              std::count_if(slept.begin(), slept.end(), [&](const std::string& l) { return l.find(event) != std::string::npos; }))
        << event;
  }
}

}  // namespace
}  // namespace engine::runtime_test
