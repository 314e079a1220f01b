/*
 * Checks what happens when clips, listeners and owners go away, often in the middle of the very
 * callback that removes them. The tests keep weak pointers to the objects and let the stage hold
 * the owning reference, so expiry shows when the runtime lets go. What ran is read from `calls`,
 * and an empty or shortened record proves that something was silenced. The last suite applies one
 * removal scenario to listeners, a timer and the key handler.
 */
#include "tests/engine/runtime_fixture.h"

namespace engine::runtime_test {
namespace {

using Lifetime = RuntimeTest;

// Gives a clip a name for the record and a filled square from (0, 0) to (100, 100), without which
// a press at (50, 50) would find nothing to hit.
std::shared_ptr<MovieClip> drawn(std::shared_ptr<MovieClip> clip, std::string name) {
  clip->setName(std::move(name));
  clip->graphics().beginFill(0xff0000);
  clip->graphics().drawRect(0, 0, 100, 100);
  clip->graphics().endFill();
  return clip;
}

TEST_F(Lifetime, ARemovedClipStopsReceivingTicksAndEvents) {
  auto kid = drawn(clip("Kid", frames(3)), "kid");
  show(kid);
  for (EventType type : {EventType::EnterFrame, EventType::MouseDown}) listen(*kid, type);
  runtime.tick();
  stage().pointerDown({50, 50});
  // "Kid 1" comes from show(). Within the tick the enterFrame listener runs before the action of
  // the frame being entered.
  EXPECT_EQ(takeCalls(), (std::vector<std::string>{"Kid 1", "kid enterFrame", "Kid 2", "kid mouseDown"}));

  stage().removeChild(*kid);
  ticks(3);
  stage().pointerDown({50, 50});
  Event sent(EventType::MouseDown);
  // Sent straight to the clip, bypassing hit testing, so the silence here comes from the clip
  // being off the stage and not from the pointer missing it.
  kid->dispatchEvent(sent);
  EXPECT_EQ(calls, std::vector<std::string>{});
  // Still 2 after three more ticks: the playhead stands where it was when the clip was removed.
  EXPECT_EQ(kid->currentFrame(), 2);
}

TEST_F(Lifetime, AClickHandlerThatRemovesItsOwnClipFinishesAndTheClipIsReclaimedAfter) {
  std::weak_ptr<DisplayObject> weak;
  {
    // The inner scope ends the test's own reference, leaving the clip to be kept alive by the
    // stage. With `card` still in scope the final expiry check could not pass.
    auto card = drawn(clip("Card", frames(1)), "card");
    show(card);
    weak = card;
  }
  // The locked pointer is a temporary that dies with this statement. The reference stays good only
  // as long as the stage holds the clip, so it must not be used after the release below.
  DisplayObject& card = *weak.lock();
  card.addEventListener(EventType::Click, "onClick", &card, [this, &weak](Event& e) {
    DisplayObject& self = *e.currentTarget;
    // This gives up the stage's reference while the clip's own listener is running. The lines
    // after it still use `self`, so the dispatch has to keep the clip alive until it is done.
    self.parent()->removeChild(self);
    self.setX(5);
    note(self.name() + (weak.expired() ? " gone" : " still held") + " at x " + std::to_string(int(self.x())));
  });
  // Shows that the click still bubbles to the stage, with the card as its target, although the
  // card has left the tree by then.
  listen(stage(), EventType::Click);
  stage().pointerDown({50, 50});
  stage().pointerUp({50, 50});
  EXPECT_EQ(calls, (std::vector<std::string>{"Card 1", "card still held at x 5", "stage click <card"}));
  EXPECT_TRUE(weak.expired());
}

TEST_F(Lifetime, AFrameActionThatRemovesItsOwnParentFinishes) {
  std::weak_ptr<DisplayObject> parent, kid;
  {
    TimelineBuilder t(2);
    t.place(1, "kid", 1, 2, kind("Kid", frames(2), {{2, [this, &parent](MovieClip& self) {
                                                      // Removing the board drops its last owner, so it is
                                                      // destroyed inside this call while the kid's action
                                                      // is still running. The kid must outlive its parent
                                                      // until the action returns, and its parent() must be
                                                      // null by then rather than dangling.
                                                      stage().removeChild(*self.parent());
                                                      note(std::string(parent.expired() ? "parent gone" : "parent held") +
                                                           (self.parent() ? ", still under it" : ", loose"));
                                                    }}}));
    auto board = clip("Board", t.build());
    show(board);
    // Both are weak pointers, so assigning to them does not prolong either life.
    parent = board;
    kid = board->childPtr(board->child("kid"));
  }
  // Discards what the clips noted on entering frame 1.
  takeCalls();
  runtime.tick();
  EXPECT_EQ(calls, (std::vector<std::string>{"Board 2", "Kid 2", "parent gone, loose"}));
  EXPECT_TRUE(parent.expired());
  EXPECT_TRUE(kid.expired());
}

// Both listeners are due in the same tick. `first` was added to the stage earlier and runs
// earlier, so `second` is removed before its turn and must be skipped.
TEST_F(Lifetime, AnEnterFrameListenerThatRemovesALaterListenerStopsIt) {
  Container& first = box("first", Rect::of(0, 0, 10, 10));
  Container& second = box("second", Rect::of(0, 0, 10, 10));
  first.addEventListener(EventType::EnterFrame, "onTick", &first, [this, &second](Event&) {
    note("first");
    stage().removeChild(second);
  });
  listen(second, EventType::EnterFrame);
  runtime.tick();
  EXPECT_EQ(calls, std::vector<std::string>{"first"});
}

// A listener taken off while an event is being dispatched does not run for it: neither a later one
// on the same object nor one on an ancestor the event has yet to bubble to.
TEST_F(Lifetime, AListenerRemovedDuringDispatchDoesNotRun) {
  Container& panel = box("panel", Rect::of(0, 0, 100, 100));
  Container& button = box("button", Rect::of(10, 10, 20, 20), &panel);
  button.addEventListener(EventType::MouseDown, "first", &button, [&](Event&) {
    note("first");
    button.removeEventListener(EventType::MouseDown, "second");
    panel.removeEventListener(EventType::MouseDown, "onPanel");
  });
  button.addEventListener(EventType::MouseDown, "second", &button, [this](Event&) { note("second"); });
  panel.addEventListener(EventType::MouseDown, "onPanel", &panel, [this](Event&) { note("panel"); });
  // Stays registered, to show that the bubbling itself goes on and only the removed listeners drop
  // out.
  panel.addEventListener(EventType::MouseDown, "onPanelToo", &panel, [this](Event&) { note("panel too"); });
  stage().pointerDown({15, 15});
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "panel too"}));
}

// Something that runs on behalf of an owner, and what makes it run.
struct OwnedCase {
  const char* name;
  // Registers work that notes "ran" in the owner's name. It is called afresh for each phase of the
  // test.
  std::function<void(RuntimeTest&, const DisplayObject& owner)> hold;
  std::function<void(RuntimeTest&)> trigger;
};

class OwnedWork : public RuntimeTest, public ::testing::WithParamInterface<OwnedCase> {};

// Goes through three phases: owner on the stage, owner removed but alive, and owner destroyed. The
// first proves that the trigger works, without which the two silent phases would prove nothing.
TEST_P(OwnedWork, DoesNothingOnceItsOwnerIsOffTheStageOrGone) {
  const OwnedCase& c = GetParam();
  auto owner = std::make_shared<Container>("Owner");
  stage().addChild(owner);
  c.hold(*this, *owner);
  c.trigger(*this);
  EXPECT_EQ(takeCalls(), std::vector<std::string>{"ran"});

  c.hold(*this, *owner);
  stage().removeChild(*owner);
  c.trigger(*this);
  // `owner` still holds the object here, so leaving the stage is enough by itself to silence the
  // work.
  EXPECT_EQ(takeCalls(), std::vector<std::string>{});

  stage().addChild(owner);
  c.hold(*this, *owner);
  stage().removeChild(*owner);
  // Drops the test's reference after the stage has dropped its own, so the trigger runs when the
  // registered owner pointer no longer leads to an object.
  owner.reset();
  c.trigger(*this);
  EXPECT_EQ(takeCalls(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OwnedWork,
    ::testing::Values(
        OwnedCase{"StageReleaseListener",
                  [](RuntimeTest& t, const DisplayObject& owner) {
                    // The listener sits on the stage, which never leaves. Only the owner argument
                    // ties it to the object being removed.
                    t.stage().addEventListener(EventType::MouseUp, "onUp", &owner, [&t](Event&) { t.note("ran"); });
                  },
                  [](RuntimeTest& t) {
                    t.stage().pointerDown({600, 600});
                    t.stage().pointerUp({600, 600});
                  }},
        OwnedCase{"StageTickListener",
                  [](RuntimeTest& t, const DisplayObject& owner) {
                    t.stage().addEventListener(EventType::EnterFrame, "onTick", &owner, [&t](Event&) { t.note("ran"); });
                  },
                  [](RuntimeTest& t) { t.runtime.tick(); }},
        OwnedCase{"Timer",
                  [](RuntimeTest& t, const DisplayObject& owner) {
                    // Due after 10 ms, which is less than one tick, so the single tick of the
                    // trigger is enough to fire it.
                    t.runtime.timers().start(10, t.runtime.nowMs(), &owner, "later", [&t] { t.note("ran"); });
                  },
                  [](RuntimeTest& t) { t.runtime.tick(); }},
        OwnedCase{"KeyHandler",
                  [](RuntimeTest& t, const DisplayObject& owner) {
                    t.stage().setKeyHandler(&owner, "onKeyDown1", [&t](Event&) { t.note("ran"); });
                  },
                  [](RuntimeTest& t) { t.stage().keyDown("back"); }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine::runtime_test
