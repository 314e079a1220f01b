#pragma once

#include <array>
#include <memory>
#include <vector>
#include <nlohmann/json_fwd.hpp>

#include "app/art.h"
#include "app/progress.h"
#include "app/room.h"
#include "engine/movie_clip.h"

// The sticker book: a screen for each of its pages, with a sticker for each thing the child has
// finished and an outline for each still to earn, and behind the grown-ups' gate the page that
// tells a grown-up what was met, practised and mastered.
namespace stickers {

namespace art = app::art;

inline constexpr int kPageDepth = app::kBookBand.first;     // the page and its stickers
inline constexpr int kTabDepth = app::kBookBand.first + 10;  // the glow of the page shown, then its tabs
inline constexpr int kGrownUpsDepth = app::kBookBand.first + 20;

// What a sticker shows once earned: the picture of the screen that earns it, as its lesson,
// chooser or menu shows it, on a disc `size` units across.
art::Face stickerFace(const app::Sticker& sticker, double size);

// One place on a page: the sticker, if it is earned (a tap on it says its word), or its outline.
class StickerSpot : public engine::Container {
 public:
  StickerSpot(const app::Sticker& sticker, bool earned, double size);
  const app::Sticker& sticker() const { return sticker_; }
  bool earned() const { return earned_; }
  void describeFields(nlohmann::json& out) const override;

 private:
  const app::Sticker& sticker_;
  bool earned_;
};

// The page of the book shown: every sticker of the page in the catalogue's order, laid out as
// large as the page holds them. It stands over all the pages and keeps each page's stickers
// while what the child has earned stays the same, so that turning back to a page shows the
// same stickers, drawn from the rasters they had.
class StickerPage : public engine::Container {
 public:
  StickerPage();
  // Shows the page, laid out afresh where what the child has earned on it changed.
  void show(app::StickerPage page, const app::Progress& progress);
  app::StickerPage page() const { return page_; }
  void describeFields(nlohmann::json& out) const override;

 private:
  struct Kept {
    std::vector<bool> earned;  // each sticker of the page, as when its spots were made
    std::vector<std::shared_ptr<StickerSpot>> spots;
  };
  app::StickerPage page_ = app::StickerPage::Letters;
  std::array<Kept, app::kStickerPages> kept_;
  int earned_ = 0;
  int count_ = 0;
};

inline constexpr app::RootPart<StickerPage> kPage{"stickerPage", kPageDepth};

// The corner of the book that a grown-up opens: a small button with a lock that asks for the
// gate, and once it is passed the grown-ups' page over the book.
class GrownUpsCorner : public engine::Container {
 public:
  GrownUpsCorner();
  void describeFields(nlohmann::json& out) const override;
};
inline constexpr app::RootPart<GrownUpsCorner> kGrownUps{"grownUps", kGrownUpsDepth};

// A small sticker-book icon and the new sticker flying into it from the middle of the stage,
// with its reward sound; it takes no press, and goes when it has landed. The icon stands in the
// top right corner, which only the menus use (for the exit button) and no sticker is earned on,
// so that it covers none of the buttons of the screen it flies over.
class StickerFlight : public engine::MovieClip {
 public:
  static constexpr int kFrames = 38;
  static constexpr engine::Point kFrom{640, 330};
  static constexpr engine::Point kBook{1190, 90};
  explicit StickerFlight(const app::Sticker& sticker);
};

app::RoomKind stickersRoom();

}  // namespace stickers
