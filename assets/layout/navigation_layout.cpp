/*
 * Builds the app's navigation on the root timeline: menu tiles, corner buttons, backdrops, title
 * cards and the pictures that lead from the start-up into the first menu. placeNavigation runs the
 * steps, and each turns a scene name and a frame within it into a root frame with root.at, then
 * places something there at a depth. Looks come from one table: entryFace copies a scene's face,
 * the caller sizes it or has corner make it round, and placeJump ties it to its target. A scene
 * name that the table or the catalogue lacks throws std::invalid_argument while the timeline is
 * being built.
 */
#include <algorithm>
#include <array>
#include <numbers>
#include <string>
#include <vector>

#include "assets/layout/layout.h"
#include "assets/layout/navigation_parts.h"
#include "lessons/jump_buttons.h"
#include "lessons/lesson_content.h"
#include "shell/scene_catalogue.h"
#include "shell/shell_art.h"

namespace layout {

namespace navigation {

namespace {

using engine::Point;

// The name is a view, so it must refer to text that outlives the table; the rows use string
// literals.
struct Destination {
  std::string_view scene;
  art::Face face;
};

// Like the two helpers below, leaves width and height unset: the same face serves as a large tile
// and as a small corner button, so whoever places it gives the size.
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
  // Each measure is a multiple of s, so the picture scales with its button. The circle spans -0.44
  // s to -0.04 s across and the square 0.06 s to 0.42 s, which keeps them apart, and the triangle
  // starts below both at 0.04 s.
  return drawn(
      colour,
      [](engine::Graphics& g, double s) {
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

// What each scene's entry button shows, and the picture its screens are known by.
const std::vector<Destination>& destinations() {
  // Built on the first call and then kept, so the returned reference stays valid. Scenes 1 and 2
  // have no row, so entryFace throws for them.
  static const std::vector<Destination> table = [] {
    using art::tileColour;
    std::vector<Destination> d = {
        {"Scene 4", lettering(tileColour(0), "abc", "", "letters")},
        {"Scene 5", lettering(tileColour(1), "123", "", "numbers")},
        {"Scene 6", lettering(tileColour(6), "abc", "crayon", "write")},
        {"Scene 7", lettering(tileColour(7), "123", "crayon", "write")},
        {"Scene 8", tile(tileColour(4), "rainbow", "colours")},
        {"Scene 9", shapesTrio(tileColour(2))},
        {"Scene 10", tile(tileColour(7), "artist-palette", "paint")},
        {"Scene 11", tile(tileColour(3), "video-game", "games")},
        {"Scene 12", tile(tileColour(5), "glowing-star", "dots")},
        {"Scene 13", tile(tileColour(1), "game-die", "pairs")},
        {"Scene 14", tile(tileColour(1), "lion", "")},
        {"Scene 15", tile(tileColour(0), "red-apple", "")},
        {"Scene 16", tile(tileColour(3), "dog-face", "")},
        {"Scene 17", tile(tileColour(4), "tropical-fish", "")},
        {"Scene 18", tile(tileColour(7), "cupcake", "")},
        {"Scene 19", tile(tileColour(5), "sun", "")},
        {"Scene 20", tile(tileColour(6), "puzzle-piece", "puzzles")},
        {"Scene 21", tile(tileColour(2), "red-question-mark", "quiz")},
        {"Scene 22", lettering(tileColour(0), "1", "owl", "")},
        {"Scene 23", lettering(tileColour(1), "2", "monkey-face", "")},
        {"Scene 24", lettering(tileColour(3), "3", "panda", "")},
        {"Scene 25", lettering(tileColour(4), "4", "frog", "")},
        {"Scene 26", lettering(tileColour(6), "5", "duck", "")},
    };
    art::Face home;
    home.round = true;
    home.colour = art::kPaper;
    home.picture = "house";
    d.push_back({"Scene 3", home});
    return d;
  }();
  return table;
}

// The item screens of the choosers that lead to a picture: colouring pages and puzzles.
struct ItemChooser {
  // The first `count` entries of `pictures` are used. The count has to be 8 or at most 4, because
  // placePictureChoosers works out eight positions for 8 and four for any other value.
  std::string_view scene;
  std::array<std::string_view, 8> pictures;
  int count;
};

// A picture's place in its row fixes its frame: index k belongs to frame k + 3, so "cupcake" is
// frame 3 of "Scene 18" and "strawberry" frame 6. Reordering a row moves the button's target and
// the title card together.
constexpr ItemChooser kPictureChoosers[] = {
    {"Scene 10", {"butterfly", "tropical-fish", "house", "cat-face", "sun", "tulip", "elephant", "owl"}, 8},
    {"Scene 14", {"lion", "elephant", "zebra", "tiger-face"}, 4},
    {"Scene 15", {"red-apple", "banana", "grapes", "strawberry"}, 4},
    {"Scene 16", {"dog-face", "cat-face", "rabbit-face", "fox"}, 4},
    {"Scene 17", {"tropical-fish", "spouting-whale", "jellyfish", "owl"}, 4},
    {"Scene 18", {"cupcake", "cookie", "ice-cream", "strawberry"}, 4},
    {"Scene 19", {"sun", "cloud", "kite", "balloon"}, 4},
};

// Keeps the colour, picture, text, badge and drawing, so a corner button is recognisable as the
// tile that leads to the same place; only the word goes.
art::Face corner(const art::Face& of) {
  art::Face f = of;
  f.round = true;
  f.width = f.height = kCornerButton;
  f.word.clear();
  return f;
}

// The length doubles as the number of the scene's last frame, which is how callers use it:
// root.at(scene, lengthOf(scene)).
int lengthOf(std::string_view scene) {
  for (const auto& s : shell::kScenes) {
    if (s.name == scene) return s.length;
  }
  throw std::invalid_argument("no scene " + std::string(scene));
}

// The entry buttons of a menu, `size` units square, centred on the points.
void placeTiles(engine::TimelineBuilder& root, std::string_view on, const std::vector<std::string_view>& to,
                const std::vector<Point>& at, double size) {
  // A menu stands on frame 2 of its scene, and its tiles lead to frame 2 of theirs. `at` is
  // indexed without a check, so it needs a point for each entry of `to`.
  int frame = root.at(on, 2);
  for (size_t i = 0; i < to.size(); ++i) {
    art::Face face = entryFace(to[i]);
    face.width = face.height = size;
    placeJump(root, kTileDepth + int(i), frame, frame, to[i], 2, face, at[i]);
  }
}

// Shared by the real toggle and by its picture in placeMenuArrival, so the two look the same at
// the hand-over.
art::Face toggleOnFace() {
  art::Face on;
  on.round = true;
  on.width = on.height = kCornerButton;
  on.colour = 0x81C784;
  on.picture = "speaker-high-volume";
  return on;
}

// Frame 1 holds the sounding look and frame 2 the muted one. The timeline is built once and shared
// by the toggles of all the menus.
std::shared_ptr<const engine::Timeline> toggleLooks() {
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

// The first and home menus: every lesson, the colouring pages, the games and the quizzes.
const std::vector<std::string_view> kHomeMenu = {"Scene 4", "Scene 5",  "Scene 6",  "Scene 7", "Scene 8",
                                                 "Scene 9", "Scene 10", "Scene 11", "Scene 21"};
// Matched to kHomeMenu by index. Tiles of 200 at steps of 220 leave gaps of 20, and the lower row
// of four starts half a step further in, at 310 instead of 200.
const std::vector<Point> kHomeMenuAt = {{200, 260}, {420, 260}, {640, 260}, {860, 260}, {1080, 260},
                                        {310, 500}, {530, 500}, {750, 500}, {970, 500}};
// Used for the menu tiles and for their arriving pictures, which have to agree in size.
constexpr double kHomeTile = 200;

void placeMenus(engine::TimelineBuilder& root) {
  for (std::string_view menu : {"Scene 2", "Scene 3"})
    placeTiles(root, menu, kHomeMenu, kHomeMenuAt, kHomeTile);
  // The first and home menus are not in this list because placeShell gives them their backdrop,
  // from frame 1.
  for (std::string_view menu : {"Scene 11", "Scene 20", "Scene 21"}) {
    int frame = root.at(menu, 2);
    root.place(kBackdropDepth, "", frame, frame, engine::make<shell::MenuBackdrop>());
  }
  placeTiles(root, "Scene 11", {"Scene 12", "Scene 13", "Scene 20"}, {{340, 360}, {640, 360}, {940, 360}},
             240);
  placeTiles(root, "Scene 20", {"Scene 14", "Scene 15", "Scene 16", "Scene 17", "Scene 18", "Scene 19"},
             {{400, 230}, {640, 230}, {880, 230}, {400, 490}, {640, 490}, {880, 490}}, 200);
  placeTiles(root, "Scene 21", {"Scene 22", "Scene 23", "Scene 24", "Scene 25", "Scene 26"},
             {{200, 360}, {420, 360}, {640, 360}, {860, 360}, {1080, 360}}, 200);
  // Corner depths are shared out by role: +0 home, +1 up, +2 back, +3 sound toggle. This button
  // takes +2 so that it can stand beside the home button that placeWaysOut adds to the same frame.
  int puzzles = root.at("Scene 20", 2);
  placeJump(root, kCornerDepth + 2, puzzles, puzzles, "Scene 11", 2, corner(entryFace("Scene 11")),
            kBackCorner);

  // The same six scenes to which placeShell gives a MenuSound; keep the two lists in step.
  for (const char* menu : {"Scene 2", "Scene 3", "Scene 10", "Scene 11", "Scene 20", "Scene 21"}) {
    int frame = root.at(menu, 2);
    root.place(kCornerDepth + 3, "", frame, frame,
               [] { return std::make_shared<lessons::SoundToggle>(toggleLooks()); },
               {kToggleCorner.x, kToggleCorner.y});
  }
}

// Home on every screen but the first and home menus; up to the menu a chooser or game belongs
// to; back to its chooser from every item screen.
void placeWaysOut(engine::TimelineBuilder& root) {
  const art::Face home = corner(entryFace("Scene 3"));
  for (const auto& s : shell::kScenes) {
    // Skips the six characters of "Scene ", so "Scene 12" gives 12. Each name in the catalogue
    // must have this form, since std::stoi throws when no number follows.
    int number = std::stoi(std::string(s.name.substr(6)));
    if (number < 4) continue;
    placeJump(root, kCornerDepth, root.at(s.name, 2), root.at(s.name, s.length), "Scene 3", 2, home,
              kHomeCorner);
  }
  struct Up {
    std::string_view scene;
    std::string_view menu;
  };
  std::vector<Up> ups = {{"Scene 12", "Scene 11"}};
  for (const char* s : {"Scene 14", "Scene 15", "Scene 16", "Scene 17", "Scene 18", "Scene 19"})
    ups.push_back({s, "Scene 20"});
  for (const char* s : {"Scene 22", "Scene 23", "Scene 24", "Scene 25", "Scene 26"})
    ups.push_back({s, "Scene 21"});
  for (const auto& up : ups) {
    // Choosers show it on their own frame; a game or quiz on all of its frames.
    bool chooser = up.menu == "Scene 20" || up.scene == "Scene 12";
    // A chooser's up button ends at frame 2 because its later frames carry a back button instead.
    // "Scene 14" thus leads to "Scene 20" from frame 2, and to its own frame 2 from frame 3 on,
    // while "Scene 22" leads to "Scene 21" throughout.
    int last = chooser ? root.at(up.scene, 2) : root.at(up.scene, lengthOf(up.scene));
    placeJump(root, kCornerDepth + 1, root.at(up.scene, 2), last, up.menu, 2, corner(entryFace(up.menu)),
              kUpCorner);
  }
  // The card game keeps its top corners for cards: its way back to the games lies below.
  placeJump(root, kCornerDepth + 1, root.at("Scene 13", 2), root.at("Scene 13", lengthOf("Scene 13")),
            "Scene 11", 2, corner(entryFace("Scene 11")), kBackCorner);
  // Item screens go back to their chooser; lesson screens to their intro, which leads on to
  // the chooser.
  for (const char* s :
       {"Scene 10", "Scene 12", "Scene 14", "Scene 15", "Scene 16", "Scene 17", "Scene 18", "Scene 19"}) {
    // The target is frame 2 of the same scene. "Scene 10" is listed here but has no up button, as
    // its tile is on the home menu and the home button already leads there.
    placeJump(root, kCornerDepth + 2, root.at(s, 3), root.at(s, lengthOf(s)), s, 2, corner(entryFace(s)),
              kBackCorner);
  }
  // Starts at frame 4, so frames 2 and 3 of a lesson get no back button from this loop.
  for (const auto& lesson : lessons::kLessonScenes) {
    placeJump(root, kCornerDepth + 2, root.at(lesson.scene, 4), root.at(lesson.scene, lengthOf(lesson.scene)),
              lesson.scene, 2, corner(entryFace(lesson.scene)), kBackCorner);
  }
}

// The card reaches 40 beyond the picture on each side: a size of 300 gives a square of 380. The
// darker square is drawn first and 10 lower, so that its edge shows beneath as a shadow.
std::shared_ptr<engine::DisplayObject> titleCard(std::string_view picture, double size) {
  auto card = std::make_shared<engine::Container>("TitleCard");
  auto& g = card->graphics();
  double half = size / 2 + 40;
  g.beginFill(art::darker(art::kPaper, 0.12));
  g.drawRoundRect(-half, -half + 10, half * 2, half * 2, 60);
  g.beginFill(art::kPaper);
  g.drawRoundRect(-half, -half, half * 2, half * 2, 60);
  g.endFill();
  card->addChild(art::picture(picture, size, 0, 0));
  card->setPointerTransparent(true);
  return card;
}

// The colouring pages' and puzzles' choosers, and the title of each item screen.
void placePictureChoosers(engine::TimelineBuilder& root) {
  for (const auto& chooser : kPictureChoosers) {
    int frame = root.at(chooser.scene, 2);
    std::vector<Point> at;
    // Both layouts are centred on x = 640: two rows of four run from 310 to 970, a single row from
    // 265 to 1015. Points are added row by row, the order in which the pictures are numbered.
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
      // The jump stays inside the chooser's own scene: button 0 goes to frame 3, where the loop
      // also puts that picture's title card.
      placeJump(root, kTileDepth + k, frame, frame, chooser.scene, k + 3, face, at[k]);
      std::string picture(chooser.pictures[k]);
      int item = root.at(chooser.scene, k + 3);
      root.place(kScreenDepth, "", item, item, [picture] { return titleCard(picture, 300); }, {640, 340});
    }
  }
}

void placeQuizTitles(engine::TimelineBuilder& root) {
  for (const char* quiz : {"Scene 22", "Scene 23", "Scene 24", "Scene 25", "Scene 26"}) {
    // The badge on a quiz's entry button is also its title picture, so "Scene 22" opens with the
    // owl. Changing the badge in the table changes both.
    std::string picture = entryFace(quiz).badge;
    int frame = root.at(quiz, 2);
    root.place(kScreenDepth, "", frame, frame, [picture] { return titleCard(picture, 300); }, {640, 340});
  }
}

// `from` is counted within the scene, not on the root timeline.
struct Room {
  std::string_view scene;
  uint32_t sky;
  uint32_t hills;
  int from;  // first frame
};

// Scenes 11, 20 and 21 have no row because placeMenus already puts a MenuBackdrop at this depth on
// their menu frame.
constexpr Room kRooms[] = {
    {"Scene 4", 0xFFF3D6, 0xFFD59E, 2},  {"Scene 5", 0xE0F5E9, 0xA8DDB5, 2},
    {"Scene 6", 0xEDE4FF, 0xC9B6F2, 2},  {"Scene 7", 0xFFE6DC, 0xF7B9A3, 2},
    {"Scene 8", 0xF2F7FF, 0xBFD9F5, 2},  {"Scene 9", 0xE3F4FA, 0x9FD6E8, 2},
    {"Scene 10", 0xFFF0F5, 0xF4B6CC, 2}, {"Scene 12", 0xE8F1FF, 0xB5CCF2, 2},
    {"Scene 14", 0xFFF8E1, 0xFFD98A, 2}, {"Scene 15", 0xFFF8E1, 0xFFD98A, 2},
    {"Scene 16", 0xFFF8E1, 0xFFD98A, 2}, {"Scene 17", 0xFFF8E1, 0xFFD98A, 2},
    {"Scene 18", 0xFFF8E1, 0xFFD98A, 2}, {"Scene 19", 0xFFF8E1, 0xFFD98A, 2},
    {"Scene 22", 0xF1F8E9, 0xC5E1A5, 2}, {"Scene 23", 0xF1F8E9, 0xC5E1A5, 2},
    {"Scene 24", 0xF1F8E9, 0xC5E1A5, 2}, {"Scene 25", 0xF1F8E9, 0xC5E1A5, 2},
    {"Scene 26", 0xF1F8E9, 0xC5E1A5, 2},
};

void placeRooms(engine::TimelineBuilder& root) {
  for (const auto& room : kRooms) {
    root.place(kBackdropDepth, "", root.at(room.scene, room.from), root.at(room.scene, lengthOf(room.scene)),
               art::backdrop(room.sky, room.hills));
  }
}

// The start-up ends on the first menu as it will stand: its tiles and sound toggle come in as
// pictures over the last frames, so that the hand-over to the menu shows no jump.
void placeMenuArrival(engine::TimelineBuilder& root) {
  // The pictures have 18 frames, 64 to 81, and the movement takes 14, so they come to rest before
  // the menu replaces them.
  constexpr int kFrom = 64, kFrames = 14;
  auto arriving = [](Point at, int delay) {
    return [at, delay](int n) {
      // Eases out: fast at first, then settling. With no delay, n = 7 gives t = 0.5 and ease =
      // 0.75, so the picture is 10 below its place; from n = 14 the clamp holds it exactly there.
      double t = std::clamp((n - delay) / double(kFrames), 0.0, 1.0);
      double ease = 1 - (1 - t) * (1 - t);
      return engine::Transform{at.x, at.y + 40 * (1 - ease), 1, 1, 0, ease};
    };
  };
  // Wraps a factory so that what it makes is pointer-transparent: these are bare faces with no
  // jump behind them, and should not take a press.
  auto still = [](engine::Factory face) {
    return [face] {
      auto made = face();
      made->setPointerTransparent(true);
      return made;
    };
  };
  // Frame 81 is also where placeGo ends its button and placeShell its start-up art, so the three
  // have to change together.
  int first = root.at("Scene 1", kFrom), last = root.at("Scene 1", 81);
  for (size_t i = 0; i < kHomeMenu.size(); ++i) {
    art::Face face = entryFace(kHomeMenu[i]);
    face.width = face.height = kHomeTile;
    // Depth, position, size and face repeat what placeTiles gives the first menu; a difference in
    // any of them would show as a jump at the hand-over.
    engine::Placement tile{kTileDepth + int(i), "", first, last, still(art::button(face)), {}, {}};
    tile.motion = arriving(kHomeMenuAt[i], 0);
    root.place(tile);
  }
  engine::Placement toggle{kCornerDepth + 3, "", first, last, still(art::button(toggleOnFace())), {}, {}};
  toggle.motion = arriving(kToggleCorner, 0);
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
  const auto& target = lessons::buttonTo("Scene 2", 2);
  auto look = lessons::buttonLook(art::button(go));
  engine::Placement placement{kStartDepth,
                              "",
                              root.at("Scene 1", 42),
                              root.at("Scene 1", 81),
                              [&target, look] { return std::make_shared<lessons::JumpButton>(target, look); },
                              {},
                              {}};
  // Three effects combined. The size grows from 0.3 and is full from n = 6; a pulse of 5% either
  // way repeats every 12 steps, with its peak at n = 3; the fade holds at 1 up to n = 20, is 0.5
  // at n = 23 and reaches 0 at n = 26.
  placement.motion = [](int n) {
    double grow = std::min(1.0, 0.3 + n / 8.0);
    double beat = 1 + 0.05 * std::sin(n * std::numbers::pi / 6);
    double fade = std::clamp((26 - n) / 6.0, 0.0, 1.0);
    return engine::Transform{640, 610, grow * beat, grow * beat, 0, fade};
  };
  root.place(placement);
}

}  // namespace

// `first` and `last` are root frames, already converted by the caller, whereas `frame` is counted
// within `scene`. The face must have its size by now.
void placeJump(engine::TimelineBuilder& root, int depth, int first, int last, std::string_view scene,
               int frame, art::Face face, Point at) {
  // The factory keeps a reference to the object buttonTo returns, not a copy, so that object has
  // to outlive the timeline and its buttons. The look is captured by value.
  const lessons::JumpTarget& target = lessons::buttonTo(scene, frame);
  auto look = lessons::buttonLook(art::button(std::move(face)));
  root.place(depth, "", first, last,
             [&target, look] { return std::make_shared<lessons::JumpButton>(target, look); }, {at.x, at.y});
}

// Returns a copy, so callers can resize or reshape the face without touching the table.
art::Face entryFace(std::string_view scene) {
  for (const auto& d : destinations()) {
    if (d.scene == scene) return d.face;
  }
  throw std::invalid_argument("no entry face for " + std::string(scene));
}

}  // namespace navigation

// The helpers share scenes by dividing up depths and frames: backdrops at kBackdropDepth, title
// cards at kScreenDepth, tiles from kTileDepth up, ways out from kCornerDepth up. A new element
// needs a depth that is free on its frames.
void placeNavigation(engine::TimelineBuilder& root) {
  using namespace navigation;
  placeRooms(root);
  placeGo(root);
  placeMenus(root);
  placeMenuArrival(root);
  placeWaysOut(root);
  placePictureChoosers(root);
  placeQuizTitles(root);
  placeLessonScreens(root);
  placeConnectDots(root);
}

}  // namespace layout
