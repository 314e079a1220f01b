#pragma once

#include <memory>

#include "engine/movie_clip.h"
#include "games/scratch/scratch_members.h"

namespace games {

// The reward `b` inside a scratch clip. Waiting at frame 1 (a click does nothing), unlocked at
// frame 2 (a click on its child `a` stops all sounds and plays frames 3 to L), and back to frame 2
// at its last frame L. A member with cues starts its own children on the way, each from its
// frame 2, found through the root's `ms` as the steps of a lesson clip are.
class RewardClip : public engine::MovieClip {
 public:
  RewardClip(const RewardMember& member, std::shared_ptr<const engine::Timeline> timeline);

  void clicked(engine::Event& event);

 private:
  const RewardMember& member_;
};

// The delay clip `aaaaa` inside a scratch clip: waits at frame 1; played from frame 2, at its
// frame 55 it starts the root's `ms` -> `b` from frame 3, then plays on and comes to rest at 1.
// Its class, as the driver shows it, is "aaaaa_645".
class RewardDelay : public engine::MovieClip {
 public:
  static constexpr int kStartsReward = 55;
  RewardDelay();
};

// The reward's own children that its cues start (`t1`, `t2`, `zz`): at rest on frame 1, their
// animation played once from frame 2.
class RewardPart : public engine::MovieClip {
 public:
  RewardPart(std::string className, std::shared_ptr<const engine::Timeline> timeline);
};

}  // namespace games
