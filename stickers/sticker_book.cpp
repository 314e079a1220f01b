#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/runtime.h"
#include "stickers/stickers_room.h"

namespace stickers {

namespace {

// The page card, below the tabs and above the bottom corners.
constexpr engine::Rect kCard = {40, 168, 1240, 568};
constexpr double kCardInset = 22;
constexpr uint32_t kCardColour = 0xFFFDF5;
constexpr uint32_t kOutlineColour = 0xD9C9A8;

// Columns and rows that fit `count` cells of one size, as large as the box holds them.
struct Grid {
  int columns = 1;
  int rows = 1;
  double cell = 0;
};

// Full rows are preferred while they cost little size: a page of ten lessons and ten write
// screens then shows each kind on a row of its own.
Grid fit(int count, double width, double height) {
  Grid best, bestFull;
  for (int columns = 1; columns <= std::max(count, 1); ++columns) {
    int rows = (count + columns - 1) / columns;
    double cell = std::min(width / columns, height / std::max(rows, 1));
    if (cell > best.cell) best = {columns, rows, cell};
    if (count % columns == 0 && cell > bestFull.cell) bestFull = {columns, rows, cell};
  }
  return bestFull.cell >= best.cell * 0.9 ? bestFull : best;
}

}  // namespace

StickerSpot::StickerSpot(const app::Sticker& sticker, bool earned, double size)
    : Container("StickerSpot"), sticker_(sticker), earned_(earned) {
  setName(std::string(app::activityName(sticker.activity)) + "_" + sticker.item);
  // Its disc, picture and badge are copied as one wherever the page is drawn.
  setDrawnWhole(true);
  if (!earned) {
    // An outline of the disc the sticker will fill, on the page's own colour.
    auto& g = graphics();
    g.lineStyle(4, kOutlineColour);
    g.beginFill(art::mix(kCardColour, kOutlineColour, 0.18));
    g.drawCircle(0, 0, size / 2 - 4);
    g.endFill();
    g.noStroke();
    // A letter or a number still to earn shows which it is, faintly.
    if (sticker.page == app::StickerPage::Letters || sticker.page == app::StickerPage::Numbers)
      addChild(art::text(sticker.item, size * 0.42, kOutlineColour, 0, 0));
    return;
  }
  // The listener's owner must already be held by the tree: the button is, this spot not yet.
  auto& face = addChild(art::button(stickerFace(sticker, size))());
  addEventListener(engine::EventType::Click, "sayWord", &face, [this](engine::Event&) {
    engine::Runtime& rt = runtime();
    rt.stopAllSounds();
    rt.playSound(sticker_.word);
  });
}

void StickerSpot::describeFields(nlohmann::json& out) const {
  out["activity"] = app::activityName(sticker_.activity);
  out["item"] = sticker_.item;
  out["word"] = sticker_.word;
  out["earned"] = earned_;
}

StickerPage::StickerPage() : Container("StickerPage") {
  auto& g = graphics();
  g.beginFill(art::darker(kCardColour, 0.14));
  g.drawRoundRect(kCard.left, kCard.top + 8, kCard.width(), kCard.height(), 36);
  g.beginFill(kCardColour);
  g.drawRoundRect(kCard.left, kCard.top, kCard.width(), kCard.height(), 36);
  g.endFill();
}

void StickerPage::show(app::StickerPage page, const app::Progress& progress) {
  page_ = page;
  std::vector<const app::Sticker*> onPage;
  std::vector<bool> earned;
  for (const auto& s : app::stickers()) {
    if (s.page != page) continue;
    onPage.push_back(&s);
    earned.push_back(progress.earned(s));
  }
  Kept& kept = kept_[size_t(page)];
  if (kept.spots.empty() || kept.earned != earned) {
    kept.earned = earned;
    kept.spots.clear();
    const int count = int(onPage.size());
    const double width = kCard.width() - 2 * kCardInset, height = kCard.height() - 2 * kCardInset;
    const Grid grid = fit(count, width, height);
    const double left = kCard.left + kCardInset + (width - grid.columns * grid.cell) / 2;
    const double top = kCard.top + kCardInset + (height - grid.rows * grid.cell) / 2;
    for (int i = 0; i < count; ++i) {
      auto spot = std::make_shared<StickerSpot>(*onPage[size_t(i)], earned[size_t(i)], grid.cell * 0.88);
      spot->setPosition(left + (i % grid.columns + 0.5) * grid.cell, top + (i / grid.columns + 0.5) * grid.cell);
      kept.spots.push_back(std::move(spot));
    }
  }
  while (numChildren() > 0) removeChild(childAt(numChildren() - 1));
  for (const auto& spot : kept.spots) addChild(spot);
  count_ = int(onPage.size());
  earned_ = int(std::count(earned.begin(), earned.end(), true));
}

void StickerPage::describeFields(nlohmann::json& out) const {
  out["stickers"] = count_;
  out["earned"] = earned_;
}

}  // namespace stickers
