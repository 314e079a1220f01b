/*
 * Finds the words for a sound's name by searching a voice table compiled into the program and, for
 * `spokenWords`, the lesson content after it.
 */
#include "lessons/voice_lines.h"

#include <algorithm>
#include <array>
#include <utility>

#include "lessons/lesson_content.h"

namespace lessons {

namespace {

// Generated at build from assets/voices.tsv.
constexpr auto kVoiceLines = std::to_array<std::pair<std::string_view, std::string_view>>({
#include "lessons/voice_texts.inc"
});

}  // namespace

std::string_view voiceText(std::string_view name) {
  auto found =
      std::find_if(kVoiceLines.begin(), kVoiceLines.end(), [&](const auto& l) { return l.first == name; });
  return found == kVoiceLines.end() ? std::string_view() : found->second;
}

std::string_view spokenWords(std::string_view name) {
  // The voice table wins when both know the name; a line with empty text counts as missing.
  if (auto line = voiceText(name); !line.empty()) return line;
  for (const ContentRow& row : kContent) {
    if (row.nameSound == name) return row.word;
    for (const Thing& thing : row.things) {
      if (thing.sound == name) return thing.word;
    }
  }
  return {};
}

bool isVoiceLine(std::string_view name) {
  // The prefix alone is enough, so a `word_` name found in neither table still counts.
  return name.starts_with("name_") || name.starts_with("word_") || !voiceText(name).empty();
}

}  // namespace lessons
