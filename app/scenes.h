#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

// The scenes of the root timeline, each with every fact the rest of the app reads about it: its
// name and length, how its entry frames set the screen up, which room lays out which of its
// frames, its labels, its backdrop and its ways out. Nothing else names a scene or parses a
// scene's name.
namespace app {

// The scenes by what they hold; the value is the scene's number.
enum class SceneId {
  StartUp = 1,
  FirstMenu,
  Home,
  Letters,
  Numbers,
  TraceLetters,
  TraceNumbers,
  Colours,
  Shapes,
  Paint,
  Games,
  Dots,
  Memory,
  PuzzleAnimals,
  PuzzleFruit,
  PuzzlePets,
  PuzzleSea,
  PuzzleSweets,
  PuzzleSky,
  Puzzles,
  Quizzes,
  QuizLetters,
  QuizPictures,
  QuizNumbers,
  QuizCounting,
  QuizColours,
  Stickers,
};

// How a scene's entry frames set the screen up.
enum class EntryPattern {
  StartUp,    // advertising set-up, keys, the start-up animation plays on
  FirstMenu,  // the first menu, where the start-up animation ends
  Home,       // leaves the banner as it is
  Lesson,     // intro clip `abc` on frame 2, narration `ss` on every later frame
  Menu,       // `m` to its frame 2
  Chooser,    // a menu whose later frames are item screens
  Item,       // frame 2 and later only stop
};

// The rooms of the app; each lays out the frames the table gives it.
enum class RoomId { Shell, Navigation, Lessons, Memory, Puzzle, Scratch, Paint, Quiz, Stickers };

// Frames [first, last] of a scene, laid out by one room.
struct FrameSpan {
  RoomId room;
  int first;
  int last;
};

struct FrameLabel {
  int frame;
  std::string_view label;
};

// Which frames a gallery or a walk shows as screens.
enum class Screens {
  FrameTwo,      // only frame 2; the frames after it are never shown
  FromFrameTwo,  // every frame from 2 on
  Labelled,      // frame 2, the labelled frames and the last frame
};

// Where the corner button that leads up to the scene's menu stands, and on which frames.
enum class UpCorner { None, TopOnChooser, TopOnEvery, BottomOnEvery };

struct Backdrop {
  uint32_t sky = 0;
  uint32_t hills = 0;
  bool shown() const { return sky != 0; }
};

// A scene's frames by what they hold: `lead` frames before its item screens (frame 1, then a
// lesson's intro, then a chooser), `items` item screens, and `tail` frames after them.
struct SceneFrames {
  int lead;
  int items = 0;
  int tail = 0;
  constexpr int length() const { return lead + items + tail; }
  // Item k (from 0).
  constexpr int itemFrame(int k) const { return lead + 1 + k; }
};

// How many item screens the content gives each kind of scene.
inline constexpr int kLetterCount = 'z' - 'a' + 1;
inline constexpr int kNumberCount = 10;  // one to ten
inline constexpr int kPaintPages = 8;
inline constexpr int kChooserItems = 4;     // the connect-the-dots pictures, each puzzle chooser's
inline constexpr int kShortQuizSteps = 10;  // the numbers, counting, colours and shapes quizzes
// The sticker book's pages, one screen each: letters, numbers, colours and shapes, games.
inline constexpr int kStickerPages = 4;

// Frame 2 of a lesson: its intro, which leads on to the chooser.
inline constexpr int kIntroFrame = 2;
// The frame of the start-up animation from which the child may skip it.
inline constexpr int kStartUpWayIn = 42;

struct SceneFacts {
  SceneId id;
  std::string_view name;
  SceneFrames frames;
  EntryPattern pattern;
  Screens screens;
  std::span<const FrameSpan> rooms;
  std::span<const FrameLabel> labels;
  Backdrop backdrop;
  bool homeCorner;  // the way home, on frames 2 to the last
  SceneId up;       // the menu the scene belongs to (with `upCorner`)
  UpCorner upCorner;
  int backToChooserFrom;  // the first frame with a way back to frame 2; 0: none
  int length = frames.length();
};

// The home screen frame; BACK there opens the exit panel instead of going home.
inline constexpr std::string_view kExitPanelLabel = "EXitPanel";

// Whether the scene's frame 2 sends the menu tune clip `m` to its frame 2.
constexpr bool playsMenuTune(EntryPattern p) {
  return p == EntryPattern::FirstMenu || p == EntryPattern::Home || p == EntryPattern::Menu ||
         p == EntryPattern::Chooser;
}

std::span<const SceneFacts> scenes();

// The line of the voice table that frames [first, last] of a scene say as the child arrives:
// screens where nothing else speaks (the menus of games, puzzles and quizzes, the choosers and
// pages of colouring and dots, the card game), each saying what to do, a menu what it offers.
struct ScenePrompt {
  SceneId scene;
  int first;
  int last;
  std::string_view voice;
};
std::span<const ScenePrompt> prompts();
const SceneFacts& scene(SceneId id);
inline std::string_view nameOf(SceneId id) { return scene(id).name; }
// The scene with this number, or nullptr.
const SceneFacts* sceneNumbered(long number);
// The frame of the scene that carries the label; std::invalid_argument when none does.
int frameOf(SceneId id, std::string_view label);
// The spans of frames that the room lays out, over all scenes.
struct RoomFrames {
  const SceneFacts* scene;
  FrameSpan span;
};
std::span<const RoomFrames> framesOf(RoomId room);
// The frames of the scene that a gallery or a walk shows, in order.
std::vector<int> screenFrames(const SceneFacts& scene);
// The frame of the scene's chooser; std::invalid_argument when it has none.
int chooserFrame(SceneId id);
// The frame of item k (from 0) of the scene; std::out_of_range when it has no item k.
int itemFrame(SceneId id, int k);
int itemCount(SceneId id);
// The item (from 0) that the frame of the scene shows; -1 when the frame is no item screen.
int itemOn(SceneId id, int frame);
// Whether the room lays out that frame of the scene.
bool laidOutBy(const SceneFacts& scene, RoomId room, int frame);

}  // namespace app
