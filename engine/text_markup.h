#pragma once

#include <string>
#include <string_view>

namespace engine {

// A text field's formatted text, read from a small HTML-like markup: <b> <i> <u> <br> <p>,
// <font color="#rrggbb" size="N"> (N in units at 72 dpi), <a href="...">, and the entities
// &amp; &lt; &gt; &quot; &apos; &#N; &#xN; (any other & stands for itself). Tag names are
// case-insensitive. Source that is not well formed (an unknown tag or attribute, a tag left open
// or closed out of turn, a stray <) is shown as it stands, as plain text.
struct TextMarkup {
  std::string pango;  // Pango markup that shows it
  std::string plain;  // the text shown: markup removed, entities decoded, line breaks as "\n"
  std::string error;  // why the source was taken as plain text; empty when well formed
};

TextMarkup parseTextMarkup(std::string_view source);

// The text as valid UTF-8 with no NUL and "\n" line breaks: a NUL and bad bytes become U+FFFD,
// so layout never refuses it and nothing vanishes from between its words.
std::string validText(std::string_view text);

// The text as one line of a diagnostic: between single quotes, cut to `most` bytes ("'...'..."
// when cut), control bytes and backslashes written as \xNN, and with `asciiOnly` every byte
// past ASCII too, so that no character can hide or reorder what the line shows.
std::string quotedExcerpt(std::string_view text, size_t most, bool asciiOnly = false);

// Pango markup that shows the text literally.
std::string escapeMarkup(std::string_view text);

}  // namespace engine
