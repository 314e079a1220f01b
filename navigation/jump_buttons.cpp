/*
 * Expands compact lists of button names into one table of jump targets and runs the buttons that
 * use it. A layout finds its row with buttonTo and gives it to a JumpButton, which keeps a
 * reference to it. On frame 1 the button listens on its child `a`; a click asks the root's
 * NavigationRoom whether the last jump is long enough ago, then silences the sounds and moves the
 * root. DotsStartButton and SoundToggle are wired the same way but act without that check.
 */
#include "navigation/jump_buttons.h"

#include <array>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/runtime.h"

namespace navigation {

namespace {

using app::SceneId;

struct Named {
  const char* className;
  SceneId scene;
};

// Each scene stands here once. buttonTo returns the first row that matches, so a second row for a
// scene would not be found.
constexpr Named kEntryButtons[] = {
    {"actios6_197", SceneId::FirstMenu},
    {"actios5_139", SceneId::Home},
    {"actios62_199", SceneId::Letters},
    {"actios61_198", SceneId::Numbers},
    {"actios64_201", SceneId::TraceLetters},
    {"actios63_200", SceneId::TraceNumbers},
    {"actios65_202", SceneId::Colours},
    {"actios66_203", SceneId::Shapes},
    {"actios67_2389", SceneId::Paint},
    {"actios68_1835", SceneId::Games},
    {"actiosg1_1683", SceneId::Dots},
    {"actiosg2_1684", SceneId::Memory},
    {"actiosg3_1685", SceneId::PuzzleAnimals},
    {"actiosg4_1686", SceneId::PuzzleFruit},
    {"actiosg5_1687", SceneId::PuzzlePets},
    {"actiosg6_1688", SceneId::PuzzleSea},
    {"actiosg7_1689", SceneId::PuzzleSweets},
    {"actiosg8_1690", SceneId::PuzzleSky},
    {"actios5copy_1222", SceneId::Puzzles},
    {"actios5copy2_2435", SceneId::Quizzes},
    {"actios61copy2_2431", SceneId::QuizLetters},
    {"actios61copy_2430", SceneId::QuizPictures},
    {"actios61copy3_2432", SceneId::QuizNumbers},
    {"actios61copy4_2433", SceneId::QuizCounting},
    {"actios61copy5_2434", SceneId::QuizColours},
    {"StickerBook", SceneId::Stickers},
};

// The sticker book's page tabs: page k (from 1) is the book's item k; its first page is where
// the book opens, by its entry button.
constexpr const char* kStickerPageTabs[] = {"StickerPageNumbers", "StickerPageColoursShapes", "StickerPageGames"};

// The k-th button of a chooser leads to its scene's item k (from 0).
struct Chooser {
  SceneId scene;
  // The order is the meaning: a name's position is the item it opens, so a name put in between
  // shifts those after it.
  std::vector<const char*> buttons;
};

const std::array<Chooser, 8>& choosers() {
  static const std::array<Chooser, 8> table{{
      {SceneId::Paint,
       {"actiosc1_1213", "actiosc2_1214", "actiosc3_1215", "actiosc4_1216", "actiosc5_1217", "actiosc6_1218",
        "actiosc7_1219", "actiosc8_1220"}},
      {SceneId::Dots, {"az1_1712", "az2_1724", "az3_1733", "az4_1749"}},
      {SceneId::PuzzleAnimals, {"_6d1_1874", "_6d2_1892", "_6d3_1905", "_6d4_1915"}},
      {SceneId::PuzzleFruit, {"zaz_1_1935", "zaz_2_1953", "zaz_3_1973", "zaz_44_1995"}},
      {SceneId::PuzzlePets, {"zzzz_1_2047", "zzz_2_2070", "zzz_3_2096", "zzz_4_2127"}},
      {SceneId::PuzzleSea, {"_9_1_2176", "_9_2_2179", "_9_3_2182", "_9_4_2195"}},
      {SceneId::PuzzleSweets, {"zpz_1_2277", "zpz_2_2290", "zpz_3_2299", "zpz_4_2310"}},
      {SceneId::PuzzleSky, {"_6_1_2326", "_6_2_2368", "_6_3_2377", "_6_4_2383"}},
  }};
  return table;
}

// Letter n (a = 1) leads to the lesson's item n - 1: `c_` letter separator (first + n - 1).
struct LetterLesson {
  SceneId scene;
  const char* separator;
  int first;
  // Passed on to each button of the lesson as JumpTarget::rewindsCompanion.
  bool rewinds;
};
constexpr LetterLesson kLetterLessons[] = {{SceneId::Letters, "_", 215, true},
                                           {SceneId::TraceLetters, "__", 611, false}};

// Number N leads to the lesson's item N - 1: `c_` N separator number. The third lesson's numbering skips
// one after its first button.
struct NumberLesson {
  SceneId scene;
  const char* separator;
  std::array<int, 10> numbers;
  bool rewinds;
};

// Being constexpr, it lets the lesson table below be a compile-time constant; consecutive(508)
// gives 508 to 517.
constexpr std::array<int, 10> consecutive(int first) {
  std::array<int, 10> out{};
  for (int i = 0; i < 10; ++i) out[i] = first + i;
  return out;
}

constexpr NumberLesson kNumberLessons[] = {
    {SceneId::Numbers, "_", consecutive(508), true},
    {SceneId::TraceNumbers, "__", consecutive(803), false},
    {SceneId::Colours, "_c_", {942, 944, 945, 946, 947, 948, 949, 950, 951, 952}, false},
    {SceneId::Shapes, "___", consecutive(1085), false},
};

std::vector<JumpTarget> buildJumpTargets() {
  std::vector<JumpTarget> out;
  // Entry buttons lead to frame 2 of their scene, which is the frame the menus and corner buttons
  // ask buttonTo for.
  for (const auto& e : kEntryButtons) out.push_back({e.className, JumpKind::Entry, e.scene, 2, false});
  for (const auto& c : choosers()) {
    for (size_t k = 0; k < c.buttons.size(); ++k) {
      out.push_back({c.buttons[k], JumpKind::Item, c.scene, app::itemFrame(c.scene, int(k)), false});
    }
  }
  // Page 0 is left out because the book's entry button opens it. Tab k - 1 belongs to page k, so
  // kStickerPageTabs needs at least kStickerPages - 1 names.
  for (int k = 1; k < app::kStickerPages; ++k) {
    out.push_back({kStickerPageTabs[k - 1], JumpKind::Item, SceneId::Stickers, app::itemFrame(SceneId::Stickers, k),
                   false});
  }
  for (const auto& l : kLetterLessons) {
    for (int n = 1; n <= app::kLetterCount; ++n) {
      // For n = 3 this gives c_c_217 in the letters lesson and c_c__613 in the tracing lesson.
      std::string name =
          std::string("c_") + char('a' + n - 1) + l.separator + std::to_string(l.first + n - 1);
      out.push_back({name, JumpKind::Letter, l.scene, app::itemFrame(l.scene, n - 1), l.rewinds});
    }
  }
  for (const auto& l : kNumberLessons) {
    for (int n = 1; n <= int(l.numbers.size()); ++n) {
      // For n = 2 the colours lesson gives c_2_c_944, taken from its list because that numbering
      // has a gap.
      std::string name = "c_" + std::to_string(n) + l.separator + std::to_string(l.numbers[n - 1]);
      out.push_back({name, JumpKind::Number, l.scene, app::itemFrame(l.scene, n - 1), l.rewinds});
    }
  }
  return out;
}

// Looks up the `a` of the frame now showing, so it is called from frame scripts. SoundToggle calls
// it on both frames, since each places its own `a`.
void listenForClick(engine::MovieClip& owner, const char* handler, std::function<void(engine::Event&)> run) {
  owner.child("a").addEventListener(engine::EventType::Click, handler, &owner, std::move(run));
}

}  // namespace

// Built on the first call and not changed afterwards, so references to its rows, which the jump
// buttons hold, stay valid.
const std::vector<JumpTarget>& jumpTargets() {
  static const std::vector<JumpTarget> table = buildJumpTargets();
  return table;
}

// `frame` counts within the scene, not on the root. The exception makes a layout that asks for an
// unlisted target fail at once.
const JumpTarget& buttonTo(SceneId scene, int frame) {
  for (const auto& t : jumpTargets()) {
    if (t.scene == scene && t.frame == frame) return t;
  }
  throw std::invalid_argument("no jump button leads to frame " + std::to_string(frame) + " of " +
                              std::string(app::nameOf(scene)));
}

// A second tap that lands on the next screen while the child is still hammering does not jump
// on again.
bool NavigationRoom::settledAt(uint64_t tick, uint64_t settleTicks) {
  // With 6 settle ticks, a jump at tick 100 blocks ticks 101 to 105 and lets 106 through. A
  // refused tap is not recorded, so steady hammering does not prolong the wait. Ticks must not run
  // backwards: the unsigned difference would wrap to a huge value and pass.
  if (lastJump_ && tick - *lastJump_ < settleTicks) return false;
  lastJump_ = tick;
  return true;
}

std::shared_ptr<const engine::Timeline> buttonLook(engine::Factory face) {
  // The name `a` is what listenForClick looks for, so the two must agree.
  return engine::TimelineBuilder(1).place(1, "a", 1, 1, std::move(face)).build();
}

// Keeps a reference to `target`, so pass a row of jumpTargets() and not a temporary.
JumpButton::JumpButton(const JumpTarget& target, std::shared_ptr<const engine::Timeline> look)
    : MovieClip(target.className, std::move(look)), target_(target) {
  addFrameScript(1, [this] {
    stop();
    listenForClick(*this, "aa", [this](engine::Event& e) { clicked(e); });
  });
}

void JumpButton::clicked(engine::Event&) {
  app::Root& root = app::rootOf(*this);
  // Comes first because a refused click must leave sounds and companion as they are; an accepted
  // one is recorded here as the jump.
  if (!root.room<NavigationRoom>().settledAt(runtime().tickCount(), kSettleTicks)) return;
  // Silencing before the jump reaches only what the old screen was playing, not what the target
  // frame starts.
  runtime().stopAllSounds();
  if (target_.rewindsCompanion) root.rewindCompanion();
  root.gotoAndStop(target_.frame, app::nameOf(target_.scene));
}

void JumpButton::describeFields(nlohmann::json& out) const {
  out["targetScene"] = app::nameOf(target_.scene);
  out["targetFrame"] = target_.frame;
  out["rewindsCompanion"] = target_.rewindsCompanion;
}

DotsStartButton::DotsStartButton(const DotsStart& start, std::shared_ptr<const engine::Timeline> look)
    : MovieClip(std::string(start.className), std::move(look)), start_(start) {
  addFrameScript(1, [this] {
    stop();
    listenForClick(*this, "aa", [this](engine::Event& e) { clicked(e); });
  });
}

void DotsStartButton::clicked(engine::Event&) {
  app::Root& root = app::rootOf(*this);
  runtime().stopAllSounds();
  // Finds the clip on this root by its root part and plays on; the clip's own stops end the run
  // after one line.
  start_.clip.on(root).play();
}

SoundToggle::SoundToggle(std::shared_ptr<const engine::Timeline> looks)
    : MovieClip("Symbol24_165", std::move(looks)) {
  // Each look has its own script, which runs when gotoAndStop shows that frame and connects the
  // `a` placed there.
  addFrameScript(1, [this] {
    stop();
    listenForClick(*this, "aa", [this](engine::Event& e) { turnSoundOff(e); });
  });
  addFrameScript(2, [this] {
    stop();
    listenForClick(*this, "ab", [this](engine::Event& e) { turnSoundOn(e); });
  });
}

// Turning off silences everything that is playing, not just the menu tune; turning on again
// restores only the tune.
void SoundToggle::turnSoundOff(engine::Event&) {
  app::Root& root = app::rootOf(*this);
  runtime().stopAllSounds();
  gotoAndStop(2);
  root.setMenuTune(false);
}

void SoundToggle::turnSoundOn(engine::Event&) {
  app::Root& root = app::rootOf(*this);
  gotoAndStop(1);
  root.setMenuTune(true);
}

}  // namespace navigation
