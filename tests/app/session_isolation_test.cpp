#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/svg_art.h"
#include "engine/text_field.h"
#include "host/session.h"
#include "navigation/jump_buttons.h"
#include "shell/root_timeline.h"
#include "tests/app/app_session.h"
#include "tests/app/stage_pixels.h"

namespace {

using app_test::NoPlatform;
using app_test::RecordedLines;

struct OneRun {
  RecordedLines log;
  NoPlatform platform;
  host::Session session{host::Options{}, log, platform};

  void ticks(int n) {
    for (int i = 0; i < n; ++i) session.runtime().tick();
  }
  void draw() { app_test::stagePixels(session); }
  long count(std::string_view line) const { return std::count(log.lines.begin(), log.lines.end(), line); }
};

// Two runs of the app side by side in one process, as tests make them, share nothing: each has
// its own pictures, its own diagnostic lines and its own record of the last jump.
TEST(SessionIsolation, TwoRunsInOneProcessShareNothing) {
  auto first = std::make_unique<OneRun>();
  auto second = std::make_unique<OneRun>();
  for (OneRun* run : {first.get(), second.get()}) {
    run->ticks(100);  // the first menu
    run->session.stage().addChild(std::make_shared<engine::SvgArt>("no-such-picture", 100, 100));
    auto text = std::make_shared<engine::TextField>(100, 40);
    text->setName("note");
    run->session.stage().addChild(text);
    text->setHtmlText("<b>open");
    run->draw();
  }
  for (OneRun* run : {first.get(), second.get()}) {
    EXPECT_EQ(run->count("fail text note: <b> left open, shown as plain text"), 1);
    EXPECT_EQ(
        std::count_if(run->log.lines.begin(), run->log.lines.end(),
                      [](const std::string& l) { return l.rfind("fail picture no-such-picture:", 0) == 0; }),
        1);
  }

  // A jump in the first run does not hold back a jump made at the same moment in the second.
  const auto& toLetters = navigation::buttonTo(app::SceneId::Letters, 2);
  for (OneRun* run : {first.get(), second.get()}) {
    auto button = std::make_shared<navigation::JumpButton>(
        toLetters, navigation::buttonLook([] { return std::make_shared<engine::Button>("Tile"); }));
    run->session.root().addChild(button);
    engine::Event click{engine::EventType::Click};
    button->clicked(click);
    EXPECT_EQ(run->session.root().currentScene().name, "Scene 4");
  }

  // The second run goes on when the first is gone.
  first.reset();
  second->ticks(5);
  second->draw();
  EXPECT_EQ(second->session.root().currentScene().name, "Scene 4");
}

}  // namespace
