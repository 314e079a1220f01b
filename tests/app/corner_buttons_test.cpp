#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/scenes.h"
#include "engine/stage.h"
#include "host/session.h"
#include "navigation/navigation.h"
#include "shell/root_timeline.h"
#include "tests/app/app_session.h"

namespace {

using engine::DisplayObject;
using engine::Point;
using engine::Rect;

// The drawing of an object itself, not of its children, as a box on the stage.
Rect ownInkOnStage(const DisplayObject& o) {
  Rect local = o.inkBounds();
  Rect out;
  if (!local.holdsPoints()) return out;
  for (Point p : {Point{local.left, local.top}, Point{local.right, local.top}, Point{local.left, local.bottom},
                  Point{local.right, local.bottom}})
    out.add(o.localToGlobal(p));
  return out;
}

bool nearCorner(const Rect& box, Point corner) {
  double nx = std::clamp(corner.x, box.left, box.right), ny = std::clamp(corner.y, box.top, box.bottom);
  return std::hypot(nx - corner.x, ny - corner.y) < navigation::kCornerButton / 2;
}

struct Crowding {
  std::string what;
  Point corner;
};

// Everything drawn, apart from what spans the stage (skies, hills), that lies under one of the
// `corners` and outside the buttons themselves.
void collect(const DisplayObject& o, const std::vector<const DisplayObject*>& buttons,
             const std::vector<Point>& corners, std::vector<Crowding>& out) {
  if (!o.visible() || o.alpha() <= 0.05) return;
  if (std::find(buttons.begin(), buttons.end(), &o) != buttons.end()) return;
  Rect box = ownInkOnStage(o);
  if (box.holdsPoints() && box.width() < 900 && box.height() < 560) {
    for (Point c : corners) {
      if (nearCorner(box, c)) out.push_back({o.className(), c});
    }
  }
  if (auto* c = dynamic_cast<const engine::Container*>(&o)) {
    for (const auto& child : c->children()) collect(*child, buttons, corners, out);
  }
}

// A child's finger goes to the corners for the way out: on every screen, once its opening has
// settled, nothing else is drawn under a corner button that stands there.
TEST(CornerButtons, NothingElseIsDrawnUnderThem) {
  app_test::RecordedLines log;
  app_test::NoPlatform platform;
  host::Session session{host::Options{}, log, platform};
  auto& root = session.root();
  for (const auto& scene : app::scenes()) {
    for (int frame : app::screenFrames(scene)) {
      session.runtime().stopAllSounds();
      root.gotoAndStop(frame, std::string(scene.name));
      for (int t = 0; t < 48; ++t) session.runtime().tick();
      std::vector<const DisplayObject*> buttons;
      std::vector<Point> corners;
      for (const auto& child : root.children()) {
        const engine::Placement* placed = child->placement();
        bool corner = placed && ((placed->depth >= navigation::kCornerDepth &&
                                  placed->depth <= navigation::kCornerDepth + 3) ||
                                 child->name() == "exit_btn");
        if (!corner || !child->visible()) continue;
        buttons.push_back(child.get());
        corners.push_back({child->x(), child->y()});
      }
      std::vector<Crowding> crowding;
      collect(root, buttons, corners, crowding);
      for (const auto& c : crowding) {
        ADD_FAILURE() << scene.name << " frame " << frame << ": " << c.what << " under the button at (" << c.corner.x
                      << ", " << c.corner.y << ")";
      }
    }
  }
}

}  // namespace
