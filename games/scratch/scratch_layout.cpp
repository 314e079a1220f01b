#include "app/room.h"
#include "games/scratch/scratch_art.h"
#include "games/scratch/scratch_members.h"
#include "games/scratch/scratch_reveal.h"
#include "games/scratch/scratch_room.h"

namespace games {

namespace {

constexpr int kScratchDepth = 1000;

void placeScratchScreens(engine::TimelineBuilder& root) {
  for (size_t k = 0; k < kScratchMembers.size(); ++k) {
    const auto [scene, frame] = screenOf(k);
    if (!app::laidOutBy(app::scene(scene), app::RoomId::Scratch, frame)) continue;
    const ScratchMember& member = kScratchMembers[k];
    const int at = app::at(root, scene, frame);
    root.place(kScratchDepth, "ms", at, at,
               [&member, timeline = scratch_art::scratchTimeline(member, int(k))] {
                 return std::make_shared<ScratchRevealClip>(member, timeline);
               },
               {scratch_art::kClipAt.x, scratch_art::kClipAt.y});
  }
}

}  // namespace

app::RoomKind scratchRoom() { return {app::RoomId::Scratch, placeScratchScreens, nullptr}; }

}  // namespace games
