#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/movie_clip.h"

namespace navigation {

// A connect-the-dots animation (`az` to `az5`): numbered dots joined one line per press of its
// start button, or per drag from the dot it has reached to the next one. It waits at frame 1,
// stops again as each line reaches its dot, and the last line runs on into the picture in colour
// with a cheer, resting on its last frame. The dot it waits at pulses.
class ConnectDots : public engine::MovieClip {
 public:
  // How near a dot, in the clip's units, a finger counts as on it.
  static constexpr double kFingerReach = 44;
  static constexpr int kLineFrames = 6;
  static constexpr int kRevealFrames = 18;
  // The frame on which the line to dot k + 1 (k from 1) is complete.
  static int lineDone(int k) { return 1 + k * kLineFrames; }
  static int revealStart(int lines) { return lineDone(lines) + 1; }
  static int totalFrames(int lines) { return lineDone(lines) + kRevealFrames; }
  // The frames, the stops and the cheer for `lines` lines; the layout adds the drawings.
  static engine::TimelineBuilder frames(int lines);

  // `dots` are where the timeline draws the dots, in the clip's own units.
  ConnectDots(std::string className, std::vector<engine::Point> dots, std::shared_ptr<const engine::Timeline> timeline);

  const std::vector<engine::Point>& dots() const { return dots_; }
  // The dot (from 0) the drawing waits at; none while a line is drawn or once the picture is done.
  std::optional<size_t> waitingAt() const;
  void describeFields(nlohmann::json& out) const override;

 private:
  void pressed(engine::Event& event);
  void released(engine::Event& event);
  void pulse();
  // The dot within a finger's reach of the stage point, the nearest if several are.
  std::optional<size_t> dotAt(engine::Point onStage) const;

  std::vector<engine::Point> dots_;
  std::shared_ptr<engine::Shape> ring_;
  std::optional<size_t> grabbed_;
  bool grabbing_ = false;
};

// Where the number of dot i of an outline stands, `away` from the dot: outside the outline,
// halfway between the two lines that meet there, so that it never sits between its dot and a
// neighbour (a house's eaves put two dots side by side on one line from the middle).
engine::Point dotLabelSpot(const std::vector<engine::Point>& dots, size_t i, double away);

}  // namespace navigation
