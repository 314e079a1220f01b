/*
 * Turns a number of lines into the clip's length, cheer and stops. The constructor needs the same
 * count that frames was given, or the stops miss the ends of the lines.
 */
#include "navigation/connect_dots.h"

namespace navigation {

engine::TimelineBuilder ConnectDots::frames(int lines) {
  engine::TimelineBuilder builder(totalFrames(lines));
  builder.sound(revealStart(lines), "win");
  return builder;
}

ConnectDots::ConnectDots(std::string className, int lines, std::shared_ptr<const engine::Timeline> timeline)
    : MovieClip(std::move(className), std::move(timeline)) {
  addFrameScript(1, [this] { stop(); });
  // The last line runs straight on into the picture.
  for (int k = 1; k < lines; ++k) addFrameScript(lineDone(k), [this] { stop(); });
  // With 4 lines the stops are frames 1, 7, 13, 19 and this one, 43.
  addFrameScript(totalFrames(lines), [this] { stop(); });
}

}  // namespace navigation
