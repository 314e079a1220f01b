#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/display_object.h"
#include "engine/sound.h"

namespace engine {

struct Transform {
  double x = 0, y = 0, scaleX = 1, scaleY = 1, rotation = 0, alpha = 1;
};

using Factory = std::function<std::shared_ptr<DisplayObject>()>;

// A child symbol standing on a run of frames [first, last] (absolute, from 1). The placement
// is the child's identity: moving the playhead within the run keeps the same instance.
struct Placement {
  int depth = 0;
  std::string name;
  int first = 1;
  int last = 1;
  Factory make;
  Transform transform;
  // Optional animation: the transform for the n-th frame of the run (n from 0).
  std::function<Transform(int)> motion;
};

struct Scene {
  std::string name;
  int offset = 0;  // absolute frame before its frame 1
  int length = 0;
};

struct FrameSound {
  int frame;
  std::string name;
  bool loop;
};

// The frames of a clip kind: its placements, labels, scenes and frame sounds. Shared by every
// instance of the kind; built once.
struct Timeline {
  int totalFrames = 1;
  std::vector<Placement> placements;  // ordered by depth
  std::map<int, std::string> labels;  // absolute frame -> label
  std::vector<Scene> scenes;          // at least one
  std::vector<FrameSound> sounds;
  // For each frame f from 0, the first frame after it whose entering changes anything of the
  // timeline's own: a placement beginning or ending, a motion, a frame sound; totalFrames + 1
  // when none does before the playhead goes round. Made by build(); empty: every frame changes.
  std::vector<int> nextChange;
  // The same leaving out motion: what changes anything of a clip that is hidden.
  std::vector<int> nextChangeWhileHidden;
};

class TimelineBuilder {
 public:
  explicit TimelineBuilder(int totalFrames = 1);
  // Appends a scene of `length` frames; a timeline with scenes is as long as they are together.
  TimelineBuilder& scene(std::string name, int length);
  TimelineBuilder& label(int frame, std::string label);
  TimelineBuilder& place(Placement placement);
  TimelineBuilder& place(int depth, std::string name, int first, int last, Factory make, Transform t = {});
  TimelineBuilder& sound(int frame, std::string name, bool loop = false);
  // Runs `check` on each placement placed from now on, before it is placed; an empty one ends
  // the watch.
  TimelineBuilder& watch(std::function<void(const Placement&)> check);
  // Absolute frame of frame `frame` of the named scene; throws std::invalid_argument if unknown.
  int at(std::string_view scene, int frame) const;
  std::shared_ptr<const Timeline> build();

 private:
  Timeline timeline_;
  std::function<void(const Placement&)> check_;
};

template <class T, class... Args>
Factory make(Args... args) {
  return [=] { return std::make_shared<T>(args...); };
}

// A nested timeline. It starts at frame 1 when placed and plays unless its own frame action
// stops it; past its last frame it goes on at frame 1.
//
// Entering a frame, by playing or by a go-to:
//   1. children whose placement does not stand on the new frame are removed;
//   2. placements that begin standing are built, each entering its own frame 1 (and running its
//      action) as it is added;
//   3. frame sounds start;
//   4. this clip's own frame action runs.
// A go-to takes effect at once; a go-to to the frame already shown moves nothing and runs
// nothing (only the play/stop state follows the call).
// A frame whose voice must wait its turn (see Mixer) holds the clip there, playing, until the
// voice starts; leaving that frame first drops the voice.
class MovieClip : public Container {
 public:
  MovieClip(std::string className, std::shared_ptr<const Timeline> timeline);

  // Frame numbers and labels are those of the current scene.
  int currentFrame() const;
  int totalFrames() const;
  int absoluteFrame() const { return frame_; }
  const Scene& currentScene() const;
  // The label on the current frame itself ("" when it has none).
  std::string currentFrameLabel() const;
  bool playing() const { return playing_; }

  void play() { playing_ = true; }
  void stop() { playing_ = false; }
  void gotoAndStop(int frame);
  void gotoAndPlay(int frame);
  void gotoAndStop(int frame, std::string_view scene);
  void gotoAndPlay(int frame, std::string_view scene);
  // A label the current scene does not contain: nothing happens.
  void gotoAndStop(std::string_view label);
  void gotoAndPlay(std::string_view label);
  void nextFrame();
  void prevFrame();

  // Stops the sounds its own frames started that still play, and no other.
  void stopFrameSounds();
  // Whether it holds on its frame until that frame's voice has its turn.
  bool waitsForVoice() const;

  // The action run each time the playhead enters the frame.
  void addFrameScript(int frame, std::function<void()> action);
  void addFrameScript(std::string_view scene, int frame, std::function<void()> action);

  // Called by the runtime.
  void enterFirstFrame();
  void advance();
  // How many of the coming advances would change nothing but the frame number: no child
  // placed, moved or removed, no sound, no frame action. Unbounded while stopped or of one frame.
  // Moving a child of a hidden clip changes nothing that shows, and is not counted.
  int quietFrames() const;
  // Moves on by `count` such frames (at most quietFrames()), running nothing; the children of a
  // hidden clip stand where its new frame moves them.
  void passQuietFrames(int count);
  uint64_t createdTick() const { return createdTick_; }
  uint64_t advancedTick() const { return advancedTick_; }
  void markAdvanced(uint64_t tick) { advancedTick_ = tick; }

 protected:
  const Timeline& timeline() const { return *timeline_; }
  // As the playhead enters a frame of another scene than the one it stood in, before the frame
  // places anything.
  virtual void sceneEntered() {}
  // For failure reports: `Class frame N`, with the scene where the clip has several.
  std::string frameWhere(int absolute) const;

 private:
  // It, or a clip that holds it, is not visible.
  bool hidden() const;
  void go(int absolute, bool play);
  void enterFrame(int absolute);
  int resolve(int frame, std::string_view scene) const;
  const Scene& sceneOf(int absolute) const;

  std::shared_ptr<const Timeline> timeline_;
  std::map<int, std::function<void()>> scripts_;
  std::map<size_t, std::weak_ptr<DisplayObject>> placed_;  // placement index -> instance
  int frame_ = 0;
  bool playing_ = true;
  uint64_t generation_ = 0;
  std::vector<SoundHandle> frameSounds_;  // started by its frames, perhaps ended since
  SoundHandle waitingVoice_ = kNoSound;    // the voice of the frame shown, while it waits
  uint64_t createdTick_ = 0;
  uint64_t advancedTick_ = 0;
};

}  // namespace engine
