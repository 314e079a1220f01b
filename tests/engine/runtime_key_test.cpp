/*
 * Drives key presses through the stage and compares what the application's key handler and the
 * stage's listeners note, in order. Handlers and listeners write to the shared `calls`, so a wrong
 * order fails as surely as a missing entry.
 */
#include "tests/engine/runtime_fixture.h"

namespace engine::runtime_test {
namespace {

struct KeyCase {
  // Doubles as the test's suffix in the generated suite, so it has to be unique and a valid
  // identifier.
  const char* name;
  bool handlerInstalled;
  bool cancels;
  bool stops;
  std::vector<std::string> heard;
};

class Keys : public RuntimeTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(Keys, TheApplicationHandlerSeesTheKeyFirstAndCanCancelAndStopIt) {
  const KeyCase& c = GetParam();
  Container& app = box("app", Rect::of(0, 0, 10, 10));
  // Names `app` as owner but listens on the stage, so it stands for whatever comes after the
  // application handler.
  stage().addEventListener(EventType::KeyDown, "onStageKey", &app, [this](Event& e) { note("stage " + e.key); });
  if (c.handlerInstalled) {
    stage().setKeyHandler(&app, "onKeyDown1", [this, &c](Event& e) {
      note("handler " + e.key);
      if (c.cancels) e.preventDefault();
      if (c.stops) e.stopPropagation();
    });
  }
  // Only cancelling shows in the result: the "Stops" case silences the stage listener, yet keyDown
  // still returns false.
  EXPECT_EQ(stage().keyDown("back"), c.cancels);
  EXPECT_EQ(calls, c.heard);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Keys,
    ::testing::Values(KeyCase{"NoHandler", false, false, false, {"stage back"}},
                      KeyCase{"PassesOn", true, false, false, {"handler back", "stage back"}},
                      KeyCase{"Cancels", true, true, false, {"handler back", "stage back"}},
                      KeyCase{"Stops", true, false, true, {"handler back"}},
                      KeyCase{"CancelsAndStops", true, true, true, {"handler back"}}),
    [](const auto& info) { return std::string(info.param.name); });

using KeyUp = RuntimeTest;

// A key comes up again after it went down; the stage's listeners hear both.
TEST_F(KeyUp, TheStageHearsTheKeyComeUpAfterItWentDown) {
  Container& app = box("app", Rect::of(0, 0, 10, 10));
  for (EventType type : {EventType::KeyDown, EventType::KeyUp}) {
    // One lambda serves both types, so the noted name has to come from the event itself.
    stage().addEventListener(type, "onStageKey", &app,
                             [this](Event& e) { note(std::string(eventTypeName(e.type)) + " " + e.key); });
  }
  stage().keyDown("space");
  stage().keyUp("space");
  EXPECT_EQ(calls, (std::vector<std::string>{"keyDown space", "keyUp space"}));
}

}  // namespace
}  // namespace engine::runtime_test
