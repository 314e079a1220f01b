#pragma once

#include <array>
#include <span>
#include <string_view>
#include <utility>

#include "app/scenes.h"

// The scratch-to-reveal screens of the second letter and number lessons: one member of the
// scratch clip kind per screen, each with its grid cells and its reward clip.
namespace games {

// A member's grid: cell width and height in units, and the cell count that stands for the whole
// letter (a release reveals it once more distinct cells than that have been crossed). The class
// name is a character array so that a member can be a template argument: the build-time check
// below then names the member it rejects.
struct CellValues {
  char member[16];
  int cellWidth;
  int cellHeight;
  int cellsToReveal;
};

// What a screen hides and rewards with: the letter or numeral, the words its reward says and
// shows, the picture of the word and how many of it the reward shows (the numerals count them).
struct ScratchItem {
  std::string_view key;
  std::string_view word;
  std::string_view picture;
  int count;
};

// A cue of a reward clip: at `frame`, its own child `child` plays from its frame 2.
struct RewardCue {
  int frame;
  std::string_view child;
};

// A reward clip member: its class and its last frame L (frames 3 to L are the animation).
struct RewardMember {
  std::string_view className;
  int lastFrame;
  std::span<const RewardCue> cues;
};

struct ScratchMember {
  CellValues cells;
  ScratchItem item;
  RewardMember reward;
};

inline constexpr RewardCue kBalloonCues[] = {{24, "t1"}, {72, "t2"}};
inline constexpr RewardCue kFlowerCues[] = {{4, "zz"}};

// In screen order: "Scene 6" frames 4 to 29 show a to z, "Scene 7" frames 4 to 13 show 1 to 10.
// Members and rewards without the product's names are named after their letter or numeral; their
// cell counts ask for about four fifths of the cells that tracing every stroke of the letter
// crosses, so that the whole letter, not one stroke of it, uncovers it.
// clang-format off
inline constexpr std::array<ScratchMember, 36> kScratchMembers{{
    {{"ms_a_638", 40, 40, 17}, {"a", "apple", "red-apple", 1}, {"ms_a__640", 67, {}}},
    {{"ms_b_650", 40, 40, 20}, {"b", "ball", "soccer-ball", 1}, {"Symbol106_652", 43, {}}},
    {{"ms_c_656", 40, 40, 13}, {"c", "cat", "cat-face", 1}, {"reward_c", 60, {}}},
    {{"ms_d_662", 40, 40, 16}, {"d", "dog", "dog-face", 1}, {"Symbol280_664", 39, {}}},
    {{"ms_e_668", 20, 40, 23}, {"e", "elephant", "elephant", 1}, {"Symbol284_670", 59, {}}},
    {{"ms_f_674", 20, 40, 22}, {"f", "fish", "tropical-fish", 1}, {"reward_f", 60, {}}},
    {{"ms_g", 40, 40, 26}, {"g", "grapes", "grapes", 1}, {"Symbol289_681", 46, {}}},
    {{"ms_h_685", 20, 40, 20}, {"h", "house", "house", 1}, {"reward_h", 60, {}}},
    {{"ms_i_691", 20, 40, 5}, {"i", "ice cream", "ice-cream", 1}, {"Symbol293_693", 61, {}}},
    {{"ms_j_697", 20, 40, 6}, {"j", "jellyfish", "jellyfish", 1}, {"reward_j", 60, {}}},
    {{"ms_k_702", 20, 40, 25}, {"k", "kite", "kite", 1}, {"Symbol297_704", 35, {}}},
    {{"ms_l", 40, 40, 9}, {"l", "lion", "lion", 1}, {"Symbol299_710", 36, {}}},
    {{"ms_m_714", 20, 40, 26}, {"m", "monkey", "monkey-face", 1}, {"Symbol301_716", 49, {}}},
    {{"ms_n", 40, 40, 23}, {"n", "nest", "nest-with-eggs", 1}, {"reward_n", 60, {}}},
    {{"ms_o_726", 20, 40, 21}, {"o", "owl", "owl", 1}, {"Symbol307_728", 52, {}}},
    {{"ms_p", 40, 40, 22}, {"p", "pig", "pig-face", 1}, {"reward_p", 60, {}}},
    {{"ms_q", 40, 40, 20}, {"q", "queen", "crown", 1}, {"Symbol312_740", 77, {}}},
    {{"ms_r", 40, 40, 20}, {"r", "rabbit", "rabbit-face", 1}, {"Symbol314_746", 38, {}}},
    {{"ms_s", 40, 40, 22}, {"s", "sun", "sun", 1}, {"Symbol316_752", 27, {}}},
    {{"ms_t", 40, 40, 15}, {"t", "tiger", "tiger-face", 1}, {"reward_t", 60, {}}},
    {{"ms_u", 40, 40, 26}, {"u", "umbrella", "umbrella", 1}, {"Symbol320_764", 29, {}}},
    {{"ms_v", 40, 40, 19}, {"v", "violin", "violin", 1}, {"Symbol322_770", 42, {}}},
    {{"ms_w", 40, 40, 25}, {"w", "whale", "spouting-whale", 1}, {"Symbol324_776", 32, {}}},
    {{"ms_x", 40, 40, 27}, {"x", "fox", "fox", 1}, {"Symbol326_782", 47, {}}},
    {{"ms_y", 40, 40, 23}, {"y", "yo-yo", "yo-yo", 1}, {"Symbol328_788", 37, {}}},
    {{"ms_z", 40, 40, 24}, {"z", "zebra", "zebra", 1}, {"Symbol330_794", 72, {}}},
    {{"ms_1_814", 40, 40, 6}, {"1", "one apple", "red-apple", 1}, {"reward_1", 60, {}}},
    {{"ms_2", 40, 40, 15}, {"2", "two balloons", "balloon", 2}, {"Symbol113_849", 150, kBalloonCues}},
    {{"ms_3", 40, 40, 18}, {"3", "three stars", "star", 3}, {"Symbol1133_856", 141, {}}},
    {{"ms_4", 40, 40, 17}, {"4", "four ducks", "duck", 4}, {"Symbol332_863", 119, {}}},
    {{"ms_5", 40, 40, 16}, {"5", "five flowers", "tulip", 5}, {"Symbol334_876", 100, kFlowerCues}},
    {{"ms_6", 40, 40, 21}, {"6", "six butterflies", "butterfly", 6}, {"sym6_884", 115, {}}},
    {{"ms_7", 40, 40, 13}, {"7", "seven strawberries", "strawberry", 7}, {"Symbol338_893", 120, {}}},
    {{"ms_8", 40, 40, 19}, {"8", "eight cookies", "cookie", 8}, {"Symbol340_902", 90, {}}},
    {{"ms_9", 40, 40, 19}, {"9", "nine cupcakes", "cupcake", 9}, {"sym9_909", 45, {}}},
    {{"ms_110_922", 35, 35, 14}, {"10", "ten chicks", "baby-chick", 10}, {"Symbol342_924", 100, {}}},
}};
// clang-format on

// The scene and frame of the k-th member's screen: the letters' first, then the numbers'.
inline std::pair<app::SceneId, int> screenOf(size_t k) {
  return int(k) < app::kLetterCount
             ? std::pair{app::SceneId::TraceLetters, app::itemFrame(app::SceneId::TraceLetters, int(k))}
             : std::pair{app::SceneId::TraceNumbers,
                         app::itemFrame(app::SceneId::TraceNumbers, int(k) - app::kLetterCount)};
}

// The card's frame in the scratch clip's own units, within which the cover's stroke band lies and
// cells are counted; the grid is anchored at the clip's origin.
struct CoverRect {
  double x, y, width, height;
};
// It stays above the band at the foot of the screen where the narration's caption shows.
inline constexpr CoverRect kCoverRect{100, 24, 600, 580};

// The distinct cell indexes (row x 10 + column) that pointer positions strictly inside the cover
// can give: a member needs more of them than its `cellsToReveal`.
constexpr int distinctCells(const CoverRect& cover, int width, int height) {
  if (width <= 0 || height <= 0 || cover.x < 0 || cover.y < 0) return 0;
  auto firstCell = [](double from, int size) { return int(from / size); };
  auto lastCell = [](double to, int size) {
    int cell = int(to / size);
    return double(cell) * size == to ? cell - 1 : cell;  // the far edge itself is outside
  };
  const int i0 = firstCell(cover.x, width), i1 = lastCell(cover.x + cover.width, width);
  const int j0 = firstCell(cover.y, height), j1 = lastCell(cover.y + cover.height, height);
  constexpr int kMaxIndex = 4096;
  bool seen[kMaxIndex] = {};
  int count = 0;
  for (int j = j0; j <= j1; ++j) {
    for (int i = i0; i <= i1; ++i) {
      int index = j * 10 + i;
      if (index < 0 || index >= kMaxIndex || seen[index]) continue;
      seen[index] = true;
      ++count;
    }
  }
  return count;
}

constexpr bool revealable(const CellValues& cells, const CoverRect& cover = kCoverRect) {
  return cells.cellsToReveal > 0 &&
         distinctCells(cover, cells.cellWidth, cells.cellHeight) >= cells.cellsToReveal + 1;
}

// Fails the build, naming the member, when even the whole frame could never be revealed; the
// stroke band within it is measured once its glyph is laid out, by the tests.
template <CellValues Member>
struct RevealableMember {
  static_assert(revealable(Member),
                "this scratch member's cover holds too few distinct cells to be revealed");
  static constexpr bool value = true;
};
template <size_t... K>
constexpr bool everyMemberRevealable(std::index_sequence<K...>) {
  return (RevealableMember<kScratchMembers[K].cells>::value && ...);
}
static_assert(everyMemberRevealable(std::make_index_sequence<kScratchMembers.size()>{}));

}  // namespace games
