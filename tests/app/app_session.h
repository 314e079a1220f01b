#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/log.h"
#include "engine/runtime.h"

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

}  // namespace app_test
