/*
 * Runs the app tick by tick: each tick raises the count that app time is derived from, then gives
 * posted work, timers, enterFrame listeners and clips their turns. Timers and sounds are therefore
 * timed by ticks run or passed, not by a real clock. Two cached lists of weak pointers, rebuilt
 * when the tree version moves, serve both the ticks and the reckoning of how many coming ticks a
 * host may sleep through. That reckoning has to match tick(): new per-tick work needs its own case
 * in idleTicks() or quietTicks().
 */
#include "engine/runtime.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/movie_clip.h"
#include "engine/text_markup.h"

namespace engine {

// Members are built in the order the header declares them, so the stage receives this runtime
// before notices_ and network_ exist, and its constructor must not post or fetch. notices_ has to
// stay declared ahead of network_, which is handed it.
Runtime::Runtime(EventLog& log, Platform& platform, uint64_t seed)
    : log_(log), platform_(platform), mixer_(log, library_, nullptr), random_(seed), art_(log),
      stage_(std::make_shared<Stage>(*this)), notices_(std::make_shared<NoticeQueue>()),
      network_(std::make_shared<Network>(platform.transport(), notices_)) {}

Runtime::~Runtime() {
  notices_->close();
  network_->close();
}

void Runtime::post(std::function<void()> work) { notices_->post(std::move(work)); }

bool Runtime::settleNetwork(std::chrono::milliseconds limit) {
  auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    // Work runs before the count is read, since it may start another request. Even a limit of zero
    // delivers once what is queued. No tick passes here, so nowMs() stands still.
    runPosted();
    if (network_->inFlight() == 0) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    notices_->waitUntil(deadline);
  }
}

void Runtime::trace(std::string_view text) { log_.write("trace " + std::string(text)); }

void Runtime::fail(std::string_view where, std::string_view why) {
  log_.write("fail " + std::string(where) + ": " + std::string(why));
}

SoundHandle Runtime::playSound(const std::string& name, bool loop) { return mixer_.play(name, loop, nowMs()); }
void Runtime::stopSound(SoundHandle handle) { mixer_.stop(handle); }
void Runtime::stopAllSounds() { mixer_.stopAll(); }

void Runtime::openUrl(const std::string& url, std::string_view where) {
  if (!isWebAddress(url)) {
    fail(where, "not opening " + quotedExcerpt(url, 80, true) +
                    ": only http and https addresses open, in printable ASCII with no space");
    return;
  }
  log_.write("open " + url);
  platform_.openUrl(url);
}

void Runtime::quit() {
  if (quitRequested_) return;
  // Set before the platform is told, so that a call made from inside platform_.quit() returns at
  // once.
  quitRequested_ = true;
  log_.write("quit");
  platform_.quit();
}

void Runtime::guard(std::string_view where, const std::function<void()>& step) {
  try {
    step();
  } catch (const std::exception& e) {
    fail(where, e.what());
  } catch (...) {
    fail(where, "an error of unknown kind");
  }
}

void Runtime::tick() {
  // Comes first so that the whole tick sees one new time: tick 24 runs at 24 * 1000 / 24 = 1000
  // ms.
  ++ticks_;
  deliverNotices();
  timers_.fireDue(nowMs(), *this);
  dispatchEnterFrame();
  advanceClips();
  if (afterTick_) afterTick_();
}

void Runtime::deliverNotices() {
  runPosted();
  mixer_.update(nowMs());
}

void Runtime::runPosted() {
  for (auto& work : notices_->take()) guard("notice", work);
}

namespace {

// Visits a parent before its children. It walks the live child lists, so the visitor must not add
// or remove children.
template <class Visit>
void preorder(const std::shared_ptr<DisplayObject>& o, Visit& visit) {
  visit(o);
  if (auto* c = dynamic_cast<Container*>(o.get())) {
    for (const auto& child : c->children()) preorder(child, visit);
  }
}

}  // namespace

// Both walks find the same as last tick while no tree changed shape and no listener came or
// went, which on a screen at rest is every tick: they are kept until then.
void Runtime::refreshWalks() {
  if (walksVersion_ == treeVersion()) return;
  listening_.clear();
  clips_.clear();
  auto collect = [&](const std::shared_ptr<DisplayObject>& o) {
    if (o->hasEventListener(EventType::EnterFrame)) listening_.push_back(o);
    if (auto clip = std::dynamic_pointer_cast<MovieClip>(o)) clips_.push_back(clip);
  };
  preorder(std::static_pointer_cast<DisplayObject>(stage_), collect);
  walksVersion_ = treeVersion();
}

void Runtime::dispatchEnterFrame() {
  refreshWalks();
  for (auto& weak : listening_) {
    auto o = weak.lock();
    // An earlier listener may have removed or destroyed this object. Listeners must not call
    // idleTicks(), which can rebuild listening_ under this loop.
    if (!o || !o->onStage()) continue;
    Event e(EventType::EnterFrame);
    e.target = e.currentTarget = o.get();
    o->notifyListeners(e, *this);
  }
}

void Runtime::advanceClips() {
  // An enterFrame listener may have reshaped the tree.
  refreshWalks();
  for (auto& weak : clips_) {
    auto clip = weak.lock();
    if (!clip || !clip->onStage() || !clip->playing()) continue;
    // The refreshed list can hold clips made earlier in this tick by a notice, a timer or a
    // listener; they wait for the next tick.
    if (clip->createdTick() == ticks_ || clip->advancedTick() == ticks_) continue;
    clip->markAdvanced(ticks_);
    clip->advance();
  }
}

// A waiting voice forbids sleep because it takes a tick's mixer update to start it. A sound that
// merely plays does not, since its end starts nothing when no voice waits.
uint64_t Runtime::idleTicks() { return notices_->empty() && !mixer_.voicesWaiting() ? quietTicks() : 0; }

uint64_t Runtime::quietTicks() {
  constexpr uint64_t kNoEnd = std::numeric_limits<uint64_t>::max();
  if (afterTick_) return 0;
  refreshWalks();
  for (auto& weak : listening_) {
    auto o = weak.lock();
    if (o && o->onStage()) return 0;
  }
  // A playing clip allows the frames it would enter without changing anything but its number.
  uint64_t quiet = kNoEnd;
  for (auto& weak : clips_) {
    auto clip = weak.lock();
    if (!clip || !clip->onStage() || !clip->playing()) continue;
    int frames = clip->quietFrames();
    if (frames <= 0) return 0;
    if (frames != std::numeric_limits<int>::max()) quiet = std::min(quiet, uint64_t(frames));
  }
  double due = timers_.nextDueMs();
  if (!std::isfinite(due)) return quiet;
  // The tick that fires it is the first whose time reaches its due time.
  auto tickMs = [](uint64_t tick) { return double(tick) * 1000.0 / kFramesPerSecond; };
  uint64_t next = ticks_ + 1;
  // With due at 1000 ms and ticks_ at 10, next is 11 and the estimate is 24, so ticks 11 to 23, 13
  // of them, are quiet. The loops below correct rounding by asking reached() itself. An overdue
  // timer gives firing == next, hence 0.
  double estimate = std::ceil(due * kFramesPerSecond / 1000.0);
  // A timer this far off sets no limit; below the bound the estimate fits uint64_t and a double
  // still holds whole tick numbers exactly.
  if (estimate > 1e15) return quiet;
  uint64_t firing = estimate > double(next) ? uint64_t(estimate) : next;
  while (firing > next && reached(due, tickMs(firing - 1))) --firing;
  while (!reached(due, tickMs(firing))) ++firing;
  return std::min(quiet, firing - next);
}

void Runtime::passIdleTicks(uint64_t count) {
  if (count == 0) return;
  // Checked against quietTicks() and not idleTicks(), because the work that woke the host may
  // already be queued and must not make the sleep invalid. The call also refreshes clips_ for the
  // loop below.
  if (count > quietTicks()) {
    fail("passIdleTicks", "asked to pass " + std::to_string(count) + " ticks, more than change nothing");
    return;
  }
  ticks_ += count;
  // Playing clips move on through the frames those ticks would have entered, each changing
  // nothing but its number.
  for (auto& weak : clips_) {
    auto clip = weak.lock();
    if (clip && clip->onStage()) clip->passQuietFrames(int(count));
  }
}

}  // namespace engine
