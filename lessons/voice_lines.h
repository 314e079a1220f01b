#pragma once

#include <string_view>

namespace lessons {

// The words of a line of the voice table (assets/voices.tsv), so that a screen can show what it
// says; "" when the table has no such line.
std::string_view voiceText(std::string_view name);

// Whether the sound of that name is a voice line: a line of the voice table, or a word of the
// content table (`name_<key>`, `word_<thing>`).
bool isVoiceLine(std::string_view name);

}  // namespace lessons
