#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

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

inline constexpr std::array<ContentRow, 56> kContent{{
    {"a", ContentKind::Letter, "apple", "red-apple"},
    {"b", ContentKind::Letter, "ball", "soccer-ball"},
    {"c", ContentKind::Letter, "cat", "cat-face"},
    {"d", ContentKind::Letter, "dog", "dog-face"},
    {"e", ContentKind::Letter, "elephant", "elephant"},
    {"f", ContentKind::Letter, "fish", "tropical-fish"},
    {"g", ContentKind::Letter, "grapes", "grapes"},
    {"h", ContentKind::Letter, "house", "house"},
    {"i", ContentKind::Letter, "ice cream", "ice-cream"},
    {"j", ContentKind::Letter, "jellyfish", "jellyfish"},
    {"k", ContentKind::Letter, "kite", "kite"},
    {"l", ContentKind::Letter, "lion", "lion"},
    {"m", ContentKind::Letter, "monkey", "monkey-face"},
    {"n", ContentKind::Letter, "nest", "nest-with-eggs"},
    {"o", ContentKind::Letter, "owl", "owl"},
    {"p", ContentKind::Letter, "pig", "pig-face"},
    {"q", ContentKind::Letter, "queen", "princess"},
    {"r", ContentKind::Letter, "rabbit", "rabbit-face"},
    {"s", ContentKind::Letter, "sun", "sun"},
    {"t", ContentKind::Letter, "tiger", "tiger-face"},
    {"u", ContentKind::Letter, "umbrella", "umbrella"},
    {"v", ContentKind::Letter, "violin", "violin"},
    {"w", ContentKind::Letter, "whale", "spouting-whale"},
    {"x", ContentKind::Letter, "x-ray", "x-ray"},
    {"y", ContentKind::Letter, "yo-yo", "yo-yo"},
    {"z", ContentKind::Letter, "zebra", "zebra"},
    {"1", ContentKind::Number, "one", "red-apple"},
    {"2", ContentKind::Number, "two", "balloon"},
    {"3", ContentKind::Number, "three", "star"},
    {"4", ContentKind::Number, "four", "duck"},
    {"5", ContentKind::Number, "five", "tulip"},
    {"6", ContentKind::Number, "six", "butterfly"},
    {"7", ContentKind::Number, "seven", "strawberry"},
    {"8", ContentKind::Number, "eight", "cookie"},
    {"9", ContentKind::Number, "nine", "cupcake"},
    {"10", ContentKind::Number, "ten", "egg"},
    {"red", ContentKind::Colour, "red", "red-apple"},
    {"orange", ContentKind::Colour, "orange", "carrot"},
    {"yellow", ContentKind::Colour, "yellow", "banana"},
    {"green", ContentKind::Colour, "green", "frog"},
    {"blue", ContentKind::Colour, "blue", "whale"},
    {"purple", ContentKind::Colour, "purple", "grapes"},
    {"pink", ContentKind::Colour, "pink", "pig-face"},
    {"brown", ContentKind::Colour, "brown", "bear"},
    {"black", ContentKind::Colour, "black", "black-heart"},
    {"white", ContentKind::Colour, "white", "cloud"},
    {"circle", ContentKind::Shape, "circle", "-"},
    {"square", ContentKind::Shape, "square", "-"},
    {"triangle", ContentKind::Shape, "triangle", "-"},
    {"rectangle", ContentKind::Shape, "rectangle", "-"},
    {"star", ContentKind::Shape, "star", "-"},
    {"heart", ContentKind::Shape, "heart", "-"},
    {"oval", ContentKind::Shape, "oval", "-"},
    {"diamond", ContentKind::Shape, "diamond", "-"},
    {"pentagon", ContentKind::Shape, "pentagon", "-"},
    {"hexagon", ContentKind::Shape, "hexagon", "-"},
}};

// The rows of one kind, in table order (a to z, 1 to 10, ...).
std::span<const ContentRow> rowsOf(ContentKind kind);

// A lesson scene: its intro clip, the frame at which the intro hands over to the chooser on
// frame 3, the intro's voice, and what its screens 4 and later show, one row each.
struct LessonScene {
  std::string_view scene;
  std::string_view introClass;
  int introEnd;
  std::string_view introVoice;
  ContentKind kind;
};

inline constexpr std::array<LessonScene, 6> kLessonScenes{{
    {"Scene 4", "Symbol15_209", 83, "intro_letters", ContentKind::Letter},
    {"Scene 5", "Symbol27r__503", 35, "intro_numbers", ContentKind::Number},
    {"Scene 6", "Symbol15r_606", 83, "intro_trace_letters", ContentKind::Letter},
    {"Scene 7", "Symbol27r_799", 35, "intro_trace_numbers", ContentKind::Number},
    {"Scene 8", "Symbolcolor_936", 35, "intro_colours", ContentKind::Colour},
    {"Scene 9", "Symbol28_1073", 35, "intro_shapes", ContentKind::Shape},
}};

inline std::string narrationSound(const ContentRow& row) { return "say_" + std::string(row.key); }

}  // namespace lessons
