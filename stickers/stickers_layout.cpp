#include <algorithm>
#include <cmath>
#include <numbers>

#include "navigation/navigation.h"
#include "stickers/stickers_room.h"

namespace stickers {

namespace {

using app::SceneId;

constexpr double kTabWide = 176, kTabHigh = 128, kTabsApart = 210, kTabsY = 92, kHalo = 12;

// What each page's tab shows: the home menu's tile of what the page holds.
art::Face tabFace(int page) {
  constexpr SceneId kLooks[] = {SceneId::Letters, SceneId::Numbers, SceneId::Shapes, SceneId::Games};
  art::Face face = navigation::entryFace(kLooks[page]);
  if (page == int(app::StickerPage::ColoursAndShapes)) face.word = "colours & shapes";
  face.width = kTabWide;
  face.height = kTabHigh;
  return face;
}

engine::Point tabAt(int page) { return {640 + (page - (app::kStickerPages - 1) / 2.0) * kTabsApart, kTabsY}; }

// A glow round the tab of the page shown.
std::shared_ptr<engine::DisplayObject> halo() {
  auto glow = std::make_shared<engine::Shape>();
  auto& g = glow->graphics();
  const double w = kTabWide + 2 * kHalo, h = kTabHigh + 2 * kHalo;
  g.beginFill(0xFFD54F);
  g.drawRoundRect(-w / 2, -h / 2, w, h + 8, std::min(w, h) * 0.24);
  g.endFill();
  return glow;
}

// The tabs stand over every page, so that turning one redraws the page and the glow alone.
void placePages(engine::TimelineBuilder& root) {
  const int first = app::at(root, SceneId::Stickers, app::itemFrame(SceneId::Stickers, 0));
  const int last = app::at(root, SceneId::Stickers, app::scene(SceneId::Stickers).length);
  kPage.place(root, first, last, engine::make<StickerPage>());
  for (int k = 0; k < app::kStickerPages; ++k) {
    const int frame = app::at(root, SceneId::Stickers, app::itemFrame(SceneId::Stickers, k));
    root.place(kTabDepth, "", frame, frame, halo, {tabAt(k).x, tabAt(k).y});
    navigation::placeJump(root, kTabDepth + 1 + k, first, last, SceneId::Stickers, app::itemFrame(SceneId::Stickers, k),
                          tabFace(k), tabAt(k));
  }
  kGrownUps.place(root, first, last, engine::make<GrownUpsCorner>());
}

// The flight: the book's icon pops in at the right, then the sticker pops up in the middle,
// rests a moment and flies in an arc into the icon, which gives a little hop as it lands. The
// two never move on the same frame, so that a frame redraws round one of them, not the box
// round both. Each moves on every frame of its motion: drawn from one raster of it while it
// moves, it would be drawn afresh at its new size on each frame it stood between two steps.
constexpr int kIconIn = 4, kPop = 6, kRest = 8, kFly = 14, kHop = 6;
constexpr int kLanded = kIconIn + kPop + kRest + kFly;
static_assert(kLanded + kHop == StickerFlight::kFrames);

engine::Transform stickerAt(int n) {
  const engine::Point from = StickerFlight::kFrom, to = StickerFlight::kBook;
  if (n < kPop) {
    double t = double(n + 1) / kPop;
    double grow = t < 0.7 ? t / 0.7 * 1.15 : 1.15 - (t - 0.7) / 0.3 * 0.15;
    return {from.x, from.y, grow, grow, 0, 1};
  }
  if (n < kPop + kRest) return {from.x, from.y, 1, 1, 0, 1};
  double t = double(n - kPop - kRest + 1) / kFly;
  double ease = t * t * (3 - 2 * t);
  double x = from.x + (to.x - from.x) * ease;
  double y = from.y + (to.y - from.y) * ease - std::sin(ease * std::numbers::pi) * 140;
  double scale = 1 - 0.7 * ease;
  return {x, y, scale, scale, 0, 1};
}

engine::Transform bookAt(int n) {
  double scale = 1;
  if (n < kIconIn) scale = 0.4 + 0.6 * (n + 1) / kIconIn;
  if (n >= kLanded) scale = 1 + 0.18 * std::sin((n - kLanded + 0.5) / kHop * std::numbers::pi);
  return {StickerFlight::kBook.x, StickerFlight::kBook.y, scale, scale, 0, 1};
}

std::shared_ptr<const engine::Timeline> flightOf(const app::Sticker& sticker) {
  engine::TimelineBuilder b(StickerFlight::kFrames);
  art::Face book;
  book.round = true;
  book.width = book.height = 110;
  book.colour = navigation::entryFace(SceneId::Stickers).colour;
  book.picture = "open-book";
  engine::Placement icon{1, "book", 1, StickerFlight::kFrames, art::button(book), {}, {}};
  icon.motion = bookAt;
  b.place(icon);
  engine::Placement flying{2, "sticker", kIconIn + 1, kLanded, art::button(stickerFace(sticker, 128)), {}, {}};
  flying.motion = stickerAt;
  b.place(flying);
  b.sound(kIconIn + 1, "stara1");
  return b.build();
}

}  // namespace

StickerFlight::StickerFlight(const app::Sticker& sticker) : MovieClip("StickerFlight", flightOf(sticker)) {
  setPointerTransparent(true);
  addFrameScript(kFrames, [this] {
    stop();
    if (parent()) parent()->removeChild(*this);
  });
}

app::RoomKind stickersRoom() {
  return {app::RoomId::Stickers,
          {app::kBookBand},
          placePages,
          [](app::Root& root) -> std::unique_ptr<app::Room> {
            for (int k = 0; k < app::kStickerPages; ++k) {
              root.addFrameSteps(SceneId::Stickers, app::itemFrame(SceneId::Stickers, k),
                                 [&root, k] { kPage.on(root).show(app::StickerPage(k), root.progress()); });
            }
            return nullptr;
          }};
}

}  // namespace stickers
