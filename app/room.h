#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "app/scenes.h"
#include "engine/movie_clip.h"

// The door between the root timeline and the rooms of the app. A room lays out the screens the
// scene table gives it, once per process, and keeps its state on each root that is made; it
// reaches the root only through `Root`.
//
// Depths on the root: shell art 0-99, navigation and lessons 100-899, games 1000-1999, the wait
// panel 9000 over its screen, the exit panel 10000 over every screen, and the exit button 10001
// above it (a press on it while the panel shows must still reach it).
namespace app {

class Room;

// The root timeline as a room sees it: the clip itself (its frames, named children and jumps),
// and the operations that more than one room needs.
class Root : public engine::MovieClip {
 public:
  using engine::MovieClip::MovieClip;

  // Feedback sounds: each stops all sounds, then plays its asset once.
  virtual void sound_tru() = 0;
  virtual void sound_fals() = 0;
  virtual void sound_win() = 0;

  // The banner's visibility, guarded as every advertising call is.
  virtual void AdMob_setVisibility_T() = 0;
  virtual void AdMob_setVisibility_F() = 0;
  // The interstitial, as the wait panel offers it: request an ad (not guarded), show a loaded
  // one or request another, and test whether one is loaded (setting `ReadyAdOk`).
  virtual void AdMob__BanerBaene_installx() = 0;
  virtual void AdMob_showPending() = 0;
  virtual void is_AdMob_showPending() = 0;
  static constexpr int kAdReady = 111;  // ReadyAdOk when a test found an interstitial loaded
  int ReadyAdOk = 0;

  // The menu tune of the screen shown: playing (its clip on frame 2) or silent (on frame 1).
  virtual void setMenuTune(bool playing) = 0;
  // The lesson screen's companion clip, and its narration, put back to rest at their frame 1.
  virtual void rewindCompanion() = 0;
  virtual void rewindNarration() = 0;

  // Steps that the frame of the scene runs after the scene's own entry steps.
  virtual void addFrameSteps(SceneId scene, int frame, std::function<void()> steps) = 0;

  // The room of this kind on this root; std::logic_error when none was opened.
  template <class R>
  R& room() {
    for (Room* r : rooms()) {
      if (auto* found = dynamic_cast<R*>(r)) return *found;
    }
    throw std::logic_error(std::string("no room ") + typeid(R).name() + " on this root");
  }

 protected:
  virtual std::vector<Room*> rooms() = 0;
};

// A child that a room places on the root, named once beside its depth. A clip that must find
// such a child on the frame shown asks the part; the instance name is what the driver shows.
template <class T = engine::MovieClip>
struct RootPart {
  std::string_view name;
  int depth;
  // The instance the frame shown places; a StepFailure when it places none.
  T& on(Root& root) const { return root.template child<T>(name); }
  // The same, or nullptr.
  T* findOn(Root& root) const { return dynamic_cast<T*>(root.findChild(name)); }
  // Places it on the root timeline's absolute frames [first, last].
  void place(engine::TimelineBuilder& root, int first, int last, engine::Factory make,
             engine::Transform at = {}) const {
    root.place(depth, std::string(name), first, last, std::move(make), at);
  }
};

// A room's state on one root.
class Room {
 public:
  virtual ~Room() = default;
  // The room's public fields, as the driver's `get` shows them on the root.
  virtual void describeFields(nlohmann::json& out) const;
};

// One kind of room: how it lays out its screens, and how it opens on a root.
struct RoomKind {
  RoomId id;
  // Places the room's children on the root timeline, on the frames `framesOf(id)` gives it.
  std::function<void(engine::TimelineBuilder& root)> layOut;
  // The room's state on the root, with its frame steps added; nullptr when it keeps none.
  std::function<std::unique_ptr<Room>(Root& root)> open;
};

// The root that the object stands under; a StepFailure when it stands under none.
Root& rootOf(const engine::DisplayObject& object);

// Absolute frame of frame `frame` of the scene, on a builder of the root timeline.
int at(const engine::TimelineBuilder& root, SceneId scene, int frame);

}  // namespace app
