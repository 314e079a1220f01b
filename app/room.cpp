/*
 * Finds the Root above a display object and turns scene frames into absolute ones.
 */
#include "app/room.h"

#include <nlohmann/json.hpp>

#include "engine/log.h"

namespace app {

void Room::describeFields(nlohmann::json&) const {}

Root& rootOf(const engine::DisplayObject& object) {
  // The cast gives null both for no root and for a root of another type.
  auto* root = dynamic_cast<Root*>(object.root());
  if (!root) throw engine::StepFailure(object.className() + " stands under no root timeline");
  return *root;
}

int at(const engine::TimelineBuilder& root, SceneId scene, int frame) {
  return root.at(nameOf(scene), frame);
}

}  // namespace app
