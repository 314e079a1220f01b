#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "host/headless/driver.h"

namespace {

std::vector<std::string> recordedScripts() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(SPROUT_E2E_DIR)) {
    if (entry.path().extension() == ".script") names.push_back(entry.path().stem().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

class RedrawReplaying : public testing::TestWithParam<std::string> {};

// Every recorded driver script (menus, lessons with their clips, the card game, the dots) played
// again with a partial redraw after every tick, each compared with a full redraw: a change the
// stage's tracking missed shows as a `fail redraw` line; two voices sounding at once, or a line
// said under captions of other words, as `fail voices` or `fail captions`.
TEST_P(RedrawReplaying, MatchesAFullRedrawAfterEveryTick) {
  std::ifstream file(std::string(SPROUT_E2E_DIR) + "/" + GetParam() + ".script");
  std::string script((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(script.empty());
  host::Options options;
  options.checkRedraw = true;
  options.checkSounds = true;
  std::smatch seed;
  if (std::regex_search(script, seed, std::regex("^# seed ([0-9]+)"))) options.seed = std::stoull(seed[1]);
  std::istringstream in(script);
  std::ostringstream out;
  host::runDriver(options, in, out);
  std::istringstream lines(out.str());
  std::string first;
  int misses = 0;
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("fail redraw", 0) != 0 && line.rfind("fail voices", 0) != 0 && line.rfind("fail captions", 0) != 0)
      continue;
    if (misses++ == 0) first = line;
  }
  EXPECT_EQ(misses, 0) << "the first: " << first;
}

INSTANTIATE_TEST_SUITE_P(E2e, RedrawReplaying, testing::ValuesIn(recordedScripts()),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
