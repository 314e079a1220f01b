/*
 * Drives a scratch clip's reward through scripts on numbered frames: it waits, is started from
 * frame 3 by the delay clip or by a click, starts its cued children on the way, and returns to the
 * clickable frame 2.
 */
#include "games/scratch/reward_clip.h"

#include "app/room.h"
#include "engine/runtime.h"
#include "games/scratch/scratch_room.h"

namespace games {

namespace {

// The reward of the root's scratch clip, as a step finds it when it runs.
engine::MovieClip& rootReward(const engine::DisplayObject& from) {
  return kScratchClip.on(app::rootOf(from)).child<engine::MovieClip>("b");
}

std::shared_ptr<const engine::Timeline> emptyTimeline(int frames) {
  engine::TimelineBuilder builder(frames);
  return builder.build();
}

}  // namespace

RewardClip::RewardClip(const RewardMember& member, std::shared_ptr<const engine::Timeline> timeline)
    : MovieClip(std::string(member.className), std::move(timeline)), member_(member) {
  addFrameScript(1, [this] { stop(); });
  addFrameScript(2, [this] {
    stop();
    auto& target = child<engine::Container>("a");
    target.setButtonMode(true);
    target.addEventListener(engine::EventType::Click, "aa", this, [this](engine::Event& e) { clicked(e); });
  });
  // The handlers refer to the cues in place, so the member passed to the constructor must outlive
  // this clip.
  for (const RewardCue& cue : member_.cues) {
    addFrameScript(cue.frame,
                   [this, &cue] { rootReward(*this).child<engine::MovieClip>(cue.child).gotoAndPlay(2); });
  }
  addFrameScript(member_.lastFrame, [this] { gotoAndStop(2); });
}

void RewardClip::clicked(engine::Event&) {
  runtime().stopAllSounds();
  // Frame 2's script would stop the clip, so replay enters just after it.
  gotoAndPlay(3);
}

// One frame beyond the starting frame lets playback move on before it returns to the stop at frame
// 1.
RewardDelay::RewardDelay() : MovieClip("aaaaa_645", emptyTimeline(kStartsReward + 1)) {
  addFrameScript(1, [this] { stop(); });
  addFrameScript(kStartsReward, [this] { rootReward(*this).gotoAndPlay(3); });
}

RewardPart::RewardPart(std::string className, std::shared_ptr<const engine::Timeline> timeline)
    : MovieClip(std::move(className), std::move(timeline)) {
  addFrameScript(1, [this] { stop(); });
}

}  // namespace games
