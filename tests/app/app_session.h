#pragma once

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/log.h"
#include "engine/runtime.h"
#include "host/headless/driver.h"

namespace app_test {

// The runtime's lines, kept for the test to read.
struct RecordedLines : engine::EventLog {
  std::vector<std::string> lines;
  void write(std::string_view line) override { lines.emplace_back(line); }
};

// Quitting and opening addresses show in the lines; nothing else happens.
struct NoPlatform : engine::Platform {
  void openUrl(const std::string&) override {}
  void quit() override {}
};

// The driver's output lines for a script run with the default options.
inline std::vector<std::string> drive(const std::string& script) {
  std::istringstream in(script);
  std::ostringstream out;
  host::runDriver(host::Options{}, in, out);
  std::vector<std::string> lines;
  std::istringstream text(out.str());
  for (std::string line; std::getline(text, line);) lines.push_back(line);
  return lines;
}

}  // namespace app_test
