// The headless driver's script reader: any script either runs to its end, ends with the app's
// quit, or stops at its first bad line with one short `error LINE: WHY` line; the driver never
// crashes.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>

#include "host/headless/driver.h"

namespace {

// Lines the fuzzer must not run: `shot` writes files wherever the input says, and a count of
// ticks in the tens of thousands only makes one input slow. Counts above the driver's limits
// stay in, as they are refused at once.
bool runnable(std::string_view line) {
  std::istringstream words{std::string(line)};
  std::string command, count;
  words >> command >> count;
  if (command == "shot") return false;
  bool slow = (command == "tick" || command == "wait") && count.size() >= 5 && count.size() <= 8;
  return !slow;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  std::string script;
  for (size_t start = 0; start <= input.size();) {
    size_t end = input.find('\n', start);
    if (end == std::string_view::npos) end = input.size();
    std::string_view line = input.substr(start, end - start);
    if (runnable(line)) script.append(line).push_back('\n');
    start = end + 1;
  }
  std::istringstream in(script);
  std::ostringstream out;
  int status = host::runDriver(host::Options{}, in, out);
  if (status != 0 && status != 2) std::abort();
  if (status == 2) {
    // The last line is the error: its line number, its reason and one token of at most 80
    // characters, each shown in at most 4.
    std::string text = out.str();
    size_t from = text.size() < 2 ? std::string::npos : text.rfind('\n', text.size() - 2);
    std::string_view last = std::string_view(text).substr(from == std::string::npos ? 0 : from + 1);
    if (!last.starts_with("error ") || last.size() > 512) std::abort();
  }
  return 0;
}
