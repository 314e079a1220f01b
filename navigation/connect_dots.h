#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/movie_clip.h"

namespace navigation {

// A connect-the-dots animation (`az` to `az5`): numbered dots joined one line per press of its
// start button. It waits at frame 1, stops again as each line reaches its dot, and the last
// line runs on into the picture in colour with a cheer, resting on its last frame.
class ConnectDots : public engine::MovieClip {
 public:
  static constexpr int kLineFrames = 6;
  static constexpr int kRevealFrames = 18;
  // The frame on which the line to dot k + 1 (k from 1) is complete.
  static int lineDone(int k) { return 1 + k * kLineFrames; }
  static int revealStart(int lines) { return lineDone(lines) + 1; }
  static int totalFrames(int lines) { return lineDone(lines) + kRevealFrames; }
  // The frames, the stops and the cheer for `lines` lines; the layout adds the drawings.
  static engine::TimelineBuilder frames(int lines);

  ConnectDots(std::string className, int lines, std::shared_ptr<const engine::Timeline> timeline);
};

// Where the number of dot i of an outline stands, `away` from the dot: outside the outline,
// halfway between the two lines that meet there, so that it never sits between its dot and a
// neighbour (a house's eaves put two dots side by side on one line from the middle).
engine::Point dotLabelSpot(const std::vector<engine::Point>& dots, size_t i, double away);

}  // namespace navigation
