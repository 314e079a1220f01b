#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "host/options.h"

namespace {

std::optional<host::Options> parse(std::vector<const char*> args) {
  args.insert(args.begin(), "sprout");
  return host::parseOptions(int(args.size()), const_cast<char**>(args.data()));
}

// Without --seed the window draws its seed from the system on each launch, so that the gate's
// numbers and the memory cards are not the same every time; a headless run keeps 1, so that a
// script prints the same lines every time; --seed fixes either.
TEST(SeedOption, TheWindowDrawsItsOwnAndHeadlessRunsKeepOne) {
  EXPECT_NE(parse({})->seed, parse({})->seed);
  EXPECT_NE(parse({"--trace"})->seed, parse({"--trace"})->seed);
  EXPECT_EQ(parse({"--headless"})->seed, 1u);
  EXPECT_EQ(parse({"--demo"})->seed, 1u);
  EXPECT_EQ(parse({"--seed", "42"})->seed, 42u);
  EXPECT_EQ(parse({"--headless", "--seed", "0"})->seed, 0u);
  EXPECT_FALSE(parse({"--seed", "x"}));
  std::ostringstream help;
  host::printHelp(help);
  EXPECT_NE(help.str().find("the window draws one\n                     from the system on each launch"),
            std::string::npos)
      << help.str();
}

// Progress is kept in memory unless a folder is named; acknowledgements are the driver's.
TEST(DataDirOption, NamesTheFolderOfTheStore) {
  EXPECT_EQ(parse({"--headless"})->dataDir, "");
  EXPECT_EQ(parse({"--data-dir", "/tmp/kept"})->dataDir, "/tmp/kept");
  EXPECT_FALSE(parse({"--data-dir"}));
  EXPECT_FALSE(parse({"--data-dir", ""}));
  EXPECT_TRUE(parse({"--headless", "--progress-acks"})->progressAcks);
  EXPECT_FALSE(parse({"--progress-acks"}));
  std::ostringstream help;
  host::printHelp(help);
  EXPECT_NE(help.str().find("--data-dir DIR"), std::string::npos) << help.str();
}

}  // namespace
