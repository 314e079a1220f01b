#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <span>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "app/progress.h"
#include "app/scenes.h"
#include "engine/movie_clip.h"

// The door between the root timeline and the rooms of the app. A room lays out the screens the
// scene table gives it, once per process, and keeps its state on each root that is made; it
// reaches the root only through `Root`.
namespace app {

// A run of depths on the root, [first, last]. Each room places its parts within its own bands;
// a higher depth draws over a lower one.
struct DepthBand {
  int first;
  int last;
  bool holds(int depth) const { return first <= depth && depth <= last; }
};
inline constexpr DepthBand kShellBand{0, 99};
// A screen's backdrop, under everything else a room puts on it.
inline constexpr DepthBand kBackdropBand{100, 109};
inline constexpr DepthBand kScreenBand{110, 899};  // navigation and lessons
inline constexpr DepthBand kGameBand{1000, 1999};
inline constexpr DepthBand kBookBand{2000, 2099};  // the sticker book and its grown-ups' page
inline constexpr DepthBand kWaitPanelBand{9000, 9000};  // over its screen
// The exit panel over every screen, and the exit button above it (a press on it while the panel
// shows must still reach it).
inline constexpr DepthBand kExitBand{10000, 10001};

class Room;

// The root timeline as a room sees it: the clip itself (its frames, named children and jumps),
// and the operations that more than one room needs.
class Root : public engine::MovieClip {
 public:
  using engine::MovieClip::MovieClip;

  // Feedback sounds: each stops all sounds, then plays its asset once.
  virtual void playRightSound() = 0;
  virtual void playWrongSound() = 0;
  virtual void playWinSound() = 0;

  // The banner's visibility, guarded as every advertising call is.
  virtual void showBanner() = 0;
  virtual void hideBanner() = 0;
  // The interstitial, as the wait panel offers it: request an ad (not guarded), show a loaded
  // one or request another, and test whether one is loaded. The test asks for another ad when
  // the one it finds is not loaded yet, and marks a loaded one in `adReadyMark`.
  virtual void requestInterstitial() = 0;
  virtual void showInterstitial() = 0;
  virtual bool interstitialReady() = 0;
  static constexpr int kAdReady = 111;  // adReadyMark when a test found an interstitial loaded
  int adReadyMark = 0;                  // "ReadyAdOk" in the driver's fields

  // The menu tune of the screen shown: playing (its clip on frame 2) or silent (on frame 1).
  virtual void setMenuTune(bool playing) = 0;
  // The lesson screen's companion clip, and its narration, put back to rest at their frame 1.
  virtual void rewindCompanion() = 0;
  virtual void rewindNarration() = 0;

  // What the child has finished, kept over the run and between runs.
  virtual Progress& progress() = 0;
  // The child finished an attempt at an item: it is recorded, and an item's first sticker
  // flies to the sticker book's icon with its reward sound.
  virtual void finished(Activity activity, std::string_view item, bool firstTry = false) = 0;
  // `finished` for the sticker of the activity on the screen shown; nothing when it has none.
  void finishedOnScreen(Activity activity);

  // Puts the grown-ups' gate over the whole stage, as a child of `over`: the same gate, resting
  // after a wrong key, as the one in front of the exit panel's links. `passed` runs once a
  // grown-up has answered it; a tap beside it closes it and nothing runs.
  virtual void askGrownUp(engine::Container& over, std::function<void()> passed) = 0;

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
  std::vector<DepthBand> bands;
  // Places the room's children on the root timeline, on the frames `framesOf(id)` gives it.
  std::function<void(engine::TimelineBuilder& root)> layOut;
  // The room's state on the root, with its frame steps added; nullptr when it keeps none.
  std::function<std::unique_ptr<Room>(Root& root)> open;
};

// Lays out every room on the root, in order; std::logic_error, naming the room, the part and its
// depth, when a room places a part outside its bands.
void layOutRooms(engine::TimelineBuilder& root, std::span<const RoomKind> kinds);

// The root that the object stands under; a StepFailure when it stands under none.
Root& rootOf(const engine::DisplayObject& object);

// Absolute frame of frame `frame` of the scene, on a builder of the root timeline.
int at(const engine::TimelineBuilder& root, SceneId scene, int frame);

}  // namespace app
