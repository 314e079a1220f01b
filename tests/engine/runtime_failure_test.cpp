/*
 * Checks that an exception in app code ends only the step it was thrown in and leaves one `fail`
 * line saying where. The steps covered are frame actions, event and key handlers, timers, notices
 * and functions run through `guard`. Each case is set up once and then run twice on the same
 * runtime, so a first failure that damaged the state or removed a handler would change the second
 * run's lines. A last test nests one frame action inside another.
 */
#include "tests/engine/runtime_fixture.h"

namespace engine::runtime_test {
namespace {

// Each case arranges a frame action or handler whose middle step fails, and returns what makes
// it run once. Run twice, it must give the same lines: the step before it, one `fail` line, and
// nothing of the steps after it.
struct FailureCase {
  const char* name;
  // The outer function does the setup and returns the step. That step runs twice on the same
  // objects, so it has to leave them ready to fail in the same way again.
  std::function<std::function<void()>(RuntimeTest&)> arrange;
  std::vector<std::string> once;
};

class StepFailures : public RuntimeTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(StepFailures, EndTheStepWithOneLineAndTheAppGoesOn) {
  std::function<void()> runOnce = GetParam().arrange(*this);
  // Throws away lines from the setup, such as a clip's entry into its first frame, so that only
  // the step's own are compared.
  takeCalls();
  runOnce();
  EXPECT_EQ(takeCalls(), GetParam().once);
  runOnce();
  EXPECT_EQ(takeCalls(), GetParam().once);
}

// Steps of a failing frame action or handler, around the failing one.
std::function<void()> around(RuntimeTest& t, std::function<void()> failing) {
  // Nothing is caught here: the exception has to reach the runtime code that called the step.
  // "after" is noted only if `failing` returns, so its absence from the expected lines proves that
  // the step was cut short. `failing` is copied because the returned function outlives this call.
  return [&t, failing] {
    t.note("before");
    failing();
    t.note("after");
  };
}

// Gives the cases an object with one child, "shape", and no "ball". Its class is Sprite, and the
// `fail` lines use that class name, not the instance name "button".
Container& button(RuntimeTest& t) {
  Container& b = t.box("button", Rect::of(0, 0, 100, 100));
  t.box("shape", Rect::of(0, 0, 10, 10), &b);
  return b;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StepFailures,
    ::testing::Values(
        FailureCase{"MissingChildInFrameAction",
                    [](RuntimeTest& t) {
                      MovieClip& board = t.show(t.clip("Board", frames(2), {{2, [&t](MovieClip& self) {
                                                                               around(t, [&] { self.child("ball"); })();
                                                                             }}}));
                      board.stop();
                      return [&board] {
                        board.gotoAndStop(2);
                        // Going back to frame 1 lets the second run enter frame 2 afresh, and the
                        // "Board 1" line shows that the clip still moves after the failure.
                        board.gotoAndStop(1);
                      };
                    },
                    {"Board 2", "before", "fail Board frame 2: no child 'ball' on Board frame 2", "Board 1"}},
        FailureCase{"MissingChildInSceneFrameAction",
                    [](RuntimeTest& t) {
                      TimelineBuilder b;
                      // With one frame in each scene, frame 1 of "Scene 2" is frame 2 of the whole
                      // timeline. The action is therefore keyed by 2 and the entry is noted as
                      // "Root 2", while the `fail` line counts within the scene.
                      b.scene("Scene 1", 1).scene("Scene 2", 1);
                      MovieClip& root = t.show(t.clip("Root", b.build(), {{2, [&t](MovieClip& self) {
                                                                            around(t, [&] { self.child("ball"); })();
                                                                          }}}));
                      return [&root] {
                        root.gotoAndStop(1, "Scene 2");
                        root.gotoAndStop(1, "Scene 1");
                      };
                    },
                    {"Root 2", "before", "fail Root \"Scene 2\" frame 1: no child 'ball' on Root frame 1", "Root 1"}},
        FailureCase{"ChildOfAnotherKind",
                    [](RuntimeTest& t) {
                      Container& b = button(t);
                      return [&t, &b] {
                        // "shape" exists but is a plain box, so the lookup fails on its kind and
                        // not on its name.
                        t.runtime.guard("Sprite.onDrop", around(t, [&b] { b.child<MovieClip>("shape"); }));
                      };
                    },
                    {"before", "fail Sprite.onDrop: child 'shape' is a Sprite"}},
        FailureCase{"UnknownScene",
                    [](RuntimeTest& t) {
                      MovieClip& root = t.show(t.clip("Root", frames(1)));
                      return [&t, &root] {
                        // The unknown scene is refused before the clip moves, so no frame entry is
                        // noted between "before" and the failure.
                        t.runtime.guard("Root.jump", around(t, [&root] { root.gotoAndStop(1, "Scene 9"); }));
                      };
                    },
                    {"before", "fail Root.jump: no scene 'Scene 9' in Root"}},
        FailureCase{"ClickHandler",
                    [](RuntimeTest& t) {
                      Container& b = button(t);
                      // The owner's class and the name given here make up the label in the log,
                      // "Sprite.onClick".
                      b.addEventListener(EventType::Click, "onClick", &b,
                                         [&t, &b](Event&) { around(t, [&b] { b.child("ball"); })(); });
                      return [&t] {
                        // Pressing and releasing at the same point inside the button makes the
                        // click.
                        t.stage().pointerDown({50, 50});
                        t.stage().pointerUp({50, 50});
                      };
                    },
                    {"before", "fail Sprite.onClick: no child 'ball' on Sprite"}},
        FailureCase{"Timer",
                    [](RuntimeTest& t) {
                      Container& b = button(t);
                      return [&t, &b] {
                        // A timer fires once, so each run starts a new one; with no delay it is
                        // due on the very next tick.
                        t.runtime.timers().start(0, t.runtime.nowMs(), &b, "later",
                                                 around(t, [&b] { b.child("ball"); }));
                        t.runtime.tick();
                      };
                    },
                    {"before", "fail Sprite.later: no child 'ball' on Sprite"}},
        FailureCase{"EnterFrameListener",
                    [](RuntimeTest& t) {
                      Container& b = button(t);
                      // Registered once for both runs, so the listener must survive its own
                      // failure.
                      b.addEventListener(EventType::EnterFrame, "onTick", &b,
                                         [&t, &b](Event&) { around(t, [&b] { b.child("ball"); })(); });
                      return [&t] { t.runtime.tick(); };
                    },
                    {"before", "fail Sprite.onTick: no child 'ball' on Sprite"}},
        FailureCase{"Notice",
                    [](RuntimeTest& t) {
                      Container& b = button(t);
                      return [&t, &b] {
                        // A posted function comes with no owner or name, so its failure is logged
                        // simply as "notice".
                        t.runtime.post(around(t, [&b] { b.child("ball"); }));
                        t.runtime.tick();
                      };
                    },
                    {"before", "fail notice: no child 'ball' on Sprite"}},
        FailureCase{"KeyHandler",
                    [](RuntimeTest& t) {
                      Container& b = button(t);
                      t.stage().setKeyHandler(&b, "onKeyDown1",
                                              [&t, &b](Event&) { around(t, [&b] { b.child("ball"); })(); });
                      return [&t] { t.stage().keyDown("back"); };
                    },
                    {"before", "fail Sprite.onKeyDown1: no child 'ball' on Sprite"}},
        FailureCase{"RuntimeOffTheStage",
                    [](RuntimeTest& t) {
                      // No parent holds this container, so the functions below keep it alive by
                      // holding copies of the shared pointer.
                      auto loose = std::make_shared<Container>("Loose");
                      return [&t, loose] { t.runtime.guard("Loose.onDone", around(t, [loose] { loose->runtime(); })); };
                    },
                    {"before", "fail Loose.onDone: Loose is not on the stage"}},
        FailureCase{"NotAStandardError",
                    [](RuntimeTest& t) {
                      // An int carries no message and is not a std::exception, so it has to be
                      // caught separately and gets a fixed text.
                      return [&t] { t.runtime.guard("Client.call", around(t, [] { throw 42; })); };
                    },
                    {"before", "fail Client.call: an error of unknown kind"}}),
    [](const auto& info) { return std::string(info.param.name); });

using FailingFrames = RuntimeTest;

TEST_F(FailingFrames, AFailureInAFrameEnteredByAGoToEndsOnlyThatFramesAction) {
  TimelineBuilder t(2);
  // The go-to runs frame 2's action inside frame 1's. The failure is stopped at the inner action,
  // so `gotoAndStop` returns normally and the note after it is still written.
  MovieClip& board = show(clip("Board", t.build(), {{1, [this](MovieClip& self) {
                                                     self.gotoAndStop(2);
                                                     note("back in frame 1's action");
                                                   }},
                                                  {2, [](MovieClip& self) { self.child("ball"); }}}));
  EXPECT_EQ(calls, (std::vector<std::string>{"Board 1", "Board 2", "fail Board frame 2: no child 'ball' on Board frame 2",
                                             "back in frame 1's action"}));
  // The failure does not undo the move: the clip stays on the frame whose action failed.
  EXPECT_EQ(board.currentFrame(), 2);
}

}  // namespace
}  // namespace engine::runtime_test
