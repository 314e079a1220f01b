#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "app/scenes.h"

namespace lessons {

enum class ContentKind { Letter, Number, Colour, Shape };

// A thing a screen shows: its word, its picture, the sound of the word and how many frames it
// lasts, and (for the things of a colour or a shape) the frame of the companion clip on which it
// comes in.
struct Thing {
  std::string_view word;
  std::string_view picture;
  std::string_view sound;
  int frames = 0;
  int entersAt = 0;
  bool shown() const { return !word.empty(); }
};

// One row of the content table (assets/content.tsv): the screen's key, what it teaches, its
// name as written and said (the sound `nameSound`, `nameFrames` long), and its things: three
// for a letter, a colour or a shape, one (the counted thing) for a number.
struct ContentRow {
  std::string_view key;
  ContentKind kind;
  std::string_view word;
  std::string_view nameSound;
  int nameFrames;
  std::array<Thing, 3> things;
};

// A cue of a narration: on that frame it starts the root child `target` from its frame 2.
struct Cue {
  int frame = 0;
  std::string_view target;
};

// A word of a narration: its caption, its sound, the frame it starts on and the frame it ends.
struct Spoken {
  std::string_view text;
  std::string_view sound;
  int first = 0;
  int last = 0;
};

// A `NarrationClip` member: the narration of one lesson screen, laid out at build from the
// measured lengths of its words.
struct NarrationMember {
  std::string_view lesson;
  std::string_view key;
  std::string_view className;
  int frames;
  std::array<Cue, 4> cueList;
  int cueCount;
  std::array<Spoken, 4> wordList;
  int wordCount;
  std::span<const Cue> cues() const { return {cueList.data(), size_t(cueCount)}; }
  std::span<const Spoken> words() const { return {wordList.data(), size_t(wordCount)}; }
};

// Generated at build from assets/content.tsv, assets/narrations.tsv and the sound manifest.
#include "lessons/content_rows.inc"

inline constexpr std::span<const ContentRow> kContent{kContentRows};

// The rows of one kind, in table order (a to z, 1 to 10, ...).
std::span<const ContentRow> rowsOf(ContentKind kind);

// A lesson scene: its name in the tables, its intro clip, the frame at which the intro hands
// over to the chooser on frame 3, the intro's voice, the chooser's voice, and what its screens
// 4 and later show, one row each. A tracing lesson's screens are scratch screens.
struct LessonScene {
  app::SceneId scene;
  std::string_view name;
  std::string_view introClass;
  int introEnd;
  std::string_view introVoice;
  std::string_view chooserVoice;
  ContentKind kind;
  bool tracing;
};

inline constexpr std::array<LessonScene, 6> kLessonScenes{{
    {app::SceneId::Letters, "letters", "Symbol15_209", 83, "intro_letters", "pick_letter", ContentKind::Letter,
     false},
    {app::SceneId::Numbers, "numbers", "Symbol27r__503", 35, "intro_numbers", "pick_number", ContentKind::Number,
     false},
    {app::SceneId::TraceLetters, "trace_letters", "Symbol15r_606", 83, "intro_trace_letters", "pick_letter",
     ContentKind::Letter, true},
    {app::SceneId::TraceNumbers, "trace_numbers", "Symbol27r_799", 35, "intro_trace_numbers", "pick_number",
     ContentKind::Number, true},
    {app::SceneId::Colours, "colours", "Symbolcolor_936", 35, "intro_colours", "pick_colour", ContentKind::Colour,
     false},
    {app::SceneId::Shapes, "shapes", "Symbol28_1073", 35, "intro_shapes", "pick_shape", ContentKind::Shape, false},
}};

// The narration member of the lesson's screen that shows the row; std::logic_error when the
// tables have none (the build checks that every screen has one).
const NarrationMember& narrationOf(const LessonScene& lesson, const ContentRow& row);
// The narration of the lesson's chooser on frame 3: it asks for a pick and starts nothing.
const NarrationMember& chooserNarrationOf(const LessonScene& lesson);

}  // namespace lessons
