#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/scenes.h"
#include "tests/app/app_session.h"
#include "navigation/jump_buttons.h"

namespace {

using app_test::drive;
using nlohmann::json;

struct Address {
  std::string scene;
  int frame;
  auto operator<=>(const Address&) const = default;
};

std::string str(const Address& a) { return "\"" + a.scene + "\" frame " + std::to_string(a.frame); }

json payload(const std::string& line) { return json::parse(line.substr(line.find('{'))); }

// The taps that lead from the first menu to a screen, each a jump button's class; after each
// the screen is left to settle, as a child would watch it.
std::string script(const std::vector<std::string>& taps, const std::string& then) {
  std::string s = "tick 200\n";
  for (const auto& c : taps) s += "tap //@" + c + "\nstate\ntick 100\n";
  return s + "state\n" + then;
}

// From the first menu, by taps only, every button on every screen reached is tapped once; it
// must land where it says, with no failing step on the way, and every address that a jump
// button leads to must be reached.
TEST(NavigationWalk, EveryButtonAddressIsReachedByTaps) {
  std::map<Address, std::vector<std::string>> reached;
  std::set<std::string> shown;
  std::deque<std::vector<std::string>> frontier{{}};
  while (!frontier.empty()) {
    std::vector<std::string> taps = frontier.front();
    frontier.pop_front();
    auto lines = drive(script(taps, "tree\n"));
    std::string where = "after the taps:";
    for (const auto& t : taps) where += " " + t;
    std::vector<json> states;
    std::vector<json> buttons;
    for (const auto& line : lines) {
      ASSERT_NE(line.rfind("fail ", 0), 0u) << where << "\n" << line;
      ASSERT_NE(line.rfind("error ", 0), 0u) << where << "\n" << line;
      if (line.rfind("state ", 0) == 0) states.push_back(payload(line));
      if (line.rfind("tree ", 0) == 0 && line.find("\"targetScene\"") != std::string::npos) {
        buttons.push_back(payload(line));
      }
    }
    ASSERT_EQ(states.size(), taps.size() + 1) << where;
    auto addressOf = [](const json& state) { return Address{state["scene"], state["frame"]}; };
    reached.try_emplace(addressOf(states.back()), taps);
    for (const auto& b : buttons) {
      std::string cls = b["class"];
      shown.insert(cls);
      Address target{b["targetScene"], b["targetFrame"]};
      if (reached.count(target)) continue;
      auto next = taps;
      next.push_back(cls);
      reached.emplace(target, next);
      frontier.push_back(next);
    }
    // The tap itself must land on its button's target.
    if (!taps.empty()) {
      const auto& tapped = states[states.size() - 2];
      const auto& button =
          *std::find_if(navigation::jumpTargets().begin(), navigation::jumpTargets().end(),
                        [&](const navigation::JumpTarget& t) { return t.className == taps.back(); });
      EXPECT_EQ(addressOf(tapped), (Address{std::string(app::nameOf(button.scene)), button.frame})) << where;
    }
  }
  for (const auto& t : navigation::jumpTargets()) {
    Address a{std::string(app::nameOf(t.scene)), t.frame};
    EXPECT_TRUE(reached.count(a)) << str(a) << " is reached by no taps";
    // The go button stands over the start-up animation, before the first menu.
    bool startUp = t.className == "actios6_197";
    EXPECT_TRUE(startUp || shown.count(t.className)) << t.className << " is on no screen";
  }
}

// The go button over the start-up animation skips to the first menu.
TEST(NavigationWalk, GoButtonSkipsTheStartUp) {
  auto lines = drive("tick 50\ntap //@actios6_197\nstate\n");
  ASSERT_FALSE(lines.empty());
  json state = payload(lines.back());
  EXPECT_EQ(state["scene"], "Scene 2");
  EXPECT_EQ(state["frame"], 2);
  EXPECT_EQ(state["sounds"], json::array({"menu_tune"}));
}

}  // namespace
