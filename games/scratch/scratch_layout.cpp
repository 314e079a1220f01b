#include <map>

#include "app/room.h"
#include "games/scratch/scratch_art.h"
#include "games/scratch/scratch_members.h"
#include "games/scratch/scratch_reveal.h"
#include "games/scratch/scratch_room.h"

namespace games {

namespace {

// Member k's timeline, built on the first entry to its screen and kept: fitting its glyph to
// the card takes long enough to matter at launch, times every member.
std::shared_ptr<const engine::Timeline> timelineOf(size_t k) {
  static std::map<size_t, std::shared_ptr<const engine::Timeline>> built;
  auto& timeline = built[k];
  if (!timeline) timeline = scratch_art::scratchTimeline(kScratchMembers[k], int(k));
  return timeline;
}

void placeScratchScreens(engine::TimelineBuilder& root) {
  for (size_t k = 0; k < kScratchMembers.size(); ++k) {
    const auto [scene, frame] = screenOf(k);
    if (!app::laidOutBy(app::scene(scene), app::RoomId::Scratch, frame)) continue;
    const ScratchMember& member = kScratchMembers[k];
    const int at = app::at(root, scene, frame);
    kScratchClip.place(root, at, at,
                       [&member, k] { return std::make_shared<ScratchRevealClip>(member, timelineOf(k)); },
                       {scratch_art::kClipAt.x, scratch_art::kClipAt.y});
  }
}

}  // namespace

app::RoomKind scratchRoom() { return {app::RoomId::Scratch, {app::kGameBand}, placeScratchScreens, nullptr}; }

}  // namespace games
