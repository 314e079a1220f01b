#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/movie_clip.h"
#include "engine/runtime.h"

namespace engine::runtime_test {

// Writes the runtime's lines into the same record as everything else, so that their order shows.
class RecordingLog : public EventLog {
 public:
  explicit RecordingLog(std::vector<std::string>& lines) : lines_(lines) {}
  void write(std::string_view line) override { lines_.emplace_back(line); }

 private:
  std::vector<std::string>& lines_;
};

class NullPlatform : public Platform {
 public:
  void openUrl(const std::string&) override {}
  void quit() override {}
};

// Frame actions by frame number; each gets the clip it runs on.
using FrameActions = std::map<int, std::function<void(MovieClip&)>>;

// A runtime of its own, and `calls`: what the clips and handlers did and the lines the runtime
// wrote, in the order they happened.
class RuntimeTest : public ::testing::Test {
 public:
  RuntimeTest() { stage().setName("stage"); }

  std::vector<std::string> calls;
  RecordingLog log{calls};
  NullPlatform platform;
  Runtime runtime{log, platform};

  Stage& stage() { return runtime.stage(); }
  void note(std::string what) { calls.push_back(std::move(what)); }

  // A clip of kind `kind` whose every frame notes "kind N" as its action, then runs actions[N].
  std::shared_ptr<MovieClip> clip(std::string kind, std::shared_ptr<const Timeline> timeline,
                                  FrameActions actions = {}) {
    auto made = std::make_shared<MovieClip>(kind, timeline);
    MovieClip* self = made.get();
    for (int frame = 1; frame <= timeline->totalFrames; ++frame) {
      std::function<void(MovieClip&)> then = actions.count(frame) ? actions.at(frame) : nullptr;
      made->addFrameScript(frame, [this, self, kind, frame, then] {
        note(kind + " " + std::to_string(frame));
        if (then) then(*self);
      });
    }
    return made;
  }

  // The same clip as a timeline's factory.
  Factory kind(std::string name, std::shared_ptr<const Timeline> timeline, FrameActions actions = {}) {
    return [this, name, timeline, actions] { return clip(name, timeline, actions); };
  }

  // Puts the clip on the stage (or under `parent`) and enters its frame 1, as the app does.
  MovieClip& show(std::shared_ptr<MovieClip> made, Container* parent = nullptr) {
    (parent ? *parent : stage()).addChild(made);
    made->enterFirstFrame();
    return *made;
  }

  // A sprite with a filled rectangle, on the stage or under `parent`.
  Container& box(std::string name, Rect r, Container* parent = nullptr) {
    auto made = std::make_shared<Container>();
    made->setName(std::move(name));
    made->graphics().beginFill(0x336699);
    made->graphics().drawRect(r.left, r.top, r.width(), r.height());
    made->graphics().endFill();
    (parent ? *parent : stage()).addChild(made);
    return *made;
  }

  // A listener that notes "name type" on the object; bubbled events are told by their target.
  void listen(DisplayObject& on, EventType type) {
    on.addEventListener(type, "note", &on, [this, &on, type](Event& e) {
      std::string what = on.name() + " " + std::string(eventTypeName(type));
      if (e.target && e.target != &on) what += " <" + e.target->name();
      note(what);
    });
  }

  void ticks(int n) {
    for (int i = 0; i < n; ++i) runtime.tick();
  }

  std::vector<std::string> takeCalls() { return std::exchange(calls, {}); }
};

inline std::shared_ptr<const Timeline> frames(int n) { return TimelineBuilder(n).build(); }

}  // namespace engine::runtime_test
