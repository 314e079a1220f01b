#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/scenes.h"
#include "host/options.h"
#include "lessons/voice_lines.h"
#include "tests/app/app_session.h"

namespace {

using app_test::drive;
using nlohmann::json;

// The names of the sound manifest the build wrote.
std::vector<std::string> manifestNames() {
  std::ifstream in(host::assetDirectory() + "/sounds/sounds.tsv");
  std::vector<std::string> names;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    names.push_back(line.substr(0, line.find('\t')));
  }
  return names;
}

// The manifest's voice lines: those of the voice table and the content table's words.
const std::set<std::string>& voiceNames() {
  static const std::set<std::string> voices = [] {
    std::set<std::string> out;
    for (const auto& name : manifestNames()) {
      if (lessons::isVoiceLine(name)) out.insert(name);
    }
    return out;
  }();
  return voices;
}

// Every sound the build makes is a voice line or one of its effects and tunes, never both: the
// one-voice rule knows every voice.
TEST(VoiceLines, EverySoundOfTheManifestIsAVoiceOrAnEffect) {
  std::set<std::string> effects;
  std::istringstream list(SPROUT_EFFECT_SOUNDS);
  for (std::string name; list >> name;) effects.insert(name);
  auto names = manifestNames();
  ASSERT_GT(names.size(), effects.size());
  for (const auto& name : names) {
    EXPECT_NE(voiceNames().count(name) != 0, effects.count(name) != 0) << name;
  }
  EXPECT_TRUE(voiceNames().count("pick_number"));
  EXPECT_TRUE(voiceNames().count("word_apple"));
  EXPECT_FALSE(voiceNames().count("menu_tune"));
}

// The voice lines sounding in each `state` line, and every voice line that started.
struct Heard {
  std::vector<std::vector<std::string>> atOnce;
  std::set<std::string> started;
};

Heard listen(const std::vector<std::string>& lines) {
  Heard heard;
  for (const auto& line : lines) {
    if (line.rfind("sound ", 0) == 0 && voiceNames().count(line.substr(6))) heard.started.insert(line.substr(6));
    if (line.rfind("state ", 0) != 0) continue;
    std::vector<std::string> voices;
    const json state = json::parse(line.substr(6));
    for (const auto& name : state["sounds"]) {
      if (voiceNames().count(name.get<std::string>())) voices.push_back(name);
    }
    heard.atOnce.push_back(voices);
  }
  return heard;
}

// Entering every screen of the scene table, and staying there ten seconds: no two voice lines
// sound at once after any tick, and a lesson's chooser still asks its question once the intro
// has said its line.
TEST(OneVoice, EveryScreenOfTheSceneTableSaysOneLineAtATime) {
  constexpr int kTicks = 240;
  int screens = 0;
  for (const auto& facts : app::scenes()) {
    for (int frame : app::screenFrames(facts)) {
      if (facts.id == app::SceneId::StartUp) continue;
      std::string script = "jump " + std::to_string(int(facts.id)) + " " + std::to_string(frame) + "\n";
      for (int t = 0; t < kTicks; ++t) script += "tick\nstate\n";
      Heard heard = listen(drive(script));
      std::string where = std::string(facts.name) + " frame " + std::to_string(frame);
      ASSERT_EQ(heard.atOnce.size(), size_t(kTicks)) << where;
      for (size_t t = 0; t < heard.atOnce.size(); ++t) {
        EXPECT_LE(heard.atOnce[t].size(), 1u) << where << " tick " << t + 1 << ": " << json(heard.atOnce[t]).dump();
      }
      if (facts.pattern == app::EntryPattern::Lesson && frame == 2) {
        bool asked = false;
        for (const auto& line : heard.started) asked = asked || line.rfind("pick_", 0) == 0;
        EXPECT_TRUE(asked) << where << ": the chooser's question was never said";
      }
      ++screens;
    }
  }
  EXPECT_GT(screens, 200);
}

// Every screen a button leads to from the games, puzzles, quizzes and colouring menus on, where no
// lesson or quiz speaks, says within a second of arriving what to do there: a line of the voice
// table, one voice at a time (the test above), whatever else sounds under it (the menu tune).
TEST(Prompts, EveryScreenWithoutAVoiceOfItsOwnSaysWhatToDo) {
  int screens = 0;
  for (const auto& facts : app::scenes()) {
    if (int(facts.id) < int(app::SceneId::Paint) || int(facts.id) > int(app::SceneId::Quizzes)) continue;
    for (int frame : app::screenFrames(facts)) {
      if (facts.screens == app::Screens::Labelled && frame != 2) continue;  // reached by playing, not by a button
      auto lines = drive("jump " + std::to_string(int(facts.id)) + " " + std::to_string(frame) + "\nwait 1000\n");
      std::string said;
      for (const auto& l : lines) {
        if (l.rfind("sound ", 0) == 0 && voiceNames().count(l.substr(6))) said = l.substr(6);
      }
      std::string where = std::string(facts.name) + " frame " + std::to_string(frame);
      EXPECT_FALSE(said.empty()) << where << " says nothing";
      EXPECT_FALSE(lessons::voiceText(said).empty()) << where << ": " << said;
      ++screens;
    }
  }
  EXPECT_EQ(screens, 9 + 1 + 5 + 1 + 6 * 5 + 1 + 1);
}

// The words, lower case, without punctuation.
std::vector<std::string> wordsOf(std::string_view text) {
  std::vector<std::string> words;
  std::string word;
  for (char c : std::string(text) + " ") {
    if (std::isalnum(static_cast<unsigned char>(c))) {
      word += char(std::tolower(static_cast<unsigned char>(c)));
    } else if (!word.empty()) {
      words.push_back(std::exchange(word, {}));
    }
  }
  return words;
}

// The scratch screen of each number, once its numeral is found, names the things that number's
// lesson screen counts, as that screen says them: ten chicks, not ten eggs.
TEST(Lines, EachNumbersRewardNamesTheThingsItsLessonCounts) {
  for (int n = 1; n <= 10; ++n) {
    auto lines = drive("jump 5 " + std::to_string(n + 3) + "\ntick 150\n");
    std::vector<std::string> things;
    for (const auto& l : lines) {
      if (l.rfind("sound word_", 0) == 0) things = wordsOf(lessons::spokenWords(l.substr(6)));
    }
    ASSERT_FALSE(things.empty()) << "the " << n << " screen names no things";
    auto reward = wordsOf(lessons::spokenWords("found_" + std::to_string(n)));
    ASSERT_GE(reward.size(), things.size()) << n;
    EXPECT_EQ(std::vector<std::string>(reward.begin(), reward.begin() + long(things.size())), things) << n;
  }
}

// The first puzzle completed, as the recorded walk completes it, and left to its end: the praise
// is said while its card shows, and the card writes the praise's words. (Every walk of the tests
// checks each line said under captions against them; this one reaches the puzzle's end.)
TEST(Captions, ThePuzzlesEndCardWritesThePraiseItSays) {
  std::ifstream file(std::string(SPROUT_E2E_DIR) + "/puzzle_every_screen.script");
  std::string script, line;
  while (std::getline(file, line) && line.rfind("get ", 0) != 0) script += line + "\n";
  auto lines = drive(script + "tick 60\ntree puzzle/goodM\n");
  EXPECT_TRUE(std::count(lines.begin(), lines.end(), "sound puzzle_praise")) << "the praise was not said";
  std::vector<std::string> captions;
  for (const auto& l : lines) {
    if (l.rfind("tree ", 0) != 0) continue;
    json node = json::parse(l.substr(5));
    if (node["name"] == "caption") captions.push_back(node["text"]);
  }
  EXPECT_EQ(captions, std::vector<std::string>{std::string(lessons::voiceText("puzzle_praise"))});
  for (const auto& l : lines) EXPECT_NE(l.rfind("fail ", 0), 0u) << l;
}

}  // namespace
