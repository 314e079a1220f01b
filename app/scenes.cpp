/*
 * Holds the fixed table of scenes and answers questions about it: which frames are items, choosers
 * or screens, and which room lays them out. Frame counts come from the `SceneFrames` constants,
 * and the room spans and table rows are derived from the same constants, so a changed count moves
 * them together. Lookups of a scene pass through `checkedScenes`, which tests the table on first
 * use and throws before a bad row can be read. Frames here are relative to their scene and count
 * from 1, while items count from 0.
 */
#include "app/scenes.h"

#include <array>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace app {

namespace {

using R = RoomId;
using S = SceneId;
using P = EntryPattern;
using enum Screens;
using enum UpCorner;

// The frames of each kind of scene. A lesson leads with its intro and chooser, a chooser scene
// with its chooser, a quiz with nothing; a quiz's steps are its items, and its win frame follows.
constexpr SceneFrames kStartUpFrames{81};
// These frames are all lead with no items, so `itemOn` gives -1 throughout and `chooserFrame`
// throws.
constexpr SceneFrames kMenuScreenFrames{373};
constexpr SceneFrames kMenuFrames{2};
// 3 lead frames and 26 letters make 29 frames: the chooser is frame 3, the first letter frame 4
// and the last frame 29.
constexpr SceneFrames kLetterLesson{3, kLetterCount};
constexpr SceneFrames kTenScreenLesson{3, kNumberCount};
constexpr SceneFrames kPaintFrames{2, kPaintPages};
constexpr SceneFrames kFourItemChooser{2, kChooserItems};
constexpr SceneFrames kMemoryFrames{132};
// 1 lead frame, 26 steps and 1 tail frame make 28: the steps are frames 2 to 27 and the win frame
// is 28.
constexpr SceneFrames kLongQuiz{1, kLetterCount, 1};
constexpr SceneFrames kShortQuiz{1, kShortQuizSteps, 1};
constexpr SceneFrames kStickerFrames{1, kStickerPages};

// Spans of different rooms may overlap: from frame 42 to 81 both rooms place parts on the same
// frames.
constexpr FrameSpan kStartUpRooms[] = {{R::Shell, 1, kStartUpFrames.length()},
                                       {R::Navigation, kStartUpWayIn, kStartUpFrames.length()}};
// Only the first two of the 373 frames are laid out, which is enough because the screen kind of
// these scenes is `FrameTwo`.
constexpr FrameSpan kMenuRooms[] = {{R::Shell, 1, 2}, {R::Navigation, 2, 2}};
constexpr FrameSpan kLetterRooms[] = {{R::Lessons, kIntroFrame, kLetterLesson.length()}};
constexpr FrameSpan kTenScreenRooms[] = {{R::Lessons, kIntroFrame, kTenScreenLesson.length()}};
// The second room joins at the first item, frame 4, and shares the item screens with the lesson
// room; the intro and chooser stay with the lesson room alone.
constexpr FrameSpan kTraceLetterRooms[] = {{R::Lessons, kIntroFrame, kLetterLesson.length()},
                                           {R::Scratch, kLetterLesson.itemFrame(0), kLetterLesson.length()}};
constexpr FrameSpan kTraceNumberRooms[] = {
    {R::Lessons, kIntroFrame, kTenScreenLesson.length()},
    {R::Scratch, kTenScreenLesson.itemFrame(0), kTenScreenLesson.length()}};
// The chooser, frame 2, and the pages, frames 3 to 10, go to different rooms with no overlap.
constexpr FrameSpan kPaintRooms[] = {{R::Navigation, kPaintFrames.lead, kPaintFrames.lead},
                                     {R::Paint, kPaintFrames.itemFrame(0), kPaintFrames.length()}};
constexpr FrameSpan kFrameTwoRooms[] = {{R::Navigation, 2, 2}};
constexpr FrameSpan kDotsRooms[] = {{R::Navigation, kFourItemChooser.lead, kFourItemChooser.length()}};
constexpr FrameSpan kMemoryRooms[] = {{R::Memory, 1, kMemoryFrames.length()}};
constexpr FrameSpan kPuzzleRooms[] = {{R::Navigation, kFourItemChooser.lead, kFourItemChooser.lead},
                                      {R::Puzzle, kFourItemChooser.itemFrame(0), kFourItemChooser.length()}};
// The sky chooser also holds the puzzles' free-drag item.
constexpr FrameSpan kPuzzleSkyRooms[] = {{R::Navigation, kFourItemChooser.lead, kFourItemChooser.lead},
                                         {R::Puzzle, kFourItemChooser.lead, kFourItemChooser.length()}};
// Runs to the scene's length and not to its last item, so the win frame belongs to the quiz room
// too.
constexpr FrameSpan kLongQuizRooms[] = {{R::Quiz, kLongQuiz.itemFrame(0), kLongQuiz.length()}};
constexpr FrameSpan kShortQuizRooms[] = {{R::Quiz, kShortQuiz.itemFrame(0), kShortQuiz.length()}};
constexpr FrameSpan kStickerRooms[] = {{R::Stickers, kStickerFrames.itemFrame(0), kStickerFrames.length()}};

constexpr FrameLabel kMenuLabels[] = {{2, kExitPanelLabel}};
// Keep these in ascending order: `screenFrames` copies them as they stand between frame 2 and the
// last frame.
constexpr FrameLabel kMemoryLabels[] = {
    {40, "level2"}, {70, "level3"}, {86, "level4"}, {95, "level5"}, {118, "win_end"},
};

// A sky of 0 means no backdrop, so pure black cannot be used as a sky colour.
constexpr Backdrop kNone{};
constexpr Backdrop kPuzzleBackdrop{0xFFF8E1, 0xFFD98A};
constexpr Backdrop kQuizBackdrop{0xF1F8E9, 0xC5E1A5};

// clang-format off
const std::array<SceneFacts, 27> kScenes{{
    {S::StartUp, "Scene 1", kStartUpFrames, P::StartUp, FrameTwo, kStartUpRooms, {}, kNone, false, S::StartUp, None, 0},
    {S::FirstMenu, "Scene 2", kMenuScreenFrames, P::FirstMenu, FrameTwo, kMenuRooms, kMenuLabels, kNone, false, S::StartUp, None, 0},
    {S::Home, "Scene 3", kMenuScreenFrames, P::Home, FrameTwo, kMenuRooms, kMenuLabels, kNone, false, S::StartUp, None, 0},
    {S::Letters, "Scene 4", kLetterLesson, P::Lesson, FromFrameTwo, kLetterRooms, {}, {0xFFF3D6, 0xFFD59E}, true, S::StartUp, None, kLetterLesson.itemFrame(0)},
    {S::Numbers, "Scene 5", kTenScreenLesson, P::Lesson, FromFrameTwo, kTenScreenRooms, {}, {0xE0F5E9, 0xA8DDB5}, true, S::StartUp, None, kTenScreenLesson.itemFrame(0)},
    {S::TraceLetters, "Scene 6", kLetterLesson, P::Lesson, FromFrameTwo, kTraceLetterRooms, {}, {0xEDE4FF, 0xC9B6F2}, true, S::StartUp, None, kLetterLesson.itemFrame(0)},
    {S::TraceNumbers, "Scene 7", kTenScreenLesson, P::Lesson, FromFrameTwo, kTraceNumberRooms, {}, {0xFFE6DC, 0xF7B9A3}, true, S::StartUp, None, kTenScreenLesson.itemFrame(0)},
    {S::Colours, "Scene 8", kTenScreenLesson, P::Lesson, FromFrameTwo, kTenScreenRooms, {}, {0xF2F7FF, 0xBFD9F5}, true, S::StartUp, None, kTenScreenLesson.itemFrame(0)},
    {S::Shapes, "Scene 9", kTenScreenLesson, P::Lesson, FromFrameTwo, kTenScreenRooms, {}, {0xE3F4FA, 0x9FD6E8}, true, S::StartUp, None, kTenScreenLesson.itemFrame(0)},
    {S::Paint, "Scene 10", kPaintFrames, P::Chooser, FromFrameTwo, kPaintRooms, {}, {0xFFF0F5, 0xF4B6CC}, true, S::StartUp, None, kPaintFrames.itemFrame(0)},
    {S::Games, "Scene 11", kMenuFrames, P::Menu, FrameTwo, kFrameTwoRooms, {}, kNone, true, S::StartUp, None, 0},
    {S::Dots, "Scene 12", kFourItemChooser, P::Item, FromFrameTwo, kDotsRooms, {}, {0xE8F1FF, 0xB5CCF2}, true, S::Games, TopOnChooser, kFourItemChooser.itemFrame(0)},
    {S::Memory, "Scene 13", kMemoryFrames, P::Item, Labelled, kMemoryRooms, kMemoryLabels, kNone, true, S::Games, BottomOnEvery, 0},
    {S::PuzzleAnimals, "Scene 14", kFourItemChooser, P::Item, FromFrameTwo, kPuzzleRooms, {}, kPuzzleBackdrop, true, S::Puzzles, TopOnChooser, kFourItemChooser.itemFrame(0)},
    {S::PuzzleFruit, "Scene 15", kFourItemChooser, P::Item, FromFrameTwo, kPuzzleRooms, {}, kPuzzleBackdrop, true, S::Puzzles, TopOnChooser, kFourItemChooser.itemFrame(0)},
    {S::PuzzlePets, "Scene 16", kFourItemChooser, P::Item, FromFrameTwo, kPuzzleRooms, {}, kPuzzleBackdrop, true, S::Puzzles, TopOnChooser, kFourItemChooser.itemFrame(0)},
    {S::PuzzleSea, "Scene 17", kFourItemChooser, P::Item, FromFrameTwo, kPuzzleRooms, {}, kPuzzleBackdrop, true, S::Puzzles, TopOnChooser, kFourItemChooser.itemFrame(0)},
    {S::PuzzleSweets, "Scene 18", kFourItemChooser, P::Item, FromFrameTwo, kPuzzleRooms, {}, kPuzzleBackdrop, true, S::Puzzles, TopOnChooser, kFourItemChooser.itemFrame(0)},
    {S::PuzzleSky, "Scene 19", kFourItemChooser, P::Item, FromFrameTwo, kPuzzleSkyRooms, {}, kPuzzleBackdrop, true, S::Puzzles, TopOnChooser, kFourItemChooser.itemFrame(0)},
    {S::Puzzles, "Scene 20", kMenuFrames, P::Menu, FrameTwo, kFrameTwoRooms, {}, kNone, true, S::Games, BottomOnEvery, 0},
    {S::Quizzes, "Scene 21", kMenuFrames, P::Menu, FrameTwo, kFrameTwoRooms, {}, kNone, true, S::StartUp, None, 0},
    {S::QuizLetters, "Scene 22", kLongQuiz, P::Item, FromFrameTwo, kLongQuizRooms, {}, kQuizBackdrop, true, S::Quizzes, TopOnEvery, 0},
    {S::QuizPictures, "Scene 23", kLongQuiz, P::Item, FromFrameTwo, kLongQuizRooms, {}, kQuizBackdrop, true, S::Quizzes, TopOnEvery, 0},
    {S::QuizNumbers, "Scene 24", kShortQuiz, P::Item, FromFrameTwo, kShortQuizRooms, {}, kQuizBackdrop, true, S::Quizzes, TopOnEvery, 0},
    {S::QuizCounting, "Scene 25", kShortQuiz, P::Item, FromFrameTwo, kShortQuizRooms, {}, kQuizBackdrop, true, S::Quizzes, TopOnEvery, 0},
    {S::QuizColours, "Scene 26", kShortQuiz, P::Item, FromFrameTwo, kShortQuizRooms, {}, kQuizBackdrop, true, S::Quizzes, TopOnEvery, 0},
    {S::Stickers, "Scene 27", kStickerFrames, P::Item, FromFrameTwo, kStickerRooms, {}, {0xFFF6E0, 0xF2C98A}, true, S::StartUp, None, 0},
}};
// clang-format on

// The drag puzzles say theirs themselves, as the tap-to-find game says what to find.
constexpr ScenePrompt kPrompts[] = {
    {S::Paint, 2, 2, "pick_picture"},
    {S::Paint, kPaintFrames.itemFrame(0), kPaintFrames.length(), "colour_in"},
    {S::Games, 2, 2, "pick_game"},
    {S::Dots, 2, 2, "pick_dots"},
    {S::Dots, kFourItemChooser.itemFrame(0), kFourItemChooser.length(), "join_dots"},
    {S::Memory, 2, 2, "find_pairs"},
    {S::PuzzleAnimals, 2, 2, "pick_puzzle"},
    {S::PuzzleFruit, 2, 2, "pick_puzzle"},
    {S::PuzzlePets, 2, 2, "pick_puzzle"},
    {S::PuzzleSea, 2, 2, "pick_puzzle"},
    {S::PuzzleSweets, 2, 2, "pick_puzzle"},
    {S::PuzzleSky, 2, 2, "pick_puzzle"},
    {S::Puzzles, 2, 2, "pick_puzzle"},
    {S::Quizzes, 2, 2, "pick_quiz"},
    {S::Stickers, kStickerFrames.itemFrame(0), kStickerFrames.itemFrame(0), "look_stickers"},
};

// The table's own rules, checked once: scenes in number order, spans and labels inside their
// scene.
const std::array<SceneFacts, 27>& checkedScenes() {
  // A local static is initialised once, even when several threads call at the same time. If the
  // check throws, it stays uninitialised and the next call checks again.
  static const bool checked = [] {
    for (size_t i = 0; i < kScenes.size(); ++i) {
      const SceneFacts& s = kScenes[i];
      // Lookups use the number less one as the index, so a row out of place would silently answer
      // for another scene. Row 0 must have id 1 and the name "Scene 1".
      if (int(s.id) != int(i) + 1 || s.name != "Scene " + std::to_string(i + 1))
        throw std::logic_error("scene table: row " + std::to_string(i + 1) + " is out of order");
      for (const auto& span : s.rooms) {
        // Both ends are inclusive, so a span of one frame has `first` equal to `last`, and a
        // reversed span is refused.
        if (span.first < 1 || span.last > s.length || span.first > span.last)
          throw std::logic_error("scene table: " + std::string(s.name) + " has a span outside its frames");
      }
      for (const auto& label : s.labels) {
        if (label.frame < 1 || label.frame > s.length)
          throw std::logic_error("scene table: " + std::string(s.name) + " labels a frame it does not have");
      }
    }
    return true;
  }();
  (void)checked;
  return kScenes;
}

}  // namespace

std::span<const SceneFacts> scenes() { return checkedScenes(); }

std::span<const ScenePrompt> prompts() { return kPrompts; }

// `StartUp` is 1 and so reads row 0. A value outside the enumerators, even 0, which wraps to a
// huge index, makes `at` throw std::out_of_range.
const SceneFacts& scene(SceneId id) { return checkedScenes().at(size_t(id) - 1); }

const SceneFacts* sceneNumbered(long number) {
  // Tested while still a signed long, so zero and negative numbers never reach the cast to an
  // index. 27 is the last number that finds a scene.
  if (number < 1 || number > long(kScenes.size())) return nullptr;
  return &checkedScenes()[size_t(number) - 1];
}

int frameOf(SceneId id, std::string_view label) {
  // The match is exact, capitals included, and the first one wins if a label is repeated.
  for (const auto& l : scene(id).labels) {
    if (l.label == label) return l.frame;
  }
  throw std::invalid_argument(std::string(nameOf(id)) + " has no label " + std::string(label));
}

std::span<const RoomFrames> framesOf(RoomId room) {
  // Built on the first call and never changed after that, so the spans handed out stay valid. The
  // entries point into the static table itself, not into copies of its rows.
  static const auto byRoom = [] {
    std::map<RoomId, std::vector<RoomFrames>> out;
    for (const auto& s : checkedScenes()) {
      // Entries keep the order of the scenes, and within a scene the order of its spans. A room
      // with two spans in one scene would get two entries.
      for (const auto& span : s.rooms) out[span.room].push_back({&s, span});
    }
    return out;
  }();
  auto found = byRoom.find(room);
  // A room that no scene names gets an empty span, so callers can loop over the result without a
  // test.
  if (found == byRoom.end()) return {};
  return found->second;
}

std::vector<int> screenFrames(const SceneFacts& scene) {
  std::vector<int> frames;
  switch (scene.screens) {
    case Screens::FrameTwo:
      frames = {2};
      break;
    case Screens::FromFrameTwo:
      for (int f = 2; f <= scene.length; ++f) frames.push_back(f);
      break;
    // For the memory scene this gives 2, 40, 70, 86, 95, 118 and 132. Nothing removes duplicates,
    // so a label on frame 2 or on the last frame would list that frame twice.
    case Screens::Labelled:
      frames.push_back(2);
      for (const auto& l : scene.labels) frames.push_back(l.frame);
      frames.push_back(scene.length);
      break;
  }
  return frames;
}

int chooserFrame(SceneId id) {
  const SceneFrames& frames = scene(id).frames;
  // The chooser is the last lead frame: 3 in a lesson, 2 in a puzzle scene. Quizzes and the
  // sticker book have items but a lead of 1, so they have no chooser; the menus fail on having no
  // items.
  if (frames.lead < 2 || frames.items == 0)
    throw std::invalid_argument(std::string(nameOf(id)) + " has no chooser");
  return frames.lead;
}

int itemFrame(SceneId id, int k) {
  const SceneFrames& frames = scene(id).frames;
  // Checked here because `SceneFrames::itemFrame` only adds and would run on into the tail: item
  // 26 of a long quiz would be its win frame, 28.
  if (k < 0 || k >= frames.items)
    throw std::out_of_range(std::string(nameOf(id)) + " has no item " + std::to_string(k));
  return frames.itemFrame(k);
}

// 0 for scenes without item screens, so a loop from 0 up to this count never makes `itemFrame`
// throw.
int itemCount(SceneId id) { return scene(id).frames.items; }

int itemOn(SceneId id, int frame) {
  const SceneFrames& frames = scene(id).frames;
  // The reverse of `itemFrame`. In the paint scene frame 3 gives 0 and the chooser, frame 2, gives
  // -1; in a long quiz the win frame gives 28 - 2 = 26, which is past the last item and so also
  // -1.
  const int k = frame - frames.itemFrame(0);
  return k >= 0 && k < frames.items ? k : -1;
}

bool laidOutBy(const SceneFacts& scene, RoomId room, int frame) {
  // Looks at each span, since a room may have more than one and rooms may share a frame: on frame
  // 2 of the sky puzzle the answer is true for both `Navigation` and `Puzzle`.
  for (const auto& span : scene.rooms) {
    if (span.room == room && span.first <= frame && frame <= span.last) return true;
  }
  return false;
}

}  // namespace app
