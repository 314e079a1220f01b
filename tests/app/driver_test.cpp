/*
 * Runs whole driver scripts in memory and checks the exit status and the printed text. Each test
 * hands its script to `drive`, which feeds it to the driver line by line and returns what came
 * out. The rejection cases pair one failing script with its exact error line, while the other
 * tests look for fragments of the printed JSON. Runs share nothing, so a script has to tick the
 * app forward itself before it reaches for objects on the stage.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "host/headless/driver.h"

namespace {

// How a run ended: status 0 when the whole script was carried out, 2 when a command was refused.
// Error lines land in `out` along with the ordinary output.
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

// The last line that isn't empty, without its line break. For "a\nb\n", `end` is 2 and `start` is
// 1, so one character is taken from index 2: "b". With no earlier line break the line starts at 0.
// For empty text `end` is npos, the length wraps round to 0 and the result is "".
std::string lastLine(const std::string& text) {
  auto end = text.find_last_not_of('\n');
  auto start = text.rfind('\n', end);
  return text.substr(start == std::string::npos ? 0 : start + 1, end - (start == std::string::npos ? 0 : start + 1) + 1);
}

struct BadCommand {
  const char* name;
  std::string script;
  std::string error;
};

class DriverRejects : public testing::TestWithParam<BadCommand> {};

// A command the driver cannot carry out stops the run at once with status 2; later lines
// never run.
TEST_P(DriverRejects, WithItsLineAndReason) {
  // The added line break ends the case's last command, so `state` becomes a command of its own and
  // not one more argument.
  DriverRun run = drive(GetParam().script + "\nstate\n");
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(lastLine(run.out), GetParam().error);
  // `state` would print this if the run had gone on past the error.
  EXPECT_EQ(run.out.find("state {"), std::string::npos);
}

// Longer than the 80 characters an error message quotes, so the expected text holds the first 80,
// the closing quote and then the dots.
const std::string kLongName(200, 'x');

// `name` becomes part of the test's name, so it must be unique here and hold only letters, digits
// and underscores. A backslash in the input is itself shown as \x5c, which keeps it distinct from
// the escapes of control bytes.
INSTANTIATE_TEST_SUITE_P(
    Cases, DriverRejects,
    testing::Values(
        BadCommand{"UnknownCommand", "tick 2\nfly away", "error 2: unknown command 'fly'"},
        BadCommand{"WordForACount", "tick two", "error 1: bad number 'two'"},
        BadCommand{"WordForACoordinate", "# a comment\n\npress 10 ten", "error 3: bad number 'ten'"},
        BadCommand{"HexCoordinate", "press 0x10 5", "error 1: bad number '0x10'"},
        BadCommand{"ExponentCoordinate", "move 1e3 5", "error 1: bad number '1e3'"},
        BadCommand{"InfiniteCoordinate", "release inf 5", "error 1: bad number 'inf'"},
        BadCommand{"HexCount", "tick 0x10", "error 1: bad number '0x10'"},
        BadCommand{"NegativeCount", "tick -1", "error 1: tick count '-1' is below 0"},
        BadCommand{"TickAboveTheLimit", "tick 99999999999", "error 1: tick count '99999999999' is above 10000000"},
        BadCommand{"WaitOverflowing", "wait 999999999999999999999",
                   "error 1: wait '999999999999999999999' is above 10000000"},
        BadCommand{"WaitJustAboveTheLimit", "wait 10000001", "error 1: wait '10000001' is above 10000000"},
        BadCommand{"DragStepsAboveTheLimit", "tick 200\ndrag ExitClipe 5 5 100001",
                   "error 2: drag steps '100001' is above 100000"},
        BadCommand{"NoDragSteps", "tick 200\ndrag ExitClipe 5 5 0", "error 2: drag steps '0' is below 1"},
        BadCommand{"PathFindingNothing", "tick 200\ntap nothing/here", "error 2: path 'nothing/here' finds nothing"},
        BadCommand{"PathOfOneSlash", "get /", "error 1: path '/' has an empty segment"},
        BadCommand{"PathWithADoubleSlash", "get ExitClipe//button_No",
                   "error 1: path 'ExitClipe//button_No' has an empty segment"},
        BadCommand{"PathWithATrailingSlash", "get ExitClipe/", "error 1: path 'ExitClipe/' has an empty segment"},
        BadCommand{"AnywhereWithNothingAfter", "get //", "error 1: path '//' has an empty segment"},
        BadCommand{"UntouchableObject", "tick 200\ntap ExitClipe/button_No",
                   "error 2: 'ExitClipe/button_No' cannot be touched: nothing of it is the topmost hit"},
        BadCommand{"NoSuchScene", "jump 28 2", "error 1: no scene '28'"},
        BadCommand{"NoSuchFrame", "jump 4 30", "error 1: \"Scene 4\" has no frame '30'"},
        BadCommand{"SceneOutOfRange", "jump 99999999999999999999 1",
                   "error 1: number '99999999999999999999' is out of range"},
        BadCommand{"ClassIndexZero", "get @Card:0", "error 1: path '@Card:0' finds nothing"},
        BadCommand{"TooManyArguments", "tick 1 2", "error 1: wrong number of arguments"},
        BadCommand{"LongTokenCutAt80", "get " + kLongName,
                   "error 1: path '" + kLongName.substr(0, 80) + "'... finds nothing"},
        BadCommand{"ControlBytesEscaped", std::string("fly\x01\x1b[2J\x7f\\"),
                   "error 1: unknown command 'fly\\x01\\x1b[2J\\x7f\\x5c'"}),
    [](const auto& info) { return std::string(info.param.name); });

// Counts at their limits are carried out; `key NAME` takes any key name.
TEST(DriverAccepts, CountsAtTheirLimitsAndAnyKeyName) {
  // Zero is the lowest count for `tick` and `wait`. Coordinates may be negative or lack the digit
  // before the point, unlike the hex and exponent forms refused above.
  DriverRun run = drive("tick 0\nwait 0\npress -0.5 .25\nrelease 1280.0 720\nkey space\nkey a\nstate\n");
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_NE(run.out.find("state {"), std::string::npos);
}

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
    // 8 is the length of `"path":"`, so `at` is the first character of the path, which runs up to
    // the next quote.
    auto at = line.find("\"path\":\"") + 8;
    std::string path = line.substr(at, line.find('"', at) - at);
    // A new run with the same 200 ticks, so that the path is looked up at the same moment at which
    // `tree` printed it.
    DriverRun get = drive("tick 200\nget " + path + "\n");
    EXPECT_EQ(get.status, 0) << path << "\n" << get.out;
    ++checked;
  }
  // Without this the test would pass even if `tree` printed no lines at all.
  EXPECT_GT(checked, 2);
}

// `tree` tells where each object stands on the stage, so that a script can aim at it.
TEST(DriverPaths, TreeGivesEachObjectsBoxOnTheStage) {
  DriverRun run = drive("tick 200\ntree ExitClipe\nget ExitClipe/button_No\n");
  ASSERT_EQ(run.status, 0);
  // Matches neighbouring keys as one piece of text, so a key added between them or a change in
  // number format fails here too.
  EXPECT_NE(run.out.find("\"path\":\"ExitClipe\",\"playing\":false,\"scaleX\":1.0,\"scaleY\":1.0,"
                         "\"stageBounds\":[0.0,0.0,1280.0,720.0]"),
            std::string::npos)
      << run.out;
  // The search starts at the output of `get`, because the `tree` lines before it do hold
  // `stageBounds`.
  EXPECT_EQ(run.out.find("stageBounds", run.out.find("get {")), std::string::npos) << "get keeps its keys";
}

}  // namespace
