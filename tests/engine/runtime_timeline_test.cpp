/*
 * Checks what entering a frame does to a clip's children, sounds and actions, and how go-tos,
 * looping and scenes choose the frame. Timelines come from TimelineBuilder, which places children
 * over runs of frames, and the clips are moved either by ticks or by direct go-to calls. The log
 * gives the order of events, while object ids tell whether a child was kept or built anew.
 * Entering a frame can itself trigger another go-to, from the clip's own action or from a new
 * child's first frame, and several tests pin down how such nested moves end.
 */
#include "tests/engine/runtime_fixture.h"

namespace engine::runtime_test {
namespace {

using Timelines = RuntimeTest;

// Gives 0 when no child has that name, so a test can compare ids without a null check; tests that
// rely on this first assert that the ids of present children are not 0.
uint64_t idOf(const MovieClip& clip, std::string_view name) {
  const DisplayObject* found = clip.findChild(name);
  return found ? found->id() : 0;
}

TEST_F(Timelines, PlacementKeepsItsInstanceAcrossItsRunAndIsRebuiltAfterLeavingIt) {
  TimelineBuilder t(3);
  t.place(1, "whole", 1, 3, kind("Whole", frames(1)));
  t.place(2, "early", 1, 2, kind("Early", frames(1)));
  MovieClip& board = show(clip("Board", t.build()));
  board.stop();
  uint64_t whole = idOf(board, "whole");
  uint64_t early = idOf(board, "early");
  ASSERT_NE(whole, 0u);
  ASSERT_NE(early, 0u);
  // Held weakly so that the test does not itself keep the child alive; once frame 3 drops it, the
  // pointer must have expired.
  std::weak_ptr<DisplayObject> firstEarly = board.childPtr(*board.findChild("early"));

  board.gotoAndStop(2);
  EXPECT_EQ(idOf(board, "whole"), whole);
  EXPECT_EQ(idOf(board, "early"), early);

  board.gotoAndStop(3);
  EXPECT_EQ(idOf(board, "whole"), whole);
  EXPECT_EQ(idOf(board, "early"), 0u);
  EXPECT_TRUE(firstEarly.expired());

  board.gotoAndStop(1);
  EXPECT_EQ(idOf(board, "whole"), whole);
  EXPECT_NE(idOf(board, "early"), 0u);
  EXPECT_NE(idOf(board, "early"), early);
  // "Whole 1" appears once although the board visits four frames, one of them by jumping back,
  // because its run covers them all. "Early 1" appears twice, the second time for the new
  // instance.
  EXPECT_EQ(calls, (std::vector<std::string>{"Whole 1", "Early 1", "Board 1", "Board 2", "Board 3", "Early 1",
                                             "Board 1"}));
}

TEST_F(Timelines, PlayingAroundTheEndKeepsWhatSpansTheLastAndFirstFrames) {
  TimelineBuilder t(2);
  t.place(1, "whole", 1, 2, kind("Whole", frames(1)));
  MovieClip& board = show(clip("Board", t.build()));
  uint64_t whole = idOf(board, "whole");
  // The two ticks go to frame 2 and round to frame 1; the placement covers both, so the wrap must
  // not rebuild it.
  ticks(2);
  EXPECT_EQ(board.currentFrame(), 1);
  EXPECT_EQ(idOf(board, "whole"), whole);
  EXPECT_EQ(calls, (std::vector<std::string>{"Whole 1", "Board 1", "Board 2", "Board 1"}));
}

TEST_F(Timelines, EnteringAFrameBuildsChildrenFirstThenStartsSoundsThenRunsTheAction) {
  runtime.soundLibrary().add("chime", 500);
  TimelineBuilder kid(2);
  kid.place(1, "grand", 1, 2, kind("Grand", frames(2)));
  TimelineBuilder board(2);
  board.place(1, "kid", 2, 2, kind("Kid", kid.build()));
  board.place(2, "other", 2, 2, kind("Other", frames(1)));
  board.sound(2, "chime");
  MovieClip& b = show(clip("Board", board.build(), {{2, [this](MovieClip& self) {
                                                     note("kid at " + std::to_string(
                                                                          self.child<MovieClip>("kid").currentFrame()));
                                                   }}}));
  b.stop();
  takeCalls();
  b.gotoAndStop(2);
  // The rule holds at each depth: Grand is built before Kid's own frame line, and Kid and Other
  // before Board's. By the time the action runs, the new kid already stands on its frame 1 and can
  // be used.
  EXPECT_EQ(calls, (std::vector<std::string>{"Grand 1", "Kid 1", "Other 1", "sound chime", "Board 2", "kid at 1"}));
}

TEST_F(Timelines, AGoToTakesEffectInsideTheCall) {
  TimelineBuilder t(3);
  t.place(1, "third", 3, 3, kind("Third", frames(1)));
  show(clip("Board", t.build(), {{1, [this](MovieClip& self) {
                                    self.gotoAndStop(3);
                                    // Runs after the nested go-to has returned. By then frame 3
                                    // has been entered in full, with its child built and its line
                                    // logged, although the action of frame 1 is still under way.
                                    note("after: frame " + std::to_string(self.currentFrame()) +
                                         (self.findChild("third") ? " with third" : " without third"));
                                  }}}));
  EXPECT_EQ(calls, (std::vector<std::string>{"Board 1", "Third 1", "Board 3", "after: frame 3 with third"}));
}

TEST_F(Timelines, AGoToTheShownFrameChangesNothingAndRunsNothing) {
  runtime.soundLibrary().add("chime", 500);
  TimelineBuilder t(3);
  t.place(1, "kid", 2, 2, kind("Kid", frames(1)));
  t.sound(2, "chime");  // unknown: starting it would write a line
  MovieClip& board = show(clip("Board", t.build(), {{3, [](MovieClip& self) { self.gotoAndStop(3); }}}));
  board.gotoAndStop(2);
  uint64_t kid = idOf(board, "kid");
  takeCalls();

  board.gotoAndStop(2);
  // Only the playing state changes here: the clip starts to play without entering frame 2 again,
  // and the next go-to stops it the same way.
  board.gotoAndPlay(2);
  EXPECT_TRUE(board.playing());
  board.gotoAndStop(2);
  EXPECT_FALSE(board.playing());
  EXPECT_EQ(idOf(board, "kid"), kid);
  EXPECT_EQ(calls, std::vector<std::string>{});

  // If a go-to the shown frame entered it again, this action would call itself without end; one
  // "Board 3" shows that it does not.
  board.gotoAndStop(3);  // its own action goes to the frame it is on
  EXPECT_EQ(calls, std::vector<std::string>{"Board 3"});
}

TEST_F(Timelines, PlayingPastTheLastFrameGoesOnAtFrameOne) {
  show(clip("Loop", frames(3)));
  show(clip("Still", frames(1)));
  ticks(4);
  // The clip of one frame logs a single line in four ticks: going round to the frame it already
  // shows does not enter it again.
  EXPECT_EQ(calls, (std::vector<std::string>{"Loop 1", "Still 1", "Loop 2", "Loop 3", "Loop 1", "Loop 2"}));
}

TEST_F(Timelines, ANewClipPlaysUnlessItsFrameActionStopsIt) {
  auto stopFirst = FrameActions{{1, [](MovieClip& self) { self.stop(); }}};
  TimelineBuilder t(3);
  t.place(1, "runner", 1, 3, kind("Runner", frames(3)));
  t.place(2, "sitter", 1, 3, kind("Sitter", frames(3), stopFirst));
  t.place(3, "held", 1, 3, kind("Held", frames(3)));
  MovieClip& board = show(clip("Board", t.build(), {{1, [](MovieClip& self) {
                                                     // children are built before this runs, so it can hold one
                                                     self.child<MovieClip>("held").stop();
                                                   }}}));
  EXPECT_TRUE(board.playing());
  EXPECT_TRUE(board.child<MovieClip>("runner").playing());
  EXPECT_FALSE(board.child<MovieClip>("sitter").playing());
  EXPECT_FALSE(board.child<MovieClip>("held").playing());
  takeCalls();
  runtime.tick();
  EXPECT_EQ(calls, (std::vector<std::string>{"Board 2", "Runner 2"}));
}

TEST_F(Timelines, FrameSoundsStartEachTimeTheirFrameIsEntered) {
  runtime.soundLibrary().add("hello", 2000);
  TimelineBuilder t(2);
  t.sound(2, "hello");
  show(clip("Talker", t.build()));
  ticks(3);
  EXPECT_EQ(calls, (std::vector<std::string>{"Talker 1", "sound hello", "Talker 2", "Talker 1", "sound hello",
                                             "Talker 2"}));
  // The second start adds a sound beside the first, which is still playing, instead of replacing
  // it.
  EXPECT_EQ(runtime.mixer().playing(), (std::vector<std::string>{"hello", "hello"}));
}

// A clip of two scenes laid end to end: Scene 1 covers absolute frames 1 to 3, Scene 2 frames 4 to
// 7. Labels are set by absolute frame, which at() works out from a scene and a frame within it, so
// "intro" stands at 2 and at 5 and "outro" at 7. The clip is stopped on frame 1 with an empty log
// when a test begins.
class SceneTimeline : public Timelines {
 protected:
  SceneTimeline() {
    TimelineBuilder t;
    t.scene("Scene 1", 3).scene("Scene 2", 4);
    t.label(2, "intro").label(t.at("Scene 2", 2), "intro").label(t.at("Scene 2", 4), "outro");
    root = &show(clip("Root", t.build()));
    root->stop();
    takeCalls();
  }
  MovieClip* root;
};

TEST_F(SceneTimeline, FrameNumbersAreThoseOfTheCurrentScene) {
  EXPECT_EQ(root->currentScene().name, "Scene 1");
  EXPECT_EQ(root->totalFrames(), 3);

  root->gotoAndStop(2, "Scene 2");
  EXPECT_EQ(root->currentScene().name, "Scene 2");
  EXPECT_EQ(root->currentFrame(), 2);
  EXPECT_EQ(root->absoluteFrame(), 5);
  EXPECT_EQ(root->totalFrames(), 4);
  EXPECT_EQ(root->currentFrameLabel(), "intro");

  root->gotoAndStop(1);  // within Scene 2
  EXPECT_EQ(root->absoluteFrame(), 4);
  EXPECT_EQ(root->currentFrameLabel(), "");
  // The log uses absolute frames: frame 2 of Scene 2 is 3 + 2 = 5, and frame 1 is 4.
  EXPECT_EQ(calls, (std::vector<std::string>{"Root 5", "Root 4"}));
}

TEST_F(SceneTimeline, LabelsAreLookedUpWithinTheCurrentScene) {
  root->gotoAndStop("intro");
  EXPECT_EQ(root->absoluteFrame(), 2);
  root->gotoAndStop(4, "Scene 2");
  // The same label that led to frame 2 from Scene 1 now leads to frame 5, because the clip is in
  // Scene 2.
  root->gotoAndPlay("intro");
  EXPECT_EQ(root->absoluteFrame(), 5);
  EXPECT_TRUE(root->playing());
  EXPECT_EQ(calls, (std::vector<std::string>{"Root 2", "Root 7", "Root 5"}));
}

TEST_F(SceneTimeline, ALabelTheSceneLacksDoesNothing) {
  root->play();
  // "outro" exists, but only in Scene 2. A failed lookup must leave the playing state alone too,
  // so the clip is set playing first and must not be stopped by gotoAndStop.
  root->gotoAndStop("outro");
  root->gotoAndStop("nowhere");
  EXPECT_EQ(root->absoluteFrame(), 1);
  EXPECT_TRUE(root->playing());
  EXPECT_EQ(calls, std::vector<std::string>{});
}

TEST_F(SceneTimeline, PlayingRunsOnIntoTheNextSceneAndFromTheLastBackToTheFirst) {
  root->gotoAndPlay(3);
  runtime.tick();
  EXPECT_EQ(root->currentScene().name, "Scene 2");
  EXPECT_EQ(root->currentFrame(), 1);
  // Frame 4 of Scene 2 is absolute frame 7, the last of the clip, so the next tick goes round to
  // frame 1 of Scene 1.
  root->gotoAndPlay(4);
  runtime.tick();
  EXPECT_EQ(root->currentScene().name, "Scene 1");
  EXPECT_EQ(root->currentFrame(), 1);
}

// A child built on entering a frame runs its frame 1 first; when that action moves the parent, the
// frame the parent moved to is the one it enters, once, and the interrupted frame does no more.
TEST_F(Timelines, AChildsFirstFrameThatMovesItsParentDoesNotMakeTheParentEnterTwice) {
  TimelineBuilder t(4);
  t.place(1, "mover", 2, 2, kind("Mover", frames(1), {{1, [](MovieClip& self) {
                                                         // A new child is already attached when its first
                                                         // frame runs, so parent() can be used here. The
                                                         // board leaves frame 2, and with it this child's
                                                         // run, while this action is still running.
                                                         static_cast<MovieClip*>(self.parent())->gotoAndStop(4);
                                                       }}}));
  // Placed over frames 3 and 4, so it is built on frame 4 and kept when it sends the board back to
  // 3. Its first frame therefore runs once, and the moves come to an end.
  t.place(2, "stayer", 3, 4, kind("Stayer", frames(1), {{1, [](MovieClip& self) {
                                                           static_cast<MovieClip*>(self.parent())->gotoAndStop(3);
                                                         }}}));
  t.place(3, "late", 2, 2, kind("Late", frames(1)));
  t.sound(2, "chime");  // unknown: starting it would write a line
  MovieClip& board = show(clip("Board", t.build()));
  takeCalls();
  runtime.tick();
  // Into frame 2: the mover sends the board on to 4, whose new child sends it back to 3. Frame 2's
  // later child, its sound and its action never come, nor frame 4's action.
  EXPECT_EQ(takeCalls(), (std::vector<std::string>{"Mover 1", "Stayer 1", "Board 3"}));
  EXPECT_EQ(board.currentFrame(), 3);
  EXPECT_FALSE(board.playing());
}

// A go-to from a new child's first frame to the frame its parent is entering changes nothing:
// the parent finishes that frame once.
TEST_F(Timelines, AChildsFirstFrameThatSendsItsParentToTheFrameItIsEnteringRunsItOnce) {
  TimelineBuilder t(3);
  t.place(1, "kid", 2, 3, kind("Kid", frames(1), {{1, [](MovieClip& self) {
                                                     static_cast<MovieClip*>(self.parent())->gotoAndStop(2);
                                                   }}}));
  t.place(2, "after", 2, 3, kind("After", frames(1)));
  MovieClip& board = show(clip("Board", t.build()));
  takeCalls();
  runtime.tick();
  // After is still built and frame 2 logged once, so the nested go-to did not interrupt the entry.
  // Its stop does take effect, though, and the board no longer plays.
  EXPECT_EQ(takeCalls(), (std::vector<std::string>{"Kid 1", "After 1", "Board 2"}));
  EXPECT_EQ(board.currentFrame(), 2);
  EXPECT_FALSE(board.playing());
}

}  // namespace
}  // namespace engine::runtime_test
