#pragma once

#include <memory>

#include "engine/movie_clip.h"
#include "lessons/lesson_content.h"

namespace lessons {

// A lesson's intro, the root's `abc` on frame 2 of its scene: a title animation whose voice
// starts at its frame 2; at its last frame it hands the lesson over to the chooser on frame 3,
// leaving the voice to finish.
class IntroClip : public engine::MovieClip {
 public:
  // The frames and the voice; the layout adds the drawings.
  static engine::TimelineBuilder frames(const LessonScene& lesson);
  IntroClip(const LessonScene& lesson, std::shared_ptr<const engine::Timeline> timeline);

 private:
  const LessonScene& lesson_;
};

// A lesson screen's narration, the root's `ss`: waits at frame 1; played from frame 2 it says
// the screen's line and, at its cue, starts the root's companion clip `a`. A chooser's
// narration has no line of its own.
class LessonNarration : public engine::MovieClip {
 public:
  static constexpr int kFrames = 48;
  static constexpr int kCompanionCue = 26;
  // `row` nullptr: the chooser's.
  static engine::TimelineBuilder frames(const ContentRow* row);
  LessonNarration(const ContentRow* row, std::shared_ptr<const engine::Timeline> timeline);
};

// The root's companion clip `a` on a lesson screen: the screen's picture, resting at frame 1,
// playing its animation once from frame 2 and resting on its last frame.
class Companion : public engine::MovieClip {
 public:
  Companion(std::string className, std::shared_ptr<const engine::Timeline> timeline);
};

}  // namespace lessons
