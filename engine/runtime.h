#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/art_library.h"
#include "engine/clock.h"
#include "engine/log.h"
#include "engine/network.h"
#include "engine/notice_queue.h"
#include "engine/sound.h"
#include "engine/stage.h"

namespace engine {

class MovieClip;

// What the app asks of the machine it runs on.
class Platform {
 public:
  virtual ~Platform() = default;
  virtual void openUrl(const std::string& url) = 0;
  virtual void quit() = 0;
  // Where fetches go; a platform without one fails every request.
  virtual Transport* transport() { return nullptr; }
};

// Everything the display tree runs on: the stage, the clock, timers, sounds, the random source
// and the diagnostic lines. One thread runs it all; other threads hand work over with post().
//
// One tick, in this order:
//   1. deliver queued notices (posted work, sounds that have ended)
//   2. fire the timers that are due
//   3. dispatch the per-frame tick (enterFrame) to the listening objects, in tree order
//   4. advance every playing clip one frame: parents before children, each at most once, and
//      not a clip created during this tick
//   5. the host renders
//
// A tick with no work posted, no timer due, no listener on the stage, and no clip there that
// plays into a frame that changes something (a child placed, moved or removed, a sound, a frame
// action) changes nothing but the clock and the frame numbers. A host with nothing new to show
// may sleep through such ticks (idleTicks) and pass them on waking (passIdleTicks), before it
// hands on any input, so that app time keeps with real time.
class Runtime {
 public:
  Runtime(EventLog& log, Platform& platform, uint64_t seed = 1);
  ~Runtime();

  Stage& stage() { return *stage_; }
  EventLog& log() { return log_; }
  Platform& platform() { return platform_; }
  SoundLibrary& soundLibrary() { return library_; }
  Mixer& mixer() { return mixer_; }
  Timers& timers() { return timers_; }
  Random& random() { return random_; }
  const std::shared_ptr<Network>& network() const { return network_; }
  ArtLibrary& art() { return art_; }

  void tick();
  uint64_t tickCount() const { return ticks_; }
  // How many of the coming ticks can change nothing but the clock; 0 when the next one may.
  uint64_t idleTicks();
  // Moves the clock, and the clips that play, on by `count` ticks slept through, running
  // nothing: as many as idleTicks() said before the sleep. Work posted during it runs at the next tick, as if it came now. More
  // than the stage and its timers allow are refused with a failure line, and pass none.
  void passIdleTicks(uint64_t count);
  // Run on the posting thread after work is posted (see post()).
  void setWake(std::function<void()> wake) { notices_->setWake(std::move(wake)); }
  // Runs at the end of every tick, after the clips have advanced (a check of what they drew).
  void setAfterTick(std::function<void()> work) { afterTick_ = std::move(work); }
  double nowMs() const { return double(ticks_) * 1000.0 / kFramesPerSecond; }

  // Thread-safe: runs the work on the main thread at the start of the next tick. Work posted
  // after the runtime has gone is dropped.
  void post(std::function<void()> work);
  // Delivers notices as they come, without a tick, until no request is in flight or `limit` of
  // real time has passed. Returns whether every request has ended.
  bool settleNetwork(std::chrono::milliseconds limit);

  void trace(std::string_view text);
  void fail(std::string_view where, std::string_view why);
  SoundHandle playSound(const std::string& name, bool loop = false);
  void stopSound(SoundHandle handle);
  void stopAllSounds();
  // Opens the address in the browser if it is http or https; anything else is refused with one
  // failure line from `where`.
  void openUrl(const std::string& url, std::string_view where = "openUrl");
  void quit();
  bool quitRequested() const { return quitRequested_; }

  // Runs one frame action or handler: a failing step ends it and is reported once.
  void guard(std::string_view where, const std::function<void()>& step);

 private:
  void deliverNotices();
  void runPosted();
  void dispatchEnterFrame();
  void advanceClips();
  void refreshWalks();
  // idleTicks() leaving aside posted work.
  uint64_t quietTicks();

  EventLog& log_;
  Platform& platform_;
  SoundLibrary library_;
  Mixer mixer_;
  Timers timers_;
  Random random_;
  ArtLibrary art_;
  std::shared_ptr<Stage> stage_;
  uint64_t ticks_ = 0;
  std::function<void()> afterTick_;
  // What the last walks of the tree found, and the tree version they found it at.
  std::vector<std::weak_ptr<DisplayObject>> listening_;
  std::vector<std::weak_ptr<MovieClip>> clips_;
  uint64_t walksVersion_ = ~uint64_t(0);
  bool quitRequested_ = false;
  std::shared_ptr<NoticeQueue> notices_;
  std::shared_ptr<Network> network_;
};

}  // namespace engine
