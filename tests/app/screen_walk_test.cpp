#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/scenes.h"
#include "engine/renderer.h"
#include "engine/stage.h"
#include "host/session.h"
#include "navigation/jump_buttons.h"
#include "shell/root_timeline.h"
#include "shell/simulated_ads.h"
#include "tests/app/app_session.h"

// Every screen of the scene table as a child meets it: every object on it that reacts to a
// press is pressed where it shows, and the press must reach it and do what it says. What shows
// is measured on the drawn screen, not taken from the objects' boxes: a box that draws nothing
// where it stands over a button is exactly what a child cannot see.
namespace {

using engine::DisplayObject;
using engine::Point;
using engine::Rect;

// Long enough for a lesson screen's last picture clip to come in.
constexpr int kSettleTicks = 120;
// The start-up is met as it plays, once its go button has come in (frame 42) and before it ends.
constexpr int kStartUpTicks = 50;
constexpr int kAfterPressTicks = 12;
// The screens are drawn at half size to find where each target shows; a point is chosen at
// least this many of those pixels inside what shows of it, clear of its antialiased rim.
constexpr double kScale = 0.5;
constexpr int kWidth = int(engine::kStageWidth * kScale), kHeight = int(engine::kStageHeight * kScale);
constexpr int kLeastDepth = 2;
constexpr int kShows = 24;  // a channel that moves by more when the target is hidden: it showed there

std::string where(const app::SceneFacts& scene, int frame) {
  return std::string(scene.name) + " frame " + std::to_string(frame);
}

// Classes and names from the root down: what a failure names, and how a target is found again.
std::string pathOf(const DisplayObject& o) {
  std::string path;
  for (const DisplayObject* p = &o; p && p->parent(); p = p->parent()) {
    std::string step = p->className() + (p->name().empty() ? "" : "(" + p->name() + ")");
    path = path.empty() ? step : step + "/" + path;
  }
  return path;
}

bool reactsToPress(const DisplayObject& o) {
  using engine::EventType;
  return o.hasEventListener(EventType::MouseDown) || o.hasEventListener(EventType::MouseUp) ||
         o.hasEventListener(EventType::Click);
}

// Every object under the root, shown, that reacts to a press, in display order.
void collectTargets(DisplayObject& o, std::vector<DisplayObject*>& out) {
  if (!o.visible() || o.isMask()) return;
  if (reactsToPress(o)) out.push_back(&o);
  if (auto* c = dynamic_cast<engine::Container*>(&o)) {
    for (const auto& child : c->children()) collectTargets(*child, out);
  }
}

// One run of the app on one screen, settled as a child would watch it, with a banner shown.
class Visit {
 public:
  Visit(const app::SceneFacts& scene, int frame) : session_(adsOn(), log_, platform_) {
    session_.simulatedAds()->handOverBanner();
    if (scene.pattern == app::EntryPattern::StartUp) {
      for (int t = 0; t < kStartUpTicks; ++t) session_.runtime().tick();
    } else {
      session_.runtime().tick();
      session_.root().gotoAndStop(frame, std::string(scene.name));
      for (int t = 0; t < kSettleTicks; ++t) session_.runtime().tick();
    }
    session_.root().showBanner();
    collectTargets(session_.root(), targets_);
  }

  host::Session& session() { return session_; }
  engine::Stage& stage() { return session_.stage(); }
  shell::RootTimeline& root() { return session_.root(); }
  const std::vector<DisplayObject*>& targets() const { return targets_; }
  const std::vector<std::string>& lines() const { return log_.lines; }

 private:
  static host::Options adsOn() {
    host::Options options;
    options.ads = "sim";
    return options;
  }

  app_test::RecordedLines log_;
  app_test::NoPlatform platform_;
  host::Session session_;
  std::vector<DisplayObject*> targets_;
};

bool within(const DisplayObject* hit, const DisplayObject& target) {
  for (const DisplayObject* o = hit; o; o = o->parent()) {
    if (o == &target) return true;
  }
  return false;
}

// A map of the stage at kScale: which pixels are set.
struct Mask {
  std::vector<bool> set = std::vector<bool>(size_t(kWidth) * kHeight);
  bool any = false;
  void mark(int x, int y) {
    set[size_t(y) * kWidth + x] = true;
    any = true;
  }
};

std::vector<uint32_t> drawn(engine::Renderer& renderer, const engine::Stage& stage) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
  cairo_t* cr = cairo_create(surface);
  renderer.render(stage, cr, kScale);
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  std::vector<uint32_t> pixels(size_t(kWidth) * kHeight);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < kHeight; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(data + y * stride);
    std::copy(row, row + kWidth, pixels.begin() + long(y) * kWidth);
  }
  cairo_surface_destroy(surface);
  return pixels;
}

bool differ(uint32_t a, uint32_t b) {
  for (int shift = 0; shift < 24; shift += 8) {
    if (std::abs(int((a >> shift) & 0xff) - int((b >> shift) & 0xff)) > kShows) return true;
  }
  return false;
}

// Where the target shows: the pixels that change when it is hidden.
Mask whereItShows(engine::Renderer& renderer, const engine::Stage& stage, const std::vector<uint32_t>& screen,
                  DisplayObject& target) {
  target.setVisible(false);
  std::vector<uint32_t> without = drawn(renderer, stage);
  target.setVisible(true);
  Mask mask;
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      size_t i = size_t(y) * kWidth + x;
      if (differ(screen[i], without[i])) mask.mark(x, y);
    }
  }
  return mask;
}

// Where a target that shows nothing of its own (an input surface over a cover, a paint region
// the colour of its page) takes the pointer: where its own shape is, and a press reaches it.
Mask whereItTakesThePointer(const engine::Stage& stage, const DisplayObject& target) {
  Mask mask;
  Rect box = target.boundsIn(nullptr);
  if (box.empty()) return mask;
  int left = std::max(0, int(box.left * kScale)), right = std::min(kWidth - 1, int(box.right * kScale));
  int top = std::max(0, int(box.top * kScale)), bottom = std::min(kHeight - 1, int(box.bottom * kScale));
  for (int y = top; y <= bottom; ++y) {
    for (int x = left; x <= right; ++x) {
      Point p{(x + 0.5) / kScale, (y + 0.5) / kScale};
      if (target.hitTestPoint(p) && within(stage.targetAt(p), target)) mask.mark(x, y);
    }
  }
  return mask;
}

struct Spot {
  Point at;
  int depth = 0;  // pixels to the nearest pixel outside the mask
};

// The point of the mask farthest inside it (a chessboard distance, in two passes).
Spot deepestPoint(const Mask& mask) {
  std::vector<int> d(mask.set.size());
  auto at = [&](int x, int y) {
    return x < 0 || y < 0 || x >= kWidth || y >= kHeight ? 0 : d[size_t(y) * kWidth + x];
  };
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      if (mask.set[size_t(y) * kWidth + x])
        d[size_t(y) * kWidth + x] =
            1 + std::min({at(x - 1, y), at(x - 1, y - 1), at(x, y - 1), at(x + 1, y - 1)});
    }
  }
  Spot spot;
  for (int y = kHeight - 1; y >= 0; --y) {
    for (int x = kWidth - 1; x >= 0; --x) {
      int& here = d[size_t(y) * kWidth + x];
      if (!here) continue;
      here = std::min({here, 1 + at(x + 1, y), 1 + at(x + 1, y + 1), 1 + at(x, y + 1), 1 + at(x - 1, y + 1)});
      if (here > spot.depth) spot = {{(x + 0.5) / kScale, (y + 0.5) / kScale}, here};
    }
  }
  return spot;
}

// The clip of a kind that the target, or a clip it stands in, is.
template <class Kind>
const Kind* clipOf(const DisplayObject& target) {
  for (const DisplayObject* o = &target; o; o = o->parent()) {
    if (auto* clip = dynamic_cast<const Kind*>(o)) return clip;
  }
  return nullptr;
}

const navigation::DotsStart* dotsStartOf(const DisplayObject& target) {
  const auto* button = clipOf<navigation::DotsStartButton>(target);
  if (!button) return nullptr;
  for (const auto& start : navigation::kDotsStarts) {
    if (start.className == button->className()) return &start;
  }
  return nullptr;
}

// Whether two boxes share any area (touching edges do not).
bool overlap(const Rect& a, const Rect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

class ScreenWalk : public testing::TestWithParam<app::SceneId> {};

// On every screen of the scene, every target that shows is pressed at the point deepest inside
// what shows of it: the press must reach it, no step may fail, and the buttons that act on the
// screen as a whole must do what their tables say: a jump button lands on its target, a
// connect-the-dots start button plays its clip, the sound toggle turns the menu tune over. Each
// press is made on a run of its own, so that none sees what another did.
TEST_P(ScreenWalk, EveryTargetTakesAPressWhereItShows) {
  const app::SceneFacts& scene = app::scene(GetParam());
  engine::Renderer renderer;
  int pressed = 0;
  for (int frame : app::screenFrames(scene)) {
    std::vector<std::string> paths;
    std::vector<Spot> spots;
    {
      Visit look(scene, frame);
      // No banner shows over the start-up; everywhere else it shows, as the wait panel shows it.
      EXPECT_EQ(look.session().simulatedAds()->bannerShowing(), scene.id != app::SceneId::StartUp)
          << where(scene, frame);
      const Rect banner =
          look.session().windowLayout(int(engine::kStageWidth), int(engine::kStageHeight)).bannerOnStage();
      const Rect onStage{0, 0, engine::kStageWidth, engine::kStageHeight};
      std::vector<uint32_t> screen = drawn(renderer, look.stage());
      for (DisplayObject* target : look.targets()) {
        paths.push_back(pathOf(*target));
        Mask shows = whereItShows(renderer, look.stage(), screen, *target);
        spots.push_back(deepestPoint(shows.any ? shows : whereItTakesThePointer(look.stage(), *target)));
        Rect area = target->boundsIn(nullptr);
        EXPECT_FALSE(overlap(area, banner) && overlap(area, onStage))
            << where(scene, frame) << ": the banner covers " << paths.back();
      }
    }
    for (size_t i = 0; i < paths.size(); ++i) {
      const Spot& spot = spots[i];
      std::string what = where(scene, frame) + ": " + paths[i];
      EXPECT_GE(spot.depth, kLeastDepth)
          << what << " shows, or takes the pointer, only on a sliver or nowhere";
      if (spot.depth == 0) continue;
      Visit run(scene, frame);
      ASSERT_EQ(run.targets().size(), paths.size())
          << what << ": the screen came out otherwise on another run";
      DisplayObject& target = *run.targets()[i];
      ASSERT_EQ(pathOf(target), paths[i]) << what << ": the screen came out otherwise on another run";
      DisplayObject* hit = run.stage().targetAt(spot.at);
      EXPECT_TRUE(within(hit, target))
          << what << " shows at (" << spot.at.x << ", " << spot.at.y << ") but a press there goes to "
          << (hit ? pathOf(*hit) : "the bare stage");
      // What the buttons that act on the screen as a whole say they do.
      const auto* jump = clipOf<navigation::JumpButton>(target);
      const navigation::JumpTarget* leadsTo = jump ? &jump->target() : nullptr;
      const navigation::DotsStart* starts = dotsStartOf(target);
      const auto* toggle = clipOf<navigation::SoundToggle>(target);
      const int toggleWas = toggle ? toggle->currentFrame() : 0;
      size_t seen = run.lines().size();
      run.stage().pointerDown(spot.at);
      run.stage().pointerUp(spot.at);
      if (leadsTo) {
        EXPECT_EQ(run.root().currentScene().name, app::nameOf(leadsTo->scene)) << what;
        EXPECT_EQ(run.root().currentFrame(), leadsTo->frame) << what;
      }
      if (starts) {
        EXPECT_TRUE(run.root().child<engine::MovieClip>(starts->clip.name).playing())
            << what << " did not start " << starts->clip.name;
      }
      if (toggle) {
        EXPECT_NE(toggle->currentFrame(), toggleWas) << what << " did not turn the sound over";
        EXPECT_EQ(run.root().child<engine::MovieClip>("m").currentFrame(),
                  toggle->currentFrame() == 1 ? 2 : 1)
            << what;
      }
      for (int t = 0; t < kAfterPressTicks; ++t) run.session().runtime().tick();
      for (size_t k = seen; k < run.lines().size(); ++k) {
        EXPECT_NE(run.lines()[k].rfind("fail ", 0), 0u) << what << ": " << run.lines()[k];
      }
      ++pressed;
    }
  }
  // Every scene shows at least its way out.
  EXPECT_GT(pressed, 0) << scene.name << " has nothing to press";
}

INSTANTIATE_TEST_SUITE_P(Scenes, ScreenWalk, testing::ValuesIn([] {
                           std::vector<app::SceneId> ids;
                           for (const auto& s : app::scenes()) ids.push_back(s.id);
                           return ids;
                         }()),
                         [](const auto& info) { return "Scene" + std::to_string(int(info.param)); });

}  // namespace
