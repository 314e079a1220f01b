#include "app/room.h"
#include "engine/log.h"
#include "games/paint/paint_page.h"
#include "games/paint/paint_room.h"
#include "navigation/navigation.h"

namespace games {

namespace {

constexpr int kPageDepth = 1000;

// Each item screen shows the page whose picture is the chooser's picture of that item.
void placePages(engine::TimelineBuilder& root) {
  const auto pictures = paint::paintPictures();
  for (const auto& [scene, span] : app::framesOf(app::RoomId::Paint)) {
    for (int frame = span.first; frame <= span.last; ++frame) {
      const std::string_view item = navigation::itemPicture(scene->id, frame - 3);
      const paint::PaintPicture* picture = nullptr;
      for (const auto& p : pictures) {
        if (p.item == item) picture = &p;
      }
      if (!picture) throw std::logic_error("no colouring page of " + std::string(item));
      const int at = app::at(root, scene->id, frame);
      root.place(kPageDepth, "paint", at, at, [picture] { return std::make_shared<paint::PaintPage>(*picture); });
    }
  }
}

}  // namespace

app::RoomKind paintRoom() {
  return {app::RoomId::Paint, placePages, [](app::Root&) { return std::unique_ptr<app::Room>(); }};
}

}  // namespace games
