#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "engine/stage.h"
#include "host/session.h"
#include "tests/app/app_session.h"
#include "tests/app/stage_pixels.h"
#include "shell/root_timeline.h"
#include "shell/start_up_art.h"

namespace {

using app_test::NoPlatform;

struct ShellArt : testing::Test {
  app_test::RecordedLines log;
  NoPlatform platform;
  host::Session session{host::Options{}, log, platform};

  void ticks(int n) {
    for (int i = 0; i < n; ++i) session.runtime().tick();
  }
  engine::DisplayObject& at(const std::string& path) {
    engine::Container* parent = &session.root();
    engine::DisplayObject* found = nullptr;
    for (size_t from = 0; from <= path.size();) {
      size_t slash = std::min(path.find('/', from), path.size());
      found = &parent->child(path.substr(from, slash - from));
      parent = dynamic_cast<engine::Container*>(found);
      from = slash + 1;
    }
    return *found;
  }
  // The stage as it is drawn now, one 0x00RRGGBB a pixel; with `artOnly`, only what the
  // root places at the shell art's depths.
  std::vector<uint32_t> picture(bool artOnly = false) {
    if (artOnly) {
      for (const auto& child : session.root().children()) {
        if (!child->placement() || child->placement()->depth >= 100) child->setVisible(false);
      }
    }
    return app_test::stagePixels(session);
  }
};

// Pixels whose colour differs by more than antialiasing noise.
int differing(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
  int count = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    for (int shift : {0, 8, 16}) {
      if (std::abs(int((a[i] >> shift) & 0xFF) - int((b[i] >> shift) & 0xFF)) > 24) {
        ++count;
        break;
      }
    }
  }
  return count;
}

// The panel's art stands on its frame 2 only: on frame 1, before it hides itself, it would
// flash over the start-up animation.
TEST_F(ShellArt, ExitPanelDrawsNothingBeforeItHides) {
  auto& panel = dynamic_cast<engine::Container&>(at("ExitClipe"));
  EXPECT_EQ(panel.numChildren(), 0u);
  EXPECT_TRUE(panel.graphics().empty());
}

// The start-up animation's last frame is the first menu's backdrop, pixel for pixel, so that
// the hand-over shows no jump.
TEST_F(ShellArt, StartUpHandsOverToTheMenuWithoutAJump) {
  ticks(80);
  ASSERT_EQ(session.root().currentScene().name, "Scene 1");
  ASSERT_EQ(session.root().currentFrame(), 81);
  auto last = picture(true);
  ticks(1);
  ASSERT_EQ(session.root().currentScene().name, "Scene 2");
  EXPECT_LT(differing(last, picture(true)), 200);
}

// The start-up is not a still: across its frames most of the stage changes at some point.
TEST_F(ShellArt, StartUpMoves) {
  auto first = picture(true);
  ticks(40);
  EXPECT_GT(differing(first, picture(true)), 20000);
}

// A small child's finger must land on the one it means: each choice is big, the two are far
// apart, and a press at either one's middle reaches that very button, whatever is drawn near.
TEST_F(ShellArt, ExitPanelChoicesAreBigAndFarApart) {
  ticks(200);
  session.stage().keyDown("back");
  ASSERT_TRUE(at("ExitClipe").visible());
  auto& yes = at("ExitClipe/button_yes");
  auto& no = at("ExitClipe/button_No");
  engine::Rect yesBox = yes.boundsIn(nullptr), noBox = no.boundsIn(nullptr);
  for (const auto& box : {yesBox, noBox}) {
    EXPECT_GE(box.width(), 180);
    EXPECT_GE(box.height(), 180);
    EXPECT_GE(box.left, 0);
    EXPECT_LE(box.right, engine::kStageWidth);
  }
  double gap = std::max(noBox.left - yesBox.right, yesBox.left - noBox.right);
  EXPECT_GE(gap, 180);
  for (auto* button : {&yes, &no}) {
    engine::Rect box = button->boundsIn(nullptr);
    engine::Point middle{(box.left + box.right) / 2, (box.top + box.bottom) / 2};
    EXPECT_EQ(session.stage().targetAt(middle), button);
  }
}

TEST_F(ShellArt, ExitButtonIsBigAndOnTop) {
  ticks(200);
  auto& exit = at("exit_btn");
  engine::Rect box = exit.boundsIn(nullptr);
  EXPECT_GE(box.width(), 112);
  EXPECT_GE(box.height(), 112);
  EXPECT_EQ(session.stage().targetAt({1190, 90}), &exit);
}

}  // namespace

namespace {

// The start-up's swaying and turning art comes back, bit for bit, to the turns and sizes it
// showed, so that each is drawn once and copied after: a balloon to a dozen tilts or so over
// its flight, the seedling to a dozen sways before it settles, a sparkle after each cycle to
// the poses of the cycle before.
TEST(StartUpMotion, SwayingAndTurningArtComesBackToItsPoses) {
  constexpr int kLast = 81;
  engine::TimelineBuilder root(kLast);
  shell::art::placeStartUp(root, 1, kLast);
  auto timeline = root.build();
  auto pose = [](const engine::Transform& t) { return std::array{t.rotation, t.scaleX, t.scaleY}; };
  struct Case {
    const char* what;
    int fromDepth, toDepth;
    int frames;  // from the start of each one's run, at most
    size_t mostPoses;
  };
  const Case cases[] = {{"the seedling before it settles", 11, 11, 66, 13}, {"a balloon", 12, 15, kLast, 13}};
  for (const Case& c : cases) {
    int checked = 0;
    for (const engine::Placement& p : timeline->placements) {
      if (p.depth < c.fromDepth || p.depth > c.toDepth) continue;
      std::set<std::array<double, 3>> poses;
      for (int n = 0; n < std::min(c.frames, p.last - p.first + 1); ++n) poses.insert(pose(p.motion(n)));
      EXPECT_LE(poses.size(), c.mostPoses) << c.what << " at depth " << p.depth;
      ++checked;
    }
    EXPECT_EQ(checked, c.toDepth - c.fromDepth + 1) << c.what;
  }
  // A sparkle, once popped up and until it fades.
  constexpr int kPopFrames = 8, kFadeFrames = 4, kCycle = 22;
  int steadyFrames = 0;
  for (const engine::Placement& p : timeline->placements) {
    if (p.depth < 20 || p.depth > 25) continue;
    for (int n = kPopFrames + kCycle; n <= p.last - p.first - kFadeFrames; ++n, ++steadyFrames) {
      EXPECT_EQ(pose(p.motion(n)), pose(p.motion(n - kCycle))) << "the sparkle at depth " << p.depth << ", frame " << n;
    }
  }
  EXPECT_GT(steadyFrames, 0);
}

}  // namespace
