/*
 * Builds the timeline all cards share, one frame for the back and one for each face, so that
 * showing a face is a jump to the label kept in hiddenValue.
 */
#include "games/memory/memory_card.h"

#include <nlohmann/json.hpp>

#include "games/memory/memory_art.h"
#include "games/memory/memory_levels.h"

namespace games {

namespace {

std::shared_ptr<const engine::Timeline> cardTimeline() {
  static const auto timeline = [] {
    engine::TimelineBuilder card(1 + kMemoryFaces);
    card.label(1, "back");
    card.place(1, "", 1, 1, art::cardBack);
    for (int face = 1; face <= kMemoryFaces; ++face) {
      int frame = 1 + face;
      card.label(frame, "card" + std::to_string(face));
      card.place(1, "", frame, frame, [face] { return art::cardFace(face); });
      // The picture is drawn from its top left, so -75 centres its 150 units on the card.
      constexpr double corner = -art::kFacePictureSize / 2;
      card.place(2, "", frame, frame, [face] { return art::facePicture(face); }, {corner, corner});
    }
    return card.build();
  }();
  return timeline;
}

}  // namespace

MemoryCard::MemoryCard(std::string_view cardClass) : MovieClip(std::string(cardClass), cardTimeline()) {
  // Without this stop a new card would play on through its faces.
  addFrameScript(1, [this] { stop(); });
}

void MemoryCard::describeFields(nlohmann::json& out) const { out["hiddenValue"] = hiddenValue; }

}  // namespace games
