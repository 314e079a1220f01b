/*
 * Lays out the rooms one after another on the root's builder, with a watcher that checks the depth
 * of each part placed. A refused part is reported by room and by scene address, so absolute frames
 * are mapped back through the scene table. At run time the same table leads from the screen shown
 * to its sticker.
 */
#include "app/room.h"

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "engine/log.h"

namespace app {

void Room::describeFields(nlohmann::json&) const {}

namespace {

// The rooms' names, in the order of RoomId.
constexpr std::string_view kRoomNames[] = {"shell", "navigation", "lessons", "memory",
                                           "puzzle", "scratch", "paint", "quiz", "stickers"};

// Where an absolute frame of the root is, as "Scene S frame F".
std::string addressOf(const engine::TimelineBuilder& root, int frame) {
  for (const auto& s : scenes()) {
    // With a scene of 373 frames starting at absolute frame 82, frame 90 gives 90 - 82 + 1, its
    // frame 9.
    const int first = at(root, s.id, 1);
    if (first <= frame && frame < first + s.length)
      return std::string(s.name) + " frame " + std::to_string(frame - first + 1);
  }
  return "frame " + std::to_string(frame);
}

}  // namespace

void layOutRooms(engine::TimelineBuilder& root, std::span<const RoomKind> kinds) {
  for (const auto& kind : kinds) {
    // Set before `layOut` so that it is there when the parts are placed. It refers to this `kind`,
    // so it must not be used after the loop.
    root.watch([&kind, &root](const engine::Placement& part) {
      for (const auto& band : kind.bands) {
        if (band.holds(part.depth)) return;
      }
      std::string bands;
      for (const auto& band : kind.bands)
        bands += (bands.empty() ? "" : ", ") + std::to_string(band.first) + "-" + std::to_string(band.last);
      const std::string name = part.name.empty() ? "an unnamed part" : "\"" + part.name + "\"";
      throw std::logic_error("the " + std::string(kRoomNames[size_t(kind.id)]) + " room places " + name + " on " +
                             addressOf(root, part.first) + " at depth " + std::to_string(part.depth) +
                             ", outside its bands " + (bands.empty() ? "(none)" : bands));
    });
    kind.layOut(root);
  }
  // Takes the last room's check off, so that later placements are not held to its bands.
  root.watch(nullptr);
}

void Root::finishedOnScreen(Activity activity) {
  for (const auto& s : scenes()) {
    if (s.name != currentScene().name) continue;
    if (const Sticker* sticker = stickerOn(activity, s.id, currentFrame())) finished(activity, sticker->item);
    return;
  }
}

Root& rootOf(const engine::DisplayObject& object) {
  auto* root = dynamic_cast<Root*>(object.root());
  // The cast gives nullptr both for no root and for a root of another type.
  if (!root) throw engine::StepFailure(object.className() + " stands under no root timeline");
  return *root;
}

int at(const engine::TimelineBuilder& root, SceneId scene, int frame) {
  return root.at(nameOf(scene), frame);
}

}  // namespace app
