#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "app/scenes.h"
#include "lessons/quiz_content.h"
#include "lessons/voice_lines.h"
#include "tests/app/app_session.h"

namespace {

using app_test::drive;
using lessons::quizzes;
using nlohmann::json;

json payload(const std::string& line) { return json::parse(line.substr(line.find('{'))); }

std::vector<json> answers(const std::vector<std::string>& lines, const std::string& kind) {
  std::vector<json> out;
  for (const auto& l : lines) {
    if (l.rfind(kind + " ", 0) == 0) out.push_back(payload(l));
  }
  return out;
}

bool has(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The entry button of the quiz on the quiz menu: the child's way in.
std::string open(app::SceneId quiz) {
  return "jump 21 2\ntick 2\ntap //@" +
         std::string(quiz == app::SceneId::QuizLetters    ? "actios61copy2_2431"
                     : quiz == app::SceneId::QuizPictures ? "actios61copy_2430"
                     : quiz == app::SceneId::QuizNumbers  ? "actios61copy3_2432"
                     : quiz == app::SceneId::QuizCounting ? "actios61copy4_2433"
                                                          : "actios61copy5_2434") +
         "\ntick 10\n";
}

std::string rightAnswer(const lessons::Quiz& quiz) {
  return quiz.right == lessons::RightKind::Letters ? "//@s_abc1__2441" : "//@s_123_10_2523";
}
std::string wrongAnswer(const lessons::Quiz& quiz) {
  return quiz.wrong == lessons::WrongKind::WithMascot ? "no/@actiosg_nocopy_2440" : "no/@actiosg_no_1863";
}

// Every step spoken and shown in words, each quiz filling its scene.
TEST(Quizzes, EveryStepAsksInWordsAndVoice) {
  ASSERT_EQ(quizzes().size(), 5u);
  std::set<std::string> voices;
  for (const auto& quiz : quizzes()) {
    EXPECT_EQ(int(quiz.steps.size()), app::scene(quiz.scene).length - 2) << app::nameOf(quiz.scene);
    for (const auto& step : quiz.steps) {
      EXPECT_FALSE(lessons::voiceText(step.voice).empty()) << step.voice;
      EXPECT_TRUE(voices.insert(step.voice).second) << step.voice << " asked twice";
      std::set<std::string> keys;
      for (const auto& a : step.answers) EXPECT_TRUE(keys.insert(a.key).second) << step.voice;
    }
  }
}

// A child who taps a wrong answer, then the right one, on every step reaches the win frame; its
// button brings the quiz menu back after all sounds stop, and nothing fails on the way.
TEST(Quizzes, WrongThenRightOnEveryStepWinsAndGoesBackToTheMenu) {
  for (const auto& quiz : quizzes()) {
    std::string script = open(quiz.scene);
    for (size_t k = 0; k < quiz.steps.size(); ++k) {
      script += "tap " + wrongAnswer(quiz) + "\ntick 2\nstate\ntap " + rightAnswer(quiz) + "\ntick 80\n";
    }
    script += "state\ntick 150\ntap //@QuizWinButton\ntick 70\nstate\n";
    auto lines = drive(script);
    for (const auto& l : lines) {
      ASSERT_NE(l.rfind("fail ", 0), 0u) << app::nameOf(quiz.scene) << ": " << l;
      ASSERT_NE(l.rfind("error ", 0), 0u) << app::nameOf(quiz.scene) << ": " << l;
    }
    auto states = answers(lines, "state");
    ASSERT_EQ(states.size(), quiz.steps.size() + 2);
    for (size_t k = 0; k < quiz.steps.size(); ++k) {
      EXPECT_EQ(states[k]["frame"], int(k) + 2) << "a wrong pick keeps the step open";
    }
    const json& atWin = states[quiz.steps.size()];
    EXPECT_EQ(atWin["scene"], app::nameOf(quiz.scene));
    EXPECT_EQ(atWin["frame"], app::scene(quiz.scene).length);
    const json& back = states.back();
    EXPECT_EQ(back["scene"], "Scene 21");
    EXPECT_EQ(back["frame"], 2);
    auto last = std::find(lines.rbegin(), lines.rend(), "stopsounds");
    ASSERT_NE(last, lines.rend());
  }
}

// The wrong pick leaves the question sounding, its "try again" waiting for the question to end,
// and the step open; the right pick moves the root on when the reward reaches its frame 77, with
// `o` back at rest and `no` showing again.
TEST(Quizzes, TheRightPickAdvancesWhenTheRewardEnds) {
  auto lines =
      drive(open(app::SceneId::QuizLetters) + "tick 1\ntap no/@actiosg_nocopy_2440\ntick 1\nstate\n" +
            "tap //@s_abc1__2441\ntick 1\nget o\nget no\nget a\nstate\n" + "tick 74\nstate\n" +
            "tick 1\nstate\nget o\nget no\nget a\n");
  auto states = answers(lines, "state");
  ASSERT_EQ(states.size(), 4u);
  EXPECT_EQ(states[0]["frame"], 2);
  EXPECT_TRUE(std::count(states[0]["sounds"].begin(), states[0]["sounds"].end(), "quiz_letter_a"));
  EXPECT_FALSE(std::count(states[0]["sounds"].begin(), states[0]["sounds"].end(), "try_again"));
  auto gets = answers(lines, "get");
  ASSERT_EQ(gets.size(), 6u);
  EXPECT_EQ(gets[0]["frame"], 2);        // `o` lit on the pick
  EXPECT_EQ(gets[1]["visible"], false);  // `no` hidden while the reward plays
  EXPECT_EQ(gets[2]["visible"], false);  // and `a`
  EXPECT_EQ(states[1]["frame"], 2);
  EXPECT_EQ(states[2]["frame"], 2);  // the reward at its frame 76
  EXPECT_EQ(states[3]["frame"], 3);  // frame 77: the next step
  EXPECT_EQ(gets[3]["frame"], 1);
  EXPECT_EQ(gets[4]["visible"], true);
  EXPECT_EQ(gets[5]["visible"], true);
  EXPECT_TRUE(has(lines, "sound quiz_letter_b"));
}

// Wrong answers hammered one after another, once the question has been asked, say "try again"
// once, to its end, not over each other; once it has ended, the next wrong tap says it again.
TEST(Quizzes, HammeredWrongAnswersSayTryAgainOnce) {
  auto lines = drive(open(app::SceneId::QuizCounting) + "wait 3000\n" +
                     "tap no/@actiosg_no_1863:1\nwait 300\ntap no/@actiosg_no_1863:1\ntap no/@actiosg_no_1863:2\n" +
                     "tick 1\nstate\nwait 3000\ntap no/@actiosg_no_1863:2\n");
  auto state = std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("state ", 0) == 0; });
  ASSERT_NE(state, lines.end());
  EXPECT_EQ(std::count(lines.begin(), state, "sound try_again"), 1);
  EXPECT_EQ(std::count(state, lines.end(), "sound try_again"), 1);
  json sounds = payload(*state)["sounds"];
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "try_again"), 1);
}

// The sprout that says "try again" keeps clear of the answers, on every step of every quiz.
TEST(Quizzes, TheMascotStandsClearOfTheAnswers) {
  std::string script = "tick 100\n";
  for (const auto& quiz : quizzes()) {
    for (size_t k = 0; k < quiz.steps.size(); ++k)
      script += "jump " + std::string(app::nameOf(quiz.scene)).substr(6) + " " + std::to_string(k + 2) +
                "\ntick 30\ntree\n";
  }
  int screens = 0;
  std::vector<json> boxes;
  json mascot;
  auto check = [&] {
    if (mascot.is_null()) return;
    ++screens;
    EXPECT_GE(boxes.size(), 3u) << "screen " << screens;
    for (const auto& box : boxes) {
      bool apart = box[2] < mascot[0] || mascot[2] < box[0] || box[3] < mascot[1] || mascot[3] < box[1];
      EXPECT_TRUE(apart) << "screen " << screens << ": answer " << box << " under the sprout " << mascot;
    }
  };
  for (const auto& line : drive(script)) {
    if (line.rfind("tree ", 0) != 0) continue;
    json o = payload(line);
    std::string path = o["path"], cls = o["class"];
    if (path.empty()) {
      check();
      boxes.clear();
      mascot = nullptr;
    } else if (path == "n") {
      mascot = o["stageBounds"];
    } else if ((path.rfind("no/", 0) == 0 && o["depth"] == 2) || cls == "s_abc1__2441" || cls == "s_123_10_2523") {
      boxes.push_back(o["stageBounds"]);
    }
  }
  check();
  EXPECT_GT(screens, 60);
}

// A second tap on the right answer during the reward silences it, and the step still moves on
// once; wrong taps during the reward change nothing.
TEST(Quizzes, TapsDuringTheRewardAdvanceOnce) {
  auto lines =
      drive(open(app::SceneId::QuizNumbers) + "tap //@s_123_10_2523\ntick 30\ntap //@s_123_10_2523\n" +
            "tick 10\ntap //@s_123_10_2523\ntick 60\nstate\ntick 20\nstate\n");
  auto states = answers(lines, "state");
  ASSERT_EQ(states.size(), 2u);
  EXPECT_EQ(states[0]["frame"], 3);
  EXPECT_EQ(states[1]["frame"], 3);
  EXPECT_GE(std::count(lines.begin(), lines.end(), "stopsounds"), 3);
}

// Leaving on a later step and coming back starts the quiz again at its first step.
TEST(Quizzes, ComingBackStartsAtTheFirstStep) {
  std::string script = open(app::SceneId::QuizCounting);
  for (int k = 0; k < 5; ++k) script += "tap //@s_123_10_2523\ntick 80\n";
  script += "state\nkey back\ntick 2\n" + open(app::SceneId::QuizCounting) + "state\n";
  auto states = answers(drive(script), "state");
  ASSERT_EQ(states.size(), 2u);
  EXPECT_EQ(states[0]["frame"], 7);
  EXPECT_EQ(states[1]["scene"], "Scene 25");
  EXPECT_EQ(states[1]["frame"], 2);
}

// Answers big enough for a small finger, standing in a new order from one step to the next.
TEST(Quizzes, AnswersAreLargeAndMoveAboutFromStepToStep) {
  for (const auto& quiz : quizzes()) {
    std::string script;
    for (size_t k = 0; k < quiz.steps.size(); ++k) {
      script += "jump " + std::to_string(int(quiz.scene)) + " " + std::to_string(k + 2) + "\ntick 1\n";
      script += "get " + rightAnswer(quiz) + "\ntree no\n";
    }
    auto lines = drive(script);
    auto rights = answers(lines, "get");
    ASSERT_EQ(rights.size(), quiz.steps.size());
    for (size_t k = 0; k < rights.size(); ++k) {
      EXPECT_GE(std::min(double(rights[k]["width"]), double(rights[k]["height"])), 160.0);
      if (k > 0) {
        EXPECT_NE(rights[k]["x"], rights[k - 1]["x"]) << app::nameOf(quiz.scene) << " step " << k + 1;
      }
    }
    for (const auto& node : answers(lines, "tree")) {
      if (node["class"] == "Tile") {
        EXPECT_GE(std::min(double(node["width"]), double(node["height"])), 160.0);
      }
    }
  }
}

}  // namespace
