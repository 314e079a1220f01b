#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/session.h"
#include "tests/app/app_session.h"
#include "shell/root_timeline.h"

namespace {

using Lines = app_test::RecordedLines;
using app_test::NoPlatform;

// BACK and MENU are always consumed, so that BACK never leaves the app; every other key goes
// on as it came.
TEST(Keys, OnlyBackAndMenuAreConsumed) {
  Lines log;
  NoPlatform platform;
  host::Session session(host::Options{}, log, platform);
  for (int i = 0; i < 200; ++i) session.runtime().tick();
  EXPECT_FALSE(session.stage().keyDown("space"));
  EXPECT_FALSE(session.stage().keyDown("a"));
  EXPECT_EQ(session.root().currentScene().name, "Scene 2");
  EXPECT_TRUE(session.stage().keyDown("back"));
  EXPECT_TRUE(session.stage().keyDown("menu"));
  EXPECT_TRUE(session.stage().keyDown("back"));
}

// With the key gate closed BACK does nothing, yet it is still consumed.
TEST(Keys, ClosedGateStillConsumes) {
  Lines log;
  NoPlatform platform;
  host::Session session(host::Options{}, log, platform);
  for (int i = 0; i < 20; ++i) session.runtime().tick();
  session.root().keyGate = 1;
  EXPECT_TRUE(session.stage().keyDown("back"));
  EXPECT_EQ(session.root().currentScene().name, "Scene 1");
}

}  // namespace
