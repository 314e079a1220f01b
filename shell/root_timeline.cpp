/*
 * Builds the timeline the whole app plays on and ties steps to its frames. The constructor
 * collects each scene's entry steps, opens the rooms, which may add steps of their own, and then
 * turns the collected steps into one script per frame. The rest serves the rooms while the app
 * runs: answer sounds, progress and stickers, and the gate for grown-ups.
 */
#include "shell/root_timeline.h"

#include <nlohmann/json.hpp>

#include "engine/runtime.h"
#include "lessons/lessons_room.h"
#include "shell/rooms.h"
#include "shell/shell_room.h"
#include "stickers/stickers_room.h"

namespace shell {

namespace {

using app::EntryPattern;

std::shared_ptr<const engine::Timeline> buildRootTimeline() {
  // All scenes go in before the first label, room or sound, since those are placed by a frame
  // within a scene.
  engine::TimelineBuilder builder;
  for (const auto& scene : app::scenes()) builder.scene(std::string(scene.name), scene.length);
  for (const auto& scene : app::scenes()) {
    for (const auto& label : scene.labels)
      builder.label(app::at(builder, scene.id, label.frame), std::string(label.label));
  }
  app::layOutRooms(builder, roomKinds());
  for (const auto& prompt : app::prompts()) {
    // The last frame is included: a prompt from 2 to 5 puts its voice on four frames.
    for (int frame = prompt.first; frame <= prompt.last; ++frame)
      builder.sound(app::at(builder, prompt.scene, frame), std::string(prompt.voice));
  }
  return builder.build();
}

// The root timeline's frames are the same for every root: built once, then shared.
const std::shared_ptr<const engine::Timeline>& rootTimeline() {
  static const auto timeline = buildRootTimeline();
  return timeline;
}

}  // namespace

RootTimeline::RootTimeline(AppSettings settings, AdClient& adClient, app::Progress& progress)
    : Root("RootTimeline", rootTimeline()), settings_(std::move(settings)), adClient_(adClient), progress_(progress) {
  addEntrySteps();
  for (const auto& kind : roomKinds()) {
    // A kind may have no open function, or open may return null. Its screens are still laid out,
    // but no room object is kept.
    if (!kind.open) continue;
    if (auto room = kind.open(*this)) rooms_.push_back(std::move(room));
  }
  // Must come last: it makes scripts only for frames that have steps by now.
  installFrameScripts();
}

RootTimeline::~RootTimeline() = default;

void RootTimeline::playRightSound() {
  // Stopping comes first; the other way round it would silence the new sound as well. The two
  // methods below keep the same order.
  runtime().stopAllSounds();
  runtime().playSound("tru");
}

void RootTimeline::playWrongSound() {
  runtime().stopAllSounds();
  runtime().playSound("fals");
}

void RootTimeline::playWinSound() {
  runtime().stopAllSounds();
  runtime().playSound("win");
}

// Every attempt the rooms report comes here. An item's first sticker flies to the book's icon
// over whatever the screen does next, taking no press.
void RootTimeline::finished(app::Activity activity, std::string_view item, bool firstTry) {
  if (!progress_.record(activity, item, firstTry)) return;
  // Both activity and item must match. The first match sends one sticker flying; with no match the
  // attempt is recorded and nothing is shown.
  for (const auto& sticker : app::stickers()) {
    if (sticker.activity == activity && sticker.item == item) {
      addChild(std::make_shared<stickers::StickerFlight>(sticker));
      return;
    }
  }
}

void RootTimeline::setMenuTune(bool playing) { kMenuTune.on(*this).gotoAndStop(playing ? 2 : 1); }

void RootTimeline::rewindCompanion() { lessons::kCompanion.on(*this).gotoAndStop(1); }

void RootTimeline::rewindNarration() { lessons::kNarration.on(*this).gotoAndStop(1); }

void RootTimeline::askGrownUp(engine::Container& over, std::function<void()> passed) {
  // Gates opened here share gateMemory_, so closing one and asking again neither ends a rest nor
  // brings back the last numbers.
  ParentalGate::create(over, "This opens the page for grown-ups.", std::move(passed), gateMemory_)->setName("gate");
}

void RootTimeline::addFrameSteps(app::SceneId scene, int frame, std::function<void()> steps) {
  steps_[{scene, frame}].push_back(std::move(steps));
}

std::vector<app::Room*> RootTimeline::rooms() {
  // Plain pointers, valid only as long as this root, which owns the rooms.
  std::vector<app::Room*> out;
  for (const auto& room : rooms_) out.push_back(room.get());
  return out;
}

// Each scene's entry steps, by its pattern; rooms add theirs after these.
void RootTimeline::addEntrySteps() {
  for (const auto& scene : app::scenes()) {
    auto on = [&](int frame, std::function<void()> steps) {
      addFrameSteps(scene.id, frame, std::move(steps));
    };
    auto onLater = [&](std::function<void()> steps) {
      // Frames 1 and 2 have steps of their own. A scene of length 5 gets these on 3, 4 and 5; one
      // of length 2 gets none.
      for (int frame = 3; frame <= scene.length; ++frame) on(frame, steps);
    };
    switch (scene.pattern) {
      // No stop here, so these steps let the timeline play on.
      case EntryPattern::StartUp:
        on(1, [this] { startUpFrame1(); });
        on(2, [this] { startUpFrame2(); });
        break;
      case EntryPattern::FirstMenu:
        on(1, [this] { hideBanner(); });
        on(2, [this] {
          stop();
          setMenuTune(true);
          hideBanner();
          // While keyGate is not 0, onKeyDown swallows BACK and MENU without acting on them; from
          // here on they work.
          keyGate = 0;
          armExitButton();
          showWaitingBanner();
        });
        break;
      case EntryPattern::Home:
        // BACK jumps straight to this frame, so what Home needs stands here; steps on frame 1
        // would be skipped.
        on(2, [this] {
          keyGate = 0;
          armExitButton();
          stop();
          setMenuTune(true);
          showWaitingBanner();
        });
        break;
      case EntryPattern::Lesson:
        on(1, [this] { hideBanner(); });
        on(2, [this] {
          hideBanner();
          stop();
        });
        onLater([this] { stop(); });
        break;
      case EntryPattern::Menu:
      case EntryPattern::Chooser:
        on(1, [this] { hideBanner(); });
        on(2, [this] {
          hideBanner();
          stop();
          setMenuTune(true);
        });
        // The one difference between the two patterns: a Chooser also stops on its later frames.
        if (scene.pattern == EntryPattern::Chooser) onLater([this] { stop(); });
        break;
      case EntryPattern::Item:
        on(1, [this] { hideBanner(); });
        on(2, [this] {
          hideBanner();
          stop();
        });
        onLater([this] { stop(); });
        break;
    }
  }
}

// One frame action a frame: its steps in order; a failing step ends the action there.
void RootTimeline::installFrameScripts() {
  for (const auto& [where, steps] : steps_) {
    // The script refers to the list inside steps_ and does not copy it, so that entry must stay in
    // place as long as the script can run.
    addFrameScript(app::nameOf(where.first), where.second, [&steps] {
      for (const auto& step : steps) step();
    });
  }
}

void RootTimeline::describeFields(nlohmann::json& out) const {
  out["outPro"] = keyGate;
  out["ReadyAdOk"] = adReadyMark;
  out["banner"] = bannerState();
  // The rooms write into the same object after the root, so their field names must not clash with
  // the ones above.
  for (const auto& room : rooms_) room->describeFields(out);
}

}  // namespace shell
