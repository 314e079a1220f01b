#include "lessons/lesson_clips.h"

#include "app/room.h"

namespace lessons {

engine::TimelineBuilder IntroClip::frames(const LessonScene& lesson) {
  engine::TimelineBuilder builder(lesson.introEnd);
  builder.sound(2, std::string(lesson.introVoice));
  return builder;
}

IntroClip::IntroClip(const LessonScene& lesson, std::shared_ptr<const engine::Timeline> timeline)
    : MovieClip(std::string(lesson.introClass), std::move(timeline)), lesson_(lesson) {
  addFrameScript(1, [this] { stop(); });
  addFrameScript(lesson_.introEnd, [this] { app::rootOf(*this).gotoAndStop(3, app::nameOf(lesson_.scene)); });
}

engine::TimelineBuilder LessonNarration::frames(const ContentRow* row) {
  engine::TimelineBuilder builder(kFrames);
  if (row) builder.sound(2, narrationSound(*row));
  return builder;
}

LessonNarration::LessonNarration(const ContentRow* row, std::shared_ptr<const engine::Timeline> timeline)
    : MovieClip(row ? "Narration_" + std::string(row->key) : "Narration_chooser", std::move(timeline)) {
  addFrameScript(1, [this] { stop(); });
  addFrameScript(kCompanionCue, [this] { app::rootOf(*this).child<engine::MovieClip>("a").gotoAndPlay(2); });
  addFrameScript(kFrames, [this] { stop(); });
}

Companion::Companion(std::string className, std::shared_ptr<const engine::Timeline> timeline)
    : MovieClip(std::move(className), std::move(timeline)) {
  addFrameScript(1, [this] { stop(); });
  addFrameScript(totalFrames(), [this] { stop(); });
}

}  // namespace lessons
