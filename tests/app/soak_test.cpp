#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "engine/clock.h"
#include "host/session.h"
#include "shell/root_timeline.h"
#include "app/scenes.h"
#include "tests/app/app_session.h"

namespace {

size_t treeSize(const engine::DisplayObject& o) {
  size_t n = 1;
  if (auto* c = dynamic_cast<const engine::Container*>(&o)) {
    for (const auto& child : c->children()) n += treeSize(*child);
  }
  return n;
}

// A child hammering on the app: taps, double taps, drags and BACK, at random places, fast, for
// a long while. Nothing may fail, the exit panel may never stay stuck open on another screen,
// and the tree must not grow without end.
TEST(Soak, AChildHammeringForAWhile) {
  app_test::RecordedLines log;
  app_test::NoPlatform platform;
  host::Options options;
  options.seed = 5;
  options.checkSounds = true;
  host::Session session(options, log, platform);
  engine::Random dice(11);
  auto& stage = session.stage();
  // Anywhere but the exit panel's yes button, which would end the run.
  auto onYes = [&](engine::Point p) {
    for (auto* o = stage.targetAt(p); o; o = o->parent()) {
      if (o->name() == "button_yes") return true;
    }
    return false;
  };
  auto at = [&] {
    engine::Point p;
    do p = {dice.next() * 1280, dice.next() * 720};
    while (onYes(p));
    return p;
  };
  // The panel may show only where it can be opened: the screens that carry the exit button, and
  // those where BACK asks first. Anywhere else it would cover the screen with no way out.
  auto panelStuck = [&] {
    shell::RootTimeline& root = session.root();
    auto* panel = root.findChild("ExitClipe");
    if (!panel || !panel->visible()) return false;
    return !root.findChild("exit_btn") && root.currentFrameLabel() != app::kExitPanelLabel;
  };
  std::string firstStuck;
  std::set<std::string> scenes;
  size_t largestTree = 0;
  for (int tick = 0; tick < 24 * 60 * 5; ++tick) {
    double roll = dice.next();
    if (roll < 0.25) {
      engine::Point p = at();
      stage.pointerDown(p);
      stage.pointerUp(p);
    } else if (roll < 0.30) {
      engine::Point from = at(), to = at();
      stage.pointerDown(from);
      stage.pointerMove({(from.x + to.x) / 2, (from.y + to.y) / 2});
      stage.pointerMove(to);
      stage.pointerUp(to);
    } else if (roll < 0.31) {
      stage.keyDown(dice.next() < 0.5 ? "back" : "menu");
    }
    session.runtime().tick();
    scenes.insert(session.root().currentScene().name);
    if (firstStuck.empty() && panelStuck()) {
      firstStuck = session.root().currentScene().name + " frame " + std::to_string(session.root().currentFrame()) +
                   " at tick " + std::to_string(tick);
    }
    largestTree = std::max(largestTree, treeSize(session.root()));
  }
  for (const auto& line : log.lines) EXPECT_NE(line.rfind("fail ", 0), 0u) << line;
  EXPECT_FALSE(session.runtime().quitRequested());
  EXPECT_EQ(firstStuck, "") << "the exit panel stayed open away from the screens that open it";
  EXPECT_GT(scenes.size(), 5u) << "the hammering should have wandered through the app";
  EXPECT_LT(largestTree, 5000u);
}

}  // namespace
