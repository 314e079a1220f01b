/*
 * Each due time is computed from start_ and the ticks counted so far, whether taken or passed.
 */
#include "host/sdl/frame_pacer.h"

#include <algorithm>

#include "engine/stage.h"

namespace host {

namespace {
constexpr double kPeriod = 1.0 / engine::kFramesPerSecond;
}

FramePacer::FramePacer(double startSeconds) : start_(startSeconds) {}

double FramePacer::nextDue() const { return dueAfter(0); }

double FramePacer::dueAfter(uint64_t count) const { return start_ + double(taken_ + 1 + count) * kPeriod; }

uint64_t FramePacer::passDue(double nowSeconds, uint64_t most) {
  if (nowSeconds < nextDue()) return 0;
  // With 5 ticks counted and 8.5 periods elapsed, 3 are due; the tiny addend keeps rounding from
  // losing one.
  uint64_t due = uint64_t((nowSeconds - start_) / kPeriod + 1e-9) - taken_;
  uint64_t passed = std::min(due, most);
  taken_ += passed;
  return passed;
}

bool FramePacer::takeTick(double nowSeconds) {
  double due = nextDue();
  if (nowSeconds < due) return false;
  // Moves start_ so this tick is due now and the next one period later.
  if (nowSeconds - due > kMaxLagTicks * kPeriod) start_ = nowSeconds - double(taken_ + 1) * kPeriod;
  ++taken_;
  return true;
}

}  // namespace host
