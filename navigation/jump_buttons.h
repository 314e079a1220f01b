#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/room.h"
#include "engine/movie_clip.h"
#include "navigation/navigation.h"

namespace navigation {

enum class JumpKind { Entry, Item, Letter, Number };

// Where one jump button leads. Every scene address that a button leads to has exactly one
// button, so a button is found by its target.
struct JumpTarget {
  std::string className;
  JumpKind kind;
  app::SceneId scene;
  int frame;
  bool rewindsCompanion;
};

// The navigation's state on one root: when a jump button last jumped there.
class NavigationRoom : public app::Room {
 public:
  // Whether a jump now, at the tick, may go ahead; if so, it is recorded.
  bool settledAt(uint64_t tick, uint64_t settleTicks);

 private:
  std::optional<uint64_t> lastJump_;
};

// All 157 jump buttons: entry, item, letter and number buttons.
const std::vector<JumpTarget>& jumpTargets();
// The button that leads to the frame of the scene; std::invalid_argument when none does.
const JumpTarget& buttonTo(app::SceneId scene, int frame);

// A one-frame timeline whose only placement is the button `a`, drawn by `face`.
std::shared_ptr<const engine::Timeline> buttonLook(engine::Factory face);

// A jump button: a click on its button `a` silences every sound, rewinds the root's companion
// clip `a` where the button says so, and sends the root to the target frame. Within a moment
// of a jump by any jump button on the same root, clicks do nothing, so a double tap makes one
// jump.
class JumpButton : public engine::MovieClip {
 public:
  static constexpr uint64_t kSettleTicks = 6;

  JumpButton(const JumpTarget& target, std::shared_ptr<const engine::Timeline> look);

  const JumpTarget& target() const { return target_; }
  void clicked(engine::Event& event);
  void describeFields(nlohmann::json& out) const override;

 private:
  const JumpTarget& target_;
};

// A start button of one of the root's animation clips `az` to `az5`: a click silences every
// sound and lets the clip play on from where it stands.
struct DotsStart {
  std::string_view className;
  app::RootPart<> clip;
};
inline constexpr DotsStart kDotsStarts[] = {
    {"_0001_1695", {"az", kDotsDepth}},  {"_0002_1718", {"az2", kDotsDepth}},
    {"_0003_1828", {"az3", kDotsDepth}}, {"_0004_1728", {"az4", kDotsDepth}},
    {"_0005_1736", {"az5", kDotsDepth}},
};

class DotsStartButton : public engine::MovieClip {
 public:
  DotsStartButton(const DotsStart& start, std::shared_ptr<const engine::Timeline> look);

  void clicked(engine::Event& event);

 private:
  const DotsStart& start_;
};

// The menu sound toggle: frame 1 is the sound-on look, frame 2 the sound-off look, each with
// its clickable `a`. It turns the root's menu tune off and on.
class SoundToggle : public engine::MovieClip {
 public:
  // `looks` has two frames, each placing its own `a`.
  explicit SoundToggle(std::shared_ptr<const engine::Timeline> looks);

  // Registered as "aa" on frame 1 and "ab" on frame 2.
  void turnSoundOff(engine::Event& event);
  void turnSoundOn(engine::Event& event);
};

}  // namespace navigation
