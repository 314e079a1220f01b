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
  uint64_t ticksTaken() const { return taken_; }

 private:
  double start_;
  uint64_t taken_ = 0;
};

}  // namespace host
