#include "app/room.h"
#include "engine/log.h"
#include "games/paint/paint_page.h"
#include "games/paint/paint_room.h"
#include "navigation/navigation.h"

namespace games {

namespace {

// The colouring picture of a chooser's item. The pictures are drawn up on the first entry to a
// page, not at launch, where their outlines would cost time before the first frame.
const paint::PaintPicture& pictureOf(std::string_view item) {
  for (const auto& p : paint::paintPictures()) {
    if (p.item == item) return p;
  }
  throw std::logic_error("no colouring page of " + std::string(item));
}

// Each item screen shows the page whose picture is the chooser's picture of that item.
void placePages(engine::TimelineBuilder& root) {
  for (const auto& [scene, span] : app::framesOf(app::RoomId::Paint)) {
    for (int frame = span.first; frame <= span.last; ++frame) {
      const std::string_view item = navigation::itemPicture(scene->id, app::itemOn(scene->id, frame));
      const int at = app::at(root, scene->id, frame);
      kPaintPage.place(root, at, at, [item] { return std::make_shared<paint::PaintPage>(pictureOf(item)); });
    }
  }
}

}  // namespace

app::RoomKind paintRoom() {
  return {app::RoomId::Paint, {app::kGameBand}, placePages, [](app::Root&) { return std::unique_ptr<app::Room>(); }};
}

}  // namespace games
