/*
 * Builds timelines and plays them as clips. A clip's position is one absolute frame number,
 * counted from 1 through all scenes laid end to end. Jumps and ticks lead to enterFrame(), which
 * removes children whose span is over, places or moves the others, then starts sounds and runs the
 * frame's script. Scripts and nested clips may jump this clip again in the middle of that. build()
 * also works out where the next change lies, so that quietFrames() and passQuietFrames() can skip
 * frames that need no such work.
 */
#include "engine/movie_clip.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "engine/paint.h"
#include "engine/runtime.h"

namespace engine {

namespace {

void applyTransform(DisplayObject& child, const Transform& t) {
  child.setPosition(t.x, t.y);
  child.setScaleX(t.scaleX);
  child.setScaleY(t.scaleY);
  child.setRotation(t.rotation);
  child.setAlpha(t.alpha);
}

}  // namespace

TimelineBuilder::TimelineBuilder(int totalFrames) { timeline_.totalFrames = std::max(1, totalFrames); }

TimelineBuilder& TimelineBuilder::scene(std::string name, int length) {
  // Scenes follow one another: lengths 10 and 5 get offsets 0 and 10, so frame 1 of the second is
  // absolute frame 11. The total becomes 15, replacing the count given to the constructor.
  int offset = timeline_.scenes.empty() ? 0 : timeline_.scenes.back().offset + timeline_.scenes.back().length;
  timeline_.scenes.push_back({std::move(name), offset, length});
  timeline_.totalFrames = offset + length;
  return *this;
}

TimelineBuilder& TimelineBuilder::label(int frame, std::string label) {
  timeline_.labels[frame] = std::move(label);
  return *this;
}

TimelineBuilder& TimelineBuilder::place(Placement placement) {
  // Placements added before watch() was called are not checked.
  if (check_) check_(placement);
  // Keeps the placements sorted by depth, with equal depths in the order they were added. Clips
  // use the index in this list as the key of a placed child.
  auto at = std::upper_bound(timeline_.placements.begin(), timeline_.placements.end(), placement.depth,
                             [](int depth, const Placement& p) { return depth < p.depth; });
  timeline_.placements.insert(at, std::move(placement));
  return *this;
}

TimelineBuilder& TimelineBuilder::place(int depth, std::string name, int first, int last, Factory make,
                                        Transform t) {
  return place(Placement{depth, std::move(name), first, last, std::move(make), t, {}});
}

TimelineBuilder& TimelineBuilder::watch(std::function<void(const Placement&)> check) {
  check_ = std::move(check);
  return *this;
}

TimelineBuilder& TimelineBuilder::sound(int frame, std::string name, bool loop) {
  timeline_.sounds.push_back({frame, std::move(name), loop});
  return *this;
}

// Turns a scene's own frame number into the absolute one that place(), label() and sound() take.
// The frame is not checked against the scene's length.
int TimelineBuilder::at(std::string_view scene, int frame) const {
  for (const auto& s : timeline_.scenes) {
    if (s.name == scene) return s.offset + frame;
  }
  throw std::invalid_argument("no scene " + std::string(scene));
}

std::shared_ptr<const Timeline> TimelineBuilder::build() {
  if (timeline_.scenes.empty()) timeline_.scenes.push_back({"Scene 1", 0, timeline_.totalFrames});
  const int total = timeline_.totalFrames;
  // `changes` marks frames where a child comes or goes or a sound starts, `moves` those where a
  // motion sets a pose. The two spare entries let frames 1 to total be used as indices directly.
  std::vector<bool> changes(size_t(total) + 2, false), moves(size_t(total) + 2, false);
  for (const Placement& p : timeline_.placements) {
    if (p.first >= 1 && p.first <= total) changes[size_t(p.first)] = true;
    // A child leaves on the frame after its last, so last = 5 marks frame 6. One that stays to the
    // end marks nothing.
    if (p.last >= 0 && p.last < total) changes[size_t(p.last) + 1] = true;
    if (p.motion) {
      for (int f = std::max(p.first, 1); f <= std::min(p.last, total); ++f) moves[size_t(f)] = true;
    }
  }
  for (const FrameSound& sound : timeline_.sounds) {
    if (sound.frame >= 1 && sound.frame <= total) changes[size_t(sound.frame)] = true;
  }
  auto nextOf = [total](const auto& changed) {
    std::vector<int> next(size_t(total) + 1, total + 1);
    // Filled from the back, each entry gives the first changed frame after f, or total + 1 if
    // there is none. With 5 frames and a change at 3, entries 0 to 2 hold 3 and entries 3 to 5
    // hold 6.
    for (int f = total - 1; f >= 0; --f) next[size_t(f)] = changed(f + 1) ? f + 1 : next[size_t(f) + 1];
    return next;
  };
  timeline_.nextChange = nextOf([&](int f) { return changes[size_t(f)] || moves[size_t(f)]; });
  timeline_.nextChangeWhileHidden = nextOf([&](int f) { return bool(changes[size_t(f)]); });
  // A copy, so using the builder further leaves this timeline as it is.
  return std::make_shared<const Timeline>(timeline_);
}

MovieClip::MovieClip(std::string className, std::shared_ptr<const Timeline> timeline)
    : Container(std::move(className)), timeline_(std::move(timeline)) {}

const Scene& MovieClip::sceneOf(int absolute) const {
  for (const auto& s : timeline_->scenes) {
    if (absolute > s.offset && absolute <= s.offset + s.length) return s;
  }
  // Frames outside every scene count as the first one's. build() sees to it that there is at least
  // one scene.
  return timeline_->scenes.front();
}

const Scene& MovieClip::currentScene() const { return sceneOf(std::max(frame_, 1)); }
int MovieClip::currentFrame() const { return frame_ - currentScene().offset; }
int MovieClip::totalFrames() const { return currentScene().length; }

std::string MovieClip::currentFrameLabel() const {
  auto it = timeline_->labels.find(frame_);
  return it == timeline_->labels.end() ? std::string() : it->second;
}

int MovieClip::resolve(int frame, std::string_view scene) const {
  const Scene* target = &currentScene();
  if (!scene.empty()) {
    auto it = std::find_if(timeline_->scenes.begin(), timeline_->scenes.end(),
                           [&](const Scene& s) { return s.name == scene; });
    if (it == timeline_->scenes.end()) throw StepFailure("no scene '" + std::string(scene) + "' in " + className());
    target = &*it;
  }
  // Clamps within the scene: frame 99 of a 5-frame scene at offset 10 is absolute 15. The clamp
  // needs a length of at least 1.
  return target->offset + std::clamp(frame, 1, target->length);
}

void MovieClip::go(int absolute, bool play) {
  playing_ = play;
  // Jumping to the frame it is on changes just whether the clip plays; sounds and script do not
  // run again.
  if (absolute == frame_) return;
  if (waitsForVoice()) stage()->stageRuntime().stopSound(waitingVoice_);
  // Must be cleared before entering the frame, whose own sound may set a new voice to wait for.
  waitingVoice_ = kNoSound;
  enterFrame(absolute);
}

void MovieClip::gotoAndStop(int frame) { go(resolve(frame, {}), false); }
void MovieClip::gotoAndPlay(int frame) { go(resolve(frame, {}), true); }
void MovieClip::gotoAndStop(int frame, std::string_view scene) { go(resolve(frame, scene), false); }
void MovieClip::gotoAndPlay(int frame, std::string_view scene) { go(resolve(frame, scene), true); }

// Looks in the current scene alone. An unknown label does nothing, and the clip goes on playing or
// stays stopped as before.
void MovieClip::gotoAndStop(std::string_view label) {
  const Scene& s = currentScene();
  for (const auto& [frame, name] : timeline_->labels) {
    if (name == label && frame > s.offset && frame <= s.offset + s.length) return go(frame, false);
  }
}

void MovieClip::gotoAndPlay(std::string_view label) {
  const Scene& s = currentScene();
  for (const auto& [frame, name] : timeline_->labels) {
    if (name == label && frame > s.offset && frame <= s.offset + s.length) return go(frame, true);
  }
}

// Steps through the whole timeline, across scene borders, and stops playing even when there is no
// further frame.
void MovieClip::nextFrame() { go(std::min(frame_ + 1, timeline_->totalFrames), false); }
void MovieClip::prevFrame() { go(std::max(frame_ - 1, 1), false); }

void MovieClip::stopFrameSounds() {
  Stage* s = stage();
  if (s) {
    for (SoundHandle h : frameSounds_) s->stageRuntime().stopSound(h);
  }
  frameSounds_.clear();
}

void MovieClip::addFrameScript(int frame, std::function<void()> action) { scripts_[frame] = std::move(action); }

void MovieClip::addFrameScript(std::string_view scene, int frame, std::function<void()> action) {
  for (const auto& s : timeline_->scenes) {
    if (s.name == scene) {
      scripts_[s.offset + frame] = std::move(action);
      return;
    }
  }
  throw std::invalid_argument("no scene " + std::string(scene));
}

void MovieClip::enterFirstFrame() {
  if (Stage* s = stage()) createdTick_ = s->stageRuntime().tickCount();
  advancedTick_ = createdTick_;
  enterFrame(1);
}

bool MovieClip::waitsForVoice() const {
  Stage* s = stage();
  return waitingVoice_ != kNoSound && s && s->stageRuntime().mixer().isWaiting(waitingVoice_);
}

// Holds the frame while its voice waits, and wraps from the last frame to 1. A one-frame clip does
// not enter its frame again. Whether the clip is playing is for the caller to check.
void MovieClip::advance() {
  if (waitsForVoice()) return;
  waitingVoice_ = kNoSound;
  int next = frame_ >= timeline_->totalFrames ? 1 : frame_ + 1;
  if (next != frame_) enterFrame(next);
}

bool MovieClip::hidden() const {
  for (const DisplayObject* o = this; o; o = o->parent()) {
    if (!o->visible()) return true;
  }
  return false;
}

// How many coming frames can be passed without entering them. At frame 3 with the next change at 8
// the answer is 4, for frames 4 to 7; frame 8 itself must be entered. With no change left it
// reaches to the last frame, so the wrap to 1 is entered too.
int MovieClip::quietFrames() const {
  constexpr int kUnbounded = std::numeric_limits<int>::max();
  if (!playing_ || timeline_->totalFrames <= 1) return kUnbounded;
  if (waitsForVoice()) return 0;
  // A clip that paints for itself may paint each frame differently.
  if (frame_ < 1 || frame_ >= int(timeline_->nextChange.size()) || dynamic_cast<const Painted*>(this)) return 0;
  int next = (hidden() ? timeline_->nextChangeWhileHidden : timeline_->nextChange)[size_t(frame_)];
  // Scripts belong to the clip, not the shared timeline, so the tables do not know them. In the
  // example above, a script on frame 6 cuts the answer to 2.
  if (auto script = scripts_.upper_bound(frame_); script != scripts_.end()) next = std::min(next, script->first);
  return next - frame_ - 1;
}

void MovieClip::passQuietFrames(int count) {
  if (!playing_ || timeline_->totalFrames <= 1 || count <= 0) return;
  frame_ += std::min(count, quietFrames());
  // A visible clip does not pass frames with motion, so its children are already right. A hidden
  // one may, and its moving children get the pose of the frame reached, ready for when it is
  // shown.
  if (!hidden()) return;
  const auto& placements = timeline_->placements;
  for (size_t i = 0; i < placements.size(); ++i) {
    const Placement& p = placements[i];
    if (!p.motion || frame_ < p.first || frame_ > p.last) continue;
    if (auto it = placed_.find(i); it != placed_.end()) {
      if (auto child = it->second.lock()) applyTransform(*child, p.motion(frame_ - p.first));
    }
  }
}

std::string MovieClip::frameWhere(int absolute) const {
  if (timeline_->scenes.size() > 1) {
    const Scene& s = sceneOf(absolute);
    return className() + " \"" + s.name + "\" frame " + std::to_string(absolute - s.offset);
  }
  return className() + " frame " + std::to_string(absolute);
}

void MovieClip::enterFrame(int absolute) {
  // Scenes are compared by address, as sceneOf() returns references into the one timeline. This
  // has to be worked out before frame_ changes.
  bool otherScene = timeline_->scenes.size() > 1 && frame_ >= 1 && &sceneOf(absolute) != &sceneOf(frame_);
  frame_ = absolute;
  if (otherScene) sceneEntered();
  // Children placed, moved and removed carry their own changes; a clip that paints for itself
  // may paint by frame.
  if (dynamic_cast<const Painted*>(this)) markChanged();
  uint64_t generation = ++generation_;
  // Keeps the clip alive to the end of this call, even if a script it runs drops the last other
  // reference.
  auto self = shared_from_this();
  const auto& placements = timeline_->placements;

  for (size_t i = 0; i < placements.size(); ++i) {
    const Placement& p = placements[i];
    if (absolute >= p.first && absolute <= p.last) continue;
    auto it = placed_.find(i);
    if (it == placed_.end()) continue;
    // A script may have removed the child or given it another parent, in which case it is left
    // alone.
    if (auto child = it->second.lock(); child && child->parent() == this) removeChild(*child);
    placed_.erase(it);
  }

  for (size_t i = 0; i < placements.size(); ++i) {
    const Placement& p = placements[i];
    if (absolute < p.first || absolute > p.last) continue;
    Transform t = p.motion ? p.motion(absolute - p.first) : p.transform;
    auto it = placed_.find(i);
    // The entry outlasts its child: one that a script removed is not made again until the clip
    // leaves the span and returns.
    if (it != placed_.end()) {
      // A child without motion keeps whatever pose a script gave it.
      if (auto child = it->second.lock(); child && p.motion) applyTransform(*child, t);
      continue;
    }
    std::shared_ptr<DisplayObject> child = p.make();
    child->setName(p.name);
    child->placement_ = &p;
    applyTransform(*child, t);
    // Recorded before the insertion, so that a jump made while the child enters finds it and does
    // not make a second one.
    placed_[i] = child;
    insertPlaced(child, p.depth);
    // Comes after the insertion because the nested clip reaches the stage through its parents, and
    // without a stage its sounds and script would not run.
    if (auto* clip = dynamic_cast<MovieClip*>(child.get())) clip->enterFirstFrame();
    // A child's first frame may have moved this clip on; the newer frame has done the rest.
    if (generation != generation_) return;
  }

  Stage* s = stage();
  if (!s) return;
  Runtime& runtime = s->stageRuntime();
  for (const auto& sound : timeline_->sounds) {
    if (sound.frame != absolute) continue;
    Mixer& mixer = runtime.mixer();
    // Drops ended sounds so that the list does not grow with every pass of the timeline. Waiting
    // ones stay, so that stopFrameSounds() can still stop them.
    std::erase_if(frameSounds_, [&](SoundHandle h) { return !mixer.isPlaying(h) && !mixer.isWaiting(h); });
    SoundHandle handle = runtime.playSound(sound.name, sound.loop);
    frameSounds_.push_back(handle);
    if (mixer.isWaiting(handle)) waitingVoice_ = handle;
  }
  if (auto it = scripts_.find(absolute); it != scripts_.end()) {
    // Runs a copy, since the script may replace its own entry through addFrameScript(). It comes
    // last, when the frame's children are in place.
    auto action = it->second;
    runtime.guard(frameWhere(absolute), action);
  }
}

}  // namespace engine
