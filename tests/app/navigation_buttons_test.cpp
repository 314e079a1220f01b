/*
 * Checks the table of jump buttons and what its letter and number buttons do in a running app.
 * Sample rows are looked up by class name and then back by scene and frame, and the whole table is
 * tested for its counts and for duplicates. The lesson tests take their cases from the table
 * itself: each starts a fresh app, opens the button's chooser, taps the button and reads the
 * resulting screen, companion clip and log lines. A new lesson button is therefore picked up
 * without an edit, but the counts must follow.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/movie_clip.h"
#include "host/session.h"
#include "tests/app/app_session.h"
#include "app/scenes.h"
#include "navigation/jump_buttons.h"
#include "shell/root_timeline.h"

namespace {

using navigation::JumpKind;
using navigation::JumpTarget;

using Lines = app_test::RecordedLines;
using app_test::NoPlatform;

// Throws on an unknown name, so a mistyped scene in a case fails that case instead of comparing
// against some other scene.
app::SceneId sceneNamed(std::string_view name) {
  for (const auto& s : app::scenes()) {
    if (s.name == name) return s.id;
  }
  throw std::invalid_argument(std::string(name));
}

struct ExpectedButton {
  const char* className;
  JumpKind kind;
  const char* scene;
  int frame;
  bool rewinds;
};

// The names follow their rules, the third number lesson's skip included.
class JumpTable : public testing::TestWithParam<ExpectedButton> {};

TEST_P(JumpTable, NamesLeadWhereTheySay) {
  const auto& want = GetParam();
  const auto& all = navigation::jumpTargets();
  auto it = std::find_if(all.begin(), all.end(),
                         [&](const JumpTarget& t) { return t.className == want.className; });
  // Has to stop the test here, because the lines below dereference the iterator.
  ASSERT_NE(it, all.end()) << want.className;
  EXPECT_EQ(it->kind, want.kind);
  EXPECT_EQ(app::nameOf(it->scene), want.scene);
  EXPECT_EQ(it->frame, want.frame);
  EXPECT_EQ(it->rewindsCompanion, want.rewinds);
  // Compares addresses, not values: buttonTo must hand back the very element that jumpTargets()
  // holds, so an equal copy would fail.
  EXPECT_EQ(&navigation::buttonTo(sceneNamed(want.scene), want.frame), &*it);
}

// Letters and numbers take consecutive frames from 4: q is the 17th letter, so 4 + 16 = 20, and 10
// lands on 4 + 9 = 13. The number ending a class name normally rises with them (508 to 517), but
// in "Scene 8" it goes from 942 to 944 between 1 and 2. The class name is also the test's suffix,
// so it must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, JumpTable,
    testing::Values(ExpectedButton{"actios6_197", JumpKind::Entry, "Scene 2", 2, false},
                    ExpectedButton{"actios5_139", JumpKind::Entry, "Scene 3", 2, false},
                    ExpectedButton{"actios61copy_2430", JumpKind::Entry, "Scene 23", 2, false},
                    ExpectedButton{"actios61copy5_2434", JumpKind::Entry, "Scene 26", 2, false},
                    ExpectedButton{"StickerBook", JumpKind::Entry, "Scene 27", 2, false},
                    ExpectedButton{"actiosc8_1220", JumpKind::Item, "Scene 10", 10, false},
                    ExpectedButton{"StickerPageGames", JumpKind::Item, "Scene 27", 5, false},
                    ExpectedButton{"zaz_44_1995", JumpKind::Item, "Scene 15", 6, false},
                    ExpectedButton{"_6_1_2326", JumpKind::Item, "Scene 19", 3, false},
                    ExpectedButton{"c_a_215", JumpKind::Letter, "Scene 4", 4, true},
                    ExpectedButton{"c_z_240", JumpKind::Letter, "Scene 4", 29, true},
                    ExpectedButton{"c_a__611", JumpKind::Letter, "Scene 6", 4, false},
                    ExpectedButton{"c_q__627", JumpKind::Letter, "Scene 6", 20, false},
                    ExpectedButton{"c_1_508", JumpKind::Number, "Scene 5", 4, true},
                    ExpectedButton{"c_10_517", JumpKind::Number, "Scene 5", 13, true},
                    ExpectedButton{"c_10__812", JumpKind::Number, "Scene 7", 13, false},
                    ExpectedButton{"c_1_c_942", JumpKind::Number, "Scene 8", 4, false},
                    ExpectedButton{"c_2_c_944", JumpKind::Number, "Scene 8", 5, false},
                    ExpectedButton{"c_10_c_952", JumpKind::Number, "Scene 8", 13, false},
                    ExpectedButton{"c_1___1085", JumpKind::Number, "Scene 9", 4, false},
                    ExpectedButton{"c_10___1094", JumpKind::Number, "Scene 9", 13, false}),
    [](const auto& info) { return std::string(info.param.className); });

TEST(JumpTableWhole, OneButtonPerNameAndAddress) {
  const auto& all = navigation::jumpTargets();
  std::map<JumpKind, int> kinds;
  std::set<std::string> names;
  std::set<std::pair<std::string, int>> addresses;
  for (const auto& t : all) {
    ++kinds[t.kind];
    EXPECT_TRUE(names.insert(t.className).second) << t.className;
    // Two buttons with one scene and frame would leave buttonTo no single answer.
    EXPECT_TRUE(addresses.insert({std::string(app::nameOf(t.scene)), t.frame}).second) << t.className;
  }
  // The four counts below add up to this total (26 + 39 + 52 + 40), so an entry of a further kind
  // would show up here. 52 is two alphabets and 40 is four runs of ten.
  EXPECT_EQ(all.size(), 157u);
  EXPECT_EQ(kinds[JumpKind::Entry], 26);
  EXPECT_EQ(kinds[JumpKind::Item], 39);
  EXPECT_EQ(kinds[JumpKind::Letter], 52);
  EXPECT_EQ(kinds[JumpKind::Number], 40);
  // Frame 3 is the chooser itself, one before the first letter at 4. No button leads there, and
  // the lookup must throw, not settle for a neighbour.
  EXPECT_THROW(navigation::buttonTo(app::SceneId::Letters, 3), std::invalid_argument);
}

// The app up to its first menu, with the lines it wrote.
class App {
 public:
  App() {
    for (int i = 0; i < 200; ++i) session.runtime().tick();
  }
  shell::RootTimeline& root() { return session.root(); }
  void ticks(int n) {
    for (int i = 0; i < n; ++i) session.runtime().tick();
  }
  // Searches depth first and tests an object before its children, so the first match in child
  // order wins. The tree keeps ownership of the result, and null means no match.
  engine::DisplayObject* find(const engine::Container& in, const std::string& className) {
    for (const auto& c : in.children()) {
      if (c->className() == className) return c.get();
      if (auto* sub = dynamic_cast<const engine::Container*>(c.get())) {
        if (auto* found = find(*sub, className)) return found;
      }
    }
    return nullptr;
  }
  // Presses and releases at the middle of the object, which must be the topmost hit there.
  void tap(engine::DisplayObject& object) {
    engine::Rect box = object.boundsIn(nullptr);
    engine::Point middle{(box.left + box.right) / 2, (box.top + box.bottom) / 2};
    bool lands = false;
    // The hit may be a child drawn inside the object, so the object counts as hit when it is the
    // target or one of its ancestors.
    for (auto* o = session.stage().targetAt(middle); o; o = o->parent()) lands = lands || o == &object;
    // On failure this leaves only tap(), without pressing; the calling test carries on to its own
    // checks.
    ASSERT_TRUE(lands) << object.className() << " is not the topmost hit at its middle";
    session.stage().pointerDown(middle);
    session.stage().pointerUp(middle);
  }
  size_t linesSoFar() const { return log.lines.size(); }
  const std::vector<std::string>& lines() const { return log.lines; }

 private:
  // The log and the platform come before the session that is built on them, so they are also
  // destroyed after it.
  Lines log;
  NoPlatform platform;
  host::Session session{host::Options{}, log, platform};
};

class LessonButtons : public testing::TestWithParam<JumpTarget> {};

// From its lesson's chooser, with the companion clip part-way through its animation: the
// buttons of "Scene 4" and "Scene 5" rewind it before they jump, the others leave it; every one
// silences the sounds before the next screen speaks.
TEST_P(LessonButtons, RewindTheCompanionOnlyInTheFirstLessons) {
  const JumpTarget& button = GetParam();
  App app;
  app.root().gotoAndStop(3, app::nameOf(button.scene));
  // Held through childPtr's result because the jump takes the clip off the stage, and its frame is
  // still read afterwards.
  auto companion = app.root().childPtr(app.root().child("a"));
  auto& clip = dynamic_cast<engine::MovieClip&>(*companion);
  clip.gotoAndPlay(2);
  app.ticks(3);
  int before = clip.currentFrame();
  // A rewound clip stands at frame 1, so it must be past that now, or a rewind could not be told
  // from no change.
  ASSERT_GT(before, 1);
  auto* target = app.find(app.root(), button.className);
  ASSERT_NE(target, nullptr) << button.className << " is not on the chooser";
  // Marks the end of the log before the tap; everything from this index on was caused by the tap.
  size_t from = app.linesSoFar();
  app.tap(*target);
  EXPECT_EQ(app.root().currentScene().name, app::nameOf(button.scene));
  EXPECT_EQ(app.root().currentFrame(), button.frame);
  // Worked out from the scene and not from the button's own rewindsCompanion, so a wrong flag in
  // the table cannot excuse wrong behaviour.
  bool firstLessons = button.scene == app::SceneId::Letters || button.scene == app::SceneId::Numbers;
  // Nothing ticks between reading `before` and this check, so a clip that was left alone must show
  // exactly the same frame.
  EXPECT_EQ(clip.currentFrame(), firstLessons ? 1 : before) << button.className;
  EXPECT_FALSE(companion->onStage());
  std::vector<std::string> after(app.lines().begin() + from, app.lines().end());
  ASSERT_FALSE(after.empty());
  EXPECT_EQ(after.front(), "stopsounds");
  for (const auto& line : after) EXPECT_NE(line.rfind("fail ", 0), 0u) << line;
}

// Keeps the 52 letter and 40 number buttons. Entry and item buttons are left out because the test
// relies on a chooser at frame 3 with a companion clip.
std::vector<JumpTarget> lessonButtons() {
  std::vector<JumpTarget> out;
  for (const auto& t : navigation::jumpTargets()) {
    if (t.kind == JumpKind::Letter || t.kind == JumpKind::Number) out.push_back(t);
  }
  return out;
}

INSTANTIATE_TEST_SUITE_P(All, LessonButtons, testing::ValuesIn(lessonButtons()),
                         [](const testing::TestParamInfo<JumpTarget>& info) { return info.param.className; });

}  // namespace
