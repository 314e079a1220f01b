#pragma once

#include <array>
#include <string_view>

namespace shell {

// How a scene's entry frames set the screen up.
enum class EntryPattern {
  StartUp,    // "Scene 1": advertising set-up, keys, the start-up animation plays on
  FirstMenu,  // "Scene 2"
  Home,       // "Scene 3": leaves the banner as it is
  Lesson,     // intro clip `abc` on frame 2, narration `ss` on every later frame
  Menu,       // `m` to its frame 2
  Chooser,    // a menu whose later frames are item screens
  Item,       // frame 2 and later only stop
  Memory,     // "Scene 13": the memory card game's levels
};

struct SceneEntry {
  std::string_view name;
  int length;
  EntryPattern pattern;
};

inline constexpr std::array<SceneEntry, 26> kScenes{{
    {"Scene 1", 81, EntryPattern::StartUp},    {"Scene 2", 373, EntryPattern::FirstMenu},
    {"Scene 3", 373, EntryPattern::Home},      {"Scene 4", 29, EntryPattern::Lesson},
    {"Scene 5", 13, EntryPattern::Lesson},     {"Scene 6", 29, EntryPattern::Lesson},
    {"Scene 7", 13, EntryPattern::Lesson},     {"Scene 8", 13, EntryPattern::Lesson},
    {"Scene 9", 13, EntryPattern::Lesson},     {"Scene 10", 10, EntryPattern::Chooser},
    {"Scene 11", 2, EntryPattern::Menu},       {"Scene 12", 6, EntryPattern::Item},
    {"Scene 13", 132, EntryPattern::Memory},   {"Scene 14", 6, EntryPattern::Item},
    {"Scene 15", 6, EntryPattern::Item},       {"Scene 16", 6, EntryPattern::Item},
    {"Scene 17", 6, EntryPattern::Item},       {"Scene 18", 6, EntryPattern::Item},
    {"Scene 19", 6, EntryPattern::Item},       {"Scene 20", 2, EntryPattern::Menu},
    {"Scene 21", 2, EntryPattern::Menu},       {"Scene 22", 28, EntryPattern::Item},
    {"Scene 23", 28, EntryPattern::Item},      {"Scene 24", 12, EntryPattern::Item},
    {"Scene 25", 12, EntryPattern::Item},      {"Scene 26", 12, EntryPattern::Item},
}};

// The memory game's levels start on these frames of "Scene 13", reached by these labels.
struct MemoryLevelFrame {
  int level;
  int frame;
  std::string_view label;  // "" for level 1, entered by its entry button
};

inline constexpr std::array<MemoryLevelFrame, 5> kMemoryLevelFrames{{
    {1, 2, ""}, {2, 40, "level2"}, {3, 70, "level3"}, {4, 86, "level4"}, {5, 95, "level5"},
}};
inline constexpr int kMemoryWinFrame = 118;  // labelled "win_end"
inline constexpr int kMemoryEndFrame = 132;

// The home screen frame; BACK there opens the exit panel instead of going home.
inline constexpr std::string_view kExitPanelLabel = "EXitPanel";

}  // namespace shell
