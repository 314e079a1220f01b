// The headless driver's script reader: any script either runs to its end, ends with the app's
// quit, or stops at its first bad line with one short `error LINE: WHY` line; the driver never
// crashes.
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "host/headless/driver.h"

namespace {

// Ticks and drag steps an input may run in all: past them it only gets slower, and each input
// has 2 s.
constexpr long kMostWork = 20'000;

// Lines the fuzzer must not run: `shot` writes files wherever the input says, and counts past
// what is left of kMostWork. Counts the driver refuses stay in, as they are refused at once.
class Runnable {
 public:
  bool operator()(std::string_view line) {
    std::istringstream words{std::string(line)};
    std::vector<std::string> w{std::istream_iterator<std::string>(words), {}};
    if (w.empty()) return true;
    if (w[0] == "shot") return false;
    long work = 0;
    if (w[0] == "tick") work = w.size() > 1 ? number(w[1]) : 1;
    if (w[0] == "wait" && w.size() > 1) work = number(w[1]) / 41;  // a tick is 1000 / 24 ms
    if (w[0] == "drag") work = w.size() > 4 ? number(w[4]) : 10;
    if (work < 0 || work > 10'000'000) return true;
    if (work > kMostWork - done_) return false;
    done_ += work;
    return true;
  }

 private:
  // A count as the driver would read it; -1 when it would refuse it.
  static long number(const std::string& word) {
    long v = -1;
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
    return ec == std::errc() && end == word.data() + word.size() ? v : -1;
  }
  long done_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  std::string script;
  Runnable runnable;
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
