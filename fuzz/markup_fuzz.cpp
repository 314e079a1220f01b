// The text field markup reader. Whatever the input, Pango must accept the markup it gives, and
// show exactly its plain text.
#include <pango/pango.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/text_markup.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view source(reinterpret_cast<const char*>(data), size);
  engine::TextMarkup markup = engine::parseTextMarkup(source);
  char* shown = nullptr;
  if (!pango_parse_markup(markup.pango.c_str(), -1, 0, nullptr, &shown, nullptr, nullptr)) std::abort();
  if (markup.plain != shown) std::abort();
  g_free(shown);
  return 0;
}
