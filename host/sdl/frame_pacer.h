#pragma once

#include <cstdint>

namespace host {

// Ticks at the stage's frame rate on an absolute schedule: tick n falls due at start + n / rate,
// so waking a little late never adds up. After a stall (a suspended machine, a slow frame) it
// starts the schedule afresh instead of racing through the missed ticks.
class FramePacer {
 public:
  static constexpr int kMaxLagTicks = 3;

  explicit FramePacer(double startSeconds);

  // Whether a tick is due at `now`; taking it moves the schedule on by one.
  bool takeTick(double nowSeconds);
  double nextDue() const;
  // When the tick after the next `count` falls due.
  double dueAfter(uint64_t count) const;
  // Passes up to `most` of the ticks due at `now` without taking them (ticks slept through that
  // change nothing) and says how many it passed.
  uint64_t passDue(double nowSeconds, uint64_t most);
  uint64_t ticksTaken() const { return taken_; }

 private:
  double start_;
  uint64_t taken_ = 0;
};

}  // namespace host
