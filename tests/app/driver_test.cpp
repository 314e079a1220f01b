#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "host/headless/driver.h"

namespace {

struct DriverRun {
  int status;
  std::string out;
};

DriverRun drive(const std::string& script) {
  std::istringstream in(script);
  std::ostringstream out;
  int status = host::runDriver(host::Options{}, in, out);
  return {status, out.str()};
}

std::string lastLine(const std::string& text) {
  auto end = text.find_last_not_of('\n');
  auto start = text.rfind('\n', end);
  return text.substr(start == std::string::npos ? 0 : start + 1, end - (start == std::string::npos ? 0 : start + 1) + 1);
}

struct BadCommand {
  const char* script;
  const char* error;
};

class DriverRejects : public testing::TestWithParam<BadCommand> {};

// A command the driver cannot carry out stops the run at once with status 2; later lines
// never run.
TEST_P(DriverRejects, WithItsLineAndReason) {
  DriverRun run = drive(std::string(GetParam().script) + "\nstate\n");
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(lastLine(run.out), GetParam().error);
  EXPECT_EQ(run.out.find("state {"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DriverRejects,
    testing::Values(BadCommand{"tick 2\nfly away", "error 2: unknown command 'fly'"},
                    BadCommand{"tick two", "error 1: bad number 'two'"},
                    BadCommand{"# a comment\n\npress 10 ten", "error 3: bad number 'ten'"},
                    BadCommand{"tick 200\ntap nothing/here", "error 2: path 'nothing/here' finds nothing"},
                    BadCommand{"tick 200\ntap ExitClipe/button_No",
                               "error 2: 'ExitClipe/button_No' cannot be touched: nothing of it is the topmost hit"},
                    BadCommand{"jump 27 2", "error 1: no scene 27"},
                    BadCommand{"jump 4 30", "error 1: \"Scene 4\" has no frame 30"},
                    BadCommand{"get @Card:0", "error 1: path '@Card:0' finds nothing"},
                    BadCommand{"tick 1 2", "error 1: wrong number of arguments"}));

// Paths: names from the root, @Class for the first child of a class, //name anywhere.
TEST(DriverPaths, FindByNameClassAndAnywhere) {
  DriverRun run = drive("tick 200\nget ExitClipe/button_yes\nget @Symbol3copy_4\nget //button_No\n");
  ASSERT_EQ(run.status, 0) << run.out;
  EXPECT_NE(run.out.find("\"name\":\"button_yes\""), std::string::npos);
  EXPECT_NE(run.out.find("\"class\":\"Symbol3copy_4\""), std::string::npos);
  EXPECT_NE(run.out.find("\"name\":\"button_No\""), std::string::npos);
}

// Every line of `tree` carries a path that `get` accepts again.
TEST(DriverPaths, TreePathsResolve) {
  DriverRun tree = drive("tick 200\ntree ExitClipe\n");
  ASSERT_EQ(tree.status, 0);
  std::istringstream lines(tree.out);
  int checked = 0;
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("tree ", 0) != 0) continue;
    auto at = line.find("\"path\":\"") + 8;
    std::string path = line.substr(at, line.find('"', at) - at);
    DriverRun get = drive("tick 200\nget " + path + "\n");
    EXPECT_EQ(get.status, 0) << path << "\n" << get.out;
    ++checked;
  }
  EXPECT_GT(checked, 2);
}

}  // namespace
