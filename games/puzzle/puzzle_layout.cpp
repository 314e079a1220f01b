/*
 * Turns the puzzle tables into one-frame timelines and puts them on the root timeline, one item
 * per frame. The room's placing step walks the frames of its scenes, finds the table row for each,
 * builds a drag, tap-to-find or free-drag timeline, and hands the root a factory that shares it.
 * Drag screens get their geometry from a pure calculation over the screen's row, so a screen looks
 * the same each time. Tables that disagree with each other throw while the root is being built,
 * before a child can reach the screen.
 */
#include "games/puzzle/puzzle_layout.h"

#include <algorithm>
#include <stdexcept>

#include "app/art.h"
#include "games/puzzle/puzzle_art.h"
#include "games/puzzle/puzzle_piece.h"
#include "games/puzzle/shape_puzzle.h"

namespace games::puzzle {

namespace {

using app::SceneId;

constexpr int kPuzzleDepth = 1000;
constexpr int kFreeDragDepth = 1500;

// The side of every piece of a puzzle with that many pieces, and how its shadows stand in rows.
struct Spread {
  // Must equal the sum of `rows`: pieceSpots makes one spot for each place in the rows and reads
  // the picture of the same index.
  int pieces;
  double size;
  std::vector<int> rows;
};
const std::vector<Spread> kSpreads = {
    {6, 150, {3, 3}},     {7, 130, {3, 4}},     {8, 125, {3, 2, 3}},  {9, 115, {3, 3, 3}},
    {10, 108, {3, 4, 3}}, {11, 104, {4, 3, 4}}, {12, 100, {4, 4, 4}},
};

// Only 6 to 12 pieces have a spread; any other count throws, including the zero of a screen
// without pictures.
const Spread& spreadOf(int pieces) {
  for (const auto& s : kSpreads) {
    if (s.pieces == pieces) return s;
  }
  throw std::logic_error("no spread for a puzzle of " + std::to_string(pieces) + " pieces");
}

// Unused places at the end of the fixed array are empty views and don't count. The pictures must
// fill the array from the front, since pieceSpots reads them by index up to this count.
int pictureCount(const PuzzleScreen& screen) {
  return int(
      std::count_if(screen.pictures.begin(), screen.pictures.end(), [](auto p) { return !p.empty(); }));
}

// The unlit row of `count` stars centred on `middle`, the stars `star1` .. over it, and `goodM` with
// its badge in the middle of `badgeOn`.
void placeStarsAndEnding(engine::TimelineBuilder& clip, int count, double middle,
                         const engine::Rect& badgeOn) {
  const auto stars = art::starRow(count, middle);
  clip.place(3, "", 1, 1, art::starPlaces(stars));
  for (int k = 1; k <= count; ++k) {
    const engine::Point at = stars[size_t(k) - 1];
    clip.place(10 + k, "star" + std::to_string(k), 1, 1, art::star(), {at.x, at.y});
  }
  clip.place(900, "goodM", 1, 1,
             art::goodM({(badgeOn.left + badgeOn.right) / 2, (badgeOn.top + badgeOn.bottom) / 2}));
}

// Depths keep the layers apart for up to 12 pieces: stars from 11, shadows from 101, pieces from
// 301 and the ending at 900. A piece and its shadow share the number k in their names.
std::shared_ptr<const engine::Timeline> dragTimeline(const PuzzleScreen& screen) {
  const auto spots = pieceSpots(screen);
  const int n = int(spots.size());
  engine::TimelineBuilder clip(1);
  clip.place(1, "", 1, 1, art::scene(screen.scene));
  clip.place(2, "", 1, 1, art::tray());
  placeStarsAndEnding(clip, n, 760, art::kTray);
  for (int k = 1; k <= n; ++k) {
    const PieceSpot& spot = spots[size_t(k) - 1];
    clip.place(100 + k, "ShadowShapeA" + std::to_string(k), 1, 1,
               engine::make<PieceShadow>(spot.picture, spot.size, spot.size), {spot.shadow.x, spot.shadow.y});
    clip.place(300 + k, "shapeA" + std::to_string(k), 1, 1,
               engine::make<PuzzlePiece>(spot.picture, spot.size, spot.size), {spot.tray.x, spot.tray.y});
  }
  clip.sound(1, "drag_to_shadow");
  return clip.build();
}

std::shared_ptr<const engine::Timeline> findTimeline() {
  engine::TimelineBuilder clip(1);
  clip.place(1, "", 1, 1, art::findScene());
  clip.place(2, "", 1, 1, art::findHint(kFindPicture, kTapFindTargets), {400, art::kStarRowY});
  placeStarsAndEnding(clip, kTapFindTargets, 820, art::kFindScene);
  const auto spots = art::findSpots();
  for (int k = 1; k <= kTapFindTargets; ++k) {
    // The checked access throws if the art offers fewer spots than there are targets.
    const auto& spot = spots.at(size_t(k) - 1);
    // A FindTarget draws its picture centred on its origin, so the spot goes in as it is, without
    // the half-size shift that drag pieces need.
    clip.place(300 + k, "shapeA" + std::to_string(k), 1, 1,
               engine::make<FindTarget>(std::string(kFindPicture), art::kFindSize, spot.turn),
               {spot.x, spot.y});
  }
  clip.sound(1, "find_bones");
  return clip.build();
}

std::shared_ptr<const engine::Timeline> freeDragTimeline() {
  engine::TimelineBuilder clip(1);
  clip.place(1, "", 1, 1, [] {
    auto perch = app::art::picture("cloud", 170, 0, 40);
    perch->setPointerTransparent(true);
    return perch;
  });
  // A piece's origin is its top-left corner, so -55 centres the 110-unit picture across the clip's
  // origin, and -64 puts its middle 9 units above it.
  clip.place(2, "a", 1, 1, engine::make<PuzzlePiece>(std::string(kFreeDragPicture), 110.0, 110.0),
             {-55, -64});
  return clip.build();
}

void placePuzzles(engine::TimelineBuilder& root) {
  for (const auto& [scene, span] : app::framesOf(app::RoomId::Puzzle)) {
    for (int frame = span.first; frame <= span.last; ++frame) {
      const int at = app::at(root, scene->id, frame);
      // A chooser frame has no puzzle screen; it is accepted only in the scene that holds the
      // free-drag item.
      if (frame == app::chooserFrame(scene->id)) {
        if (scene->id != kFreeDragChooser)
          throw std::logic_error(std::string(scene->name) + ": a chooser frame with no free-drag item");
        auto timeline = freeDragTimeline();
        root.place(
            kFreeDragDepth, std::string(kFreeDragName), at, at,
            [timeline] { return std::make_shared<FreeDragItem>(std::string(kFreeDragClass), timeline); },
            {1110, 165});
        continue;
      }
      const PuzzleScreen* screen = screenAt(scene->id, frame);
      if (!screen)
        throw std::logic_error(std::string(scene->name) + " frame " + std::to_string(frame) +
                               " has no puzzle");
      engine::Factory make;
      if (screen->member == kTapFindClass) {
        auto timeline = findTimeline();
        make = [timeline] {
          return std::make_shared<TapFindPuzzle>(std::string(kTapFindClass), timeline, kTapFindTargets);
        };
      } else {
        const ShapePuzzleMember& member = memberNamed(screen->member);
        // The timeline gets as many pieces as there are pictures, while ShapePuzzle is told the
        // member's number, so the two must agree.
        if (pictureCount(*screen) != member.pieces)
          throw std::logic_error(std::string(member.className) +
                                 ": its screen has another number of pictures");
        auto timeline = dragTimeline(*screen);
        // Holding `member` by reference is sound because it points into a constant table that
        // lives as long as the program; the timeline is kept alive by the captured pointer.
        make = [timeline, &member] {
          return std::make_shared<ShapePuzzle>(std::string(member.className), timeline, member.pieces);
        };
      }
      root.place(kPuzzleDepth, std::string(kPuzzleName), at, at, make);
    }
  }
}

}  // namespace

const ShapePuzzleMember& memberNamed(std::string_view className) {
  for (const auto& m : kShapePuzzleMembers) {
    if (m.className == className) return m;
  }
  throw std::logic_error("no shape puzzle " + std::string(className));
}

const PuzzleScreen* screenAt(SceneId scene, int frame) {
  for (const auto& s : kPuzzleScreens) {
    if (s.scene == scene && app::itemFrame(s.scene, s.item) == frame) return &s;
  }
  return nullptr;
}

std::vector<PieceSpot> pieceSpots(const PuzzleScreen& screen) {
  const int n = pictureCount(screen);
  const Spread& spread = spreadOf(n);
  const double size = spread.size;
  std::vector<PieceSpot> spots;

  // The top of the scene is left to the sky, clear of the corner button above its left end.
  const engine::Rect& scene = art::kScene;
  const double top = scene.top + 40;
  const int rows = int(spread.rows.size());
  int k = 0;
  for (int row = 0; row < rows; ++row) {
    const int across = spread.rows[size_t(row)];
    for (int col = 0; col < across; ++col, ++k) {
      // The offsets depend on k alone: up to 9 units sideways and 14 up or down. For the first of
      // six pieces, cx = 170 + 105 - 9 = 266 and cy = 150 + 137.5 - 14 = 273.5; with size 150 the
      // shadow's corner is (191, 198.5).
      double cx = scene.left + (col + 0.5) * scene.width() / across + ((k * 53) % 7 - 3) * 3.0;
      double cy = top + (row + 0.5) * (scene.bottom - top) / rows + ((k * 31) % 5 - 2) * 7.0;
      // The tray point stays empty here and is filled in by the last loop, once the order is
      // known.
      spots.push_back({std::string(screen.pictures[size_t(k)]), size, {}, {cx - size / 2, cy - size / 2}});
    }
  }

  // The tray's cells, taken in an order that mixes the pieces up, the same on every visit.
  const engine::Rect& tray = art::kTray;
  // The row count is rounded up: 7 pieces in 2 columns need 4 rows, 10 pieces in 3 columns also 4.
  const int columns = n <= 8 ? 2 : 3, trayRows = (n + columns - 1) / columns;
  std::vector<int> order(static_cast<size_t>(n));
  for (int j = 0; j < n; ++j) order[size_t(j)] = j;
  const int salt = app::itemFrame(screen.scene, screen.item) * 7 + int(screen.scene);
  // 97 is prime and doesn't divide 7919, so indices below 97 get different keys. Without ties the
  // sorted order is fully determined.
  std::sort(order.begin(), order.end(), [salt](int a, int b) {
    return (a * 7919 + salt * 104729) % 97 < (b * 7919 + salt * 104729) % 97;
  });
  for (int cell = 0; cell < n; ++cell) {
    const int row = cell / columns, col = cell % columns;
    // A short last row is centred by its own length: the seventh of 7 pieces stands alone at cx =
    // 1035, the tray's middle, while a full row of two stands at 927.5 and 1142.5.
    const int inRow = std::min(columns, n - row * columns);
    double cx = tray.left + tray.width() / 2 + (col - (inRow - 1) / 2.0) * tray.width() / columns;
    double cy = tray.top + (row + 0.5) * tray.height() / trayRows;
    spots[size_t(order[size_t(cell)])].tray = {cx - size / 2, cy - size / 2};
  }
  return spots;
}

// The room's factory returns a null Room; what the room shows comes from placePuzzles.
app::RoomKind puzzleRoom() {
  return {app::RoomId::Puzzle, {app::kGameBand}, placePuzzles, [](app::Root&) { return std::unique_ptr<app::Room>(); }};
}

}  // namespace games::puzzle
