#pragma once

#include <string_view>

namespace lessons {

// The words of a line of the voice table (assets/voices.tsv), so that a screen can show what it
// says; "" when the table has no such line.
std::string_view voiceText(std::string_view name);

}  // namespace lessons
