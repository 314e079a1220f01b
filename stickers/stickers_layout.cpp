#include <algorithm>
#include <cmath>
#include <numbers>

#include "navigation/navigation.h"
#include "stickers/stickers_room.h"

namespace stickers {

namespace {

using app::SceneId;

constexpr double kTabWide = 176, kTabHigh = 128, kShownTabGrows = 20, kTabsApart = 210, kTabsY = 92;

// What each page's tab shows: the home menu's tile of what the page holds.
art::Face tabFace(int page, bool shown) {
  constexpr SceneId kLooks[] = {SceneId::Letters, SceneId::Numbers, SceneId::Shapes, SceneId::Games};
  art::Face face = navigation::entryFace(kLooks[page]);
  if (page == int(app::StickerPage::ColoursAndShapes)) face.word = "colours & shapes";
  face.width = kTabWide + (shown ? kShownTabGrows : 0);
  face.height = kTabHigh + (shown ? kShownTabGrows : 0);
  return face;
}

void placePages(engine::TimelineBuilder& root) {
  for (int k = 0; k < app::kStickerPages; ++k) {
    const int frame = app::at(root, SceneId::Stickers, app::itemFrame(SceneId::Stickers, k));
    kPage.place(root, frame, frame, [k] { return std::make_shared<StickerPage>(app::StickerPage(k)); });
    for (int tab = 0; tab < app::kStickerPages; ++tab) {
      navigation::placeJump(root, kTabDepth + tab, frame, frame, SceneId::Stickers,
                            app::itemFrame(SceneId::Stickers, tab), tabFace(tab, tab == k),
                            {640 + (tab - (app::kStickerPages - 1) / 2.0) * kTabsApart, kTabsY});
    }
  }
  kGrownUps.place(root, app::at(root, SceneId::Stickers, app::itemFrame(SceneId::Stickers, 0)),
                  app::at(root, SceneId::Stickers, app::scene(SceneId::Stickers).length), engine::make<GrownUpsCorner>());
}

// The flight: the sticker pops up in the middle, rests a moment, then flies in an arc into the
// book's icon, which shows for the flight and gives a little hop as the sticker lands.
constexpr int kPop = 7, kRest = 9, kFly = 14;

engine::Transform stickerAt(int n) {
  if (n < kPop) {
    double t = double(n + 1) / kPop;
    double grow = t < 0.7 ? t / 0.7 * 1.15 : 1.15 - (t - 0.7) / 0.3 * 0.15;
    return {StickerFlight::kFrom.x, StickerFlight::kFrom.y, grow, grow, 0, 1};
  }
  if (n < kPop + kRest) return {StickerFlight::kFrom.x, StickerFlight::kFrom.y, 1, 1, 0, 1};
  double t = std::min(1.0, double(n - kPop - kRest + 1) / kFly);
  double ease = t * t * (3 - 2 * t);
  const engine::Point from = StickerFlight::kFrom, to = StickerFlight::kBook;
  double x = from.x + (to.x - from.x) * ease;
  double y = from.y + (to.y - from.y) * ease - std::sin(ease * std::numbers::pi) * 140;
  double scale = 1 - 0.7 * ease;
  return {x, y, scale, scale, 0, n >= kPop + kRest + kFly ? 0.0 : 1.0};
}

engine::Transform bookAt(int n) {
  const int landed = kPop + kRest + kFly;
  double alpha = std::clamp(std::min(double(n + 1) / 5, double(StickerFlight::kFrames - n) / 5), 0.0, 1.0);
  double hop = n >= landed && n < landed + 6 ? 1 + 0.18 * std::sin((n - landed) / 6.0 * std::numbers::pi) : 1;
  return {StickerFlight::kBook.x, StickerFlight::kBook.y, hop, hop, 0, alpha};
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
  engine::Placement flying{2, "sticker", 1, kPop + kRest + kFly, art::button(stickerFace(sticker, 150)), {}, {}};
  flying.motion = stickerAt;
  b.place(flying);
  b.sound(1, "stara1");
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
                                 [&root] { kPage.on(root).show(root.progress()); });
            }
            return nullptr;
          }};
}

}  // namespace stickers
