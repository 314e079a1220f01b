#pragma once

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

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

// The driver's output lines for a script run with the default options. After every tick the
// sounds are checked (two voices at once, a line said under captions that are not its words),
// which the test sees as a failure.
inline std::vector<std::string> drive(const std::string& script) {
  std::istringstream in(script);
  std::ostringstream out;
  host::Options options;
  options.checkSounds = true;
  host::runDriver(options, in, out);
  std::vector<std::string> lines;
  std::istringstream text(out.str());
  for (std::string line; std::getline(text, line);) {
    EXPECT_NE(line.rfind("fail voices: ", 0), 0u) << line;
    EXPECT_NE(line.rfind("fail captions: ", 0), 0u) << line;
    lines.push_back(line);
  }
  return lines;
}

}  // namespace app_test
