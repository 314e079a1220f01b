#pragma once

#include <string_view>

namespace lessons {

// The words of a line of the voice table (assets/voices.tsv), so that a screen can show what it
// says; "" when the table has no such line.
std::string_view voiceText(std::string_view name);

// Whether the sound of that name is a voice line: a line of the voice table, or a word of the
// content table (`name_<key>`, `word_<thing>`).
bool isVoiceLine(std::string_view name);

// The words the sound of that name says: its line of the voice table, or the word of the content
// table's row or thing whose sound it is; "" for a sound that says no words.
std::string_view spokenWords(std::string_view name);

}  // namespace lessons
