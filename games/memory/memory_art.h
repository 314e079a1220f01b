#pragma once

#include <memory>

#include "engine/display_object.h"

// The memory game's drawings: the cards' back and faces, the table the cards lie on, and the
// end screen.
namespace games::art {

// The back shared by every card, MemoryCard::kSize square around the origin.
std::shared_ptr<engine::DisplayObject> cardBack();
// The white face of a card with the border colour of face 1 to 8.
std::shared_ptr<engine::DisplayObject> cardFace(int face);
// The picture of face 1 to 8, kFacePictureSize square from its origin, drawn on the card's face.
constexpr double kFacePictureSize = 150;
std::shared_ptr<engine::DisplayObject> facePicture(int face);

// Behind the cards of every level; the pointer passes through it.
std::shared_ptr<engine::DisplayObject> gameBackdrop();
// The end screen: a trophy among twinkling stars; the pointer passes through it.
std::shared_ptr<engine::DisplayObject> winScreen();

}  // namespace games::art
