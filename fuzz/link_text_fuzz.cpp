// The promotion link text, as the exit panel takes it from the server: the body shown as a
// slot's formatted text, and the text shown then offered as the address to open. Whatever the
// body, laying it out never fails, and an address the web-address check lets through is http
// or https and nothing but printable ASCII, with no space: no NUL, control byte, bad byte or
// character past ASCII, however the markup spells it.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "engine/network.h"
#include "engine/text_field.h"

namespace {

bool startsWithNoCase(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), s.begin(), [](char lower, char c) {
           return std::tolower(static_cast<unsigned char>(c)) == lower;
         });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto field = std::make_shared<engine::TextField>(400, 60);
  field->setHtmlText(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!(field->textWidth() >= 0 && field->textHeight() >= 0)) std::abort();
  const std::string& address = field->text();
  if (!engine::isWebAddress(address)) return 0;
  if (!startsWithNoCase(address, "http://") && !startsWithNoCase(address, "https://")) std::abort();
  for (char c : address) {
    auto byte = static_cast<unsigned char>(c);
    if (byte <= 0x20 || byte >= 0x7f) std::abort();
  }
  return 0;
}
