/*
 * Places the navigation's backdrops, menus, choosers, corner buttons and start-up pieces on the
 * root timeline. navigationRoom hands the app a function that runs the place functions one after
 * another; they turn frames of a scene into root frames with app::at and use the depths from
 * navigation.h. Jump buttons pass through placeJump, which finds their row in the jump table.
 * Scene faces come from destinations(), so a scene looks the same on a menu tile, in a corner and
 * in the start-up's arrival. A scene without a face, or a frame without a button, throws
 * std::invalid_argument during layout.
 */
#include <algorithm>
#include <array>
#include <numbers>
#include <string>
#include <vector>

#include "navigation/connect_dots.h"
#include "navigation/jump_buttons.h"
#include "navigation/navigation.h"

namespace navigation {

namespace {

using app::SceneId;
using engine::Point;

struct Destination {
  SceneId scene;
  art::Face face;
};

// Like the two helpers below, it leaves the size at the defaults of art::Face; whoever places the
// face sets it.
art::Face tile(uint32_t colour, std::string picture, std::string word) {
  art::Face f;
  f.colour = colour;
  f.picture = std::move(picture);
  f.word = std::move(word);
  return f;
}

art::Face lettering(uint32_t colour, std::string text, std::string badge, std::string word) {
  art::Face f;
  f.colour = colour;
  f.text = std::move(text);
  f.badge = std::move(badge);
  f.word = std::move(word);
  return f;
}

art::Face drawn(uint32_t colour, art::Drawing drawing, std::string word) {
  art::Face f;
  f.colour = colour;
  f.drawing = std::move(drawing);
  f.word = std::move(word);
  return f;
}

// Three shapes side by side: the shapes lesson's picture.
art::Face shapesTrio(uint32_t colour) {
  return drawn(
      colour,
      [](engine::Graphics& g, double s) {
        // The offsets are fractions of s, so the trio scales with its tile. The fills reach from
        // -0.44 to 0.42 of s, which leaves a margin for the outlines.
        g.lineStyle(s * 0.03, art::darker(0xE53935, 0.35));
        g.beginFill(0xE53935);
        g.drawCircle(-s * 0.24, -s * 0.2, s * 0.2);
        g.lineStyle(s * 0.03, art::darker(0x1E88E5, 0.35));
        g.beginFill(0x1E88E5);
        g.drawRoundRect(s * 0.06, -s * 0.38, s * 0.36, s * 0.36, s * 0.04);
        g.lineStyle(s * 0.03, art::darker(0xFDD835, 0.35));
        g.beginFill(0xFDD835);
        g.drawPolygon({{0, s * 0.04}, {s * 0.24, s * 0.42}, {-s * 0.24, s * 0.42}});
        g.endFill();
      },
      "shapes");
}

// Three dots to count: the counting quiz.
void countingDots(engine::Graphics& g, double s) {
  g.beginFill(art::kInk);
  // The dots stand at -0.28, 0 and 0.28 of s, the middle one raised and the outer two lowered by
  // 0.1, so they form a shallow arch.
  for (int k = 0; k < 3; ++k) g.drawCircle((k - 1) * s * 0.28, (k == 1 ? -1 : 1) * s * 0.1, s * 0.11);
  g.endFill();
}

// A red disc beside a blue square: the colours and shapes quiz.
void colourAndShape(engine::Graphics& g, double s) {
  g.lineStyle(s * 0.03, art::darker(0xE53935, 0.35));
  g.beginFill(0xE53935);
  g.drawCircle(-s * 0.2, 0, s * 0.18);
  g.lineStyle(s * 0.03, art::darker(0x1E88E5, 0.35));
  g.beginFill(0x1E88E5);
  g.drawRoundRect(s * 0.04, -s * 0.17, s * 0.34, s * 0.34, s * 0.04);
  g.endFill();
}

// What each scene's entry button shows, and the picture its screens are known by.
const std::vector<Destination>& destinations() {
  // Made on first use. Rows are found by scene and not by position, so their order is free, but a
  // scene used as a menu tile or corner button needs one.
  static const std::vector<Destination> table = [] {
    using art::tileColour;
    std::vector<Destination> d = {
        {SceneId::Letters, lettering(tileColour(0), "abc", "", "letters")},
        {SceneId::Numbers, lettering(tileColour(1), "123", "", "numbers")},
        {SceneId::TraceLetters, lettering(tileColour(6), "abc", "crayon", "write")},
        {SceneId::TraceNumbers, lettering(tileColour(7), "123", "crayon", "write")},
        {SceneId::Colours, tile(tileColour(4), "rainbow", "colours")},
        {SceneId::Shapes, shapesTrio(tileColour(2))},
        {SceneId::Paint, tile(tileColour(7), "artist-palette", "paint")},
        {SceneId::Games, tile(tileColour(3), "video-game", "games")},
        {SceneId::Dots, tile(tileColour(5), "glowing-star", "dots")},
        {SceneId::Memory, tile(tileColour(1), "pair-of-cards", "pairs")},
        {SceneId::PuzzleAnimals, tile(tileColour(1), "lion", "")},
        {SceneId::PuzzleFruit, tile(tileColour(0), "red-apple", "")},
        {SceneId::PuzzlePets, tile(tileColour(3), "dog-face", "")},
        {SceneId::PuzzleSea, tile(tileColour(4), "tropical-fish", "")},
        {SceneId::PuzzleSweets, tile(tileColour(7), "cupcake", "")},
        {SceneId::PuzzleSky, tile(tileColour(5), "sun", "")},
        {SceneId::Puzzles, tile(tileColour(6), "puzzle-piece", "puzzles")},
        {SceneId::Quizzes, tile(tileColour(2), "red-question-mark", "quiz")},
        {SceneId::QuizLetters, lettering(tileColour(0), "Bb", "red-question-mark", "letters")},
        {SceneId::QuizPictures, tile(tileColour(1), "soccer-ball", "b is for...")},
        {SceneId::QuizNumbers, lettering(tileColour(3), "7", "red-question-mark", "numbers")},
        {SceneId::QuizCounting, drawn(tileColour(4), countingDots, "how many?")},
        {SceneId::QuizColours, drawn(tileColour(6), colourAndShape, "colours & shapes")},
    };
    // tile() takes no badge, so the book is finished by hand before it joins the table.
    art::Face book = tile(tileColour(4), "open-book", "stickers");
    book.badge = "glowing-star";
    d.push_back({SceneId::Stickers, book});
    art::Face home;
    home.round = true;
    home.colour = art::kPaper;
    home.picture = "house";
    d.push_back({SceneId::Home, home});
    return d;
  }();
  return table;
}

// The item screens of the choosers that lead to a picture: colouring pages and puzzles.
struct ItemChooser {
  SceneId scene;
  std::array<std::string_view, 8> pictures;
  // How many of the eight places are filled; the rest are empty and must not be read as pictures.
  int count;
};

// Position k is the item's number: it selects the frame the button leads to and the title shown
// there, so reordering names changes which picture stands for which screen.
constexpr ItemChooser kPictureChoosers[] = {
    {SceneId::Paint,
     {"butterfly", "tropical-fish", "house", "cat-face", "sun", "tulip", "elephant", "owl"},
     8},
    {SceneId::PuzzleAnimals, {"lion", "elephant", "zebra", "tiger-face"}, 4},
    {SceneId::PuzzleFruit, {"red-apple", "banana", "grapes", "strawberry"}, 4},
    {SceneId::PuzzlePets, {"dog-face", "cat-face", "rabbit-face", "fox"}, 4},
    {SceneId::PuzzleSea, {"tropical-fish", "spouting-whale", "jellyfish", "owl"}, 4},
    {SceneId::PuzzleSweets, {"cupcake", "cookie", "ice-cream", "strawberry"}, 4},
    {SceneId::PuzzleSky, {"sun", "cloud", "kite", "balloon"}, 4},
};

// Works on a copy, so the menu tile keeps its size and word. The small round button shows the
// picture, lettering or drawing without the word.
art::Face corner(const art::Face& of) {
  art::Face f = of;
  f.round = true;
  f.width = f.height = kCornerButton;
  f.word.clear();
  return f;
}

// The entry buttons of a menu, `size` units square, centred on the points.
void placeTiles(engine::TimelineBuilder& root, SceneId on, const std::vector<SceneId>& to,
                const std::vector<Point>& at, double size) {
  // Menu tiles stand on frame 2 of their scene alone, and they lead to frame 2 of theirs.
  int frame = app::at(root, on, 2);
  // Scenes and points are paired by index, so `at` needs at least as many points as `to` has
  // scenes. Each tile takes the next depth from kTileDepth up.
  for (size_t i = 0; i < to.size(); ++i) {
    art::Face face = entryFace(to[i]);
    face.width = face.height = size;
    placeJump(root, kTileDepth + int(i), frame, frame, to[i], 2, face, at[i]);
  }
}

art::Face toggleOnFace() {
  art::Face on;
  on.round = true;
  on.width = on.height = kCornerButton;
  on.colour = 0x81C784;
  on.picture = "speaker-high-volume";
  return on;
}

std::shared_ptr<const engine::Timeline> toggleLooks() {
  // One timeline serves every toggle. Both looks name their button `a`, because SoundToggle looks
  // for that name on whichever frame it shows.
  static const auto looks = [] {
    art::Face on = toggleOnFace();
    art::Face off = on;
    off.colour = 0xB0BEC5;
    off.picture = "muted-speaker";
    return engine::TimelineBuilder(2)
        .place(1, "a", 1, 1, art::button(on))
        .place(1, "a", 2, 2, art::button(off))
        .build();
  }();
  return looks;
}

// The first and home menus: every lesson, the colouring pages, the games, the quizzes and the
// sticker book, two rows of five clear of the exit button above and the sound toggle below.
const std::vector<SceneId> kHomeMenu = {SceneId::Letters, SceneId::Numbers, SceneId::TraceLetters, SceneId::TraceNumbers,
                                        SceneId::Colours, SceneId::Shapes,  SceneId::Paint,        SceneId::Games,
                                        SceneId::Quizzes, SceneId::Stickers};
// Paired by index with kHomeMenu: letters stand at (200, 250), games at (640, 470). Both the menus
// and the start-up's arrival read these two lists, so a change here moves both together.
const std::vector<Point> kHomeMenuAt = {{200, 250}, {420, 250}, {640, 250}, {860, 250}, {1080, 250},
                                        {200, 470}, {420, 470}, {640, 470}, {860, 470}, {1080, 470}};
// On a pitch of 220 this leaves gaps of 30. The rows span y = 155 to 565, just clear of the corner
// buttons, which end at 146 above and start at 574 below.
constexpr double kHomeTile = 190;

void placeMenus(engine::TimelineBuilder& root) {
  // Both menus get the same tiles, so the start-up's arrival matches the first menu and the home
  // menu alike.
  for (SceneId menu : {SceneId::FirstMenu, SceneId::Home})
    placeTiles(root, menu, kHomeMenu, kHomeMenuAt, kHomeTile);
  placeTiles(root, SceneId::Games, {SceneId::Dots, SceneId::Memory, SceneId::Puzzles},
             {{340, 360}, {640, 360}, {940, 360}}, 240);
  placeTiles(root, SceneId::Puzzles,
             {SceneId::PuzzleAnimals, SceneId::PuzzleFruit, SceneId::PuzzlePets, SceneId::PuzzleSea,
              SceneId::PuzzleSweets, SceneId::PuzzleSky},
             {{400, 230}, {640, 230}, {880, 230}, {400, 490}, {640, 490}, {880, 490}}, 200);
  placeTiles(root, SceneId::Quizzes,
             {SceneId::QuizLetters, SceneId::QuizPictures, SceneId::QuizNumbers, SceneId::QuizCounting,
              SceneId::QuizColours},
             {{200, 360}, {420, 360}, {640, 360}, {860, 360}, {1080, 360}}, 200);

  // The sound toggle, on every screen where the menu tune plays.
  for (const auto& s : app::scenes()) {
    if (!app::playsMenuTune(s.pattern)) continue;
    int frame = app::at(root, s.id, 2);
    // The same depth, spot and face as the toggle in placeMenuArrival, so the picture there gives
    // way to this one without a visible change.
    root.place(kCornerDepth + 3, "", frame, frame,
               [] { return std::make_shared<SoundToggle>(toggleLooks()); },
               {kToggleCorner.x, kToggleCorner.y});
  }
}

// The corner buttons of the scene table: home, up to the menu a scene belongs to, and back to a
// chooser (or a lesson's intro, which leads on to its chooser) from its item screens.
void placeWaysOut(engine::TimelineBuilder& root) {
  const art::Face home = corner(entryFace(SceneId::Home));
  for (const auto& s : app::scenes()) {
    // The ways out start at frame 2 and, unless narrowed below, last to the end of the scene.
    int first = app::at(root, s.id, 2), last = app::at(root, s.id, s.length);
    if (s.homeCorner) placeJump(root, kCornerDepth, first, last, SceneId::Home, 2, home, kHomeCorner);
    if (s.upCorner != app::UpCorner::None) {
      bool top = s.upCorner != app::UpCorner::BottomOnEvery;
      // TopOnChooser keeps the up button on frame 2 only, by ending its range where it starts. The
      // other kinds keep it to the scene's last frame.
      int upLast = s.upCorner == app::UpCorner::TopOnChooser ? first : last;
      // Home, up, back and the toggle take the corner depths + 0 to + 3, so they can stand on one
      // frame without claiming the same depth.
      placeJump(root, kCornerDepth + 1, first, upLast, s.up, 2, corner(entryFace(s.up)),
                top ? kUpCorner : kBackCorner);
    }
    // Zero means the scene has no back button. Otherwise the button stands from that frame on and
    // leads to frame 2 of the same scene, wearing that scene's own face.
    if (s.backToChooserFrom > 0) {
      placeJump(root, kCornerDepth + 2, app::at(root, s.id, s.backToChooserFrom), last, s.id, 2,
                corner(entryFace(s.id)), kBackCorner);
    }
  }
}

std::shared_ptr<engine::DisplayObject> titleCard(std::string_view picture, double size) {
  auto card = std::make_shared<engine::Container>("TitleCard");
  auto& g = card->graphics();
  // The card leaves 40 units around the picture: a size of 300 gives a card 380 wide.
  double half = size / 2 + 40;
  g.beginFill(art::darker(art::kPaper, 0.12));
  g.drawRoundRect(-half, -half + 10, half * 2, half * 2, 60);
  g.beginFill(art::kPaper);
  g.drawRoundRect(-half, -half, half * 2, half * 2, 60);
  g.endFill();
  card->addChild(art::picture(picture, size, 0, 0));
  // The card is only a picture, so taps pass through it to what lies beneath.
  card->setPointerTransparent(true);
  return card;
}

// The colouring pages' and puzzles' choosers, and the title of each item screen.
void placePictureChoosers(engine::TimelineBuilder& root) {
  for (const auto& chooser : kPictureChoosers) {
    int frame = app::at(root, chooser.scene, app::chooserFrame(chooser.scene));
    std::vector<Point> at;
    // Eight items make two rows of four, at x = 310 to 970; any other count gets a single row of
    // four points, at x = 265 to 1015. A count between 5 and 7 would therefore need a layout of
    // its own before `at[k]` may be read.
    if (chooser.count == 8) {
      for (int row = 0; row < 2; ++row) {
        for (int col = 0; col < 4; ++col) at.push_back({310.0 + col * 220, 250.0 + row * 240});
      }
    } else {
      for (int col = 0; col < 4; ++col) at.push_back({265.0 + col * 250, 400});
    }
    for (int k = 0; k < chooser.count; ++k) {
      art::Face face;
      face.width = face.height = chooser.count == 8 ? 200 : 220;
      face.colour = art::tileColour(k + 3);
      face.picture = std::string(chooser.pictures[k]);
      const int itemFrame = app::itemFrame(chooser.scene, k);
      // Placed before the check below, so the chooser has a button for the item even when another
      // room lays out its screen.
      placeJump(root, kTileDepth + k, frame, frame, chooser.scene, itemFrame, face, at[k]);
      // An item screen that no game has taken yet shows its picture.
      if (!app::laidOutBy(app::scene(chooser.scene), app::RoomId::Navigation, itemFrame)) continue;
      // The factory captures its own string, which titleCard reads whenever the screen is made.
      std::string picture(chooser.pictures[k]);
      int item = app::at(root, chooser.scene, itemFrame);
      root.place(kScreenDepth, "", item, item, [picture] { return titleCard(picture, 300); }, {640, 340});
    }
  }
}

void placeBackdrops(engine::TimelineBuilder& root) {
  for (const auto& s : app::scenes()) {
    if (!s.backdrop.shown()) continue;
    // The range starts at frame 2, so a backdrop does not cover a scene's first frame. It has the
    // lowest of navigation's depths and lies behind the rest.
    root.place(kBackdropDepth, "", app::at(root, s.id, 2), app::at(root, s.id, s.length),
               art::backdrop(s.backdrop.sky, s.backdrop.hills));
  }
}

// The start-up ends on the first menu as it will stand: its tiles and sound toggle come in as
// pictures over the last frames, so that the hand-over to the menu shows no jump. They rise in
// one after another, a frame apart, so that each tile's art is drawn for the first time on a
// frame of its own rather than all of it on one frame.
void placeMenuArrival(engine::TimelineBuilder& root) {
  constexpr int kFrom = 64, kFrames = 7;
  // Before its delay a piece is invisible and 40 units low, then it rises and fades in over 7
  // frames, fast at first and slower towards the end. For a delay of 2, n = 5 gives t = 3/7 and
  // ease of about 0.67, so it stands about 13 units below its place.
  auto arriving = [](Point at, int delay) {
    return [at, delay](int n) {
      double t = std::clamp((n - delay) / double(kFrames), 0.0, 1.0);
      // Squaring the rest of the way makes the movement slow down as it arrives; at t = 1 the ease
      // is exactly 1, so the piece ends on its point.
      double ease = 1 - (1 - t) * (1 - t);
      return engine::Transform{at.x, at.y + 40 * (1 - ease), 1, 1, 0, ease};
    };
  };
  // Wraps a factory so that what it makes ignores the pointer: these are pictures of buttons and
  // have no jump behind them.
  auto still = [](engine::Factory face) {
    return [face] {
      auto made = face();
      made->setPointerTransparent(true);
      return made;
    };
  };
  int first = app::at(root, SceneId::StartUp, kFrom);
  int last = app::at(root, SceneId::StartUp, app::scene(SceneId::StartUp).length);
  for (size_t i = 0; i < kHomeMenu.size(); ++i) {
    art::Face face = entryFace(kHomeMenu[i]);
    face.width = face.height = kHomeTile;
    // Depth, size, point and face are the same as placeTiles uses for the first menu; if one of
    // them differed, the tile would jump at the hand-over.
    engine::Placement tile{kTileDepth + int(i), "", first, last, still(art::button(face)), {}, {}};
    tile.motion = arriving(kHomeMenuAt[i], int(i));
    root.place(tile);
  }
  engine::Placement toggle{kCornerDepth + 3, "", first, last, still(art::button(toggleOnFace())), {}, {}};
  // The toggle waits as many frames as there are tiles, so it comes last. With ten tiles it
  // settles at n = 17, frame 81 of the start-up, which must last at least that long for the
  // hand-over to match.
  toggle.motion = arriving(kToggleCorner, int(kHomeMenu.size()));
  root.place(toggle);
}

// The big friendly button over the start-up animation: it skips to the first menu, and makes
// way for the menu as it arrives.
void placeGo(engine::TimelineBuilder& root) {
  art::Face go;
  go.round = true;
  go.width = go.height = 170;
  go.colour = 0x66BB6A;
  go.drawing = [](engine::Graphics& g, double s) {
    g.beginFill(art::kPaper);
    g.drawPolygon({{-s * 0.28, -s * 0.38}, {s * 0.42, 0}, {-s * 0.28, s * 0.38}});
    g.endFill();
  };
  // The row lives in the static jump table, so the factory below may hold it by reference.
  const auto& target = buttonTo(SceneId::FirstMenu, 2);
  auto look = buttonLook(art::button(go));
  engine::Placement placement{kStartDepth,
                              "",
                              app::at(root, SceneId::StartUp, app::kStartUpWayIn),
                              app::at(root, SceneId::StartUp, app::scene(SceneId::StartUp).length),
                              [&target, look] { return std::make_shared<JumpButton>(target, look); },
                              {},
                              {}};
  placement.motion = [](int n) {
    // Starts at 0.3 of its size and is full at n = 6.
    double grow = std::min(1.0, 0.3 + n / 8.0);
    // A heartbeat of 5 percent either way, repeating every 12 frames.
    double beat = 1 + 0.05 * std::sin(n * std::numbers::pi / 6);
    // Fully visible up to n = 20, half at 23 and gone from 26 on, to clear the view for the
    // arriving menu.
    double fade = std::clamp((26 - n) / 6.0, 0.0, 1.0);
    return engine::Transform{640, 610, grow * beat, grow * beat, 0, fade};
  };
  root.place(placement);
}

}  // namespace

// `first` and `last` are absolute root frames, while `frame` counts within the target scene;
// mixing them up makes buttonTo throw or sends the child to the wrong screen.
void placeJump(engine::TimelineBuilder& root, int depth, int first, int last, SceneId scene, int frame,
               art::Face face, Point at) {
  const JumpTarget& target = buttonTo(scene, frame);
  // Made once here and shared by each JumpButton the factory creates, so the timeline is not
  // rebuilt whenever the button comes back on stage.
  auto look = buttonLook(art::button(std::move(face)));
  root.place(depth, "", first, last, [&target, look] { return std::make_shared<JumpButton>(target, look); },
             {at.x, at.y});
}

// Returns a copy, so callers can set the size or change the shape without touching the table.
art::Face entryFace(SceneId scene) {
  for (const auto& d : destinations()) {
    if (d.scene == scene) return d.face;
  }
  throw std::invalid_argument("no entry face for " + std::string(app::nameOf(scene)));
}

std::string_view itemPicture(SceneId chooser, int k) {
  for (const auto& c : kPictureChoosers) {
    // k is checked against `count` and not the array's size, so the unfilled places of a
    // four-picture chooser are not returned.
    if (c.scene == chooser && k >= 0 && k < c.count) return c.pictures[k];
  }
  return "";
}

// Each root gets its own NavigationRoom, so a jump on one root does not hold up the buttons of
// another.
app::RoomKind navigationRoom() {
  return {app::RoomId::Navigation,
          {app::kBackdropBand, app::kScreenBand},
          [](engine::TimelineBuilder& root) {
            placeBackdrops(root);
            placeGo(root);
            placeMenus(root);
            placeMenuArrival(root);
            placeWaysOut(root);
            placePictureChoosers(root);
            placeConnectDots(root);
          },
          [](app::Root&) { return std::make_unique<NavigationRoom>(); }};
}

}  // namespace navigation
