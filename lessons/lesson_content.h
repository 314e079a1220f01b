#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "app/scenes.h"

namespace lessons {

enum class ContentKind { Letter, Number, Colour, Shape };

// One row of the content table (assets/content.tsv, which also makes the voice lines): the
// screen's key, what it shows, and the picture of its word ("-" for the shapes, drawn instead).
// Its narration is the sound `say_<key>`, its name alone `name_<key>`.
struct ContentRow {
  std::string_view key;
  ContentKind kind;
  std::string_view word;
  std::string_view picture;
};

// Generated at build from assets/content.tsv.
inline constexpr auto kContent = std::to_array<ContentRow>({
#include "lessons/content_rows.inc"
});

// The rows of one kind, in table order (a to z, 1 to 10, ...).
std::span<const ContentRow> rowsOf(ContentKind kind);

// A lesson scene: its intro clip, the frame at which the intro hands over to the chooser on
// frame 3, the intro's voice, and what its screens 4 and later show, one row each.
struct LessonScene {
  app::SceneId scene;
  std::string_view introClass;
  int introEnd;
  std::string_view introVoice;
  ContentKind kind;
};

inline constexpr std::array<LessonScene, 6> kLessonScenes{{
    {app::SceneId::Letters, "Symbol15_209", 83, "intro_letters", ContentKind::Letter},
    {app::SceneId::Numbers, "Symbol27r__503", 35, "intro_numbers", ContentKind::Number},
    {app::SceneId::TraceLetters, "Symbol15r_606", 83, "intro_trace_letters", ContentKind::Letter},
    {app::SceneId::TraceNumbers, "Symbol27r_799", 35, "intro_trace_numbers", ContentKind::Number},
    {app::SceneId::Colours, "Symbolcolor_936", 35, "intro_colours", ContentKind::Colour},
    {app::SceneId::Shapes, "Symbol28_1073", 35, "intro_shapes", ContentKind::Shape},
}};

inline std::string narrationSound(const ContentRow& row) { return "say_" + std::string(row.key); }

}  // namespace lessons
