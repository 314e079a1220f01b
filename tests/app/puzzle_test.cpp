#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/bitmap.h"
#include "games/puzzle/puzzle_art.h"
#include "games/puzzle/puzzle_layout.h"
#include "games/puzzle/puzzle_piece.h"
#include "games/puzzle/shape_puzzle.h"
#include "host/session.h"
#include "navigation/navigation.h"
#include "shell/root_timeline.h"
#include "tests/app/app_session.h"

namespace {

using engine::Point;
using games::puzzle::FindTarget;
using games::puzzle::FreeDragItem;
using games::puzzle::PieceShadow;
using games::puzzle::PuzzlePiece;
using games::puzzle::ShapePuzzle;
using games::puzzle::TapFindPuzzle;

class Puzzles : public ::testing::Test {
 protected:
  Puzzles() : session_(host::Options{}, log_, platform_) {}

  shell::RootTimeline& root() { return session_.root(); }
  engine::Stage& stage() { return session_.stage(); }

  // As a jump button does: sounds stop, then the root goes there and stops.
  void jump(app::SceneId scene, int frame) {
    session_.runtime().stopAllSounds();
    root().gotoAndStop(frame, app::nameOf(scene));
    session_.runtime().tick();
  }
  template <class T>
  T& game() {
    return root().child<T>(games::puzzle::kPuzzleName);
  }
  ShapePuzzle& puzzle() { return game<ShapePuzzle>(); }

  static Point centreOf(const engine::DisplayObject& o) {
    engine::Rect box = o.boundsIn(nullptr);
    return {(box.left + box.right) / 2, (box.top + box.bottom) / 2};
  }
  // Where a finger lands on the piece itself: its middle when the picture is drawn there.
  Point grabPoint(const engine::DisplayObject& piece) {
    engine::Rect box = piece.boundsIn(nullptr);
    for (int ring = 0; ring <= 8; ++ring) {
      for (int iy = -ring; iy <= ring; ++iy) {
        for (int ix = -ring; ix <= ring; ++ix) {
          Point p{(box.left + box.right) / 2 + ix * box.width() / 18,
                  (box.top + box.bottom) / 2 + iy * box.height() / 18};
          if (stage().targetAt(p) == &piece) return p;
        }
      }
    }
    ADD_FAILURE() << piece.name() << " cannot be touched";
    return centreOf(piece);
  }
  // A finger on the piece, moved in steps by the way from the piece's middle to `to`, lifted
  // there: the piece's middle ends on `to`.
  void drag(const engine::DisplayObject& piece, Point to) {
    Point from = grabPoint(piece), middle = centreOf(piece);
    Point end{to.x + from.x - middle.x, to.y + from.y - middle.y};
    stage().pointerDown(from);
    for (int step = 1; step <= 4; ++step) {
      stage().pointerMove({from.x + (end.x - from.x) * step / 4, from.y + (end.y - from.y) * step / 4});
    }
    stage().pointerUp(end);
  }
  void place(ShapePuzzle& game, int k) {
    drag(game.child("shapeA" + std::to_string(k)), centreOf(game.child("ShadowShapeA" + std::to_string(k))));
  }
  int litStars(const games::puzzle::StarGame& game) {
    int lit = 0;
    for (int k = 1; k <= game.stars(); ++k) lit += game.child("star" + std::to_string(k)).visible();
    return lit;
  }

  size_t mark() const { return log_.lines.size(); }
  std::vector<std::string> since(size_t from, std::string_view prefix = "") const {
    std::vector<std::string> out;
    for (size_t k = from; k < log_.lines.size(); ++k) {
      if (log_.lines[k].rfind(prefix, 0) == 0) out.push_back(log_.lines[k]);
    }
    return out;
  }
  bool failed() const {
    return std::any_of(log_.lines.begin(), log_.lines.end(),
                       [](const auto& l) { return l.rfind("fail", 0) == 0; });
  }

  app_test::RecordedLines log_;
  app_test::NoPlatform platform_;
  host::Session session_;
};

// A drag puzzle of our own making: two 40-unit pieces, their shadows at (500, 300) and (700, 300).
std::shared_ptr<ShapePuzzle> smallPuzzle(Point piece1) {
  namespace art = games::puzzle::art;
  engine::TimelineBuilder clip(1);
  for (int k = 1; k <= 2; ++k) {
    clip.place(10 + k, "star" + std::to_string(k), 1, 1, art::star(), {100.0 * k, 60});
    clip.place(100 + k, "ShadowShapeA" + std::to_string(k), 1, 1,
               engine::make<PieceShadow>("red-apple", 40.0, 40.0), {300.0 + 200 * k, 300});
  }
  clip.place(301, "shapeA1", 1, 1, engine::make<PuzzlePiece>("red-apple", 40.0, 40.0), {piece1.x, piece1.y});
  clip.place(302, "shapeA2", 1, 1, engine::make<PuzzlePiece>("red-apple", 40.0, 40.0), {1000, 500});
  clip.place(900, "goodM", 1, 1, art::goodM({640, 360}));
  return std::make_shared<ShapePuzzle>("TestPuzzle", clip.build(), 2);
}

TEST(PuzzleNumbers, WholeTowardZero) {
  using games::puzzle::wholeTowardZero;
  EXPECT_EQ(wholeTowardZero(120.75), 120);
  EXPECT_EQ(wholeTowardZero(-3.5), -3);
  EXPECT_EQ(wholeTowardZero(-0.2), 0);
  EXPECT_EQ(wholeTowardZero(std::nan("")), 0);
  EXPECT_EQ(wholeTowardZero(1e12), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(wholeTowardZero(-1e12), std::numeric_limits<int32_t>::min());
}

// With a 40-unit piece, a reference difference of half its side snaps and one more does not, on
// either axis and to either side; a press and release without moving is such a drop.
TEST_F(Puzzles, ToleranceIsHalfThePieceInclusive) {
  struct Case {
    double dx, dy;
    bool snaps;
  };
  for (Case c : {Case{20, 0, true},
                 {21, 0, false},
                 {-20, 0, true},
                 {-21, 0, false},
                 {0, 20, true},
                 {0, 21, false},
                 {0, -20, true},
                 {0, -21, false},
                 {20, 20, true},
                 {20.9, 0, true}}) {
    SCOPED_TRACE(testing::Message() << "dx " << c.dx << " dy " << c.dy);
    auto game = smallPuzzle({500 + c.dx, 300 + c.dy});
    stage().addChild(game);
    game->enterFirstFrame();
    auto& piece = game->child("shapeA1");
    size_t from = mark();
    Point at = centreOf(piece);
    stage().pointerDown(at);
    stage().pointerUp(at);
    EXPECT_EQ(game->placedPieces[0], c.snaps ? 1 : 0);
    EXPECT_EQ(piece.x(), c.snaps ? 500 : std::trunc(500 + c.dx));
    EXPECT_EQ(piece.y(), c.snaps ? 300 : std::trunc(300 + c.dy));
    auto sounds = since(from, "sound");
    EXPECT_EQ(sounds, std::vector<std::string>{c.snaps ? "sound stara1" : "sound wronig1"});
    stage().removeChild(*game);
  }
  EXPECT_FALSE(failed());
}

// The drop writes its reference values as traced lines, exactly.
TEST_F(Puzzles, DropTracesItsValues) {
  auto game = smallPuzzle({521.5, 300});
  stage().addChild(game);
  game->enterFirstFrame();
  size_t from = mark();
  Point at = centreOf(game->child("shapeA1"));
  stage().pointerDown(at);
  stage().pointerUp(at);
  EXPECT_EQ(since(from, "trace"), (std::vector<std::string>{"trace 541", "trace 520", "trace 20------",
                                                            "trace 21", "trace 88888888888888"}));
}

// Placing the six pieces of the first variant in a mixed order lights the stars in number order;
// the first five play stara1, the sixth only good1, and goodM starts at its frame 3.
TEST_F(Puzzles, FirstVariantCompletesInAnyOrder) {
  jump(app::SceneId::PuzzleAnimals, 3);
  ShapePuzzle& game = puzzle();
  ASSERT_EQ(game.className(), "Symbol563_1919");
  auto& goodM = game.child<engine::MovieClip>("goodM");
  EXPECT_EQ(litStars(game), 0);
  EXPECT_FALSE(goodM.visible());
  int placed = 0;
  for (int k : {4, 2, 6, 1, 5, 3}) {
    size_t from = mark();
    place(game, k);
    ++placed;
    for (int s = 1; s <= 6; ++s) EXPECT_EQ(game.child("star" + std::to_string(s)).visible(), s <= placed);
    EXPECT_EQ(game.placedPieces[size_t(k) - 1], 1);
    auto sounds = since(from, "sound");
    EXPECT_EQ(sounds, std::vector<std::string>{placed < 6 ? "sound stara1" : "sound good1"}) << "piece " << k;
    EXPECT_EQ(goodM.visible(), placed == 6);
  }
  EXPECT_EQ(goodM.currentFrame(), 3);
  EXPECT_TRUE(goodM.playing());
  EXPECT_FALSE(failed());
}

// A drop on another piece's shadow is wrong: wronig1, and the piece is back at its press position
// with the fraction dropped toward zero; nothing is counted.
TEST_F(Puzzles, DropOnAnotherShadowGoesBack) {
  jump(app::SceneId::PuzzleAnimals, 3);
  ShapePuzzle& game = puzzle();
  auto& piece = game.child("shapeA1");
  const double x = piece.x(), y = piece.y();
  size_t from = mark();
  drag(piece, centreOf(game.child("ShadowShapeA2")));
  EXPECT_EQ(since(from, "sound"), std::vector<std::string>{"sound wronig1"});
  EXPECT_EQ(piece.x(), std::trunc(x));
  EXPECT_EQ(piece.y(), std::trunc(y));
  EXPECT_NE(piece.y(), y) << "the layout should give this piece a fraction to drop";
  EXPECT_EQ(game.pressX, int(x));
  EXPECT_EQ(litStars(game), 0);
  EXPECT_EQ(game.placedPieces, std::vector<int32_t>(6, 0));
}

// Odd input from a hammering child: nothing breaks, nothing is lost.
TEST_F(Puzzles, OddInputLosesNoPiece) {
  jump(app::SceneId::PuzzleAnimals, 3);
  ShapePuzzle& game = puzzle();
  auto& one = game.child("shapeA1");
  auto& two = game.child("shapeA2");
  const Point start1{one.x(), one.y()};

  // A release with no press since set-up does nothing at all.
  size_t from = mark();
  stage().pointerUp(centreOf(one));
  EXPECT_TRUE(since(from).empty());
  EXPECT_EQ(game.lastPressed, 0);

  // Dragged off the stage and let go there: the release lands on the piece, which comes back.
  drag(one, {-400, 900});
  EXPECT_EQ(one.x(), std::trunc(start1.x));
  EXPECT_EQ(one.y(), std::trunc(start1.y));

  // A release on no piece does not end the drag: the piece still follows the pointer...
  Point grab = centreOf(one);
  stage().pointerDown(grab);
  stage().pointerMove({600, 400});
  stage().pointerUp({40, 360});  // the bare margin beside the scene
  EXPECT_EQ(stage().dragged(), &one);
  stage().pointerMove({620, 420});
  EXPECT_NEAR(centreOf(one).x, 620, 15);
  // ...until a press on another piece starts its drag; the first one goes back, as a wrong drop does.
  stage().pointerDown(centreOf(two));
  EXPECT_EQ(stage().dragged(), &two);
  EXPECT_EQ(one.x(), std::trunc(start1.x));
  EXPECT_EQ(one.y(), std::trunc(start1.y));
  stage().pointerUp(centreOf(two));

  // Two presses before a release: the second press's piece is the one dropped.
  place(game, 2);
  ASSERT_EQ(game.placedPieces[1], 1);
  stage().pointerDown(centreOf(one));
  stage().pointerDown(centreOf(game.child("shapeA3")));
  stage().pointerMove(centreOf(game.child("ShadowShapeA3")));
  stage().pointerUp(centreOf(game.child("ShadowShapeA3")));
  EXPECT_EQ(game.lastPressed, 3);
  EXPECT_EQ(game.placedPieces[2], 1);
  EXPECT_EQ(one.x(), std::trunc(start1.x));

  // A press on a placed piece moves nothing; its release finds it on its shadow: no star, no sound.
  const Point placed{two.x(), two.y()};
  from = mark();
  stage().pointerDown(centreOf(two));
  stage().pointerMove({700, 500});
  stage().pointerUp(centreOf(two));
  EXPECT_EQ(two.x(), placed.x);
  EXPECT_EQ(two.y(), placed.y);
  EXPECT_TRUE(since(from, "sound").empty());
  EXPECT_EQ(litStars(game), 2);
  EXPECT_FALSE(failed());
}

// A release over another piece (the dragged one passed under it) is handled for the dragged one.
TEST_F(Puzzles, ReleaseOnAnotherPieceDropsTheDraggedOne) {
  jump(app::SceneId::PuzzleAnimals, 3);
  ShapePuzzle& game = puzzle();
  auto& six = game.child("shapeA6");
  auto& dragged = game.child("shapeA1");
  Point grab = centreOf(dragged);
  const Point shadow = centreOf(game.child("ShadowShapeA1"));
  // The dragged piece stands below piece 6: carry it to the shadow, then slide the finger onto
  // piece 6 (still within the tolerance) and let go there.
  stage().pointerDown(grab);
  stage().pointerMove(shadow);
  ASSERT_LT(game.childIndex(dragged), game.childIndex(six));
  six.setPosition(shadow.x - 80, shadow.y - 80);
  ASSERT_EQ(stage().targetAt({shadow.x - 10, shadow.y - 10}), &six);
  stage().pointerUp({shadow.x - 10, shadow.y - 10});
  EXPECT_EQ(game.placedPieces[0], 1);
  EXPECT_EQ(game.placedPieces[5], 0);
}

// While dragged a piece is drawn lifted, but its position follows the finger exactly and its
// size is its own again before the drop measures it.
TEST_F(Puzzles, LiftChangesOnlyTheDrawing) {
  jump(app::SceneId::PuzzleAnimals, 3);
  auto& piece = puzzle().child<PuzzlePiece>("shapeA1");
  const double x = piece.x(), y = piece.y(), width = piece.width();
  Point grab = centreOf(piece);
  stage().pointerDown(grab);
  EXPECT_TRUE(piece.lifted());
  EXPECT_EQ(piece.x(), x);
  stage().pointerMove({grab.x - 100, grab.y - 50});
  EXPECT_DOUBLE_EQ(piece.x(), x - 100);
  EXPECT_DOUBLE_EQ(piece.y(), y - 50);
  EXPECT_GT(piece.width(), width);
  stage().pointerUp({grab.x - 100, grab.y - 50});
  EXPECT_FALSE(piece.lifted());
  EXPECT_EQ(piece.width(), width);
  EXPECT_EQ(stage().targetAt(grab), &piece) << "back in the tray, where it takes the finger again";
}

// A shadow covers exactly the pixels of its piece's picture, at the same box and origin.
TEST_F(Puzzles, ShadowIsThePiecesOwnSilhouette) {
  for (const char* picture : {"giraffe", "palm-tree", "snake"}) {
    // On the stage, whose pictures they draw.
    auto piece = std::make_shared<PuzzlePiece>(picture, 130, 130);
    auto shadow = std::make_shared<PieceShadow>(picture, 130, 130);
    stage().addChild(piece);
    stage().addChild(shadow);
    engine::BitmapData drawnPiece(130, 130), drawnShadow(130, 130);
    drawnPiece.draw(*piece);
    drawnShadow.draw(*shadow);
    int covered = 0, off = 0;
    for (int y = 0; y < 130; ++y) {
      for (int x = 0; x < 130; ++x) {
        double a = drawnPiece.alphaAt(x, y), s = drawnShadow.alphaAt(x, y);
        covered += a > 0;
        off += std::abs(a * PieceShadow::kAlpha - s) > 2;
      }
    }
    EXPECT_GT(covered, 130 * 130 / 8) << picture;
    EXPECT_EQ(off, 0) << picture;
  }
}

// Every drag screen: pieces big enough, apart in the tray, none starting within the tolerance of
// its shadow, shadows apart in the scene, everything clear of the corner buttons.
TEST(PuzzleLayout, EveryDragScreenLaysOutFairly) {
  auto overlap = [](Point a, Point b, double size) {
    return std::abs(a.x - b.x) < size && std::abs(a.y - b.y) < size;
  };
  auto clearOfCorners = [](Point topLeft, double size) {
    for (Point corner : {Point{90, 90}, Point{220, 90}, Point{90, 630}}) {
      double nx = std::clamp(corner.x, topLeft.x, topLeft.x + size);
      double ny = std::clamp(corner.y, topLeft.y, topLeft.y + size);
      if (std::hypot(nx - corner.x, ny - corner.y) < 60) return false;
    }
    return topLeft.x >= 0 && topLeft.y >= 0 && topLeft.x + size <= 1280 && topLeft.y + size <= 720;
  };
  int dragScreens = 0;
  for (const auto& screen : games::puzzle::kPuzzleScreens) {
    if (screen.member == games::puzzle::kTapFindClass) continue;
    ++dragScreens;
    SCOPED_TRACE(std::string(screen.member));
    auto spots = games::puzzle::pieceSpots(screen);
    ASSERT_EQ(int(spots.size()), games::puzzle::memberNamed(screen.member).pieces);
    EXPECT_EQ(spots.front().picture, navigation::itemPicture(screen.scene, screen.item));
    for (size_t a = 0; a < spots.size(); ++a) {
      const auto& s = spots[a];
      EXPECT_GE(s.size, 96);
      EXPECT_TRUE(clearOfCorners(s.tray, s.size)) << s.picture;
      EXPECT_TRUE(clearOfCorners(s.shadow, s.size)) << s.picture;
      EXPECT_TRUE(std::abs(s.tray.x - s.shadow.x) > s.size / 2 + 1 ||
                  std::abs(s.tray.y - s.shadow.y) > s.size / 2 + 1)
          << s.picture << " starts on its shadow";
      for (size_t b = a + 1; b < spots.size(); ++b) {
        EXPECT_FALSE(overlap(s.tray, spots[b].tray, s.size)) << s.picture << " covers " << spots[b].picture;
        EXPECT_FALSE(overlap(s.shadow, spots[b].shadow, s.size))
            << s.picture << " shadow on " << spots[b].picture;
      }
    }
  }
  EXPECT_EQ(dragScreens, 23);
  // Each theme's scene keeps to its panel, so that nothing of it shows in the gap or the corners.
  for (const auto& screen : games::puzzle::kPuzzleScreens) {
    engine::Rect drawn = games::puzzle::art::scene(screen.scene)()->localBounds();
    engine::Rect panel = games::puzzle::art::kScene;
    EXPECT_GE(drawn.left, panel.left - 4) << app::nameOf(screen.scene);
    EXPECT_GE(drawn.top, panel.top - 4) << app::nameOf(screen.scene);
    EXPECT_LE(drawn.right, panel.right + 4) << app::nameOf(screen.scene);
    EXPECT_LE(drawn.bottom, panel.bottom + 8) << app::nameOf(screen.scene);
  }
}

// Each of the 24 item screens holds one game, and dragging every piece onto its shadow (or
// tapping every target) completes it with no failure.
TEST_F(Puzzles, EveryScreenCanBeCompleted) {
  for (const auto& screen : games::puzzle::kPuzzleScreens) {
    const int frame = app::itemFrame(screen.scene, screen.item);
    SCOPED_TRACE(std::string(app::nameOf(screen.scene)) + " frame " + std::to_string(frame));
    jump(screen.scene, frame);
    auto& any = root().child<games::puzzle::StarGame>(games::puzzle::kPuzzleName);
    EXPECT_EQ(any.className(), screen.member);
    if (auto* find = dynamic_cast<TapFindPuzzle*>(&any)) {
      for (int k = 1; k <= 6; ++k) {
        Point at = centreOf(find->child("shapeA" + std::to_string(k)));
        stage().pointerDown(at);
        stage().pointerUp(at);
      }
    } else {
      auto& drag = dynamic_cast<ShapePuzzle&>(any);
      for (int k = drag.stars(); k >= 1; --k) place(drag, k);
    }
    EXPECT_EQ(litStars(any), any.stars());
    EXPECT_TRUE(any.child("goodM").visible());
  }
  EXPECT_FALSE(failed());
}

// Tap-to-find: a target tapped twice counts once; a press on target 2 and a release on target 5
// counts target 2; the sixth distinct target ends the game.
TEST_F(Puzzles, TapToFindCountsEachTargetOnce) {
  jump(app::SceneId::PuzzlePets, 3);
  auto& game = root().child<TapFindPuzzle>(games::puzzle::kPuzzleName);
  ASSERT_EQ(game.className(), "_6d1_1864");
  auto target = [&](int k) -> FindTarget& { return game.child<FindTarget>("shapeA" + std::to_string(k)); };
  auto tap = [&](int k) {
    stage().pointerDown(centreOf(target(k)));
    stage().pointerUp(centreOf(target(k)));
  };
  tap(1);
  tap(1);
  EXPECT_EQ(litStars(game), 1);
  EXPECT_TRUE(target(1).marked());

  stage().pointerDown(centreOf(target(2)));
  stage().pointerUp(centreOf(target(5)));
  EXPECT_EQ(game.countedTargets, (std::vector<int32_t>{1, 1, 0, 0, 0, 0}));
  EXPECT_FALSE(target(5).marked());

  size_t from = mark();
  for (int k : {6, 3, 4}) tap(k);
  EXPECT_EQ(since(from, "sound"), (std::vector<std::string>{"sound stara1", "sound stara1", "sound stara1"}));
  from = mark();
  tap(5);
  EXPECT_EQ(since(from, "sound"), std::vector<std::string>{"sound good1"});
  auto& goodM = game.child<engine::MovieClip>("goodM");
  EXPECT_TRUE(goodM.visible());
  EXPECT_EQ(goodM.currentFrame(), 3);
  EXPECT_EQ(litStars(game), 6);
  EXPECT_FALSE(failed());
}

// The free-drag item goes where it is dropped, but never stays off the stage or on a corner button.
TEST_F(Puzzles, FreeDragItemStaysOnTheStage) {
  jump(games::puzzle::kFreeDragChooser, 2);
  auto& toy = root().child<FreeDragItem>(games::puzzle::kFreeDragName);
  EXPECT_EQ(toy.className(), "Symbol375_1330");
  auto& a = toy.child("a");
  drag(a, {700, 200});
  EXPECT_NEAR(centreOf(a).x, 700, 1);
  drag(a, {1500, -300});
  engine::Rect box = a.boundsIn(nullptr);
  EXPECT_GE(box.top, 0);
  EXPECT_LE(box.right, 1280);
  EXPECT_NEAR(box.right, 1280, 1);
  EXPECT_EQ(stage().dragged(), nullptr);
  // Over the way home it would hide it: back where it was picked up.
  const Point before = centreOf(a);
  drag(a, navigation::kHomeCorner);
  EXPECT_NEAR(centreOf(a).x, before.x, 1);
  EXPECT_NEAR(centreOf(a).y, before.y, 1);
  EXPECT_FALSE(failed());
}

}  // namespace
