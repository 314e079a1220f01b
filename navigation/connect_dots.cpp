#include "navigation/connect_dots.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <numbers>

#include "app/room.h"
#include "engine/runtime.h"
#include "engine/stage.h"

namespace navigation {

namespace {

constexpr uint32_t kRingColour = 0x43A047;
// The ring swells and fades once a second in eight steps: each step redraws the dots under it.
constexpr int kPulseSteps = 8, kTicksAStep = 3;

}  // namespace

engine::TimelineBuilder ConnectDots::frames(int lines) {
  engine::TimelineBuilder builder(totalFrames(lines));
  builder.sound(revealStart(lines), "win");
  return builder;
}

ConnectDots::ConnectDots(std::string className, std::vector<engine::Point> dots,
                         std::shared_ptr<const engine::Timeline> timeline)
    : MovieClip(std::move(className), std::move(timeline)), dots_(std::move(dots)) {
  const int lines = int(dots_.size());
  addFrameScript(1, [this] {
    stop();
    if (!ring_) {
      ring_ = std::make_shared<engine::Shape>();
      ring_->setName("ring");
      ring_->setPointerTransparent(true);
      auto& g = ring_->graphics();
      g.lineStyle(6, kRingColour);
      g.drawCircle(0, 0, kFingerReach * 0.7);
      addChild(ring_);
    }
    addEventListener(engine::EventType::MouseDown, "grabDot", this, [this](engine::Event& e) { pressed(e); });
    addEventListener(engine::EventType::EnterFrame, "pulseDot", this, [this](engine::Event&) { pulse(); });
  });
  // The last line runs straight on into the picture.
  for (int k = 1; k < lines; ++k) addFrameScript(lineDone(k), [this] { stop(); });
  addFrameScript(revealStart(lines), [this] { app::rootOf(*this).finishedOnScreen(app::Activity::Dots); });
  addFrameScript(totalFrames(lines), [this] { stop(); });
}

std::optional<size_t> ConnectDots::waitingAt() const {
  if (playing()) return std::nullopt;
  for (size_t k = 0; k < dots_.size(); ++k) {
    if (currentFrame() == lineDone(int(k))) return k;
  }
  return std::nullopt;
}

std::optional<size_t> ConnectDots::dotAt(engine::Point onStage) const {
  engine::Point p = globalToLocal(onStage);
  std::optional<size_t> nearest;
  double best = kFingerReach;
  for (size_t k = 0; k < dots_.size(); ++k) {
    double d = std::hypot(p.x - dots_[k].x, p.y - dots_[k].y);
    if (d <= best) best = d, nearest = k;
  }
  return nearest;
}

void ConnectDots::pressed(engine::Event& event) {
  grabbed_ = dotAt(event.stagePosition);
  grabbing_ = grabbed_.has_value() && waitingAt().has_value();
  if (!grabbing_) return;
  stage()->addEventListener(engine::EventType::MouseUp, "joinDot", this, [this](engine::Event& e) { released(e); });
}

// A drag from the dot the drawing waits at to the next one draws that line; any other drag
// from a dot draws nothing and asks again.
void ConnectDots::released(engine::Event& event) {
  stage()->removeEventListener(engine::EventType::MouseUp, "joinDot");
  if (!grabbing_) return;
  grabbing_ = false;
  std::optional<size_t> at = waitingAt();
  if (!at) return;
  runtime().stopAllSounds();
  if (grabbed_ == at && dotAt(event.stagePosition) == (*at + 1) % dots_.size()) {
    play();
  } else {
    runtime().playSound("try_again");
  }
}

void ConnectDots::pulse() {
  std::optional<size_t> at = waitingAt();
  ring_->setVisible(at.has_value());
  // Under a finger it holds still: the child has found the dot.
  if (!at || grabbing_) return;
  ring_->setPosition(dots_[*at].x, dots_[*at].y);
  double phase = double(runtime().tickCount() / kTicksAStep % kPulseSteps) / kPulseSteps;
  double swell = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * phase);
  ring_->setScale(0.85 + 0.3 * swell);
  ring_->setAlpha(1.0 - 0.5 * swell);
}

void ConnectDots::describeFields(nlohmann::json& out) const {
  std::optional<size_t> at = waitingAt();
  out["waitingAtDot"] = at ? nlohmann::json(*at + 1) : nlohmann::json(nullptr);
}

}  // namespace navigation
